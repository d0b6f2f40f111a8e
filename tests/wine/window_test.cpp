// The window as a user finds it and drives it with the keyboard: caption,
// style, size and controls; the focus at start, Tab and Shift+Tab, keys that
// do nothing, the access keys, and the focus after a switch to another window.
#include "common/unique_any.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace harness;

namespace {

struct ExpectedControl {
    ControlId id;
    const wchar_t* className;
    const wchar_t* text;
};

const ExpectedControl kExpectedControls[] = {
    {ControlId::Frame1, L"Button", L"支持鼠标拖拽文件"},
    {ControlId::Label1, L"Static", L"选择控件路径："},
    {ControlId::txtPath, L"Edit", L""},
    {ControlId::cmdChoose, L"Button", L"..."},
    {ControlId::cmdReg, L"Button", L"注册(&R)"},
    {ControlId::cmdUreg, L"Button", L"卸载(&U)"},
    {ControlId::cmdExit, L"Button", L"退出(&X)"},
};

} // namespace

// Its client size and where the controls stand are the DPI test's business.
TEST(Window, HasItsCaptionAndAFixedBorderCentredOnTheScreen)
{
    Brimwell brimwell;
    const HWND window = brimwell.Window();
    EXPECT_EQ(Text(window), kCaption);

    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) << std::hex << style;
    EXPECT_EQ(GetMenu(window), nullptr);

    RECT frame{};
    GetWindowRect(window, &frame);
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    EXPECT_LE(std::abs((frame.left + frame.right) - (workArea.left + workArea.right)), 1);
    EXPECT_LE(std::abs((frame.top + frame.bottom) - (workArea.top + workArea.bottom)), 1);
}

// A launcher's maximised start does not stretch the fixed-size window over
// the screen: it is shown as it always is.
TEST(Window, AMaximisedStartShowsTheWindowNormally)
{
    RECT normal{};
    {
        Brimwell brimwell;
        GetWindowRect(brimwell.Window(), &normal);
    }
    Brimwell brimwell(L"", L"", L"", SW_SHOWMAXIMIZED);
    EXPECT_FALSE(IsZoomed(brimwell.Window()));
    RECT shown{};
    GetWindowRect(brimwell.Window(), &shown);
    EXPECT_TRUE(EqualRect(&shown, &normal)) << shown.left << "," << shown.top << " " << shown.right - shown.left
                                            << "x" << shown.bottom - shown.top;
}

