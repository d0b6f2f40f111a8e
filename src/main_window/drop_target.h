// The path box as an OLE drop target. It accepts data that carries a file
// list (CF_HDROP) and hands each drop to the window's drop handler; it never
// moves anything, so a source is never led to delete what it dragged.
#pragma once

#include <ole2.h>
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

class DropTarget final : public IDropTarget {
public:
    using DropHandler = std::function<void(IDataObject* data)>;

    // A new target with one reference, which the caller owns.
    static DropTarget* Create(DropHandler onDrop) { return new DropTarget(std::move(onDrop)); }

    // Nothing may leave these calls but their results: OLE calls them from
    // the drag loop, which a C++ exception would tear through.
    // IUnknown
    IFACEMETHODIMP QueryInterface(REFIID riid, void** object) noexcept override;
    IFACEMETHODIMP_(ULONG) AddRef() noexcept override;
    IFACEMETHODIMP_(ULONG) Release() noexcept override;

    // IDropTarget
    IFACEMETHODIMP DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) noexcept override;
    IFACEMETHODIMP DragOver(DWORD keys, POINTL point, DWORD* effect) noexcept override;
    IFACEMETHODIMP DragLeave() noexcept override;
    IFACEMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) noexcept override;

private:
    explicit DropTarget(DropHandler onDrop) : m_onDrop(std::move(onDrop)) {}
    ~DropTarget() = default;

    LONG m_references = 1;
    DropHandler m_onDrop;
    bool m_offersFiles = false; // whether the data being dragged over carries a file list
};

// The first path of the data's file list, read as UTF-16 whatever its length;
// nothing when the data has no file list or an empty one. Throws Failure when
// the data offers a list and then cannot hand it over.
std::optional<std::wstring> FirstDroppedFile(IDataObject* data);
