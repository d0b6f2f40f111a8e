// Starts the registration utility on a component path and returns at once.
#pragma once

#include "registration/command_line.h"

#include <string_view>

// Starts the system's regsvr32.exe, hidden, with the action's command line,
// and does not wait for it. Throws Failure when no process can be started.
void StartRegistration(RegistrationAction action, std::wstring_view path);
