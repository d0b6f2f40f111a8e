/*
 * Drives the program under test from outside, as a user or another process would, and reads its
 * state back from the system. Process starts an executable and ends it when it goes out of scope;
 * Brimwell adds the wait for a window that is ready for input. The free functions find windows,
 * exchange text with them, send keys and clicks, and capture pixels, with WaitUntil polling for
 * results that arrive later. Recorder swaps the system's regsvr32.exe for a recording program and
 * reads back the files it leaves. Recorder and fault settings travel through the environment, so
 * they must be in place before the process that needs them starts.
 */
#include "harness.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <thread>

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
    // FocusedControl casts whatever id the system gives, so a value without an enumerator can
    // arrive here and is printed as its number.
    return out << "control " << static_cast<int>(id);
}

namespace harness {
namespace {

// Empty until SetBrimwellExe is called; the Brimwell constructor falls back on it when it is given
// no executable.
std::wstring g_brimwellExe;

// Call this straight after the failing system call: another call in between could replace the
// thread's last error.
[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what + " failed, error " + std::to_string(GetLastError()));
}

// What the screen shows in a rectangle, top row first.
std::vector<RGBQUAD> CaptureScreen(const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The DC of the whole screen, so windows that overlap the rectangle are captured with it.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a DC, so it is taken out before it
    // is read.
    SelectObject(memory, previous);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At 32 bits a pixel, rows need no padding: 3 by 2 pixels are exactly 6 elements, and pixel
    // (x, y) is at y * width + x.
    std::vector<RGBQUAD> pixels(static_cast<size_t>(width) * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

std::wstring Folder(const std::wstring& path)
{
    // "C:\t\a.exe" gives "C:\t". A path without a backslash comes back whole, because npos as a
    // length takes everything.
    return path.substr(0, path.find_last_of(L'\\'));
}

} // namespace

std::wstring WindowsPath(const std::string& unixPath)
{
    // Only an absolute Unix path is converted. Other text, the empty string included, is widened
    // character by character without UTF-8 decoding.
    if (unixPath.empty() || unixPath[0] != '/')
        return std::wstring(unixPath.begin(), unixPath.end());
    // Wine by default maps drive Z: to the Unix root, so "/tmp/a.ocx" becomes "Z:\tmp\a.ocx".
    std::wstring path = L"Z:";
    const int length = MultiByteToWideChar(CP_UTF8, 0, unixPath.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, unixPath.c_str(), -1, wide.data(), length);
    // The length of -1 above made the conversion count and write the terminating NUL; it is
    // dropped here so that it does not end up inside the path.
    wide.resize(static_cast<size_t>(length) - 1);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return path + wide;
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return Folder(path);
}

std::wstring NewTempFolder(const std::wstring& name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its result with a backslash, so none is added. The tick count sets runs
    // apart; if the name exists all the same, CreateDirectoryW fails and this throws instead of
    // sharing a folder.
    const std::wstring folder = std::wstring(temp) + L"brimwell-" + name + L"-" + std::to_wstring(GetTickCount());
    if (!CreateDirectoryW(folder.c_str(), nullptr))
        Fail("CreateDirectory");
    return folder;
}

// The condition is tested before the clock, so one that already holds succeeds whatever the
// timeout. It runs again on each poll and must bear being repeated.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        MSG message;
        // Windows that belong to the test's own thread must go on answering while it waits, or a
        // process that sends them a message would hang on it.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

Process::Process(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder)
{
    // The quoted path becomes the child's first argument. The other arguments are appended as they
    // stand, so the caller quotes those that contain spaces.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write to the command line, hence the mutable buffer. The null environment
    // hands the child this process's variables as they are now; an empty folder leaves it the
    // current directory.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &m_info))
        Fail("CreateProcess");
}

Process::~Process()
{
    // A test that stops early may leave the program running. TerminateProcess only starts the
    // ending, so the wait gives it up to five seconds to finish.
    if (Running()) {
        TerminateProcess(m_info.hProcess, 99);
        WaitForSingleObject(m_info.hProcess, 5000);
    }
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
}

bool Process::WaitForExit(std::chrono::milliseconds timeout)
{
    // A timeout gives false and leaves the process running.
    return WaitForSingleObject(m_info.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

bool Process::Running() const
{
    return WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD Process::ExitCode() const
{
    // While the process runs, this is STILL_ACTIVE (259); it is the real exit code only once
    // WaitForExit has returned true.
    DWORD code = 0;
    GetExitCodeProcess(m_info.hProcess, &code);
    return code;
}

std::wstring BrimwellExe()
{
    return g_brimwellExe;
}

void SetBrimwellExe(const std::wstring& path)
{
    g_brimwellExe = path;
}

Brimwell::Brimwell(const std::wstring& arguments, const std::wstring& folder, const std::wstring& exe)
    : Process(exe.empty() ? BrimwellExe() : exe, arguments, folder)
{
    // Shown and active, with the focus placed: the window is ready for a user.
    // A cold Wine start on a busy machine can take many seconds.
    WaitUntil(
        [&] {
            // Looked up afresh on each poll, since the window may not exist yet when the process
            // has just started.
            const std::vector<HWND> windows = TopLevelWindows(Id(), kWindowClass);
            m_window = windows.empty() ? nullptr : windows.front();
            return m_window && GetForegroundWindow() == m_window && Focus(m_window);
        },
        std::chrono::seconds(30));
    // Only a missing window throws; one that lacks the foreground or the focus after the timeout
    // is still used. The Process base is complete by now, so its destructor ends the program when
    // this throws.
    if (!m_window)
        throw std::runtime_error("Brimwell's window did not appear");
}

ControlId Brimwell::FocusedControl() const
{
    // This relies on the enumerators having the values of the controls' dialog ids. With no
    // focused window the id is 0.
    return static_cast<ControlId>(GetDlgCtrlID(Focus(m_window)));
}

std::vector<DWORD> ChildProcesses(DWORD parentId)
{
    std::vector<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        Fail("CreateToolhelp32Snapshot");
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is filled in beforehand.
    entry.dwSize = sizeof entry;
    // Only direct children match; a grandchild carries its own parent's id.
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == parentId)
            children.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return children;
}

namespace {

// The query and its result, passed to the callback as one pointer. A process id of 0 matches every
// process and a null class name every class; hidden windows are left out.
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
    if ((!search.processId || owner == search.processId) && IsWindowVisible(window) &&
        (!search.className || ClassName(window) == search.className))
        search.found.push_back(window);
    // TRUE keeps the enumeration going; FALSE would end it at the first window.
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

std::vector<HWND> Children(HWND window)
{
    std::vector<HWND> children;
    // This reaches descendants at every depth, not just direct children, and includes hidden ones.
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

std::wstring Text(HWND window)
{
    // Sent as messages because GetWindowTextW does not fetch the text of a control in another
    // process.
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    // Cuts off the terminating NUL, and fits the string to what was really copied should the text
    // have changed since its length was asked.
    text.resize(static_cast<size_t>(copied));
    return text;
}

void SetText(HWND window, const std::wstring& text)
{
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring ClassName(HWND window)
{
    wchar_t name[256];
    const int length = GetClassNameW(window, name, 256);
    return std::wstring(name, static_cast<size_t>(length));
}

HWND Focus(HWND window)
{
    // GetFocus sees only the calling thread's own input queue; this asks the thread that owns the
    // window, in whatever process.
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
    // The rectangle is mapped as two points, its top left and bottom right corners, from screen
    // coordinates (the null window) to the parent's.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::vector<COLORREF> ScreenPixels(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    std::vector<COLORREF> pixels;
    for (const RGBQUAD& bit : CaptureScreen(rect))
        pixels.push_back(RGB(bit.rgbRed, bit.rgbGreen, bit.rgbBlue));
    return pixels;
}

bool Press(HWND button, std::chrono::milliseconds timeout)
{
    DWORD_PTR result = 0;
    // BM_CLICK returns only after the click has been handled, so a handler that stays in a modal
    // box would hold a plain SendMessageW. Here the test gets false after the timeout.
    return SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeout.count()), &result) != 0;
}

void PressKey(WORD key, std::initializer_list<WORD> modifiers)
{
    std::vector<INPUT> inputs;
    auto add = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    // Modifiers go down in order and come up in reverse around the key: 'R' with VK_MENU gives Alt
    // down, R down, R up, Alt up. The keys go to whichever window has the foreground.
    for (WORD modifier : modifiers)
        add(modifier, false);
    add(key, false);
    add(key, true);
    for (auto it = modifiers.end(); it != modifiers.begin();)
        add(*--it, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // Let the target's thread take the keys in before the test looks.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

POINT NonClientPoint(HWND window, LRESULT hitTest)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    POINT clientTop{0, 0};
    ClientToScreen(window, &clientTop);
    // The middle of the area that answers with the code, found by asking the
    // window itself: it alone knows where it draws its caption and buttons.
    RECT found{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    // Only the strip above the client area is searched, so parts at the sides or the bottom are
    // not found. Steps of two pixels need a quarter of the messages.
    for (LONG y = frame.top; y < clientTop.y; y += 2)
        for (LONG x = frame.left; x < frame.right; x += 2)
            if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == hitTest) {
                found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x),
                         std::max(found.bottom, y)};
            }
    // The rectangle starts inside out, so it stays that way if no point matched. Hits from x 100
    // to 140 and y 10 to 20 give the point (120, 15).
    if (found.left > found.right)
        throw std::runtime_error("no such part of the window's frame: " + std::to_string(hitTest));
    return {(found.left + found.right) / 2, (found.top + found.bottom) / 2};
}

void BringToFront(HWND window)
{
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        SetForegroundWindow(window);
    } else {
        // Wine on a display without a window manager does not activate a
        // window of another process on SetForegroundWindow (the desktop ends
        // up in front); a click on its caption does, as it would for a user.
        ClickAt(NonClientPoint(window, HTCAPTION));
    }
    // Returns when the window is in front or after five seconds; a timeout is not reported.
    WaitUntil([&] { return GetForegroundWindow() == window; }, std::chrono::seconds(5));
}

void TypeText(const std::wstring& text)
{
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        // With KEYEVENTF_UNICODE the scan code carries a UTF-16 unit, so the text does not depend
        // on the keyboard layout. A character outside the BMP goes as its two surrogates, four
        // events in all.
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void ClickAt(POINT screenPoint)
{
    // The button events carry no position and act where the cursor is, so it must be moved first.
    SetCursorPos(screenPoint.x, screenPoint.y);
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void SaveScreenshot(const std::wstring& pngPath)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    std::vector<RGBQUAD> pixels = CaptureScreen({0, 0, width, height});

    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        using Microsoft::WRL::ComPtr;
        // These pointers live in an inner block so that they are released before CoUninitialize.
        ComPtr<IWICImagingFactory> factory;
        ComPtr<IWICStream> stream;
        ComPtr<IWICBitmapEncoder> encoder;
        ComPtr<IWICBitmapFrameEncode> frame;
        // Matches RGBQUAD's byte order of blue, green, red and an unused byte, so the captured
        // pixels are passed on without conversion.
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
        auto check = [](HRESULT hr, const char* what) {
            if (FAILED(hr))
                throw std::runtime_error(std::string("screenshot: ") + what + " failed");
        };
        check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)),
              "CoCreateInstance");
        check(factory->CreateStream(&stream), "CreateStream");
        check(stream->InitializeFromFilename(pngPath.c_str(), GENERIC_WRITE), "InitializeFromFilename");
        check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder), "CreateEncoder");
        check(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), "Initialize");
        check(encoder->CreateNewFrame(&frame, nullptr), "CreateNewFrame");
        check(frame->Initialize(nullptr), "frame Initialize");
        check(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), "SetSize");
        check(frame->SetPixelFormat(&format), "SetPixelFormat");
        check(frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(width) * sizeof(RGBQUAD),
                                 static_cast<UINT>(pixels.size() * sizeof(RGBQUAD)),
                                 reinterpret_cast<BYTE*>(pixels.data())),
              "WritePixels");
        // The frame has to be committed before the encoder that contains it.
        check(frame->Commit(), "frame Commit");
        check(encoder->Commit(), "Commit");
    }
    // Each successful CoInitializeEx, S_FALSE included, needs its CoUninitialize. A failed one, as
    // on a thread already in the other threading mode, must not have one.
    if (SUCCEEDED(com))
        CoUninitialize();
}

