// How a failure that no handler traps reaches the user, and the exit codes.
#pragma once

#include "common/failure.h"

#include <windows.h>

// The process's exit codes.
inline constexpr int kExitNormal = 0;       // Exit, the close box, the system menu, Alt+F4
inline constexpr int kExitAfterFailure = 1; // a failure report was shown and dismissed

// Shows the failure's number and description in a modal message box that
// offers nothing but OK; returns when the user dismisses it.
void ShowFailureReport(HWND owner, const Failure& failure);
