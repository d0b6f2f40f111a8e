// What the benchmark reads of the processes it starts, from outside them: a
// clock, the moments the system reports processes starting and ending, and
// what an idle process holds.
#pragma once

#include "common/unique_any.h"
#include "harness.h"

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// Every wait of the benchmark gives up after this long.
constexpr DWORD kTimeoutMs = 30000;

// Throws, naming what failed and the last error.
[[noreturn]] void Fail(const std::string& what);

// The performance counter, in milliseconds.
double NowMs();

// Every process this program starts, and every process those start, is in
// one job; a thread notes the moment the system reports each new process and
// each end, so that a process is seen to exist as soon as the system has it.
class ProcessWatch {
public:
    struct Notice {
        DWORD message;
        DWORD processId;
        double at;
    };

    ProcessWatch();
    ~ProcessWatch();
    ProcessWatch(const ProcessWatch&) = delete;
    ProcessWatch& operator=(const ProcessWatch&) = delete;

    void Clear();

    // The first notice of this kind (and process, if given) since Clear.
    Notice Wait(DWORD message, DWORD processId = 0);

private:
    static constexpr ULONG_PTR kJobKey = 1;
    static constexpr ULONG_PTR kStopKey = 2;

    void Listen();

    UniqueHandle m_job;
    UniqueHandle m_port;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<Notice> m_notices;
    std::thread m_listener;
};

// What an idle process holds. Counts the system cannot give are -1.
struct Usage {
    long handles = -1;
    long gdiObjects = -1;
    long userObjects = -1;
    long windows = 0;
    double privateKiB = 0;
    double workingSetKiB = 0;
};

Usage ReadUsage(const harness::Process& process);
