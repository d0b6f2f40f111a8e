// The two halves of a drag that a drag source provides, as the shell's do:
// the data, in one format and a fresh copy on every request, and the drop
// source, which drags for some rounds and then lets go.
#pragma once

#include <ole2.h>
#include <windows.h>

#include <string>
#include <vector>

namespace drag {

// The IUnknown of an object that lives on the caller's stack for the whole
// drag, so its references need no counting.
template <typename Interface>
class OnStack : public Interface {
public:
    IFACEMETHODIMP QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == __uuidof(Interface)) {
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    IFACEMETHODIMP_(ULONG) AddRef() override { return 2; }
    IFACEMETHODIMP_(ULONG) Release() override { return 1; }
};

// How the data hands its bytes over once asked: as the format says, or as
// a lying source does after offering them.
enum class Handover {
    Global,     // in a memory block, as the bytes are
    Fails,      // GetData fails with E_UNEXPECTED
    NullGlobal, // a memory medium with no block in it
    Stream,     // a stream medium instead of the memory block offered
};

// The data to drag.
class DataObject final : public OnStack<IDataObject> {
public:
    DataObject(CLIPFORMAT format, std::vector<BYTE> bytes, Handover handover = Handover::Global)
        : m_format(format), m_bytes(std::move(bytes)), m_handover(handover) {}

    IFACEMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    IFACEMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    IFACEMETHODIMP QueryGetData(FORMATETC* format) override;
    IFACEMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    IFACEMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    IFACEMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    IFACEMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    IFACEMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    IFACEMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    CLIPFORMAT m_format;
    std::vector<BYTE> m_bytes;
    Handover m_handover;
};

// Drags for `rounds` looks of the drag loop, so that the target sees the
// data move over it before the drop, and remembers the effect the target
// last showed. One round lets go at the first look.
class DropSource final : public OnStack<IDropSource> {
public:
    explicit DropSource(int rounds) : m_rounds(rounds) {}

    IFACEMETHODIMP QueryContinueDrag(BOOL escape, DWORD) override
    {
        if (escape)
            return DRAGDROP_S_CANCEL;
        return --m_rounds > 0 ? S_OK : DRAGDROP_S_DROP;
    }
    IFACEMETHODIMP GiveFeedback(DWORD effect) override
    {
        m_shown = effect;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }

    DWORD Shown() const { return m_shown; }

private:
    int m_rounds;
    DWORD m_shown = DROPEFFECT_NONE;
};

// A DROPFILES header, then each path with its NUL, then one more NUL.
std::vector<BYTE> FileList(const std::vector<std::wstring>& paths);
// The items joined, as CF_UNICODETEXT.
std::vector<BYTE> Text(const std::vector<std::wstring>& items);

// Puts the cursor at the screen point and drags the data there with the left
// button and the keys (an MK_SHIFT, MK_CONTROL, MK_ALT mask) held, offering
// the allowed effects. Returns DoDragDrop's result; `effect` gets the effect
// the target reported at the drop. The thread must have initialised OLE.
HRESULT DragAndDrop(POINT point, IDataObject& data, IDropSource& source, DWORD allowed, DWORD keys, DWORD& effect);

} // namespace drag
