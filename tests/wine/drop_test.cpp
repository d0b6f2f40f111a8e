// Real OLE drops onto the path box from another process, as the shell makes
// them, and the whole job from a drop to a registered server.
#include "drag.h"
#include "harness.h"

#include <gtest/gtest.h>
#include <oleidl.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

using namespace harness;

namespace {

constexpr const wchar_t* kTypedBefore = L"C:\\typed before.ocx";
constexpr DWORD kAllEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

enum class Where { Middle, FarEnd };

struct DragResult {
    DWORD dropped;  // the effect the box reported at the drop
    DWORD shown;    // the effect it showed while the data was dragged over it
    bool completed; // the drag ended in a drop
};

// A point of the box on the screen: its middle, or near its right end.
POINT PointOn(HWND box, Where where)
{
    RECT rect{};
    GetWindowRect(box, &rect);
    const LONG y = (rect.top + rect.bottom) / 2;
    return where == Where::Middle ? POINT{(rect.left + rect.right) / 2, y} : POINT{rect.right - 4, y};
}

// drag_source.exe in a process of its own, dragging a kind of data (see
// there) to the point and dropping it there.
class DragSource : public Process {
public:
    DragSource(POINT point, DWORD allowed, DWORD keys, const wchar_t* kind, const std::vector<std::wstring>& items)
        : Process(ProgramFolder() + L"\\drag_source.exe", Arguments(point, allowed, keys, kind, items))
    {
    }

private:
    static std::wstring Arguments(POINT point, DWORD allowed, DWORD keys, const wchar_t* kind,
                                  const std::vector<std::wstring>& items)
    {
        std::wstring arguments = std::to_wstring(point.x) + L" " + std::to_wstring(point.y) + L" " +
                                 std::to_wstring(allowed) + L" " + std::to_wstring(keys) + L" " + kind;
        for (const std::wstring& item : items)
            arguments += L" \"" + item + L"\"";
        return arguments;
    }
};

DragResult DragAndDrop(POINT point, DWORD allowed, const wchar_t* kind, const std::vector<std::wstring>& items,
                       DWORD keys = 0)
{
    DragSource source(point, allowed, keys, kind, items);
    if (!source.WaitForExit())
        throw std::runtime_error("the drag did not end");
    const DWORD code = source.ExitCode();
    if (code & 0x200)
        throw std::runtime_error("the drag source failed");
    return {code & 0xF, (code >> 4) & 0xF, (code & 0x100) == 0};
}

// A file-list block as drag_source's "block" kind takes it: in hexadecimal.
std::wstring Hex(const std::vector<BYTE>& bytes)
{
    std::wstring hex;
    for (BYTE byte : bytes) {
        wchar_t digits[3];
        swprintf(digits, 3, L"%02X", byte);
        hex += digits;
    }
    return hex;
}

// A file list of one path, as a lying source may change it: the list's
// offset replaced, or bytes cut off its end.
std::wstring FileListBlock(const std::wstring& path, DWORD offset = sizeof(DROPFILES), size_t cut = 0)
{
    std::vector<BYTE> bytes = drag::FileList({path});
    std::memcpy(bytes.data(), &offset, sizeof offset);
    bytes.resize(bytes.size() - cut);
    return Hex(bytes);
}

// A list of one path in the system's ANSI code page, as older programs drag it.
std::wstring AnsiFileListBlock(const std::wstring& path)
{
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.fWide = FALSE;
    std::vector<BYTE> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    const int length = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansi.data(), length, nullptr, nullptr);
    bytes.insert(bytes.end(), ansi.begin(), ansi.end()); // its NUL included
    bytes.push_back(0);
    return Hex(bytes);
}

} // namespace

