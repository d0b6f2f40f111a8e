/*
 * Builds the bytes of a drag, hands them to the drop target and runs the drag on the calling
 * thread. FileList or Text lays out the bytes beforehand and a DataObject keeps them. DragAndDrop
 * sets cursor and keys, then blocks in DoDragDrop, during which the target calls back into
 * QueryGetData and GetData.
 */
#include "drag.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>

namespace drag {
namespace {

void Append(std::vector<BYTE>& bytes, const void* data, size_t size)
{
    const auto* begin = static_cast<const BYTE*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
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

IFACEMETHODIMP DataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    // The handover matters only once the format check passes, so a source set to fail still
    // refuses a wrong format in the ordinary way.
    const HRESULT offered = QueryGetData(format);
    if (offered != S_OK)
        return offered;
    // With no release object the receiver owns the medium and frees it, so it must get a copy of
    // m_bytes.
    medium->pUnkForRelease = nullptr;
    switch (m_handover) {
    case Handover::Fails:
        return E_UNEXPECTED;
    case Handover::NullGlobal:
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = nullptr;
        return S_OK;
    case Handover::Stream:
        medium->tymed = TYMED_ISTREAM;
        medium->pstm = SHCreateMemStream(m_bytes.data(), static_cast<UINT>(m_bytes.size()));
        return medium->pstm ? S_OK : E_OUTOFMEMORY;
    case Handover::Global:
        break;
    }
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, m_bytes.size());
    if (!global)
        return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(global), m_bytes.data(), m_bytes.size());
    GlobalUnlock(global);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = global;
    return S_OK;
}

IFACEMETHODIMP DataObject::QueryGetData(FORMATETC* format)
{
    // The medium is a mask: a request for memory or stream passes too.
    if (format->cfFormat != m_format || !(format->tymed & TYMED_HGLOBAL))
        return DV_E_FORMATETC;
    return format->dwAspect == DVASPECT_CONTENT ? S_OK : DV_E_DVASPECT;
}

IFACEMETHODIMP DataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    FORMATETC format{m_format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return SHCreateStdEnumFmtEtc(1, &format, formats);
}

std::vector<BYTE> FileList(const std::vector<std::wstring>& paths)
{
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    std::vector<BYTE> bytes;
    Append(bytes, &header, sizeof header);
    for (const std::wstring& path : paths)
        Append(bytes, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    // For the paths a and bc the block is 20 bytes of header, 4 + 6 of names and 2 for this NUL,
    // 32 in all.
    const wchar_t end = L'\0';
    Append(bytes, &end, sizeof end);
    // Without paths no NUL precedes the last one, so a second completes the double NUL that ends a
    // list.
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

HRESULT DragAndDrop(POINT point, IDataObject& data, IDropSource& source, DWORD allowed, DWORD keys, DWORD& effect)
{
    // Cursor and keys come first, because DoDragDrop returns only when the drag is over.
    SetCursorPos(point.x, point.y);
    HoldKeys(keys);
    effect = DROPEFFECT_NONE;
    return DoDragDrop(&data, &source, allowed, &effect);
}

} // namespace drag
