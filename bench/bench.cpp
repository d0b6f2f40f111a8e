// Measures what a user of Brimwell waits for, and what the window costs as
// work grows, against floors built alongside it. The machines are shared and
// noisy, so every figure is a ratio of runs that take turns with each other,
// the first of a pair alternating, and the fair floor runs against itself in
// the same turns, which shows how far an identical program strays:
// - start-up until idle and idle memory against the fair floor (the least a
//   correct program with this window does), and against a bare window;
// - a press of cmdReg against the fair floor's own Register button, and
//   against a bare CreateProcessW of the same command line.
// Then a long run of presses, and of drops, reads the handle, object and
// memory counts and times a message round trip. bench/method.md explains it.
//
// bench BRIMWELL_EXE FAIR_FLOOR_EXE BARE_WINDOW_EXE (Linux paths, as Wine's
// Z: drive sees them). The report goes to standard output as Markdown,
// progress to standard error. The recorder of the tests stands in for
// regsvr32.exe.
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
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kLaunchRounds = 30; // start-ups of each pair of programs
constexpr int kPressRounds = 100; // presses of each pair
constexpr int kWarmUps = 2; // rounds not counted: the first starts fill caches
constexpr DWORD kSettleMs = 300; // before the counts of an idle process are read

constexpr double kMemoryGoal = 1.03; // of the fair floor

const wchar_t* const kPath = L"C:\\Brimwell bench\\control.ocx";
const wchar_t* const kDropPaths[] = {L"C:\\Brimwell bench\\a.ocx", L"C:\\Brimwell bench\\b.ocx"};
// The effects the shell offers when it drags files.
constexpr DWORD kShellEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

void Progress(const char* what)
{
    fprintf(stderr, "bench: %s\n", what);
}

// The process's window once it is shown, active and has the focus in its
// edit box (txtPath's id in every program), else null.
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

// A message sent to the window and answered: what a user's input waits for.
double RoundTripMs(HWND window)
{
    const double start = NowMs();
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, nullptr))
        Fail("The window did not answer");
    return NowMs() - start;
}

// From process creation until the window is idle: ready for a user (polled
// every millisecond) and a message round trip answered, so that its thread
// has reached its message loop and painted. Then the counts of the idle
// process.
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
    RoundTripMs(window);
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
            throw std::runtime_error("A window to drive did not become ready");
    }
    HWND Control(ControlId id) const { return GetDlgItem(window, static_cast<int>(id)); }
};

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

// Two measurements that take turns, and what each gave.
template <typename Result>
struct Pair {
    Pair() = default;
    Pair(std::function<Result()> a, std::function<Result()> b) : first(std::move(a)), second(std::move(b)) {}

    std::function<Result()> first, second;
    std::vector<Result> firsts, seconds;
};

// Each round runs every pair once, in an order shuffled anew every round;
// within a pair the one that goes first alternates from round to round, so
// that neither gains from the other's traces. A fixed order of the pairs
// would not do: the first of a pair would always follow the same program,
// and what a program leaves behind as it ends (Wine's clean-up of its
// process and window) falls on the start that follows it. The warm-up
// rounds are not kept.
template <typename Result>
void TakeTurns(int rounds, std::vector<Pair<Result>*> pairs)
{
    std::mt19937 random(1); // the same order in every run
    for (int i = 0; i < kWarmUps + rounds; ++i) {
        std::shuffle(pairs.begin(), pairs.end(), random);
        for (Pair<Result>* pair : pairs) {
            const bool inOrder = i % 2 == 0;
            const Result a = inOrder ? pair->first() : pair->second();
            const Result b = inOrder ? pair->second() : pair->first();
            if (i < kWarmUps)
                continue;
            pair->firsts.push_back(inOrder ? a : b);
            pair->seconds.push_back(inOrder ? b : a);
        }
    }
}

// A ready window of a program with the component path in its box.
struct PressWindow {
    Running running;
    HWND button;
    explicit PressWindow(const std::wstring& exe) : running(exe), button(running.Control(ControlId::cmdReg))
    {
        SetWindowTextW(running.Control(ControlId::txtPath), kPath);
    }
};

