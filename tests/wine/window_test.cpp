// The window as a user finds it: caption, style, size, controls and keys.
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;

TEST(Window, OpensWithTheCaptionAndTheFocusInTheEmptyPathBox)
{
    Brimwell brimwell;
    EXPECT_EQ(Text(brimwell.Window()), kCaption);
    EXPECT_EQ(Text(brimwell.Control(ControlId::txtPath)), L"");
    EXPECT_EQ(Focus(brimwell.Window()), brimwell.Control(ControlId::txtPath));
}

TEST(Window, ExitEndsTheProgram)
{
    Brimwell brimwell;
    SendMessageW(brimwell.Control(ControlId::cmdExit), BM_CLICK, 0, 0);
    ASSERT_TRUE(brimwell.WaitForExit());
    EXPECT_EQ(brimwell.ExitCode(), 0u);
}
