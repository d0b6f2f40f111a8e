#include "registration/registration.h"

#include "common/failure.h"
#include "common/unique_any.h"

#include <windows.h>

#include <string>

namespace {

// The utility in the system folder. Naming it by its full path keeps a
// regsvr32.exe planted in the current folder or beside this program (an
// unpacked archive, a download folder) from running in its place.
std::wstring SystemUtilityPath()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        throw Failure::FromLastError();
    std::wstring path(folder, length);
    path += L'\\';
    path += kRegistrationUtility;
    return path;
}

} // namespace

void StartRegistration(RegistrationAction action, std::wstring_view path)
{
    const std::wstring application = SystemUtilityPath();
    // CreateProcessW may write into the command line, so it gets a copy of its own.
    std::wstring commandLine = RegistrationCommandLine(action, path);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        throw Failure::FromLastError();

    // Nothing waits for the utility: it reports its result itself.
    UniqueHandle processHandle(process.hProcess);
    UniqueHandle threadHandle(process.hThread);
}
