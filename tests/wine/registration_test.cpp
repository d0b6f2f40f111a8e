// What the registration utility receives when Register or Unregister is
// pressed, read back from the recorder standing in for it, and what a press
// leaves in the window.
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace harness;

namespace {

const struct {
    ControlId button;
    const wchar_t* prefix;
} kActions[] = {
    {ControlId::cmdReg, L"regsvr32.exe "},
    {ControlId::cmdUreg, L"regsvr32.exe -u "},
};

// What the user sees of the window: every control's text and state, and the
// program's windows.
struct WindowState {
    std::vector<std::wstring> texts;
    std::vector<bool> enabled;
    std::vector<HWND> windows;

    bool operator==(const WindowState& other) const
    {
        return texts == other.texts && enabled == other.enabled && windows == other.windows;
    }
};

WindowState StateOf(const Brimwell& brimwell)
{
    WindowState state;
    for (const ControlLayout& control : kControls) {
        state.texts.push_back(Text(brimwell.Control(control.id)));
        state.enabled.push_back(IsWindowEnabled(brimwell.Control(control.id)) != FALSE);
    }
    state.texts.push_back(Text(brimwell.Window()));
    state.windows = TopLevelWindows(brimwell.Id());
    return state;
}

} // namespace

// The path reaches the utility as one argument between two quotes, exactly as
// the box holds it: nothing trimmed, escaped, converted or cut.
TEST(Registration, TheUtilityReceivesThePathBetweenQuotesExactlyAsTyped)
{
    const std::wstring paths[] = {
        L"C:\\Program Files\\My Controls\\a b.ocx",
        L"  C:\\padded.ocx  ",
        L"C:\\R&D ^2 %PATH% !x!\\c.dll",
        L"\"C:\\quoted.dll\"",
        L"",
        L"C:\\한국어\\ไทย\\äß.ocx",   // outside code page 936
        L"D:\\控件\\\U0001F600.ocx", // Chinese, and a character outside the BMP
        L"C:\\" + std::wstring(300, L'd') + L"\\long.ocx",
    };
    Recorder recorder;
    Brimwell brimwell;
    std::vector<std::wstring> expected;
    for (const std::wstring& path : paths) {
        SetText(brimwell.Control(ControlId::txtPath), path);
        for (const auto& action : kActions) {
            Press(brimwell.Control(action.button));
            expected.push_back(action.prefix + (L"\"" + path + L"\""));
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(recorder.Lines(expected.size()), expected);
}

TEST(Registration, QuickPressesStartOneUtilityEach)
{
    Recorder recorder;
    Brimwell brimwell;
    SetText(brimwell.Control(ControlId::txtPath), L"C:\\a.ocx");
    Press(brimwell.Control(ControlId::cmdReg));
    Press(brimwell.Control(ControlId::cmdReg));
    Press(brimwell.Control(ControlId::cmdUreg));
    const std::vector<std::wstring> expected = {
        L"regsvr32.exe \"C:\\a.ocx\"",
        L"regsvr32.exe \"C:\\a.ocx\"",
        L"regsvr32.exe -u \"C:\\a.ocx\"",
    };
    EXPECT_EQ(recorder.Lines(3), expected);
    EXPECT_FALSE(WaitUntil([&] { return recorder.Count() > 3; }, std::chrono::milliseconds(300)));
}

TEST(Registration, APressChangesNothingInTheWindow)
{
    Recorder recorder;
    Brimwell brimwell;
    SetText(brimwell.Control(ControlId::txtPath), L"C:\\a.ocx");
    const WindowState before = StateOf(brimwell);
    for (const auto& action : kActions) {
        EXPECT_TRUE(Press(brimwell.Control(action.button)));
        recorder.Lines(1);
        recorder.Clear();
        EXPECT_TRUE(StateOf(brimwell) == before) << "after a press of " << action.button;
    }
    EXPECT_TRUE(brimwell.Running());
}

// Process creation takes a command line of at most 32,766 characters and its
// NUL. One of that length reaches the utility whole; a longer one starts
// nothing and is reported, rather than being cut short to another file name.
TEST(Registration, ACommandLinePastTheSystemsLimitStartsNothingAndIsReported)
{
    constexpr size_t kLimit = 32766;
    const struct {
        ControlId button;
        const wchar_t* prefix;
        size_t lineLength;
    } cases[] = {
        {ControlId::cmdReg, L"regsvr32.exe ", kLimit},
        {ControlId::cmdUreg, L"regsvr32.exe -u ", kLimit},
        {ControlId::cmdReg, L"regsvr32.exe ", kLimit + 1},
        {ControlId::cmdUreg, L"regsvr32.exe -u ", kLimit + 1},
        {ControlId::cmdReg, L"regsvr32.exe ", 100000},
    };
    Recorder recorder;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << ", " << c.lineLength << " characters");
        recorder.Clear();
        const std::wstring prefix = c.prefix;
        const std::wstring path = L"C:\\" + std::wstring(c.lineLength - prefix.size() - 2 - 9, L'p') + L"\\x.ocx";
        const std::wstring line = prefix + L"\"" + path + L"\"";
        ASSERT_EQ(line.size(), c.lineLength);
        Brimwell brimwell;
        SetText(brimwell.Control(ControlId::txtPath), path);
        PostMessageW(brimwell.Control(c.button), BM_CLICK, 0, 0);
        if (c.lineLength <= kLimit) {
            const std::vector<std::wstring> lines = recorder.Lines(1);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(lines[0] == line) << "received " << lines[0].size() << " characters";
            continue;
        }
        const std::vector<HWND> reports = WaitForReports(brimwell.Id());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(MessageText(reports[0]).find(L"错误号：" + std::to_wstring(ERROR_FILENAME_EXCED_RANGE) + L"\n"),
                  std::wstring::npos);
        PostMessageW(reports[0], WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(brimwell.WaitForExit());
        EXPECT_EQ(brimwell.ExitCode(), 1u);
        EXPECT_EQ(recorder.Count(), 0u) << "a utility was started";
    }
}
