// The benchmark's fair floor: the least that any correct program with
// Brimwell's window must do, and nothing more. It prepares its thread for
// OLE, creates the window, centred, with its icon and the seven controls of
// the layout table in the interface font, makes the path box a drop target
// (one that takes nothing), puts the focus in the box when the window
// becomes active, and carries Brimwell's manifest. Its Register button reads
// the box and starts the utility with Brimwell's own StartRegistration.
// It builds the window with Brimwell's own functions, so both are built alike.
// Error handling is the least too: a failed step ends it.
#include "main_window/layout.h"
#include "main_window/window_frame.h"
#include "registration/registration.h"

#include <ole2.h>
#include <windows.h>

#include <string>

namespace {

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

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    if (FAILED(OleInitialize(nullptr)))
        return 1;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HWND window = nullptr;
    try {
        RegisterWindowClass(instance, WindowProc, L"FairFloor");
        const int dpi = ScreenDpi();
        window = CreateCentredWindow(instance, L"FairFloor", L"Fair floor", dpi, nullptr);
        for (const ControlLayout& control : kControls)
            CreateControl(window, instance, control, dpi, font);
    } catch (...) {
        return 1;
    }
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
