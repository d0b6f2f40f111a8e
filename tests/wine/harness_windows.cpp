// Window queries: finding another process's windows and controls and reading
// their texts, focus and places.
#include "harness.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

// Windows are found by enumeration, with callbacks that add handles to a vector reached through
// the LPARAM, and the other queries build on those lists. Texts, and the parts of a frame, are
// asked for by sending messages, which the window's own thread answers, so these calls wait until
// it does. Positions are read in screen coordinates and converted where a caller needs them
// relative to a parent.
std::ostream& operator<<(std::ostream& out, ControlId id)
{
    switch (id) {
    case ControlId::Frame1: return out << "Frame1";
    case ControlId::Label1: return out << "Label1";
    case ControlId::txtPath: return out << "txtPath";
    case ControlId::cmdChoose: return out << "cmdChoose";
    case ControlId::cmdReg: return out << "cmdReg";
    case ControlId::cmdUreg: return out << "cmdUreg";
    case ControlId::cmdExit: return out << "cmdExit";
    }
    // A value that no case names still prints, by its number.
    return out << "control " << static_cast<int>(id);
}

namespace harness {
namespace {

// The filter and the result of one enumeration, handed to CollectWindow by address; it can live on
// the caller's stack because EnumWindows returns only after the last callback.
struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // A process id of 0 or a null class name switches that test off, but hidden windows are left
    // out in either case.
    if ((!search.processId || owner == search.processId) && IsWindowVisible(window) &&
        (!search.className || ClassName(window) == search.className))
        search.found.push_back(window);
    // FALSE would end the enumeration at this window.
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM children)
{
    reinterpret_cast<std::vector<HWND>*>(children)->push_back(window);
    return TRUE;
}

} // namespace

std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className)
{
    WindowSearch search{processId, className, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> WaitForReports(DWORD processId, std::chrono::milliseconds timeout)
{
    std::vector<HWND> reports;
    WaitUntil(
        [&] {
            // Each poll replaces the list, so the caller gets the reports that were there at the
            // last look.
            reports = TopLevelWindows(processId, L"#32770");
            return !reports.empty();
        },
        timeout);
    return reports;
}

// A message box shows its text in its static control 0xFFFF.
std::wstring MessageText(HWND messageBox)
{
    return Text(GetDlgItem(messageBox, 0xFFFF));
}

std::vector<HWND> Children(HWND window)
{
    std::vector<HWND> children;
    // EnumChildWindows descends into children of children by itself, so the callback need not
    // recurse.
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

HWND FindChild(HWND window, const std::function<bool(HWND)>& matches)
{
    for (HWND child : Children(window))
        if (matches(child))
            return child;
    return nullptr;
}

// Sends WM_GETTEXT itself because GetWindowTextW cannot read a control in another process. The
// buffer has room for the closing null, which the returned count leaves out: for "abc" the length
// is 3, the buffer 4 and the final size 3.
std::wstring Text(HWND window)
{
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

void SetText(HWND window, const std::wstring& text)
{
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// An empty string results when the call fails, as the length is then 0.
std::wstring ClassName(HWND window)
{
    wchar_t name[256];
    const int length = GetClassNameW(window, name, 256);
    return std::wstring(name, static_cast<size_t>(length));
}

// GetFocus would report only on the calling thread, so the owning thread is asked for its GUI
// state.
HWND Focus(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

RECT RectInParent(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    // The RECT is passed as two points, its top left and bottom right corners. With the parent's
    // client area starting at (100, 200) on the screen, a child at (110, 230) comes out at (10,
    // 30).
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Probes every second pixel from the frame's top down to the client area, over the full width.
// Parts beside or below the client area are therefore not found.
POINT NonClientPoint(HWND window, LRESULT hitTest)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    POINT clientTop{0, 0};
    ClientToScreen(window, &clientTop);
    // The middle of the area that answers with the code, found by asking the
    // window itself: it alone knows where it draws its caption and buttons.
    RECT found{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (LONG y = frame.top; y < clientTop.y; y += 2)
        for (LONG x = frame.left; x < frame.right; x += 2)
            if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == hitTest) {
                found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x),
                         std::max(found.bottom, y)};
            }
    if (found.left > found.right)
        throw std::runtime_error("no such part of the window's frame: " + std::to_string(hitTest));
    // Hits from x 300 to 340 and y 6 to 24 give the point (320, 15).
    return {(found.left + found.right) / 2, (found.top + found.bottom) / 2};
}

} // namespace harness
