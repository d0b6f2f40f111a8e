// Measures what a user of Brimwell waits for, and what the window costs as
// work grows. The machines are shared and noisy, so every time and size is
// set against a baseline measured in the same run, in launches that take
// turns with ours:
// - start-up and idle memory against a bare window with one edit box;
// - a press of cmdReg against a bare CreateProcessW of the same command line.
// Then a long run of presses, and of drops when the window takes them, reads
// the handle, object and memory counts and times a message round trip.
//
// bench BRIMWELL_EXE BARE_WINDOW_EXE (Linux paths, as Wine's Z: drive sees
// them). The report goes to standard output as Markdown, progress to
// standard error. The recorder of the tests stands in for regsvr32.exe.
#include "drag.h"
#include "harness.h"
#include "main_window/layout.h"
#include "probes.h"
#include "registration/command_line.h"
#include "report.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kLaunchPairs = 40; // start-ups of each program
constexpr int kPressPairs = 100; // presses, and bare starts of the utility
constexpr int kWarmUps = 2; // of each, not counted: the first starts fill caches
constexpr DWORD kSettleMs = 300; // before the counts of an idle process are read

constexpr double kStartUpGoal = 1.10;
constexpr double kPressGoal = 1.10;
constexpr double kMemoryGoal = 1.25;

const wchar_t* const kPath = L"C:\\Brimwell bench\\control.ocx";
const wchar_t* const kDropPaths[] = {L"C:\\Brimwell bench\\a.ocx", L"C:\\Brimwell bench\\b.ocx"};
// The effects the shell offers when it drags files.
constexpr DWORD kShellEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

void Progress(const char* what)
{
    fprintf(stderr, "bench: %s\n", what);
}

// The process's window once it is shown, active and has the focus in its
// edit box (txtPath's id in both programs), else null.
HWND ReadyWindow(DWORD processId)
{
    HWND window = GetForegroundWindow();
    DWORD owner = 0;
    if (!window || !GetWindowThreadProcessId(window, &owner) || owner != processId || !IsWindowVisible(window))
        return nullptr;
    HWND box = GetDlgItem(window, static_cast<int>(ControlId::txtPath));
    return box && harness::Focus(window) == box ? window : nullptr;
}

struct Launch {
    double ms;
    Usage idle;
};

// From process creation until the window is ready for a user, polled every
// millisecond; then the counts of the idle process.
Launch StartUp(const std::wstring& exe)
{
    const double start = NowMs();
    harness::Process process(exe);
    HWND window;
    while (!(window = ReadyWindow(process.Id()))) {
        if (NowMs() - start > kTimeoutMs)
            throw std::runtime_error("The window of a launch did not become ready");
        Sleep(1);
    }
    Launch launch{NowMs() - start, {}};
    Sleep(kSettleMs);
    launch.idle = ReadUsage(process);
    PostMessageW(window, WM_CLOSE, 0, 0);
    process.WaitForExit(std::chrono::milliseconds(kTimeoutMs));
    return launch;
}

// A window of the program, ready, to drive for a while.
struct Running {
    harness::Process process;
    HWND window;
    explicit Running(const std::wstring& exe) : process(exe), window(nullptr)
    {
        harness::WaitUntil([&] { return (window = ReadyWindow(process.Id())) != nullptr; },
                           std::chrono::milliseconds(kTimeoutMs));
        if (!window)
            throw std::runtime_error("Brimwell's window did not become ready");
    }
    HWND Control(ControlId id) const { return GetDlgItem(window, static_cast<int>(id)); }
};

// A message sent to the window and answered: what a user's input waits for.
double RoundTripMs(HWND window)
{
    const double start = NowMs();
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, nullptr))
        Fail("The window did not answer");
    return NowMs() - start;
}

// The runs of the utility's stand-in, the recorder: when the system reported
// each one's process, and that each got the command line of a press.
class UtilityRuns {
public:
    // Forgets earlier notices; call before starting the utility.
    void Expect() { m_watch.Clear(); }

