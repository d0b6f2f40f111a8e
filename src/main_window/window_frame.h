// Building the main window's frame and controls from the layout table: its
// class, its place centred on the screen at the screen's resolution, and
// each control at its rectangle. The window itself and the benchmark's floor,
// which must build the same window, both use it. Each throws Failure.
#pragma once

#include "main_window/layout.h"

#include <windows.h>

inline constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU; // fixed border, no min or max box

// The screen's resolution in dots per inch; 96 when it cannot be read.
int ScreenDpi();

// Registers a window class with the window icon, the arrow cursor and the
// dialog face as its background.
void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure, const wchar_t* className);

// Creates the top-level window, hidden, with the layout's client area at
// `dpi`, centred in the work area. `parameter` reaches WM_NCCREATE.
HWND CreateCentredWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* caption, int dpi,
                         void* parameter);

// Creates one control of the table in `window`, in `font`.
HWND CreateControl(HWND window, HINSTANCE instance, const ControlLayout& control, int dpi, HFONT font);