TEST(Window, ShowsEveryControlWithItsClassAndText)
{
    Brimwell brimwell;
    for (const ExpectedControl& expected : kExpectedControls) {
        SCOPED_TRACE(testing::Message() << expected.id);
        const HWND control = brimwell.Control(expected.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(GetParent(control), brimwell.Window());
        EXPECT_EQ(ClassName(control), expected.className);
        EXPECT_EQ(Text(control), expected.text);
        EXPECT_TRUE(IsWindowVisible(control));
        EXPECT_TRUE(IsWindowEnabled(control));
        // The frame a group box, the buttons plain push buttons: none is the default one.
        if (expected.className == std::wstring(L"Button")) {
            EXPECT_EQ(GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK,
                      expected.id == ControlId::Frame1 ? BS_GROUPBOX : BS_PUSHBUTTON);
        }
    }

    // Sized to fit its text in the interface font, which comes close to the
    // table's seven full-width characters of the 9-point font (84 x 14 here).
    ASSERT_EQ(ScreenDpi(), 96);
    const PixelRect table = ControlRect(FindControl(ControlId::Label1), 96);
    const RECT label = RectInParent(brimwell.Control(ControlId::Label1));
    EXPECT_EQ(label.left, table.left);
    EXPECT_EQ(label.top, table.top);
    EXPECT_NEAR(label.right - label.left, table.width, 6);
    EXPECT_NEAR(label.bottom - label.top, table.height, 3);

    // A path box that takes a path of any length.
    const HWND path = brimwell.Control(ControlId::txtPath);
    EXPECT_FALSE(GetWindowLongW(path, GWL_STYLE) & (ES_MULTILINE | ES_READONLY));
    EXPECT_GE(static_cast<unsigned long>(SendMessageW(path, EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEul);
}

// The label's text is drawn in the system's highlight colour rather than
// the ordinary text colour.
TEST(Window, DrawsTheLabelInTheHighlightColour)
{
    Brimwell brimwell;
    std::vector<COLORREF> pixels;
    const auto shows = [&](int colour) {
        return std::find(pixels.begin(), pixels.end(), GetSysColor(colour)) != pixels.end();
    };
    // The screen shows the window a moment after it has painted it.
    EXPECT_TRUE(WaitUntil([&] {
        pixels = ScreenPixels(brimwell.Control(ControlId::Label1));
        return shows(COLOR_HIGHLIGHT);
    }));
    EXPECT_FALSE(shows(COLOR_BTNTEXT));
}

TEST(Keyboard, FocusStartsInThePathBoxAndTabCyclesBothWays)
{
    Brimwell brimwell;
    ASSERT_EQ(brimwell.FocusedControl(), ControlId::txtPath);

    const ControlId forward[] = {ControlId::cmdExit, ControlId::cmdUreg, ControlId::cmdReg, ControlId::cmdChoose,
                                 ControlId::txtPath};
    for (ControlId expected : forward) {
        PressKey(VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return brimwell.FocusedControl() == expected; }))
            << "Tab: " << brimwell.FocusedControl() << " instead of " << expected;
    }
    const ControlId backward[] = {ControlId::cmdChoose, ControlId::cmdReg, ControlId::cmdUreg, ControlId::cmdExit,
                                  ControlId::txtPath};
    for (ControlId expected : backward) {
        PressKey(VK_TAB, {VK_SHIFT});
        EXPECT_TRUE(WaitUntil([&] { return brimwell.FocusedControl() == expected; }))
            << "Shift+Tab: " << brimwell.FocusedControl() << " instead of " << expected;
    }
}

TEST(Keyboard, APathTypedLongerThanTheBoxIsKeptWhole)
{
    Brimwell brimwell;
    const std::wstring path = L"C:\\" + std::wstring(300, L'p') + L"\\控件 x.ocx";
    TypeText(path);
    const HWND box = brimwell.Control(ControlId::txtPath);
    EXPECT_TRUE(WaitUntil([&] { return Text(box) == path; })) << Text(box).size() << " characters";
}

TEST(Keyboard, EnterAndEscInThePathBoxDoNothing)
{
    Recorder recorder;
    Brimwell brimwell;
    const HWND path = brimwell.Control(ControlId::txtPath);
    SetText(path, L"C:\\a.ocx");
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    // Keys are taken in order: once a typed character lands in the box,
    // Enter and Esc have been handled.
    SendMessageW(path, EM_SETSEL, 0, 0);
    TypeText(L"z");
    ASSERT_TRUE(WaitUntil([&] { return Text(path) == L"zC:\\a.ocx"; })) << testing::PrintToString(Text(path));

    EXPECT_TRUE(brimwell.Running());
    EXPECT_EQ(TopLevelWindows(brimwell.Id()), std::vector<HWND>{brimwell.Window()}) << "a dialog opened";
    EXPECT_EQ(Focus(brimwell.Window()), path);
    // A utility started by a press would record its start a moment later.
    EXPECT_FALSE(WaitUntil([&] { return recorder.Count() > 0; }, std::chrono::milliseconds(500)))
        << "a registration button was pressed";
}

TEST(Keyboard, AltRAndAltUStartOneUtilityEach)
{
    const struct {
        WORD key;
        const wchar_t* commandLine;
    } cases[] = {
        {'R', L"regsvr32.exe \"C:\\a.ocx\""},
        {'U', L"regsvr32.exe -u \"C:\\a.ocx\""},
    };
    Recorder recorder;
    Brimwell brimwell;
    SetText(brimwell.Control(ControlId::txtPath), L"C:\\a.ocx");
    for (const auto& c : cases) {
        recorder.Clear();
        PressKey(c.key, {VK_MENU});
        EXPECT_EQ(recorder.Lines(1), std::vector<std::wstring>{c.commandLine});
        EXPECT_FALSE(WaitUntil([&] { return recorder.Count() > 1; }, std::chrono::milliseconds(300)))
            << "Alt+" << static_cast<char>(c.key) << " started more than one";
    }
}

// Switching to another program and back leaves the focus where it was; only
// the first activation puts it into the path box.
TEST(Activation, SwitchingAwayAndBackKeepsTheFocus)
{
    Brimwell brimwell;
    for (int i = 0; i < 3; ++i)
        PressKey(VK_TAB); // cmdExit, cmdUreg, cmdReg
    ASSERT_TRUE(WaitUntil([&] { return brimwell.FocusedControl() == ControlId::cmdReg; }));

    const UniqueAny<HWND, DestroyWindow> other(CreateWindowExW(0, L"STATIC", L"another program",
                                                               WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                                               nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(other);
    BringToFront(other.get());
    ASSERT_EQ(GetForegroundWindow(), other.get());
    EXPECT_TRUE(WaitUntil([&] { return Focus(brimwell.Window()) == nullptr; })) << "Brimwell is still active";

    BringToFront(brimwell.Window());
    ASSERT_EQ(GetForegroundWindow(), brimwell.Window());
    EXPECT_TRUE(WaitUntil([&] { return Focus(brimwell.Window()) != nullptr; }));
    EXPECT_EQ(brimwell.FocusedControl(), ControlId::cmdReg);
}
