// frmMain, the program's only window: its controls, its handlers and the
// failure boundary through which the event loop enters every handler.
#pragma once

#include "common/failure.h"
#include "common/unique_any.h"
#include "main_window/common_dialog.h"
#include "main_window/drop_target.h"
#include "main_window/failure_report.h"
#include "main_window/layout.h"
#include "registration/command_line.h"

#include <windows.h>
#include <wrl/client.h>

#include <optional>

class MainWindow {
public:
    static constexpr const wchar_t* kClassName = L"Brimwell.frmMain";
    static constexpr const wchar_t* kCaption = L" Brimwell - Quorrin - Dalmet";

    explicit MainWindow(HINSTANCE instance) : m_instance(instance) {}
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates the window with its controls, centred on the screen, and shows it.
    void Create(int show);
    // Runs the event loop until the window is gone; returns the exit code.
    int RunMessageLoop();

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The failure boundary: a failure that leaves the handler is reported,
    // and once the report is dismissed the program ends.
    template <typename Handler>
    void RunHandler(Handler&& handler) noexcept
    {
        try {
            handler();
        } catch (...) {
            ReportAndEnd(CurrentFailure());
        }
    }
    void ReportAndEnd(const Failure& failure) noexcept;

    void CreateControls(int dpi);
    void AcceptDrops();
    bool TakeDrop(DroppedFile&& dropped) noexcept;
    void OnActivate(WPARAM wParam);
    void OnCommand(int id);
    LRESULT OnCtlColorStatic(HDC dc, HWND control);
    LRESULT OnGetDefId();
    void OnChoose();
    void OnDrop();
    void OnRegister(RegistrationAction action);
    void End(int exitCode);

    // A modal window of the program's own that is up over this one.
    enum class Modal { None, Dialog, Report };

    HWND Control(ControlId id) const { return GetDlgItem(m_hwnd, static_cast<int>(id)); }

    HINSTANCE m_instance;
    HWND m_hwnd = nullptr;
    UniqueFont m_font;
    HWND m_focus = nullptr; // the control to give the focus back to when the window is active again
    CommonDialog diaPath;
    Microsoft::WRL::ComPtr<DropTarget> m_dropTarget; // registered on txtPath while the window exists
    std::optional<DroppedFile> m_drop; // taken by the drop target, for OnDrop to act on
    Modal m_modal = Modal::None;
    int m_exitCode = kExitNormal;
};
