// Processes: starting and ending them, waiting, and Brimwell itself started
// and ready for a user.
#include "harness.h"

#include <tlhelp32.h>

#include <stdexcept>
#include <thread>

namespace harness {

// Programs are started with CreateProcessW and then followed through their process handle, which
// becomes signalled when the process ends; waiting for exit and testing for running both rest on
// that. Brimwell adds a second stage: once its base class has started the program, it polls with
// WaitUntil until the window is ready. WaitUntil tests the condition before the clock, so even a
// zero timeout gives it one try. ChildProcesses needs no Process object, as it works from a
// snapshot of the whole system.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        MSG message;
        // The null window takes in messages for any window of this thread, but none of other
        // threads.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

Process::Process(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder, int show)
{
    // The quotes keep a path with blanks together as the program's first argument: C:\My
    // Tests\a.exe with /s becomes "C:\My Tests\a.exe" /s. The string is not const because
    // CreateProcessW may write into its buffer.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (show != -1) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(show);
    }
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info))
        ThrowLastError("CreateProcess");
    m_process.reset(info.hProcess);
    m_thread.reset(info.hThread);
    m_id = info.dwProcessId;
}

Process::~Process()
{
    if (Running()) {
        TerminateProcess(Handle(), 99);
        // TerminateProcess only begins the ending, so the destructor gives the process up to 5 s
        // to be gone.
        WaitForSingleObject(Handle(), 5000);
    }
}

bool Process::WaitForExit(std::chrono::milliseconds timeout)
{
    return WaitForSingleObject(Handle(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

bool Process::Running() const
{
    // A wait of zero returns at once, and a timeout means that the process has not ended.
    return WaitForSingleObject(Handle(), 0) == WAIT_TIMEOUT;
}

// Gives STILL_ACTIVE (259) while the process runs, so wait for the exit first.
DWORD Process::ExitCode() const
{
    DWORD code = 0;
    GetExitCodeProcess(Handle(), &code);
    return code;
}

// When this constructor throws, the Process base is already complete, so its destructor still ends
// the started program.
Brimwell::Brimwell(const std::wstring& arguments, const std::wstring& folder, const std::wstring& exe, int show)
    : Process(exe.empty() ? BrimwellExe() : exe, arguments, folder, show)
{
    // Shown and active, with the focus placed: the window is ready for a user.
    // A cold Wine start on a busy machine can take many seconds.
    const bool ready = WaitUntil(
        [&] {
            const std::vector<HWND> windows = TopLevelWindows(Id(), kWindowClass);
            // Looked up afresh in each poll, and kept even when the window is not yet active; that
            // lets the checks below tell a missing window from one that is not ready.
            m_window = windows.empty() ? nullptr : windows.front();
            return m_window && GetForegroundWindow() == m_window && Focus(m_window);
        },
        std::chrono::seconds(30));
    if (!m_window)
        throw std::runtime_error("Brimwell's window did not appear within 30 s");
    if (!ready)
        throw std::runtime_error("Brimwell's window appeared but was not active with the focus placed within 30 s");
}

ControlId Brimwell::FocusedControl() const
{
    return static_cast<ControlId>(GetDlgCtrlID(Focus(m_window)));
}

std::vector<DWORD> ChildProcesses(DWORD parentId)
{
    std::vector<DWORD> children;
    // A failed snapshot is INVALID_HANDLE_VALUE rather than null, hence the wrapper for file
    // handles.
    const UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        ThrowLastError("CreateToolhelp32Snapshot");
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set.
    entry.dwSize = sizeof entry;
    // Matches direct children only, not their children in turn.
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
        if (entry.th32ParentProcessID == parentId)
            children.push_back(entry.th32ProcessID);
    return children;
}

} // namespace harness
