/*
 * Builds the window and its children with plain Win32 calls. The class must be registered before
 * CreateCentredWindow names it, and the window must exist before CreateControl puts children in
 * it. Both take the dpi from their caller, and the same value has to go to both or the controls no
 * longer fit the client area. A failed registration or creation throws the system's last error.
 */
#include "main_window/window_frame.h"

#include "common/failure.h"
#include "resources/resource.h"

namespace {

struct ControlClass {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

ControlClass ClassOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Frame:
        return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::Label:
        return {L"STATIC", SS_LEFT, 0};
    case ControlKind::TextBox:
        return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::Button:
        break;
    }
    return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
}

} // namespace

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi;
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure, const wchar_t* className)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // Size 0 without LR_DEFAULTSIZE keeps the icon's own size; LR_SHARED leaves its lifetime to
    // the system, so it must not be destroyed.
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_WINDOW), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR | LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour passed as a class brush has to be its index plus one, since 0 means no
    // brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    if (!RegisterClassExW(&windowClass))
        throw Failure::FromLastError();
}

HWND CreateCentredWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* caption, int dpi,
                         void* parameter)
{
    // The table fixes the client area, 259 by 148 pixels at 96 dpi, so the border and caption are
    // added around it.
    RECT frame{0, 0, TwipsToPixels(kClientWidth, dpi), TwipsToPixels(kClientHeight, dpi)};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    const int x = workArea.left + (workArea.right - workArea.left - width) / 2;
    const int y = workArea.top + (workArea.bottom - workArea.top - height) / 2;

    HWND window = CreateWindowExW(0, className, caption, kWindowStyle, x, y, width, height, nullptr, nullptr,
                                  instance, parameter);
    if (!window)
        throw Failure::FromLastError();
    return window;
}

HWND CreateControl(HWND window, HINSTANCE instance, const ControlLayout& control, int dpi, HFONT font)
{
    const ControlClass kind = ClassOf(control.kind);
    const PixelRect rect = ControlRect(control, dpi);
    // For a child window the menu parameter carries the control's id, which GetDlgItem and
    // WM_COMMAND later rely on.
    HWND hwnd = CreateWindowExW(kind.exStyle, kind.className, control.text, WS_CHILD | WS_VISIBLE | kind.style,
                                rect.left, rect.top, rect.width, rect.height, window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), instance, nullptr);
    if (!hwnd)
        throw Failure::FromLastError();
    // The control only borrows the font, so the caller must keep it alive as long as the control
    // uses it.
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
}