    // Waits until the run started since Expect has ended; returns the moment
    // its process was reported.
    double Finished()
    {
        const ProcessWatch::Notice started = m_watch.Wait(JOB_OBJECT_MSG_NEW_PROCESS);
        m_watch.Wait(JOB_OBJECT_MSG_EXIT_PROCESS, started.processId);
        // Cleared every time: process ids come back, and a run names its record by its id.
        const std::vector<std::wstring> lines = m_recorder.Lines(1);
        if (lines.size() != 1 || lines[0] != m_commandLine)
            throw std::runtime_error("The utility did not receive the command line of a press");
        m_recorder.Clear();
        return started.at;
    }

private:
    ProcessWatch m_watch; // first: Brimwell and the utility start inside its job
    harness::Recorder m_recorder;
    const std::wstring m_commandLine = RegistrationCommandLine(RegistrationAction::Register, kPath);
};

struct PressTiming {
    double exists; // until the system reports the utility's process
    double returned; // until the press or CreateProcessW returns
};

PressTiming Press(HWND button, UtilityRuns& utility)
{
    utility.Expect();
    const double start = NowMs();
    if (!harness::Press(button, std::chrono::milliseconds(kTimeoutMs)))
        Fail("The press did not return");
    const double returned = NowMs() - start;
    return {utility.Finished() - start, returned};
}

// The floor for a press: the command line Brimwell starts, started bare.
PressTiming StartUtility(UtilityRuns& utility)
{
    const std::wstring application = harness::SystemUtility();
    std::wstring commandLine = RegistrationCommandLine(RegistrationAction::Register, kPath);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION started{};
    utility.Expect();
    const double start = NowMs();
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        Fail("CreateProcessW of the utility");
    const double returned = NowMs() - start;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return {utility.Finished() - start, returned};
}

// A run returns whether it had its effect; none when the first run had none
// (the window does not take that kind of input).
template <typename Run>
std::optional<Growth> Grow(const Running& running, Run run)
{
    Growth growth;
    Sleep(kSettleMs);
    growth.readings.push_back(ReadUsage(running.process));
    for (int i = 1; i <= kManyRuns; ++i) {
        if (!run(i)) {
            if (i == 1)
                return std::nullopt;
            throw std::runtime_error("Run " + std::to_string(i) + " had no effect");
        }
        growth.roundTrips.push_back(RoundTripMs(running.window));
        if (std::find(std::begin(kReadAfter), std::end(kReadAfter), i) != std::end(kReadAfter)) {
            Sleep(kSettleMs);
            growth.readings.push_back(ReadUsage(running.process));
        }
    }
    return growth;
}

// Runs ours and the baseline in turn, each first in every other pair so that
// neither gains from the other's traces; keeps the results after the warm-ups.
template <typename Ours, typename Baseline, typename Result>
void TakeTurns(Ours ours, Baseline baseline, int pairs, std::vector<Result>& oursResults,
               std::vector<Result>& baselineResults)
{
    for (int i = 0; i < kWarmUps + pairs; ++i) {
        const bool oursFirst = i % 2 == 0;
        const Result first = oursFirst ? ours() : baseline();
        const Result second = oursFirst ? baseline() : ours();
        if (i < kWarmUps)
            continue;
        oursResults.push_back(oursFirst ? first : second);
        baselineResults.push_back(oursFirst ? second : first);
    }
}

