/*
 * Times events, records process starts and ends, and measures what a process holds. A listener
 * thread takes job notices off a completion port, stamps them with NowMs and queues them under a
 * mutex; Wait removes matching ones on the caller's thread. Clear belongs before the start being
 * watched, or Wait may return an older notice. ReadUsage is separate from that path: it queries
 * the given process from outside and fills one Usage.
 */
#include "probes.h"

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

// Reads the last error itself, so call it straight after the failing call, before another API call
// can overwrite the code.
void Fail(const std::string& what)
{
    throw std::runtime_error(what + " (error " + std::to_string(GetLastError()) + ")");
}

double NowMs()
{
    // Worked out on the first call and kept: a frequency of 10,000,000 ticks a second gives 10,000
    // per millisecond, so 25,000 ticks read as 2.5 ms.
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerMs;
}

ProcessWatch::ProcessWatch()
    : m_job(CreateJobObjectW(nullptr, nullptr)), m_port(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1))
{
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT link{reinterpret_cast<void*>(kJobKey), m_port.get()};
    // The port is linked before this process joins the job, so it is in place for every child
    // started later; children inherit the job.
    if (!m_job || !m_port ||
        !SetInformationJobObject(m_job.get(), JobObjectAssociateCompletionPortInformation, &link, sizeof link) ||
        !AssignProcessToJobObject(m_job.get(), GetCurrentProcess()))
        Fail("Setting up the job");
    // Started last: if a step above throws, no running thread is left behind in a half-built
    // object.
    m_listener = std::thread([this] { Listen(); });
}

ProcessWatch::~ProcessWatch()
{
    // The listener blocks without a time limit, so a packet with the stop key wakes it. It must be
    // joined before the port, mutex and queue it uses are destroyed.
    PostQueuedCompletionStatus(m_port.get(), 0, kStopKey, nullptr);
    m_listener.join();
}

void ProcessWatch::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notices.clear();
}

ProcessWatch::Notice ProcessWatch::Wait(DWORD message, DWORD processId)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    Notice found{};
    // Takes the oldest match out of the queue, so a notice is returned once; others stay for later
    // calls. A processId of 0 matches any process.
    auto match = [&] {
        for (auto it = m_notices.begin(); it != m_notices.end(); ++it)
            if (it->message == message && (!processId || it->processId == processId)) {
                found = *it;
                m_notices.erase(it);
                return true;
            }
        return false;
    };
    // The queue is searched before any waiting, so a notice that came before the call is found at
    // once.
    if (!m_arrived.wait_for(lock, std::chrono::milliseconds(kTimeoutMs), match))
        throw std::runtime_error("No process was reported in time");
    return found;
}

void ProcessWatch::Listen()
{
    for (;;) {
        DWORD message = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* detail = nullptr;
        if (!GetQueuedCompletionStatus(m_port.get(), &message, &key, &detail, INFINITE) || key == kStopKey)
            return;
        // Stamped before the lock is taken, so that a wait for the mutex does not add to the
        // measured time.
        const double at = NowMs();
        std::lock_guard<std::mutex> lock(m_mutex);
        // For a job's notices the process id comes in place of the OVERLAPPED.
        m_notices.push_back({message, static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail)), at});
        m_arrived.notify_all();
    }
}

namespace {

// Wine answers GetProcessHandleCount with 0; its list of all the system's
// handles is exact.
long HandleCount(HANDLE process, DWORD processId)
{
    DWORD count = 0;
    if (GetProcessHandleCount(process, &count) && count)
        return static_cast<long>(count);
    struct Entry {
        ULONG ownerProcessId;
        BYTE objectType, flags;
        USHORT value;
        void* object;
        ACCESS_MASK access;
    };
    using Query = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    constexpr ULONG kSystemHandleInformation = 16;
    constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
    std::vector<char> buffer(1 << 16);
    LONG status;
    ULONG needed = 0;
    // The size needed is not known beforehand and handles come and go between calls, so the buffer
    // doubles from 64 KiB until the list fits.
    while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
           kInfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status < 0)
        return -1;
    const ULONG entries = *reinterpret_cast<const ULONG*>(buffer.data());
    // The entries are pointer-aligned, so they start one pointer's width in: at byte 8 in a 64-bit
    // build, after the 4-byte count and its padding.
    const auto* entry = reinterpret_cast<const Entry*>(buffer.data() + sizeof(void*));
    return static_cast<long>(std::count_if(entry, entry + entries,
                                            [&](const Entry& e) { return e.ownerProcessId == processId; }));
}

// GetGuiResources gives 0 where the system does not count (Wine has it as a stub).
long GuiObjects(HANDLE process, DWORD kind)
{
    const DWORD count = GetGuiResources(process, kind);
    // A count of 0 becomes -1, Usage's mark for a count that could not be had.
    return count ? static_cast<long>(count) : -1;
}

struct WindowCount {
    DWORD processId;
    long count = 0;
};

BOOL CALLBACK CountWindow(HWND window, LPARAM context)
{
    auto& counted = *reinterpret_cast<WindowCount*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == counted.processId)
        ++counted.count;
    return TRUE;
}

BOOL CALLBACK CountWindowAndChildren(HWND window, LPARAM context)
{
    CountWindow(window, context);
    // EnumChildWindows descends into nested children by itself, so the plain counter is enough
    // here. Each child's owner is checked separately, as it can differ from its parent's.
    EnumChildWindows(window, CountWindow, context);
    return TRUE;
}

// The process's windows, hidden and message-only ones included: the part of
// its USER objects that can be counted from outside on every system.
long Windows(DWORD processId)
{
    WindowCount counted{processId};
    EnumWindows(CountWindowAndChildren, reinterpret_cast<LPARAM>(&counted));
    // EnumWindows leaves out message-only windows, so these are walked by passing each one found
    // as the starting point for the next, until null.
    for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));)
        CountWindowAndChildren(window, reinterpret_cast<LPARAM>(&counted));
    return counted.count;
}

} // namespace

// A count that cannot be read stays in the result as -1, but a failed memory query throws.
Usage ReadUsage(const harness::Process& process)
{
    Usage usage;
    usage.handles = HandleCount(process.Handle(), process.Id());
    usage.gdiObjects = GuiObjects(process.Handle(), GR_GDIOBJECTS);
    usage.userObjects = GuiObjects(process.Handle(), GR_USEROBJECTS);
    usage.windows = Windows(process.Id());
    // PagefileUsage is the commit charge, the private bytes (PROCESS_MEMORY_
    // COUNTERS_EX.PrivateUsage is the same figure, and Wine leaves it 0).
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(process.Handle(), &memory, sizeof memory))
        Fail("GetProcessMemoryInfo");
    usage.privateKiB = static_cast<double>(memory.PagefileUsage) / 1024;
    usage.workingSetKiB = static_cast<double>(memory.WorkingSetSize) / 1024;
    return usage;
}
