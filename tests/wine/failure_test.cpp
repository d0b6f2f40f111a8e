// The failure report: when something fails that the program cannot go on
// from (the utility cannot be started, a library call throws, the start
// fails), it shows one message box with the failure's number and
// description, which stays until the user dismisses it; the program then
// ends with exit code 1.
#include "common/unique_any.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

using namespace harness;

namespace {

constexpr const wchar_t* kReportClass = L"#32770";

void SetFault(const wchar_t* fault)
{
    SetEnvironmentVariableW(L"BRIMWELL_FAULT", fault);
}

// The system's description of an error code, as the report shows it.
std::wstring SystemText(DWORD code)
{
    wchar_t message[512] = L"";
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, message, 512,
                   nullptr);
    std::wstring description = message;
    description.erase(description.find_last_not_of(L"\r\n ") + 1);
    return description;
}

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
    return {std::to_wstring(code), SystemText(code)};
}

} // namespace

// The utility missing, or a file that is no program in its place: the
// system's text for the error, with the utility's path where it names the
// file concerned.
TEST(FailureReport, AUtilityThatCannotStartIsReportedOnceAndThenTheProgramEnds)
{
    const struct {
        const char* what;
        void (*spoil)();
    } cases[] = {
        {"missing", [] { ASSERT_TRUE(DeleteFileW(SystemUtility().c_str())); }},
        {"not a program",
         [] {
             const UniqueHandle file(CreateFileW(SystemUtility().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                 0, nullptr));
             ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
             DWORD written = 0;
             WriteFile(file.get(), "no program", 10, &written, nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        auto [number, description] = StartFailure();
        // The file as Brimwell names it: in the system folder that it asks for,
        // which WoW64 redirects to SysWOW64.
        wchar_t folder[MAX_PATH];
        GetSystemDirectoryW(folder, MAX_PATH);
        const size_t insert = description.find(L"%1");
        if (insert != std::wstring::npos)
            description.replace(insert, 2, folder + std::wstring(L"\\regsvr32.exe"));
        Brimwell brimwell;
        SetText(brimwell.Control(ControlId::txtPath), L"C:\\a.ocx");
        PressKey('R', {VK_MENU});

        const std::vector<HWND> reports = WaitForReports(brimwell.Id());
        ASSERT_EQ(reports.size(), 1u);
        std::wstring text;
        int buttons = 0;
        for (HWND child : Children(reports[0])) {
            text += Text(child) + L"\n";
            buttons += ClassName(child) == L"Button";
        }
        EXPECT_NE(text.find(number), std::wstring::npos) << "number " << number.c_str();
        EXPECT_NE(text.find(description), std::wstring::npos) << testing::PrintToString(text);
        EXPECT_EQ(text.find(L"%1"), std::wstring::npos) << testing::PrintToString(text);
        EXPECT_EQ(buttons, 1) << "it offers nothing but acknowledging";
        EXPECT_FALSE(IsWindowEnabled(brimwell.Window())) << "the report is modal";

        BringToFront(reports[0]);
        PressKey(VK_RETURN);
        ASSERT_TRUE(brimwell.WaitForExit());
        EXPECT_EQ(brimwell.ExitCode(), 1u);
        EXPECT_FALSE(IsWindow(brimwell.Window()));
    }
}

// What the C++ library throws, from a real call into it, reaches the report
// with a number and the system's description of it, as any failure does.
TEST(FailureReport, LibraryExceptionsAreReportedWithAFittingNumber)
{
    const struct {
        const wchar_t* fault;
        DWORD number;
    } cases[] = {
        {L"register:out_of_range", ERROR_INVALID_INDEX},
        {L"register:length_error", ERROR_NOT_ENOUGH_MEMORY},
        {L"register:bad_alloc", ERROR_NOT_ENOUGH_MEMORY},
        {L"register:bad_function_call", ERROR_INTERNAL_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.fault)));
        SetFault(c.fault);
        Brimwell brimwell(L"", L"", FaultyBrimwellExe());
        PostMessageW(brimwell.Control(ControlId::cmdReg), BM_CLICK, 0, 0);
        const std::vector<HWND> reports = WaitForReports(brimwell.Id());
        ASSERT_EQ(reports.size(), 1u) << "the program ended with " << brimwell.ExitCode();
        const std::wstring text = MessageText(reports[0]);
        const std::wstring description = SystemText(c.number);
        ASSERT_FALSE(description.empty()) << "the system has no text for " << c.number;
        EXPECT_NE(text.find(L"错误号：" + std::to_wstring(c.number) + L"\n"), std::wstring::npos)
            << testing::PrintToString(text);
        EXPECT_NE(text.find(description), std::wstring::npos) << testing::PrintToString(text);

        PostMessageW(reports[0], WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(brimwell.WaitForExit());
        EXPECT_EQ(brimwell.ExitCode(), 1u);
    }
    SetFault(nullptr);
}

// A failure while the program starts, after its window exists: the window's
// end must not take the report with it.
TEST(FailureReport, AFailedStartIsReportedUntilDismissed)
{
    SetFault(L"start:bad_alloc");
    Process brimwell(FaultyBrimwellExe());
    SetFault(nullptr);
    const std::vector<HWND> reports = WaitForReports(brimwell.Id());
    ASSERT_EQ(reports.size(), 1u) << "no report, the program ended with " << brimwell.ExitCode();
    EXPECT_NE(MessageText(reports[0]).find(SystemText(ERROR_NOT_ENOUGH_MEMORY)), std::wstring::npos);
    EXPECT_FALSE(brimwell.WaitForExit(std::chrono::seconds(2))) << "the report vanished";
    EXPECT_TRUE(IsWindowVisible(reports[0]));
    EXPECT_TRUE(TopLevelWindows(brimwell.Id(), kWindowClass).empty());

    PostMessageW(reports[0], WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(brimwell.WaitForExit());
    EXPECT_EQ(brimwell.ExitCode(), 1u);
}

// While the report is up, the window is disabled; another program can still
// send it messages. None of them ends the program early, with exit code 0,
// or stacks a second report: the one report stays until it is dismissed.
TEST(FailureReport, MessagesSentUnderTheReportNeitherEndItNorStackAnother)
{
    const struct {
        const char* what;
        void (*send)(const Brimwell&);
    } messages[] = {
        {"WM_CLOSE", [](const Brimwell& b) { SendMessageW(b.Window(), WM_CLOSE, 0, 0); }},
        {"the close command", [](const Brimwell& b) { SendMessageW(b.Window(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"a click on cmdExit", [](const Brimwell& b) { EXPECT_TRUE(Press(b.Control(ControlId::cmdExit))); }},
        {"a click on cmdReg", [](const Brimwell& b) { EXPECT_TRUE(Press(b.Control(ControlId::cmdReg))); }},
        {"a click on cmdChoose", [](const Brimwell& b) { EXPECT_TRUE(Press(b.Control(ControlId::cmdChoose))); }},
    };
    SetFault(L"register:out_of_range");
    Brimwell brimwell(L"", L"", FaultyBrimwellExe());
    SetFault(nullptr);
    PostMessageW(brimwell.Control(ControlId::cmdReg), BM_CLICK, 0, 0);
    const std::vector<HWND> reports = WaitForReports(brimwell.Id());
    ASSERT_EQ(reports.size(), 1u);
    for (const auto& message : messages) {
        SCOPED_TRACE(message.what);
        message.send(brimwell);
        EXPECT_TRUE(brimwell.Running());
        EXPECT_EQ(TopLevelWindows(brimwell.Id(), kReportClass), reports);
        EXPECT_EQ(TopLevelWindows(brimwell.Id(), kWindowClass), std::vector<HWND>{brimwell.Window()});
    }
    EXPECT_FALSE(brimwell.WaitForExit(std::chrono::milliseconds(500))) << "the report vanished";

    PostMessageW(reports[0], WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(brimwell.WaitForExit());
    EXPECT_EQ(brimwell.ExitCode(), 1u);
}
