// The failure report: when the utility cannot be started, the program shows
// one message box with the failure's number and description, and ends once
// the user dismisses it.
#include "harness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

using namespace harness;

namespace {

// What the system says when the utility cannot be started: its error code
// and that code's message.
std::pair<std::wstring, std::wstring> StartFailure()
{
    std::wstring commandLine = L"regsvr32.exe \"C:\\a.ocx\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(SystemUtility().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process))
        throw std::runtime_error("the utility started");
    const DWORD code = GetLastError();
    wchar_t message[512] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, message, 512,
                   nullptr);
    std::wstring description = message;
    description.erase(description.find_last_not_of(L"\r\n ") + 1);
    return {std::to_wstring(code), description};
}

} // namespace

TEST(FailureReport, NoUtilityToStartIsReportedOnceAndThenTheProgramEnds)
{
    ASSERT_TRUE(DeleteFileW(SystemUtility().c_str()));
    const auto [number, description] = StartFailure();
    Brimwell brimwell;
    SetText(brimwell.Control(ControlId::txtPath), L"C:\\a.ocx");
    PressKey('R', {VK_MENU});

    std::vector<HWND> reports;
    ASSERT_TRUE(WaitUntil([&] {
        reports = TopLevelWindows(brimwell.Id(), L"#32770");
        return !reports.empty();
    })) << "no failure report";
    ASSERT_EQ(reports.size(), 1u);
    std::wstring text;
    int buttons = 0;
    for (HWND child : Children(reports[0])) {
        text += Text(child) + L"\n";
        buttons += ClassName(child) == L"Button";
    }
    EXPECT_NE(text.find(number), std::wstring::npos) << "number " << number.c_str();
    EXPECT_NE(text.find(description), std::wstring::npos);
    EXPECT_EQ(buttons, 1) << "it offers nothing but acknowledging";
    EXPECT_FALSE(IsWindowEnabled(brimwell.Window())) << "the report is modal";

    BringToFront(reports[0]);
    PressKey(VK_RETURN);
    ASSERT_TRUE(brimwell.WaitForExit());
    EXPECT_EQ(brimwell.ExitCode(), 1u);
    EXPECT_FALSE(IsWindow(brimwell.Window()));
}
