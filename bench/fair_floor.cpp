// The benchmark's fair floor: the least that any correct program with
// Brimwell's window must do, and nothing more. It prepares its thread for
// OLE, creates the window, centred, with its icon and the seven controls of
// the layout table in the interface font, makes the path box a drop target
// (one that takes nothing), puts the focus in the box when the window
// becomes active, and carries Brimwell's manifest. Its Register button reads
// the box and starts the utility with Brimwell's own StartRegistration.
// Error handling is the least too: a failed step ends it.
#include "main_window/layout.h"
#include "registration/registration.h"
#include "resources/resource.h"

#include <ole2.h>
#include <windows.h>

#include <string>

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

HWND g_box = nullptr;

// A drop target that refuses every drop: registering one is what costs.
class RefusingTarget final : public IDropTarget {
public:
    IFACEMETHODIMP QueryInterface(REFIID riid, void** object) noexcept override
    {
        if (riid != IID_IUnknown && riid != IID_IDropTarget) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        return S_OK;
    }
    IFACEMETHODIMP_(ULONG) AddRef() noexcept override { return 1; }
    IFACEMETHODIMP_(ULONG) Release() noexcept override { return 1; }
    IFACEMETHODIMP DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) noexcept override { return Refuse(effect); }
    IFACEMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) noexcept override { return Refuse(effect); }
    IFACEMETHODIMP DragLeave() noexcept override { return S_OK; }
    IFACEMETHODIMP Drop(IDataObject*, DWORD, POINTL, DWORD* effect) noexcept override { return Refuse(effect); }

private:
    static HRESULT Refuse(DWORD* effect)
    {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
};

RefusingTarget g_target;

// What Brimwell's Register does: the box's text, and the utility started on it.
void Register()
{
    std::wstring path(static_cast<size_t>(GetWindowTextLengthW(g_box)) + 1, L'\0');
    path.resize(static_cast<size_t>(GetWindowTextW(g_box, path.data(), static_cast<int>(path.size()))));
    try {
        StartRegistration(RegistrationAction::Register, path);
    } catch (...) {
        PostQuitMessage(1);
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            SetFocus(g_box);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == static_cast<int>(ControlId::cmdReg) && HIWORD(wParam) == BN_CLICKED)
            Register();
        return 0;
    case WM_DESTROY:
        RevokeDragDrop(g_box);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateControl(HWND window, HINSTANCE instance, const ControlLayout& control, int dpi, HFONT font)
{
    const wchar_t* className = control.kind == ControlKind::Label     ? L"STATIC"
                               : control.kind == ControlKind::TextBox ? L"EDIT"
                                                                      : L"BUTTON";
    const DWORD style = control.kind == ControlKind::Frame     ? BS_GROUPBOX
                        : control.kind == ControlKind::Label   ? SS_LEFT
                        : control.kind == ControlKind::TextBox ? WS_TABSTOP | ES_AUTOHSCROLL
                                                               : WS_TABSTOP | BS_PUSHBUTTON;
    const PixelRect rect = ControlRect(control, dpi);
    HWND hwnd = CreateWindowExW(control.kind == ControlKind::TextBox ? WS_EX_CLIENTEDGE : 0, className,
                                control.text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top, rect.width,
                                rect.height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                                instance, nullptr);
    if (hwnd)
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    if (FAILED(OleInitialize(nullptr)))
        return 1;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_WINDOW), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR | LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"FairFloor";
    if (!RegisterClassExW(&windowClass))
        return 1;

    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT frame{0, 0, TwipsToPixels(kClientWidth, dpi), TwipsToPixels(kClientHeight, dpi)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Fair floor", kStyle,
                                  workArea.left + (workArea.right - workArea.left - width) / 2,
                                  workArea.top + (workArea.bottom - workArea.top - height) / 2, width, height,
                                  nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    for (const ControlLayout& control : kControls)
        if (!CreateControl(window, instance, control, dpi, font))
            return 1;
    // Below the controls it surrounds, the frame does not take their drops.
    SetWindowPos(GetDlgItem(window, static_cast<int>(ControlId::Frame1)), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    g_box = GetDlgItem(window, static_cast<int>(ControlId::txtPath));
    if (FAILED(RegisterDragDrop(g_box, &g_target)))
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    OleUninitialize();
    return static_cast<int>(message.wParam);
}
