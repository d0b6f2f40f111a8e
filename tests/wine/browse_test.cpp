// The browse button and the real open-file dialog, driven as a user would:
// typed names, Enter, Esc, the Cancel button and the close box.
#include "harness.h"

#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace harness;

namespace {

constexpr const wchar_t* kDialogClass = L"#32770";
constexpr const wchar_t* kTypedBefore = L"C:\\typed before.ocx";

// The dialog's file-name box: the edit edt1, or the edit inside the combo
// box cmb13, as the system's version of the dialog has it.
HWND FileNameBox(HWND dialog)
{
    return FindChild(dialog, [](HWND child) {
        const int id = GetDlgCtrlID(child);
        return ClassName(child) == L"Edit" && (id == edt1 || id == cmb13);
    });
}

// How many files and folders the dialog lists.
LRESULT ListedCount(HWND dialog)
{
    HWND list = FindChild(dialog, [](HWND child) { return ClassName(child) == L"SysListView32"; });
    return list ? SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) : -1;
}

// A visible dialog-class window of the process that `owner` owns.
HWND OwnedDialog(DWORD processId, HWND owner)
{
    for (HWND window : TopLevelWindows(processId, kDialogClass))
        if (GetWindow(window, GW_OWNER) == owner)
            return window;
    return nullptr;
}

// Presses "..." and waits for the open-file dialog. The press is posted: the
// dialog is modal, and the press ends only when it closes.
HWND OpenDialog(const Brimwell& brimwell)
{
    PostMessageW(brimwell.Control(ControlId::cmdChoose), BM_CLICK, 0, 0);
    HWND dialog = nullptr;
    WaitUntil([&] {
        dialog = OwnedDialog(brimwell.Id(), brimwell.Window());
        return dialog && FileNameBox(dialog) && GetForegroundWindow() == dialog;
    });
    if (!dialog || !FileNameBox(dialog))
        throw std::runtime_error("the open-file dialog did not appear");
    return dialog;
}

bool Closed(HWND dialog)
{
    return WaitUntil([&] { return !IsWindow(dialog); });
}

// Types a name over whatever the file-name box holds, and presses Enter.
void TypeAndConfirm(HWND dialog, const std::wstring& name)
{
    HWND box = FileNameBox(dialog);
    SendMessageW(box, EM_SETSEL, 0, -1);
    TypeText(name);
    ASSERT_TRUE(WaitUntil([&] { return Text(box) == name; })) << testing::PrintToString(Text(box));
    PressKey(VK_RETURN);
}

void SetPath(const Brimwell& brimwell, const std::wstring& text)
{
    SetText(brimwell.Control(ControlId::txtPath), text);
}

std::wstring Path(const Brimwell& brimwell)
{
    return Text(brimwell.Control(ControlId::txtPath));
}

void CreateEmptyFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create a test file");
    CloseHandle(file);
}

void CreateFolder(const std::wstring& path)
{
    if (!CreateDirectoryW(path.c_str(), nullptr))
        throw std::runtime_error("cannot create a test folder");
}

std::wstring CurrentFolder()
{
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

} // namespace

// The dialog starts in the program's current folder, which holds one file of
// each entry's pattern but the second entry's twice, and one of neither.
TEST(Browse, DialogHasTheTitleAndExactlyTheTwoFilterEntries)
{
    const std::wstring folder = NewTempFolder(L"filter");
    for (const wchar_t* name : {L"a.ocx", L"b.dll", L"c.dll", L"d.txt"})
        CreateEmptyFile(folder + L"\\" + name);
    Brimwell brimwell(L"", folder);
    HWND dialog = OpenDialog(brimwell);
    EXPECT_EQ(Text(dialog), L"选择控件");

    HWND filter = GetDlgItem(dialog, cmb1);
    ASSERT_EQ(SendMessageW(filter, CB_GETCOUNT, 0, 0), 2);
    const wchar_t* const descriptions[] = {L"ActiveX 控件(*.ocx)", L"动态链接库文件(*.dll)"};
    const LRESULT listed[] = {1, 2};
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        wchar_t text[64]{};
        ASSERT_LT(SendMessageW(filter, CB_GETLBTEXTLEN, entry, 0), 64);
        SendMessageW(filter, CB_GETLBTEXT, entry, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, descriptions[entry]);
        // Choosing the entry as a user would shows only the files of its pattern.
        SendMessageW(filter, CB_SETCURSEL, entry, 0);
        for (const WORD notice : {CBN_SELCHANGE, CBN_SELENDOK})
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, notice), reinterpret_cast<LPARAM>(filter));
        EXPECT_TRUE(WaitUntil([&] { return ListedCount(dialog) == listed[entry]; }))
            << "listed " << ListedCount(dialog);
    }

    // For a person to look at, with the entries dropped down:
    // build/win32/tests/wine/open-dialog.png.
    SendMessageW(filter, CB_SHOWDROPDOWN, TRUE, 0);
    SaveScreenshot(CurrentFolder() + L"\\open-dialog.png");
    SendMessageW(filter, CB_SHOWDROPDOWN, FALSE, 0);
    PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_TRUE(Closed(dialog));
}

