#include "main_window/drop_target.h"

#include "common/fault_point.h"
#include "main_window/file_list.h"

#include <climits>
#include <cstring>

namespace {

FORMATETC FileListFormat()
{
    return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool OffersFileList(IDataObject* data)
{
    FORMATETC format = FileListFormat();
    return data && data->QueryGetData(&format) == S_OK;
}

// Copy where the source allows it, else link; never move. Data without a
// file list gets no effect, so the cursor shows that it cannot be dropped.
DWORD DropEffect(bool offersFiles, DWORD allowed)
{
    if (!offersFiles)
        return DROPEFFECT_NONE;
    if (allowed & DROPEFFECT_COPY)
        return DROPEFFECT_COPY;
    if (allowed & DROPEFFECT_LINK)
        return DROPEFFECT_LINK;
    return DROPEFFECT_NONE;
}

// Owns the medium that GetData hands over.
class StorageMedium {
public:
    StorageMedium() = default;
    ~StorageMedium() { ReleaseStgMedium(&m_medium); }
    StorageMedium(const StorageMedium&) = delete;
    StorageMedium& operator=(const StorageMedium&) = delete;

    STGMEDIUM* Get() { return &m_medium; }
    // The memory block it holds; null when it holds no memory block.
    HGLOBAL Global() const { return m_medium.tymed == TYMED_HGLOBAL ? m_medium.hGlobal : nullptr; }

private:
    STGMEDIUM m_medium{};
};

// A memory block locked for reading while this lives.
class LockedGlobal {
public:
    explicit LockedGlobal(HGLOBAL global)
        : m_global(global), m_bytes(static_cast<const std::uint8_t*>(GlobalLock(global)))
    {
    }
    ~LockedGlobal()
    {
        if (m_bytes)
            GlobalUnlock(m_global);
    }
    LockedGlobal(const LockedGlobal&) = delete;
    LockedGlobal& operator=(const LockedGlobal&) = delete;

    const std::uint8_t* Bytes() const { return m_bytes; }
    size_t Size() const { return m_bytes ? GlobalSize(m_global) : 0; }

private:
    HGLOBAL m_global;
    const std::uint8_t* m_bytes;
};

} // namespace

std::optional<std::wstring> FirstDroppedFile(IDataObject* data)
{
    if (!OffersFileList(data))
        return std::nullopt;
    // A source that offers a list and then does not hand one over brought none.
    FORMATETC format = FileListFormat();
    StorageMedium medium;
    if (FAILED(data->GetData(&format, medium.Get())) || !medium.Global())
        return std::nullopt;
    const LockedGlobal block(medium.Global());
    const std::optional<FirstPathPlace> place = FindFirstPath(block.Bytes(), block.Size());
    if (!place)
        return std::nullopt;
    const std::uint8_t* first = block.Bytes() + place->offset;
    if (place->wide) {
        std::wstring path(place->length, L'\0');
        std::memcpy(path.data(), first, place->length * sizeof(wchar_t));
        return path;
    }
    // Measured first, then converted into a text of exactly that size.
    if (place->length > INT_MAX)
        return std::nullopt;
    const auto* ansi = reinterpret_cast<const char*>(first);
    const int ansiLength = static_cast<int>(place->length);
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi, ansiLength, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring path(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi, ansiLength, path.data(), length);
    return path;
}

STDMETHODIMP DropTarget::QueryInterface(REFIID riid, void** object) noexcept
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) DropTarget::AddRef() noexcept
{
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

STDMETHODIMP_(ULONG) DropTarget::Release() noexcept
{
    const LONG references = InterlockedDecrement(&m_references);
    if (references == 0)
        delete this;
    return static_cast<ULONG>(references);
}

STDMETHODIMP DropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) noexcept
{
    m_offersFiles = OffersFileList(data);
    *effect = DropEffect(m_offersFiles, *effect);
    return S_OK;
}

STDMETHODIMP DropTarget::DragOver(DWORD, POINTL, DWORD* effect) noexcept
{
    *effect = DropEffect(m_offersFiles, *effect);
    return S_OK;
}

STDMETHODIMP DropTarget::DragLeave() noexcept
{
    m_offersFiles = false;
    return S_OK;
}

// The path is taken here and acted on by the window after the drop has
// returned; a failure in taking it, too, is reported only then. Whenever
// the drop takes nothing, the source learns that nothing was done.
STDMETHODIMP DropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) noexcept
{
    m_offersFiles = false;
    const DWORD taken = DropEffect(OffersFileList(data), *effect);
    *effect = DROPEFFECT_NONE;
    if (taken == DROPEFFECT_NONE)
        return S_OK;
    DroppedFile dropped;
    try {
        FaultPoint("drop");
        std::optional<std::wstring> path = FirstDroppedFile(data);
        if (!path)
            return S_OK;
        dropped.path = std::move(*path);
    } catch (...) {
        dropped.failure = std::current_exception();
    }
    const bool failed = dropped.failure != nullptr;
    if (m_onDrop(std::move(dropped)) && !failed)
        *effect = taken;
    return S_OK;
}
