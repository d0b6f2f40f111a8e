/*
 * Checks RegistrationCommandLine by exact text and by length. Each table row pairs a path with the
 * line expected for either action, and the first test compares both; the second derives lengths
 * from prefix, path and quotes, which also covers a path too long to write out.
 */
#include "registration/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const wchar_t* path;
    const wchar_t* registerLine;
    const wchar_t* unregisterLine;
};

// What the utility is given for each kind of path: the path stands between
// two quotes exactly as typed, with nothing trimmed, escaped or tested.
const Case kCases[] = {
    {L"C:\\a.ocx", L"regsvr32.exe \"C:\\a.ocx\"", L"regsvr32.exe -u \"C:\\a.ocx\""},
    {L"", L"regsvr32.exe \"\"", L"regsvr32.exe -u \"\""},
    {L"C:\\Program Files\\x y.dll", L"regsvr32.exe \"C:\\Program Files\\x y.dll\"",
     L"regsvr32.exe -u \"C:\\Program Files\\x y.dll\""},
    {L"  C:\\a.ocx  ", L"regsvr32.exe \"  C:\\a.ocx  \"", L"regsvr32.exe -u \"  C:\\a.ocx  \""},
    {L"\"C:\\q.dll\"", L"regsvr32.exe \"\"C:\\q.dll\"\"", L"regsvr32.exe -u \"\"C:\\q.dll\"\""},
    {L"C:\\&^%!.ocx", L"regsvr32.exe \"C:\\&^%!.ocx\"", L"regsvr32.exe -u \"C:\\&^%!.ocx\""},
    {L"D:\\控件\\\U0001F600.ocx", L"regsvr32.exe \"D:\\控件\\\U0001F600.ocx\"",
     L"regsvr32.exe -u \"D:\\控件\\\U0001F600.ocx\""},
};

TEST(RegistrationCommandLine, QuotesThePathAfterTheActionsPrefix)
{
    for (const Case& c : kCases) {
        // The result is a std::wstring, so the comparison with the table's pointer goes by
        // characters, not by address.
        EXPECT_EQ(RegistrationCommandLine(RegistrationAction::Register, c.path), c.registerLine);
        EXPECT_EQ(RegistrationCommandLine(RegistrationAction::Unregister, c.path), c.unregisterLine);
    }
}

TEST(RegistrationCommandLine, LengthIsPrefixPlusPathPlusTwoQuotes)
{
    const std::wstring path(20, L'x');
    // 13 for the prefix, 20 for the path and 2 quotes make 35; the "-u " adds 3.
    EXPECT_EQ(RegistrationCommandLine(RegistrationAction::Register, path).size(), 35u);
    EXPECT_EQ(RegistrationCommandLine(RegistrationAction::Unregister, path).size(), 38u);
    EXPECT_EQ(RegistrationCommandLine(RegistrationAction::Register, L"").size(), 15u);
    EXPECT_EQ(RegistrationCommandLine(RegistrationAction::Unregister, L"").size(), 18u);

    // Longer than kMaxCommandLineLength, yet still built whole: StartRegistration applies that
    // limit, not this function.
    const std::wstring longPath(40000, L'p');
    EXPECT_EQ(RegistrationCommandLine(RegistrationAction::Register, longPath).size(), 13u + 40000u + 2u);
}

} // namespace
