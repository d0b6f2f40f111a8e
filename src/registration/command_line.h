// The command lines handed to the system's COM server registration utility.
// Plain text work, with no window and no system call, so it is tested natively.
#pragma once

#include <string>
#include <string_view>

enum class RegistrationAction { Register, Unregister };

// The utility's file name, as it stands at the start of every command line.
inline constexpr std::wstring_view kRegistrationUtility = L"regsvr32.exe";

// The longest command line that a process is started with, in characters
// without its NUL. Windows refuses a longer one; Wine would cut it short and
// so start the utility on another file.
inline constexpr size_t kMaxCommandLineLength = 32766;

// "regsvr32.exe " or "regsvr32.exe -u ", then the path between two double
// quotes. The path is taken as it is: not trimmed, not tested, and quotes it
// may already carry are quoted once more.
std::wstring RegistrationCommandLine(RegistrationAction action, std::wstring_view path);