TEST(Drop, FirstDroppedPathBecomesTheWholeTextOfTheBox)
{
    const std::wstring folder = NewTempFolder(L"drop");
    const std::wstring longPath = folder + L"\\" + std::wstring(600, L'长') + L".ocx";
    const struct Case {
        const char* what;
        const wchar_t* kind;
        std::vector<std::wstring> items;
        DWORD allowed;
        Where where;
        std::wstring expected; // the box's text after the drop
        DWORD effect;          // reported while dragging and at the drop
        DWORD keys = 0;        // held during the drag: MK_SHIFT, MK_CONTROL
    } cases[] = {
        {"three files", L"files", {L"C:\\一\\a.ocx", L"C:\\二\\b.dll", L"C:\\三\\c.ocx"}, kAllEffects, Where::Middle,
         L"C:\\一\\a.ocx", DROPEFFECT_COPY},
        {"a folder", L"files", {folder}, kAllEffects, Where::Middle, folder, DROPEFFECT_COPY},
        {"characters outside code page 936", L"files", {L"C:\\한글\\ő \U0001F600.ocx"}, kAllEffects, Where::Middle,
         L"C:\\한글\\ő \U0001F600.ocx", DROPEFFECT_COPY},
        {"a path far beyond MAX_PATH", L"files", {longPath}, kAllEffects, Where::Middle, longPath, DROPEFFECT_COPY},
        {"far from the caret", L"files", {L"D:\\远处.ocx"}, kAllEffects, Where::FarEnd, L"D:\\远处.ocx",
         DROPEFFECT_COPY},
        {"with Shift held", L"files", {L"D:\\上档.ocx"}, kAllEffects, Where::Middle, L"D:\\上档.ocx",
         DROPEFFECT_COPY, MK_SHIFT},
        {"with Ctrl and Shift held", L"files", {L"D:\\控制.ocx"}, kAllEffects, Where::FarEnd, L"D:\\控制.ocx",
         DROPEFFECT_COPY, MK_CONTROL | MK_SHIFT},
        {"offered as move and link only", L"files", {L"D:\\链接.ocx"}, DROPEFFECT_MOVE | DROPEFFECT_LINK,
         Where::Middle, L"D:\\链接.ocx", DROPEFFECT_LINK},
        {"offered as move only", L"files", {L"D:\\移动.ocx"}, DROPEFFECT_MOVE, Where::Middle, kTypedBefore,
         DROPEFFECT_NONE},
        {"text only", L"text", {L"C:\\文本.ocx"}, kAllEffects, Where::Middle, kTypedBefore, DROPEFFECT_NONE},
        {"an ANSI list", L"block", {AnsiFileListBlock(L"C:\\中文\\a.ocx")}, kAllEffects, Where::Middle,
         L"C:\\中文\\a.ocx", DROPEFFECT_COPY},
    };

    Brimwell brimwell;
    HWND box = brimwell.Control(ControlId::txtPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetText(box, kTypedBefore);
        SendMessageW(box, EM_SETSEL, 0, 0); // the caret at the start, far from the right end
        const DragResult result = DragAndDrop(PointOn(box, c.where), c.allowed, c.kind, c.items, c.keys);
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(result.shown, c.effect);
        EXPECT_EQ(result.dropped, c.effect);
        // The box takes the path once the drop has returned to the source.
        EXPECT_TRUE(WaitUntil([&] { return Text(box) == c.expected; })) << testing::PrintToString(Text(box));
    }
    EXPECT_EQ(TopLevelWindows(brimwell.Id()).size(), 1u);
}

