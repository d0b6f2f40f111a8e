#include "main_window/main_window.h"

#include "common/fault_point.h"
#include "main_window/window_frame.h"
#include "registration/registration.h"

#include <commdlg.h>

#include <string>
#include <utility>

namespace {

// Posted by a drop: the dropped path waits in m_drop.
constexpr UINT kDropMessage = WM_APP;

// Gives a variable a value for as long as it lives, and then its old one back.
template <typename T>
class ScopedValue {
public:
    ScopedValue(T& variable, T value) : m_variable(variable), m_old(std::exchange(variable, value)) {}
    ~ScopedValue() { m_variable = m_old; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& m_variable;
    T m_old;
};

// The system's interface font, the one it uses in message boxes.
UniqueFont CreateInterfaceFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        throw Failure::FromLastError();
    UniqueFont font(CreateFontIndirectW(&metrics.lfMessageFont));
    if (!font)
        throw Failure::FromCode(ERROR_NOT_ENOUGH_MEMORY); // GDI gives no reason; it runs out of room
    return font;
}

// Sizes a label to fit its text in its font, as an auto-sized label does.
void FitToText(HWND label, HFONT font)
{
    HDC dc = GetDC(label);
    if (!dc)
        throw Failure::FromCode(ERROR_DC_NOT_FOUND); // GetDC gives no reason
    const HGDIOBJ previous = SelectObject(dc, font);
    wchar_t text[64];
    const int length = GetWindowTextW(label, text, 64);
    SIZE size{};
    const BOOL measured = GetTextExtentPoint32W(dc, text, length, &size);
    // Read before the calls that tidy up can overwrite it.
    const DWORD error = measured ? ERROR_SUCCESS : GetLastError();
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    if (!measured)
        throw Failure::FromCode(error);
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring WindowText(HWND control)
{
    SetLastError(ERROR_SUCCESS);
    const int length = GetWindowTextLengthW(control);
    if (length == 0 && GetLastError() != ERROR_SUCCESS)
        throw Failure::FromLastError();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SetLastError(ERROR_SUCCESS);
    const int copied = GetWindowTextW(control, text.data(), length + 1);
    if (copied == 0 && GetLastError() != ERROR_SUCCESS)
        throw Failure::FromLastError();
    text.resize(static_cast<size_t>(copied));
    return text;
}

void SetText(HWND control, const std::wstring& text)
{
    if (!SetWindowTextW(control, text.c_str()))
        throw Failure::FromLastError();
}

} // namespace

MainWindow::~MainWindow()
{
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

void MainWindow::Create(int show)
{
    RegisterWindowClass(m_instance, WindowProc, kClassName);
    const int dpi = ScreenDpi();
    CreateCentredWindow(m_instance, kClassName, kCaption, dpi, this); // WM_NCCREATE keeps it in m_hwnd
    CreateControls(dpi);
    AcceptDrops();
    m_focus = Control(ControlId::txtPath);

    // A window of fixed size is not maximised over the screen by a launcher
    // that asks for it; minimised and hidden starts keep their meaning.
    if (show == SW_SHOWMAXIMIZED)
        show = SW_SHOWNORMAL;
    ShowWindow(m_hwnd, show);
    UpdateWindow(m_hwnd);
}

void MainWindow::CreateControls(int dpi)
{
    m_font = CreateInterfaceFont();
    for (const ControlLayout& control : kControls)
        CreateControl(m_hwnd, m_instance, control, dpi, m_font.get());
    FitToText(Control(ControlId::Label1), m_font.get());
    // No length limit: a path longer than the box is kept whole.
    SendMessageW(Control(ControlId::txtPath), EM_SETLIMITTEXT, 0, 0);
    // The frame is created first, which puts it on top of the controls it
    // surrounds; below them, it cannot take a drop or a click meant for them.
    SetWindowPos(Control(ControlId::Frame1), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Screen readers name an edit box after the nearest label before it in
    // z-order, so the label goes just before the path box. It takes no
    // focus: the Tab cycle stays as it was.
    SetWindowPos(Control(ControlId::Label1), Control(ControlId::cmdChoose), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// A drop onto the path box is acted on after it has returned, from the
// window's own message: through the failure boundary like every other
// handler, and with the drag source no longer waiting for it.
void MainWindow::AcceptDrops()
{
    m_dropTarget.Attach(DropTarget::Create([this](DroppedFile&& dropped) { return TakeDrop(std::move(dropped)); }));
    FaultPoint("start");
    ThrowIfFailed(RegisterDragDrop(Control(ControlId::txtPath), m_dropTarget.Get()));
}

// A later drop replaces one not yet acted on. None is taken while a modal
// window of ours is up.
bool MainWindow::TakeDrop(DroppedFile&& dropped) noexcept
{
    if (!m_hwnd || m_modal != Modal::None)
        return false;
    m_drop = std::move(dropped);
    return PostMessageW(m_hwnd, kDropMessage, 0, 0) != 0;
}

int MainWindow::RunMessageLoop()
{
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The dialog manager gives the window Tab, Shift+Tab and the access keys.
        if (m_hwnd && IsDialogMessageW(m_hwnd, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The window's own account of how it ended, not the quit message's: a
    // quit posted from outside does not turn a failure into a normal end.
    return m_exitCode;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hwnd = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    self->RunHandler([&] { result = self->HandleMessage(message, wParam, lParam); });
    return result;
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // One handler at a time: while a modal window of ours is up, the window
    // is disabled, and a command that another program sends it anyway does
    // nothing. A failure report stays until it is dismissed.
    if (m_modal != Modal::None && (message == WM_COMMAND || message == kDropMessage))
        return 0;
    if (m_modal == Modal::Report && message == WM_CLOSE)
        return 0;
    switch (message) {
    case WM_ACTIVATE:
        OnActivate(wParam);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            OnCommand(LOWORD(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
        return OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case DM_GETDEFID:
        return OnGetDefId();
    case kDropMessage:
        OnDrop();
        return 0;
    case WM_DESTROY:
        // OLE holds the target until it is revoked; the box is still there now.
        RevokeDragDrop(Control(ControlId::txtPath));
        PostQuitMessage(m_exitCode);
        return 0;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

// Focus goes into the path box when the window first becomes active; after
// a switch to another program and back, it returns to where it was.
void MainWindow::OnActivate(WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(m_hwnd, focus))
            m_focus = focus;
    } else if (!HIWORD(wParam)) {
        SetFocus(m_focus);
    }
}

// Enter and Esc reach here as IDOK and IDCANCEL, which no control carries:
// the window has no default and no cancel button.
void MainWindow::OnCommand(int id)
{
    switch (static_cast<ControlId>(id)) {
    case ControlId::cmdChoose:
        OnChoose();
        break;
    case ControlId::cmdReg:
        OnRegister(RegistrationAction::Register);
        break;
    case ControlId::cmdUreg:
        OnRegister(RegistrationAction::Unregister);
        break;
    case ControlId::cmdExit:
        End(kExitNormal);
        break;
    default:
        break;
    }
}

LRESULT MainWindow::OnCtlColorStatic(HDC dc, HWND control)
{
    if (control != Control(ControlId::Label1))
        return DefWindowProcW(m_hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

// Enter presses the button that has the focus, and nothing when the path box has it.
LRESULT MainWindow::OnGetDefId()
{
    HWND focus = GetFocus();
    if (focus && IsChild(m_hwnd, focus) &&
        (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
    return 0;
}

// Browse. The trap is armed once CancelError is set: from then on every
// failure, the user's cancelling included, empties the path box silently.
void MainWindow::OnChoose()
{
    diaPath.CancelError = true;
    HWND box = Control(ControlId::txtPath);
    try {
        diaPath.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT; // 0x802
        diaPath.DialogTitle = L"选择控件";
        diaPath.Filter = L"ActiveX 控件(*.ocx)|*.ocx|动态链接库文件(*.dll)|*.dll";
        {
            const ScopedValue<Modal> modal(m_modal, Modal::Dialog);
            diaPath.ShowOpen(m_hwnd);
        }
        // Closed while the dialog was up: the program ends normally.
        if (!m_hwnd)
            return;
        SetText(box, diaPath.FileName());
    } catch (...) {
        if (m_hwnd)
            SetText(box, L"");
    }
}

// Drop: the first dropped path becomes the whole text of the box. Data with
// no file list, or an empty one, never gets here.
void MainWindow::OnDrop()
{
    std::optional<DroppedFile> dropped = std::exchange(m_drop, std::nullopt);
    if (!dropped)
        return;
    if (dropped->failure)
        std::rethrow_exception(dropped->failure);
    SetText(Control(ControlId::txtPath), dropped->path);
}

void MainWindow::OnRegister(RegistrationAction action)
{
    FaultPoint("register");
    StartRegistration(action, WindowText(Control(ControlId::txtPath)));
}

void MainWindow::ReportAndEnd(const Failure& failure) noexcept
{
    if (m_modal == Modal::Report)
        return; // the report already up is the one the user sees
    m_modal = Modal::Report;
    m_exitCode = kExitAfterFailure; // however the process leaves from here
    ShowFailureReport(m_hwnd, failure);
    End(kExitAfterFailure);
}

void MainWindow::End(int exitCode)
{
    m_exitCode = exitCode;
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}
