#include "common/system_library.h"

std::wstring SystemPath(std::wstring_view file)
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        throw Failure::FromLastError();
    std::wstring path(folder, length);
    path += L'\\';
    path += file;
    return path;
}
