#include "common/system_library.h"

std::wstring SystemPath(std::wstring_view file)
{
    // Asked for its length first: the folder may lie deeper than MAX_PATH.
    const UINT size = GetSystemDirectoryW(nullptr, 0);
    if (size == 0)
        throw Failure::FromLastError();
    std::wstring path(size, L'\0');
    const UINT length = GetSystemDirectoryW(path.data(), size);
    if (length == 0)
        throw Failure::FromLastError();
    if (length >= size)
        throw Failure::FromCode(ERROR_INSUFFICIENT_BUFFER); // it grew between the calls
    path.resize(length);
    path += L'\\';
    path += file;
    return path;
}
