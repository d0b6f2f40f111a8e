// A drag source in a process of its own, as the shell is one to Brimwell:
//
//   drag_source X Y EFFECTS KEYS files|text|broken [ITEM...]
//
// puts the cursor at the screen point X,Y, drags data offering the allowed
// EFFECTS (a DROPEFFECT mask) with the left button and the KEYS (an MK_SHIFT,
// MK_CONTROL, MK_ALT mask) held, and drops it there. "files" drags a CF_HDROP
// list of the ITEMs (none: an empty list), "text" the ITEMs as plain
// CF_UNICODETEXT, "broken" offers a file list and then fails to hand it over
// with E_UNEXPECTED. The exit code tells what happened:
//   bits 0-3  the effect the target reported at the drop
//   bits 4-7  the effect the target last showed while the data was dragged
//   0x100     DoDragDrop did not end in a drop
//   0x200     bad arguments or a failed call here
#include <ole2.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFailed = 0x200;

// The IUnknown of an object that lives on main's stack for the whole drag,
// so its references need no counting.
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

// The data to drag: one format, handed out as a fresh copy on every request.
class DataObject final : public OnStack<IDataObject> {
public:
    DataObject(CLIPFORMAT format, std::vector<BYTE> bytes, bool broken)
        : m_format(format), m_bytes(std::move(bytes)), m_broken(broken) {}

    IFACEMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        const HRESULT offered = QueryGetData(format);
        if (offered != S_OK)
            return offered;
        if (m_broken)
            return E_UNEXPECTED;
        HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, m_bytes.size());
        if (!global)
            return E_OUTOFMEMORY;
        std::memcpy(GlobalLock(global), m_bytes.data(), m_bytes.size());
        GlobalUnlock(global);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = global;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    IFACEMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    IFACEMETHODIMP QueryGetData(FORMATETC* format) override
    {
        if (format->cfFormat != m_format || !(format->tymed & TYMED_HGLOBAL))
            return DV_E_FORMATETC;
        return format->dwAspect == DVASPECT_CONTENT ? S_OK : DV_E_DVASPECT;
    }
    IFACEMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    IFACEMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    IFACEMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override
    {
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        FORMATETC format{m_format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &format, formats);
    }
    IFACEMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    IFACEMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    IFACEMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    CLIPFORMAT m_format;
    std::vector<BYTE> m_bytes;
    bool m_broken;
};

// Drags for a few rounds, so that the target sees the data move over it
// before the drop, and remembers the effect the target last showed.
class DropSource final : public OnStack<IDropSource> {
public:
    IFACEMETHODIMP QueryContinueDrag(BOOL escape, DWORD) override
    {
        if (escape)
            return DRAGDROP_S_CANCEL;
        return ++m_rounds < 5 ? S_OK : DRAGDROP_S_DROP;
    }
    IFACEMETHODIMP GiveFeedback(DWORD effect) override
    {
        m_shown = effect;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }

    DWORD Shown() const { return m_shown; }

private:
    int m_rounds = 0;
    DWORD m_shown = DROPEFFECT_NONE;
};

void Append(std::vector<BYTE>& bytes, const void* data, size_t size)
{
    const auto* begin = static_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

// A DROPFILES header, then each path with its NUL, then one more NUL.
std::vector<BYTE> FileList(const std::vector<std::wstring>& paths)
{
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    std::vector<BYTE> bytes;
    Append(bytes, &header, sizeof header);
    for (const std::wstring& path : paths)
        Append(bytes, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    const wchar_t end = L'\0';
    Append(bytes, &end, sizeof end);
    if (paths.empty())
        Append(bytes, &end, sizeof end);
    return bytes;
}

std::vector<BYTE> Text(const std::vector<std::wstring>& items)
{
    std::wstring text;
    for (const std::wstring& item : items)
        text += item;
    std::vector<BYTE> bytes;
    Append(bytes, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    return bytes;
}

// The drag reads the buttons and keys from this thread's keyboard state,
// which no real keyboard reaches here: set them there as a user would hold them.
void HoldKeys(DWORD keys)
{
    BYTE state[256]{};
    GetKeyboardState(state);
    state[VK_LBUTTON] = 0x80;
    if (keys & MK_SHIFT)
        state[VK_SHIFT] = 0x80;
    if (keys & MK_CONTROL)
        state[VK_CONTROL] = 0x80;
    if (keys & MK_ALT)
        state[VK_MENU] = 0x80;
    SetKeyboardState(state);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 6)
        return kFailed;
    const int x = _wtoi(argv[1]);
    const int y = _wtoi(argv[2]);
    const DWORD allowed = static_cast<DWORD>(wcstoul(argv[3], nullptr, 0));
    const DWORD keys = static_cast<DWORD>(wcstoul(argv[4], nullptr, 0));
    const std::wstring kind = argv[5];
    const std::vector<std::wstring> items(argv + 6, argv + argc);
    if (kind != L"files" && kind != L"text" && kind != L"broken")
        return kFailed;

    if (FAILED(OleInitialize(nullptr)))
        return kFailed;
    int result = kFailed;
    {
        const bool text = kind == L"text";
        DataObject data(text ? CF_UNICODETEXT : CF_HDROP, text ? Text(items) : FileList(items), kind == L"broken");
        DropSource source;
        SetCursorPos(x, y);
        HoldKeys(keys);
        DWORD effect = DROPEFFECT_NONE;
        const HRESULT hr = DoDragDrop(&data, &source, allowed, &effect);
        result = static_cast<int>((effect & 0xF) | (source.Shown() & 0xF) << 4);
        if (hr != DRAGDROP_S_DROP)
            result |= 0x100;
    }
    OleUninitialize();
    return result;
}