// Data that offers a file list and then brings no path: the drop takes
// nothing, tells the source so, and shows nothing; the box keeps its text.
// A lying source controls every byte of the list, and hands over what it likes.
TEST(Drop, DataThatBringsNoPathIsIgnored)
{
    const std::wstring path = L"C:\\a.ocx";
    const size_t pathBytes = (path.size() + 1) * sizeof(wchar_t);
    const DWORD pastTheEnd = static_cast<DWORD>(sizeof(DROPFILES) + pathBytes + sizeof(wchar_t));
    const struct {
        const char* what;
        const wchar_t* kind;
        std::vector<std::wstring> items;
    } cases[] = {
        {"an empty list", L"files", {}},
        {"only the header", L"block", {FileListBlock(path, sizeof(DROPFILES), pathBytes + sizeof(wchar_t))}},
        {"the list just past the end", L"block", {FileListBlock(path, pastTheEnd)}},
        {"the list at 0x40000000", L"block", {FileListBlock(path, 0x40000000)}},
        {"the list at 0xFFFFFFF0", L"block", {FileListBlock(path, 0xFFFFFFF0)}},
        {"the list inside the header", L"block", {FileListBlock(path, 8)}},
        {"no NUL in the block", L"block", {FileListBlock(path, sizeof(DROPFILES), 2 * sizeof(wchar_t))}},
        {"half a NUL at the end", L"block", {FileListBlock(path, sizeof(DROPFILES), 3)}},
        {"GetData failing", L"fails", {path}},
        {"a null memory block", L"null", {path}},
        {"a stream instead of a memory block", L"stream", {path}},
    };
    Brimwell brimwell;
    HWND box = brimwell.Control(ControlId::txtPath);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetText(box, kTypedBefore);
        const DragResult result = DragAndDrop(PointOn(box, Where::Middle), kAllEffects, c.kind, c.items);
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(result.dropped, static_cast<DWORD>(DROPEFFECT_NONE));
        EXPECT_EQ(Text(box), kTypedBefore);
        ASSERT_TRUE(brimwell.Running());
        ASSERT_EQ(TopLevelWindows(brimwell.Id()), std::vector<HWND>{brimwell.Window()}) << "something was shown";
    }
}

// A failure while taking the path is reported only after the drop has
// returned: the source is never held while the report is up. The report
// then ends the program, as every failure report does.
TEST(Drop, AFailureInTakingTheDropIsReportedAfterTheSourceIsReleased)
{
    SetEnvironmentVariableW(L"BRIMWELL_FAULT", L"drop:bad_alloc");
    Brimwell brimwell(L"", L"", FaultyBrimwellExe());
    SetEnvironmentVariableW(L"BRIMWELL_FAULT", nullptr);
    HWND box = brimwell.Control(ControlId::txtPath);
    SetText(box, kTypedBefore);
    DragSource source(PointOn(box, Where::Middle), kAllEffects, 0, L"files", {L"C:\\a.ocx"});
    const std::vector<HWND> reports = WaitForReports(brimwell.Id());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(GetWindow(reports[0], GW_OWNER), brimwell.Window());
    ASSERT_TRUE(source.WaitForExit()) << "the source is held by the report";
    EXPECT_EQ(source.ExitCode() & 0x10F, static_cast<DWORD>(DROPEFFECT_NONE)) << "the drop took nothing";
    EXPECT_NE(MessageText(reports[0]).find(std::to_wstring(ERROR_NOT_ENOUGH_MEMORY)), std::wstring::npos);

    PostMessageW(reports[0], WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(brimwell.WaitForExit());
    EXPECT_EQ(brimwell.ExitCode(), 1u);
}

// As a user would do the whole job: drop the server, Register, and Wine's own
// regsvr32.exe registers it; Unregister undoes that.
TEST(Drop, DroppedServerIsRegisteredAndUnregisteredByTheSystemUtility)
{
    const std::wstring server = ProgramFolder() + L"\\test_server.dll";
    ASSERT_EQ(RegisteredTestServer(), L"");

    Brimwell brimwell;
    HWND box = brimwell.Control(ControlId::txtPath);
    DragAndDrop(PointOn(box, Where::Middle), kAllEffects, L"files", {server});
    ASSERT_EQ(Text(box), server);

    SendMessageW(brimwell.Control(ControlId::cmdReg), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !RegisteredTestServer().empty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(CompareStringOrdinal(RegisteredTestServer().c_str(), -1, server.c_str(), -1, TRUE), CSTR_EQUAL)
        << testing::PrintToString(RegisteredTestServer());

    SendMessageW(brimwell.Control(ControlId::cmdUreg), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return RegisteredTestServer().empty(); }, std::chrono::seconds(30)));
}
