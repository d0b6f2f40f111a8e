#include "main_window/drop_target.h"

#include "common/failure.h"
#include "common/system_library.h"

#include <shellapi.h>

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
    HGLOBAL Global() const { return m_medium.hGlobal; }

private:
    STGMEDIUM m_medium{};
};

} // namespace

std::optional<std::wstring> FirstDroppedFile(IDataObject* data)
{
    if (!OffersFileList(data))
        return std::nullopt;
    FORMATETC format = FileListFormat();
    StorageMedium medium;
    ThrowIfFailed(data->GetData(&format, medium.Get()));
    static auto* const dragQueryFile =
        SystemFunction<decltype(DragQueryFileW)>(L"shell32.dll", "DragQueryFileW");
    const auto list = static_cast<HDROP>(medium.Global());
    // An empty list is read as one empty path by some systems: neither names a file.
    const UINT length = dragQueryFile(list, 0xFFFFFFFF, nullptr, 0) == 0 ? 0 : dragQueryFile(list, 0, nullptr, 0);
    if (length == 0)
        return std::nullopt;
    std::wstring path(static_cast<size_t>(length) + 1, L'\0');
    path.resize(dragQueryFile(list, 0, path.data(), length + 1));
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

STDMETHODIMP DropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) noexcept
{
    m_offersFiles = false;
    *effect = DropEffect(OffersFileList(data), *effect);
    if (*effect != DROPEFFECT_NONE)
        m_onDrop(data);
    return S_OK;
}
