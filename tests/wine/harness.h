// Helpers for the test programs that run under Wine and drive Brimwell's
// real window from another process, as a user or the shell would.
#pragma once

#include "main_window/layout.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace harness {

inline constexpr const wchar_t* kWindowClass = L"Brimwell.frmMain";
inline constexpr const wchar_t* kCaption = L" Brimwell - Quorrin - Dalmet";

// A Linux path as Wine's Z: drive sees it.
std::wstring WindowsPath(const std::string& unixPath);
// The program's own folder, and a new empty folder under the prefix's temp.
std::wstring ProgramFolder();
std::wstring NewTempFolder(const std::wstring& name);

// Polls until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A started program; terminated by the destructor if it still runs.
class Process {
public:
    // Starts `exe` with `arguments` after its quoted name, in `folder` (or the
    // current folder), with the given extra environment ("NAME=value" pairs).
    Process(const std::wstring& exe, const std::wstring& arguments = L"", const std::wstring& folder = L"");
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    DWORD Id() const { return m_info.dwProcessId; }
    bool WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool Running() const;
    DWORD ExitCode() const;

private:
    PROCESS_INFORMATION m_info{};
};

// Brimwell.exe as the test was given it (the first argument), started and
// with its window shown.
class Brimwell : public Process {
public:
    explicit Brimwell(const std::wstring& arguments = L"", const std::wstring& folder = L"",
                      const std::wstring& exe = L"");
    HWND Window() const { return m_window; }
    HWND Control(ControlId id) const { return GetDlgItem(m_window, static_cast<int>(id)); }

private:
    HWND m_window = nullptr;
};

// The path of Brimwell.exe given to the test program.
std::wstring BrimwellExe();
void SetBrimwellExe(const std::wstring& path);

// The visible top-level windows of a process, with the given class if any.
std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className = nullptr);
std::wstring Text(HWND window);
std::wstring ClassName(HWND window);
// The control that has the keyboard focus in the thread owning the window.
HWND Focus(HWND window);
// Client rectangle of a child in its parent's client coordinates.
RECT RectInParent(HWND child);

// Keys typed as a user would, into the foreground window.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
void BringToFront(HWND window);
// Text typed as a user would, character by character, into the foreground window.
void TypeText(const std::wstring& text);
// A left click at a point on the screen, as a user's mouse would make it.
void ClickAt(POINT screenPoint);

// The whole screen as a PNG file, for a person to look at.
void SaveScreenshot(const std::wstring& pngPath);

// The registration utility's stand-in: the recorder replaces regsvr32.exe in
// the system folder, and the lines it is started with are read back.
class Recorder {
public:
    Recorder();
    // The command lines recorded so far, waiting until at least `count`.
    std::vector<std::wstring> Lines(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    size_t Count() const;
    void Clear() const;

private:
    std::wstring m_folder;
};

std::wstring SystemUtility(); // the system folder's regsvr32.exe
void CopyOrThrow(const std::wstring& from, const std::wstring& to);

} // namespace harness