TEST(Browse, CancellingEmptiesThePathBoxWithNoMessage)
{
    const struct {
        const char* way;
        std::function<void(HWND dialog)> cancel;
    } ways[] = {
        {"Cancel button", [](HWND dialog) { PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0); }},
        {"Esc", [](HWND) { PressKey(VK_ESCAPE); }},
        {"close box", [](HWND dialog) { ClickAt(NonClientPoint(dialog, HTCLOSE)); }},
    };
    Brimwell brimwell;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        SetPath(brimwell, kTypedBefore);
        HWND dialog = OpenDialog(brimwell);
        way.cancel(dialog);
        ASSERT_TRUE(Closed(dialog));
        EXPECT_TRUE(WaitUntil([&] { return Path(brimwell).empty(); })) << "box holds " << Path(brimwell).size();
        // No report and no message: the window is the process's only one and stays.
        EXPECT_EQ(TopLevelWindows(brimwell.Id()).size(), 1u);
        EXPECT_TRUE(brimwell.Running());
    }
}

// Typed names of files that do not exist, in the folder that does, whatever
// their extension: each becomes the full path, replacing what was typed before.
TEST(Browse, ConfirmedNameBecomesTheWholeTextOfTheBox)
{
    const std::wstring folder = NewTempFolder(L"confirm");
    Brimwell brimwell(L"", folder);
    for (const wchar_t* name : {L"新控件.ocx", L"库 文件.dll", L"说明.txt"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        SetPath(brimwell, kTypedBefore);
        HWND dialog = OpenDialog(brimwell);
        TypeAndConfirm(dialog, name);
        ASSERT_TRUE(Closed(dialog));
        EXPECT_EQ(Path(brimwell), folder + L"\\" + name);
    }
}

TEST(Browse, NameInAMissingFolderIsRefusedAndTheDialogStaysOpen)
{
    const std::wstring folder = NewTempFolder(L"missing");
    Brimwell brimwell(L"", folder);
    SetPath(brimwell, kTypedBefore);
    HWND dialog = OpenDialog(brimwell);
    TypeAndConfirm(dialog, folder + L"\\没有的文件夹\\x.ocx");

    // The system's warning, owned by the dialog, which stays open behind it.
    HWND warning = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (warning = OwnedDialog(brimwell.Id(), dialog)) != nullptr; }));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(Path(brimwell), kTypedBefore);
    PostMessageW(warning, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(Closed(warning));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(Path(brimwell), kTypedBefore);

    TypeAndConfirm(dialog, L"有效.ocx");
    ASSERT_TRUE(Closed(dialog));
    EXPECT_EQ(Path(brimwell), folder + L"\\有效.ocx");
}

