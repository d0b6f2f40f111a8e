// The path box as an OLE drop target. It accepts data that carries a file
// list (CF_HDROP), takes the first path out of it during the drop and hands
// that to the window, which acts on it once the drop has returned: nothing
// that can fail or show a message runs while the source waits in its drag
// loop. It never moves anything, so a source is never led to delete what it
// dragged.
#pragma once

#include <ole2.h>
#include <windows.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

// What one drop hands to the window: the first dropped path, or what failed
// while taking it.
struct DroppedFile {
    std::wstring path;
    std::exception_ptr failure;
};

class DropTarget final : public IDropTarget {
public:
    // Takes the drop over, or refuses it (false). Must not throw.
    using DropHandler = std::function<bool(DroppedFile&& dropped)>;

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

// The first path of the data's file list, read as UTF-16 whatever its length
// (an ANSI list in the system's code page); nothing when the data has no
// file list, an empty or malformed one, or fails to hand it over. Throws
// only when memory runs out.
std::optional<std::wstring> FirstDroppedFile(IDataObject* data);
