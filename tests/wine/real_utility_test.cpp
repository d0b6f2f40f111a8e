// The real utility: Wine's own regsvr32.exe registers and unregisters the
// test COM server when its path is typed into the box and Register, then
// Unregister, are pressed.
#include "harness.h"

#include <gtest/gtest.h>

using namespace harness;

namespace {

// Waits until the utilities that Brimwell started have ended, acknowledging
// the result message that each may show.
bool UtilitiesEnded(const Brimwell& brimwell)
{
    return WaitUntil([&] {
        const std::vector<DWORD> utilities = ChildProcesses(brimwell.Id());
        for (DWORD utility : utilities)
            for (HWND message : TopLevelWindows(utility, L"#32770"))
                PostMessageW(message, WM_COMMAND, IDOK, 0);
        return utilities.empty();
    });
}

} // namespace

TEST(RealUtility, RegistersAndUnregistersTheTestServer)
{
    const std::wstring server = NewTempFolder(L"server") + L"\\测试 server.dll";
    CopyOrThrow(ProgramFolder() + L"\\test_server.dll", server);
    ASSERT_EQ(RegisteredTestServer(), L"");

    Brimwell brimwell;
    TypeText(server);
    ASSERT_TRUE(WaitUntil([&] { return Text(brimwell.Control(ControlId::txtPath)) == server; }));

    EXPECT_TRUE(Press(brimwell.Control(ControlId::cmdReg)));
    EXPECT_TRUE(UtilitiesEnded(brimwell));
    EXPECT_EQ(RegisteredTestServer(), server);

    EXPECT_TRUE(Press(brimwell.Control(ControlId::cmdUreg)));
    EXPECT_TRUE(UtilitiesEnded(brimwell));
    EXPECT_EQ(RegisteredTestServer(), L"");
}
