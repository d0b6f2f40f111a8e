// The program's start and end: what it makes of its command line, a second
// copy beside the first, the ways a user ends it, and the utilities it
// started running on after it has ended.
#include "common/unique_any.h"
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;

TEST(Start, IgnoresAPathOnTheCommandLine)
{
    Brimwell brimwell(L"\"C:\\Program Files\\x.ocx\" C:\\y.dll");
    EXPECT_EQ(Text(brimwell.Control(ControlId::txtPath)), L"");
    EXPECT_EQ(brimwell.FocusedControl(), ControlId::txtPath);
}

TEST(Start, ASecondCopyRunsIndependently)
{
    Brimwell first;
    Brimwell second;
    EXPECT_NE(first.Window(), second.Window());
    EXPECT_EQ(second.FocusedControl(), ControlId::txtPath);

    Press(first.Control(ControlId::cmdExit));
    ASSERT_TRUE(first.WaitForExit());
    EXPECT_TRUE(second.Running());
    EXPECT_TRUE(IsWindowVisible(second.Window()));
}

// Every way of ending the program ends it at once, asking nothing.
TEST(End, ExitAltXEnterOnExitTheCloseBoxAndAltF4EndTheProgram)
{
    const struct {
        const char* way;
        void (*end)(const Brimwell&);
    } ways[] = {
        {"a click on cmdExit", [](const Brimwell& b) { Press(b.Control(ControlId::cmdExit)); }},
        {"Alt+X", [](const Brimwell&) { PressKey('X', {VK_MENU}); }},
        {"Enter on cmdExit",
         [](const Brimwell&) {
             PressKey(VK_TAB); // from the path box to cmdExit
             PressKey(VK_RETURN);
         }},
        {"the close box", [](const Brimwell& b) { ClickAt(NonClientPoint(b.Window(), HTCLOSE)); }},
        {"Alt+F4", [](const Brimwell&) { PressKey(VK_F4, {VK_MENU}); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        Brimwell brimwell;
        way.end(brimwell);
        ASSERT_TRUE(brimwell.WaitForExit(std::chrono::seconds(5)))
            << "in front: " << ClassName(GetForegroundWindow()).c_str();
        EXPECT_EQ(brimwell.ExitCode(), 0u);
    }
}

TEST(End, UtilitiesStartedEarlierRunOn)
{
    Recorder recorder;
    recorder.Linger(std::chrono::seconds(10));
    Brimwell brimwell;
    Press(brimwell.Control(ControlId::cmdReg));
    const auto starts = recorder.Starts(1);
    ASSERT_EQ(starts.size(), 1u);
    const UniqueHandle utility(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, starts[0].processId));
    ASSERT_TRUE(utility);

    Press(brimwell.Control(ControlId::cmdExit));
    ASSERT_TRUE(brimwell.WaitForExit());
    EXPECT_EQ(WaitForSingleObject(utility.get(), 500), static_cast<DWORD>(WAIT_TIMEOUT)) << "the utility was ended";
    TerminateProcess(utility.get(), 0);
}
