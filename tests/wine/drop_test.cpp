// Real OLE drops onto the path box from another process, as the shell makes
// them, and the whole job from a drop to a registered server.
#include "harness.h"

#include <gtest/gtest.h>
#include <oleidl.h>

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

// drag_source.exe in a process of its own, dragging a "files", "text" or
// "broken" kind of data (see there) to the point and dropping it there.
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
        EXPECT_EQ(Text(box), c.expected);
    }
    EXPECT_EQ(TopLevelWindows(brimwell.Id()).size(), 1u);
}

// An empty file list is taken as no list: the box keeps its text.
TEST(Drop, EmptyFileListLeavesTheBoxAsItWas)
{
    Brimwell brimwell;
    HWND box = brimwell.Control(ControlId::txtPath);
    SetText(box, kTypedBefore);
    DragAndDrop(PointOn(box, Where::Middle), kAllEffects, L"files", {});
    EXPECT_EQ(Text(box), kTypedBefore);
    EXPECT_TRUE(brimwell.Running());
}

// The drop handler goes through the window's failure boundary: data that
// offers a file list and then fails to hand it over is reported, and the
// program ends once the report is dismissed.
TEST(Drop, FailureInTheDropIsReportedAndEndsTheProgram)
{
    Brimwell brimwell;
    HWND box = brimwell.Control(ControlId::txtPath);
    DragSource source(PointOn(box, Where::Middle), kAllEffects, 0, L"broken", {L"C:\\a.ocx"});
    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND window : TopLevelWindows(brimwell.Id(), L"#32770"))
            if (GetWindow(window, GW_OWNER) == brimwell.Window())
                report = window;
        return report != nullptr;
    }));
    // The message box's text is its static control 0xFFFF.
    EXPECT_NE(Text(GetDlgItem(report, 0xFFFF)).find(L"0x8000FFFF"), std::wstring::npos);

    PostMessageW(report, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(brimwell.WaitForExit());
    EXPECT_EQ(brimwell.ExitCode(), 1u);
    EXPECT_TRUE(source.WaitForExit());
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
