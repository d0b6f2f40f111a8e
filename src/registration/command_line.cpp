/*
 * Joins a prefix of 13 or 16 characters, the unchanged path and two quotes in a buffer reserved
 * once.
 */
#include "registration/command_line.h"

std::wstring RegistrationCommandLine(RegistrationAction action, std::wstring_view path)
{
    const std::wstring_view prefix =
        action == RegistrationAction::Register ? L"regsvr32.exe " : L"regsvr32.exe -u ";
    std::wstring line;
    line.reserve(prefix.size() + path.size() + 2);
    line += prefix;
    line += L'"';
    line += path;
    line += L'"';
    return line;
}