bool UnderWow64()
{
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

std::wstring SystemUtility()
{
    // Under WoW64 the system folder that a 32-bit program names is
    // redirected to SysWOW64, and that is the file's path as it runs.
    wchar_t folder[MAX_PATH];
    if (UnderWow64() ? !GetSystemWow64DirectoryW(folder, MAX_PATH) : !GetSystemDirectoryW(folder, MAX_PATH))
        Fail("GetSystemDirectory");
    return std::wstring(folder) + L"\\regsvr32.exe";
}

void CopyOrThrow(const std::wstring& from, const std::wstring& to)
{
    // FALSE lets the copy replace an existing file, which Recorder needs to overwrite the utility.
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE))
        Fail("CopyFile");
}

Recorder::Recorder() : m_folder(NewTempFolder(L"recorded"))
{
    // The test's environment lets the copy in the system folder run instead of
    // Wine's built-in utility (regsvr32.exe=n,b in WINEDLLOVERRIDES); under
    // WoW64 Wine runs the file there whatever the override says.
    CopyOrThrow(SystemUtility(), m_folder + L"\\regsvr32.exe.real");
    // The utility has to be saved before this overwrites it, or the destructor would have nothing
    // genuine to put back.
    CopyOrThrow(ProgramFolder() + L"\\recorder.exe", SystemUtility());
    SetEnvironmentVariableW(L"BRIMWELL_RECORD_DIR", m_folder.c_str());
}

