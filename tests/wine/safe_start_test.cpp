// Only the system folder's regsvr32.exe runs: a copy planted in the current
// folder or beside Brimwell.exe (an unpacked archive, a download folder),
// which the system's search for a bare "regsvr32.exe" would find first, is
// never started.
#include "harness.h"

#include <gtest/gtest.h>


using namespace harness;

namespace {

std::wstring Lower(std::wstring text)
{
    CharLowerW(text.data());
    return text;
}

} // namespace

TEST(SafeStart, APlantedRegsvr32IsNotRun)
{
    Recorder recorder; // the system folder's copy
    const std::wstring current = NewTempFolder(L"current");
    const std::wstring beside = NewTempFolder(L"beside");
    const std::wstring recorderExe = ProgramFolder() + L"\\recorder.exe";
    CopyOrThrow(recorderExe, current + L"\\regsvr32.exe");
    CopyOrThrow(recorderExe, beside + L"\\regsvr32.exe");
    CopyOrThrow(BrimwellExe(), beside + L"\\Brimwell.exe");

    const struct {
        const char* where;
        std::wstring exe;
    } cases[] = {
        {"in the current folder", BrimwellExe()},
        {"beside Brimwell.exe", beside + L"\\Brimwell.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        recorder.Clear();
        Brimwell brimwell(L"", current, c.exe);
        SetText(brimwell.Control(ControlId::txtPath), L"C:\\a.ocx");
        EXPECT_TRUE(Press(brimwell.Control(ControlId::cmdReg)));
        const auto starts = recorder.Starts(1);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_FALSE(WaitUntil([&] { return recorder.Count() > 1; }, std::chrono::milliseconds(300)));
        EXPECT_EQ(Lower(starts[0].program), Lower(SystemUtility()));
        EXPECT_EQ(starts[0].commandLine, L"regsvr32.exe \"C:\\a.ocx\"");
    }
}
