// Files of the system folder: the registration utility, and the libraries
// that only some actions need. Those are loaded on first use rather than
// when the program starts, which keeps start-up quick and the idle window
// small; by full path, so no planted copy elsewhere is ever loaded.
#pragma once

#include "common/failure.h"

#include <windows.h>

#include <string>
#include <string_view>

// The full path of a file in the system folder.
std::wstring SystemPath(std::wstring_view file);

// A function of a system library, loaded on the first call for it. The
// library then stays loaded for the rest of the run, as a linked one would.
// Throws Failure when the library or the function cannot be found.
template <typename Function>
Function* SystemFunction(std::wstring_view library, const char* name)
{
    const HMODULE module = LoadLibraryW(SystemPath(library).c_str());
    if (!module)
        throw Failure::FromLastError();
    const FARPROC function = GetProcAddress(module, name);
    if (!function)
        throw Failure::FromLastError();
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(function));
}