// The component keeps the last confirmed choice: cancelling and the box's
// text leave it alone, and the box's text never reaches the dialog.
TEST(Browse, NextShowingStartsWithThePreviousChoice)
{
    const std::wstring folder = NewTempFolder(L"previous");
    CreateFolder(folder + L"\\子目录");
    const std::wstring chosen = folder + L"\\子目录\\上次.ocx";
    Brimwell brimwell(L"", folder);

    SetPath(brimwell, kTypedBefore);
    HWND dialog = OpenDialog(brimwell);
    EXPECT_EQ(Text(FileNameBox(dialog)), L"");
    TypeAndConfirm(dialog, chosen);
    ASSERT_TRUE(Closed(dialog));
    ASSERT_EQ(Path(brimwell), chosen);

    SetPath(brimwell, L"C:\\other.ocx");
    dialog = OpenDialog(brimwell);
    EXPECT_EQ(Text(FileNameBox(dialog)), L"上次.ocx");
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(Closed(dialog));
    ASSERT_EQ(Path(brimwell), L"");

    // Enter alone confirms the name it starts with, in the folder it was chosen in.
    dialog = OpenDialog(brimwell);
    EXPECT_EQ(Text(FileNameBox(dialog)), L"上次.ocx");
    PressKey(VK_RETURN);
    ASSERT_TRUE(Closed(dialog));
    EXPECT_EQ(Path(brimwell), chosen);
}

// The file-name buffer holds 259 characters and the NUL: a path of 260 makes
// the dialog fail, which empties the box; nothing is cut short. (Wine's own
// dialog crashes on typed paths far beyond that, so only the edge is tried.)
TEST(Browse, ChoiceLongerThanTheBufferTakesTheFailurePath)
{
    std::wstring folder = NewTempFolder(L"long");
    while (folder.size() < 200) {
        folder += L"\\" + std::wstring(40, L'd');
        CreateFolder(folder);
    }
    auto pathOfLength = [&](size_t length) { return folder + L"\\" + std::wstring(length - folder.size() - 5, L'n') + L".ocx"; };
    Brimwell brimwell;
    for (const size_t length : {259u, 260u}) {
        SCOPED_TRACE(length);
        const std::wstring path = pathOfLength(length);
        ASSERT_EQ(path.size(), length);
        SetPath(brimwell, kTypedBefore);
        HWND dialog = OpenDialog(brimwell);
        TypeAndConfirm(dialog, path);
        ASSERT_TRUE(Closed(dialog));
        EXPECT_EQ(Path(brimwell), length < 260 ? path : L"");
        EXPECT_EQ(TopLevelWindows(brimwell.Id()).size(), 1u);
    }
}

// While the dialog is up the window is disabled; commands that another
// program sends it anyway do nothing: no second dialog, no utility, no end.
TEST(Browse, CommandsSentUnderTheDialogDoNothing)
{
    Recorder recorder;
    Brimwell brimwell;
    SetPath(brimwell, kTypedBefore);
    HWND dialog = OpenDialog(brimwell);
    for (const ControlId button : {ControlId::cmdChoose, ControlId::cmdReg, ControlId::cmdUreg, ControlId::cmdExit}) {
        SCOPED_TRACE(testing::Message() << button);
        EXPECT_TRUE(Press(brimwell.Control(button))) << "the press opened something modal";
        EXPECT_EQ(TopLevelWindows(brimwell.Id(), kDialogClass), std::vector<HWND>{dialog});
        EXPECT_TRUE(brimwell.Running());
    }
    EXPECT_EQ(Path(brimwell), kTypedBefore);
    EXPECT_EQ(recorder.Count(), 0u) << "a utility was started";

    PostMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(Closed(dialog));
    EXPECT_TRUE(WaitUntil([&] { return Path(brimwell).empty(); }));
    EXPECT_TRUE(brimwell.Running());
}

// Another program closing the window while the dialog is up ends Brimwell
// as a close does: at once, with exit code 0 and no report on the way.
TEST(Browse, ClosingTheWindowUnderTheDialogEndsTheProgramNormally)
{
    Brimwell brimwell;
    HWND dialog = OpenDialog(brimwell);
    PostMessageW(brimwell.Window(), WM_CLOSE, 0, 0);
    // Watched without pause: a report would show only for a moment.
    bool reported = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (brimwell.Running() && std::chrono::steady_clock::now() < end)
        for (HWND window : TopLevelWindows(brimwell.Id(), kDialogClass))
            reported = reported || window != dialog;
    ASSERT_FALSE(brimwell.Running());
    EXPECT_FALSE(reported);
    EXPECT_EQ(brimwell.ExitCode(), 0u);
}
