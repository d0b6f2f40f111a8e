#include "registration/registration.h"

#include "common/failure.h"
#include "common/system_library.h"
#include "common/unique_any.h"

#include <windows.h>

#include <string>

void StartRegistration(RegistrationAction action, std::wstring_view path)
{
    // The utility named by its full path: a regsvr32.exe planted in the
    // current folder or beside this program (an unpacked archive, a download
    // folder) never runs in its place.
    const std::wstring application = SystemPath(kRegistrationUtility);
    // CreateProcessW may write into the command line, so it gets a copy of its own.
    std::wstring commandLine = RegistrationCommandLine(action, path);
    if (commandLine.size() > kMaxCommandLineLength)
        throw Failure::FromCode(ERROR_FILENAME_EXCED_RANGE);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        throw Failure::FromLastError(application); // "%1" in the system's text is the utility

    // Nothing waits for the utility: it reports its result itself.
    UniqueHandle processHandle(process.hProcess);
    UniqueHandle threadHandle(process.hThread);
}