// Wine's own utility back in its place, for the tests that need it.
Recorder::~Recorder()
{
    // Not CopyOrThrow: an exception that leaves a destructor would terminate the test program.
    CopyFileW((m_folder + L"\\regsvr32.exe.real").c_str(), SystemUtility().c_str(), FALSE);
}

void Recorder::Linger(std::chrono::milliseconds time) const
{
    // Reaches only processes started from here afterwards, since a running one keeps the
    // environment it was given.
    SetEnvironmentVariableW(L"BRIMWELL_RECORD_LINGER_MS", std::to_wstring(time.count()).c_str());
}

// The recorder names each finished record after its process id, "<id>.txt".
std::vector<std::wstring> Recorder::Records() const
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((m_folder + L"\\*.txt").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already delivered the first name, so it is stored before the next is
    // asked for.
    do
        names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

size_t Recorder::Count() const
{
    return Records().size();
}

std::vector<RecordedStart> Recorder::Starts(size_t count, std::chrono::milliseconds timeout) const
{
    // The outcome of the wait is not checked: the result holds whatever records exist then, which
    // may be fewer or more than count.
    WaitUntil([&] { return Count() >= count; }, timeout);
    std::vector<RecordedStart> starts;
    for (const std::wstring& name : Records()) {
        HANDLE file = CreateFileW((m_folder + L"\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            Fail("CreateFile");
        // The file is read as UTF-16, so 120 bytes make a string of 60 characters.
        std::wstring record(GetFileSize(file, nullptr) / sizeof(wchar_t), L'\0');
        DWORD read = 0;
        ReadFile(file, record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &read, nullptr);
        CloseHandle(file);
        const size_t lineBreak = record.find(L'\n');
        // std::stoul stops at the dot, so "1234.txt" gives 1234. The first line is the command
        // line and the rest the last field; without a line break, npos + 1 wraps to 0 and both get
        // the whole record.
        starts.push_back({static_cast<DWORD>(std::stoul(name)), record.substr(0, lineBreak),
                          record.substr(lineBreak + 1)});
    }
    return starts;
}

std::vector<std::wstring> Recorder::Lines(size_t count, std::chrono::milliseconds timeout) const
{
    std::vector<std::wstring> lines;
    for (const RecordedStart& start : Starts(count, timeout))
        lines.push_back(start.commandLine);
    // Records come in the order the file search gives, which need not be the order of the starts;
    // sorting makes the result comparable.
    std::sort(lines.begin(), lines.end());
    return lines;
}

void Recorder::Clear() const
{
    // The names are collected in full before the first deletion, so no search is open while files
    // disappear.
    for (const std::wstring& name : Records())
        DeleteFileW((m_folder + L"\\" + name).c_str());
}

} // namespace harness
