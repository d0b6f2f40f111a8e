// What the registration utility receives when Register or Unregister is pressed.
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;

TEST(Registration, RegisterStartsTheUtilityOnTheQuotedPath)
{
    Recorder recorder;
    Brimwell brimwell;
    SetWindowTextW(brimwell.Control(ControlId::txtPath), L"C:\\a b.ocx");
    SendMessageW(brimwell.Control(ControlId::cmdReg), BM_CLICK, 0, 0);
    const auto lines = recorder.Lines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"regsvr32.exe \"C:\\a b.ocx\"");
}
