// How a failure that no handler traps reaches the user.
#pragma once

#include "common/failure.h"

#include <windows.h>

// Shows the failure's number and description in a modal message box that
// offers nothing but OK; returns when the user dismisses it.
void ShowFailureReport(HWND owner, const Failure& failure);
