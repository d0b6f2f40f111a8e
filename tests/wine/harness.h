// Helpers for the test programs that run under Wine and drive Brimwell's
// real window from another process, as a user or the shell would. One
// header; the code is in a file per job: harness_paths (paths and files),
// harness_process (processes and waiting), harness_windows (window queries),
// harness_input (keys and clicks), harness_capture (the screen) and
// harness_recorder (the utility's stand-in).
#pragma once

#include "common/unique_any.h"
#include "main_window/layout.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Control ids print by name in the tests' messages.
std::ostream& operator<<(std::ostream& out, ControlId id);

namespace harness {

inline constexpr const wchar_t* kWindowClass = L"Brimwell.frmMain";
inline constexpr const wchar_t* kCaption = L" Brimwell - Quorrin - Dalmet"; // with its leading blank

// Throws, naming the call that failed and the last error.
[[noreturn]] void ThrowLastError(const std::string& what);

// A Linux path as Wine's Z: drive sees it.
std::wstring WindowsPath(const std::string& unixPath);
// The program's own folder, and a new empty folder under the prefix's temp.
std::wstring ProgramFolder();
std::wstring NewTempFolder(const std::wstring& name);

// Polls until the condition holds or the time is up, meanwhile handling the
// messages of the test's own windows so that they stay responsive.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A started program; terminated by the destructor if it still runs.
class Process {
public:
    // Starts `exe` with `arguments` after its quoted name, in `folder` (or the
    // current folder), with the test's own environment; `show`, unless -1,
    // is the show state a launcher asks for (STARTF_USESHOWWINDOW).
    Process(const std::wstring& exe, const std::wstring& arguments = L"", const std::wstring& folder = L"",
            int show = -1);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    DWORD Id() const { return m_id; }
    HANDLE Handle() const { return m_process.get(); }
    bool WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool Running() const;
    DWORD ExitCode() const;

private:
    UniqueHandle m_process;
    UniqueHandle m_thread;
    DWORD m_id = 0;
};

// Brimwell.exe as the test was given it (the first argument), started, its
// window shown and active with the focus placed; throws when that does not
// happen within 30 s.
class Brimwell : public Process {
public:
    explicit Brimwell(const std::wstring& arguments = L"", const std::wstring& folder = L"",
                      const std::wstring& exe = L"", int show = -1);
    HWND Window() const { return m_window; }
    HWND Control(ControlId id) const { return GetDlgItem(m_window, static_cast<int>(id)); }
    // The control that has the keyboard focus (0 when none has).
    ControlId FocusedControl() const;

private:
    HWND m_window = nullptr;
};

// The path of Brimwell.exe given to the test program.
std::wstring BrimwellExe();
void SetBrimwellExe(const std::wstring& path);
// The test-only copy of the Brimwell under test, built beside it: started with
// BRIMWELL_FAULT="POINT:KIND" in its environment, it throws at that fault
// point (see fault_points.cpp).
std::wstring FaultyBrimwellExe();

// The processes running now that the given one started.
std::vector<DWORD> ChildProcesses(DWORD parentId);

// The visible top-level windows of a process (0: of every process), with
// the given class if any. A message box has the class L"#32770".
std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className = nullptr);
// The process's failure reports (message boxes), waiting until there is one;
// empty when none came in time.
std::vector<HWND> WaitForReports(DWORD processId, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// The text of a message box.
std::wstring MessageText(HWND messageBox);
// All child windows, at any depth.
std::vector<HWND> Children(HWND window);
// The first child, at any depth, that matches; null when none does.
HWND FindChild(HWND window, const std::function<bool(HWND)>& matches);
std::wstring Text(HWND window);
// Replaces the whole text of a control, as pasting over a selection would.
void SetText(HWND window, const std::wstring& text);
std::wstring ClassName(HWND window);
// The control that has the keyboard focus in the thread owning the window.
HWND Focus(HWND window);
// Client rectangle of a child in its parent's client coordinates.
RECT RectInParent(HWND child);
// The screen's resolution in dots per inch, as the system reports it.
int ScreenDpi();
// The colours shown on the screen where the window is, row by row.
std::vector<COLORREF> ScreenPixels(HWND window);

// Presses a button as a click does and waits for its handler to return;
// false when it has not returned in time (it shows something modal, say).
bool Press(HWND button, std::chrono::milliseconds timeout = std::chrono::seconds(5));
// Input goes into the system's queue and is taken in by the target in its
// own time, in the order given: a test waits for what it should bring about.
// Keys typed as a user would, into the foreground window.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
// Text typed as a user would, character by character, into the foreground window.
void TypeText(const std::wstring& text);
// A left click at a point on the screen, as a user's mouse would make it.
void ClickAt(POINT screenPoint);
// A screen point in the part of a window's frame that answers WM_NCHITTEST
// with the given code (HTCAPTION, HTCLOSE...).
POINT NonClientPoint(HWND window, LRESULT hitTest);
// Makes the window the foreground window, as a user would by clicking its caption.
void BringToFront(HWND window);

// The whole screen as a PNG file, for a person to look at.
void SaveScreenshot(const std::wstring& pngPath);

// One start of the recorder: which process, from which file, with what.
struct RecordedStart {
    DWORD processId;
    std::wstring program;
    std::wstring commandLine;
};

// The registration utility's stand-in: the recorder replaces regsvr32.exe in
// the system folder for the Recorder's lifetime, and what each copy is started
// with is read back. Copies planted elsewhere record into the same place.
class Recorder {
public:
    Recorder();
    ~Recorder(); // puts the real utility back
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    // Copies started from now on stay running this long after recording.
    void Linger(std::chrono::milliseconds time) const;
    // The starts recorded so far, in no particular order, waiting until
    // there are at least `count`.
    std::vector<RecordedStart> Starts(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Their command lines only, sorted.
    std::vector<std::wstring> Lines(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    size_t Count() const;
    void Clear() const;

private:
    std::vector<std::wstring> Records() const;

    std::wstring m_folder;
};

// True in a 32-bit program on 64-bit Windows.
bool UnderWow64();
// The system folder's 32-bit regsvr32.exe, the one Brimwell starts, by the
// path it runs from (in SysWOW64 on 64-bit Windows).
std::wstring SystemUtility();
void CopyOrThrow(const std::wstring& from, const std::wstring& to);
// The test server's file while it is registered; empty while it is not.
std::wstring RegisteredTestServer();
// The process that registered it, as "32-bit C:\...\regsvr32.exe".
std::wstring TestServerHost();

} // namespace harness