int Run(const std::wstring& brimwell, const std::wstring& floor, const std::wstring& bareWindow)
{
    const double begun = NowMs();
    UtilityRuns utility;

    Progress("start-up and idle memory: Brimwell, the fair floor and the bare window in turn");
    auto launch = [](const std::wstring& exe) { return [&exe] { return StartUp(exe); }; };
    Pair<Launch> overFloor{launch(brimwell), launch(floor)};
    Pair<Launch> floorOverFloor{launch(floor), launch(floor)};
    Pair<Launch> overBare{launch(brimwell), launch(bareWindow)};
    TakeTurns<Launch>(kLaunchRounds, {&overFloor, &floorOverFloor, &overBare});

    Progress("presses of cmdReg, of the fair floor's Register and bare starts of the utility in turn");
    std::vector<double> pressRoundTrips;
    Pair<PressTiming> pressOverFloor, floorPressOverFloor, pressOverStart;
    {
        PressWindow ours(brimwell), floor1(floor), floor2(floor);
        auto press = [&](const PressWindow& window) {
            return [&] { return Press(window.button, utility); };
        };
        auto oursAndRoundTrip = [&] {
            const PressTiming timing = Press(ours.button, utility);
            pressRoundTrips.push_back(RoundTripMs(ours.running.window));
            return timing;
        };
        pressOverFloor = Pair<PressTiming>(oursAndRoundTrip, press(floor1));
        floorPressOverFloor = Pair<PressTiming>(press(floor2), press(floor1));
        pressOverStart = Pair<PressTiming>(oursAndRoundTrip, [&] { return StartUtility(utility); });
        TakeTurns<PressTiming>(kPressRounds, {&pressOverFloor, &floorPressOverFloor, &pressOverStart});
    }

    Progress("1,000 presses");
    const Growth pressGrowth = [&] {
        PressWindow window(brimwell);
        return *Grow(window.running, [&](int) {
            Press(window.button, utility);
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
    const auto ms = &Launch::ms;
    const auto privateKiB = [](const Launch& l) { return l.idle.privateKiB; };
    const auto workingSetKiB = [](const Launch& l) { return l.idle.workingSetKiB; };
    const auto exists = &PressTiming::exists;
    const auto returned = &PressTiming::returned;
    const std::vector<double> floorStartUps = Ratios(Field(floorOverFloor.firsts, ms), Field(floorOverFloor.seconds, ms));
    const std::vector<double> floorPresses =
        Ratios(Field(floorPressOverFloor.firsts, exists), Field(floorPressOverFloor.seconds, exists));
    const std::vector<double> floorReturns =
        Ratios(Field(floorPressOverFloor.firsts, returned), Field(floorPressOverFloor.seconds, returned));

    printf("Medians, with the quartiles in brackets; a ratio is the median of the ratios of runs that took\n"
           "turns, the first alternating. %d rounds of start-ups and %d of presses (after %d of each not\n"
           "counted); the growth runs on one window each.\n\n",
           kLaunchRounds, kPressRounds, kWarmUps);
    TableHeader();
    RatioRow("1. Start-up until idle (ms); floor: the fair floor", Field(overFloor.firsts, ms),
             Field(overFloor.seconds, ms), floorStartUps, 1, Goal::WithinSpread());
    RatioRow("1b. For reference: start-up until idle; floor: the bare window", Field(overBare.firsts, ms),
             Field(overBare.seconds, ms), floorStartUps, 1, Goal::None());
    RatioRow("2. Press of `cmdReg` until the utility's process exists (ms); floor: the fair floor's Register",
             Field(pressOverFloor.firsts, exists), Field(pressOverFloor.seconds, exists), floorPresses, 2,
             Goal::WithinSpread());
    RatioRow("2b. For reference: the same; floor: a bare `CreateProcessW`", Field(pressOverStart.firsts, exists),
             Field(pressOverStart.seconds, exists), floorPresses, 2, Goal::None());
    RatioRow("2c. For the record: until the press returns (ms); floor: the fair floor's Register",
             Field(pressOverFloor.firsts, returned), Field(pressOverFloor.seconds, returned), floorReturns, 2,
             Goal::None());
    RatioRow("3a. Idle private bytes (KiB); floor: the fair floor", Field(overFloor.firsts, privateKiB),
             Field(overFloor.seconds, privateKiB),
             Ratios(Field(floorOverFloor.firsts, privateKiB), Field(floorOverFloor.seconds, privateKiB)), 0,
             Goal::AtMost(kMemoryGoal));
    RatioRow("3b. Idle working set (KiB); floor: the fair floor", Field(overFloor.firsts, workingSetKiB),
             Field(overFloor.seconds, workingSetKiB),
             Ratios(Field(floorOverFloor.firsts, workingSetKiB), Field(floorOverFloor.seconds, workingSetKiB)), 0,
             Goal::AtMost(kMemoryGoal));
    RatioRow("3c. For reference: idle private bytes (KiB); floor: the bare window", Field(overBare.firsts, privateKiB),
             Field(overBare.seconds, privateKiB), {}, 0, Goal::None());
    RatioRow("3d. For reference: idle working set (KiB); floor: the bare window",
             Field(overBare.firsts, workingSetKiB), Field(overBare.seconds, workingSetKiB), {}, 0, Goal::None());
    printf("\nA press reaches the window as a message from another process: a WM_NULL round trip to the "
           "window took %s ms in the same run.\n",
           Cell(Quartiles(pressRoundTrips), 3).c_str());
    const Usage& idle = overFloor.firsts.back().idle;
    const Usage& idleFloor = overFloor.seconds.back().idle;
    const Usage& idleBare = overBare.seconds.back().idle;
    printf("\nIdle counts of Brimwell, the fair floor and the bare window: handles %s, %s and %s; GDI objects "
           "%s, %s and %s; USER objects %s, %s and %s; windows %ld, %ld and %ld.\n\n",
           Count(idle.handles).c_str(), Count(idleFloor.handles).c_str(), Count(idleBare.handles).c_str(),
           Count(idle.gdiObjects).c_str(), Count(idleFloor.gdiObjects).c_str(), Count(idleBare.gdiObjects).c_str(),
           Count(idle.userObjects).c_str(), Count(idleFloor.userObjects).c_str(),
           Count(idleBare.userObjects).c_str(), idle.windows, idleFloor.windows, idleBare.windows);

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
    if (argc != 4) {
        fprintf(stderr, "usage: bench BRIMWELL_EXE FAIR_FLOOR_EXE BARE_WINDOW_EXE\n");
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
        result = Run(harness::WindowsPath(argv[1]), harness::WindowsPath(argv[2]), harness::WindowsPath(argv[3]));
    } catch (const std::exception& failure) {
        fprintf(stderr, "bench: %s\n", failure.what());
    }
    OleUninitialize();
    return result;
}
