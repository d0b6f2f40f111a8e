// The real utility: Wine's own regsvr32.exe registers and unregisters the
// test COM server when its path is typed into the box and Register, then
// Unregister, are pressed. On 64-bit Windows the 32-bit utility that
// Brimwell starts hands a 64-bit server on to the 64-bit utility.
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

std::wstring Lower(std::wstring text)
{
    CharLowerW(text.data());
    return text;
}

std::wstring FolderOf64BitUtility()
{
    wchar_t folder[MAX_PATH];
    if (!GetSystemDirectoryW(folder, MAX_PATH)) // the 64-bit system folder's own name
        ThrowLastError("GetSystemDirectory");
    return folder;
}

std::wstring Wow64Folder()
{
    wchar_t folder[MAX_PATH];
    if (!GetSystemWow64DirectoryW(folder, MAX_PATH))
        ThrowLastError("GetSystemWow64Directory");
    return folder;
}

} // namespace

TEST(RealUtility, RegistersAndUnregistersTheTestServer)
{
    struct Case {
        const char* what;
        std::wstring dll;    // the server built for 32 or 64 bits
        std::wstring folder; // where the user keeps it
        std::wstring host;   // the process that runs its DllRegisterServer
    };
    const std::wstring utility32 = L"32-bit " + SystemUtility();
    std::vector<Case> cases = {{"a 32-bit server", L"test_server.dll", NewTempFolder(L"server"), utility32}};
    if (UnderWow64()) {
        cases.push_back({"a 32-bit server in SysWOW64", L"test_server.dll", Wow64Folder(), utility32});
        cases.push_back({"a 64-bit server", L"test_server64.dll", NewTempFolder(L"server64"),
                         L"64-bit " + FolderOf64BitUtility() + L"\\regsvr32.exe"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring server = c.folder + L"\\测试 server.dll";
        CopyOrThrow(ProgramFolder() + L"\\" + c.dll, server);
        ASSERT_EQ(RegisteredTestServer(), L"");

        Brimwell brimwell;
        TypeText(server);
        ASSERT_TRUE(WaitUntil([&] { return Text(brimwell.Control(ControlId::txtPath)) == server; }));

        EXPECT_TRUE(Press(brimwell.Control(ControlId::cmdReg)));
        EXPECT_TRUE(UtilitiesEnded(brimwell));
        EXPECT_TRUE(WaitUntil([&] { return !RegisteredTestServer().empty(); }));
        EXPECT_EQ(Lower(RegisteredTestServer()), Lower(server));
        EXPECT_EQ(Lower(TestServerHost()), Lower(c.host));

        EXPECT_TRUE(Press(brimwell.Control(ControlId::cmdUreg)));
        EXPECT_TRUE(UtilitiesEnded(brimwell));
        EXPECT_TRUE(WaitUntil([&] { return RegisteredTestServer().empty(); }));
        DeleteFileW(server.c_str());
    }
}