int Run(const std::wstring& brimwell, const std::wstring& bareWindow)
{
    const double begun = NowMs();
    UtilityRuns utility;

    Progress("start-up and idle memory, Brimwell and the bare window in turn");
    std::vector<Launch> ours, bare;
    TakeTurns([&] { return StartUp(brimwell); }, [&] { return StartUp(bareWindow); }, kLaunchPairs, ours, bare);

    Progress("presses of cmdReg and bare starts of the utility in turn");
    std::vector<PressTiming> presses, starts;
    std::vector<double> pressRoundTrips;
    {
        Running window(brimwell);
        SetWindowTextW(window.Control(ControlId::txtPath), kPath);
        HWND button = window.Control(ControlId::cmdReg);
        auto press = [&] {
            const PressTiming timing = Press(button, utility);
            pressRoundTrips.push_back(RoundTripMs(window.window));
            return timing;
        };
        TakeTurns(press, [&] { return StartUtility(utility); }, kPressPairs, presses, starts);
    }

    Progress("1,000 presses");
    const Growth pressGrowth = [&] {
        Running window(brimwell);
        SetWindowTextW(window.Control(ControlId::txtPath), kPath);
        HWND button = window.Control(ControlId::cmdReg);
        return *Grow(window, [&](int) {
            Press(button, utility);
            return true;
        });
    }();

    Progress("drops onto txtPath");
    const std::optional<Growth> dropGrowth = [&] {
        Running window(brimwell);
        HWND box = window.Control(ControlId::txtPath);
        RECT rect{};
        GetWindowRect(box, &rect);
        const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        // Every drop changes the text, so that each one is seen to land.
        return Grow(window, [&](int i) {
            const std::wstring path = kDropPaths[i % 2];
            drag::DataObject files(CF_HDROP, drag::FileList({path}));
            drag::DropSource letGoAtOnce(1);
            DWORD effect = DROPEFFECT_NONE;
            drag::DragAndDrop(centre, files, letGoAtOnce, kShellEffects, 0, effect);
            return harness::Text(box) == path;
        });
    }();

    // --- The report ---
    printf("Medians, with the quartiles in brackets; a ratio is the median of the ratios of launches that\n"
           "took turns. %d start-ups of each program and %d presses and bare starts (after %d of each\n"
           "not counted); the growth runs on one window each.\n\n",
           kLaunchPairs, kPressPairs, kWarmUps);
    printf("| Figure | Brimwell | Baseline | Ratio | Goal | |\n|---|---|---|---|---|---|\n");
    RatioRow("1. Start-up until shown, active, focus in `txtPath` (ms); baseline: bare window", Field(ours, &Launch::ms),
             Field(bare, &Launch::ms), 1, kStartUpGoal);
    RatioRow("2. Press of `cmdReg` until the utility's process exists (ms); baseline: bare `CreateProcessW`",
             Field(presses, &PressTiming::exists), Field(starts, &PressTiming::exists), 2, kPressGoal);
    RatioRow("2b. For the record: until the press returns, against `CreateProcessW` returning (ms)",
             Field(presses, &PressTiming::returned), Field(starts, &PressTiming::returned), 2, 0);
    RatioRow("3a. Idle private bytes (KiB); baseline: bare window",
             Field(ours, [](const Launch& l) { return l.idle.privateKiB; }),
             Field(bare, [](const Launch& l) { return l.idle.privateKiB; }), 0, kMemoryGoal);
    RatioRow("3b. Idle working set (KiB); baseline: bare window",
             Field(ours, [](const Launch& l) { return l.idle.workingSetKiB; }),
             Field(bare, [](const Launch& l) { return l.idle.workingSetKiB; }), 0, kMemoryGoal);
    printf("\nA press reaches the window as a message from another process: a WM_NULL round trip to the "
           "window took %s ms in the same run.\n",
           Cell(Quartiles(pressRoundTrips), 3).c_str());
    const Usage& idle = ours.back().idle;
    const Usage& idleBare = bare.back().idle;
    printf("\nIdle counts, Brimwell and the bare window: handles %s and %s, GDI objects %s and %s, USER objects "
           "%s and %s, windows %ld and %ld.\n\n",
           Count(idle.handles).c_str(), Count(idleBare.handles).c_str(), Count(idle.gdiObjects).c_str(),
           Count(idleBare.gdiObjects).c_str(), Count(idle.userObjects).c_str(), Count(idleBare.userObjects).c_str(),
           idle.windows, idleBare.windows);

    printf("### 4. Growth: presses of `cmdReg`\n\n");
    GrowthTable("presses", pressGrowth);
    printf("### 4. Growth: drops onto `txtPath`\n\n");
    if (dropGrowth)
        GrowthTable("drops", *dropGrowth);
    else
        printf("n/a: this Brimwell.exe does not accept drops (a file dropped onto `txtPath` left its text "
               "unchanged).\n\n");
    fprintf(stderr, "bench: measured in %.0f s\n", (NowMs() - begun) / 1000);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: bench BRIMWELL_EXE BARE_WINDOW_EXE\n");
        return 2;
    }
    // The report is Markdown in UTF-8, with Unix line ends.
    _setmode(_fileno(stdout), _O_BINARY);
    if (FAILED(OleInitialize(nullptr))) {
        fprintf(stderr, "bench: OleInitialize failed\n");
        return 1;
    }
    int result = 1;
    try {
        result = Run(harness::WindowsPath(argv[1]), harness::WindowsPath(argv[2]));
    } catch (const std::exception& failure) {
        fprintf(stderr, "bench: %s\n", failure.what());
    }
    OleUninitialize();
    return result;
}
