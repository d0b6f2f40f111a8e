// The main window's layout: one table in twips, as a reader would draw it,
// and its conversion to pixels. No window code here, so it is tested natively.
#pragma once

enum class ControlId : int {
    Frame1 = 101,
    Label1,
    txtPath,
    cmdChoose,
    cmdReg,
    cmdUreg,
    cmdExit,
};

enum class ControlKind { Frame, Label, TextBox, Button };

struct ControlLayout {
    ControlId id;
    ControlKind kind;
    bool inFrame; // placed relative to Frame1 rather than to the client area
    int left, top, width, height; // twips
    const wchar_t* text;
};

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kClientWidth = 3885; // twips
inline constexpr int kClientHeight = 2220;

// In tab order: the keyboard visits the focusable ones from the first row down.
inline constexpr ControlLayout kControls[] = {
    {ControlId::Frame1, ControlKind::Frame, false, 120, 120, 3615, 1935, L"支持鼠标拖拽文件"},
    {ControlId::cmdExit, ControlKind::Button, true, 2400, 1320, 975, 375, L"退出(&X)"},
    {ControlId::cmdUreg, ControlKind::Button, true, 1320, 1320, 975, 375, L"卸载(&U)"},
    {ControlId::cmdReg, ControlKind::Button, true, 240, 1320, 975, 375, L"注册(&R)"},
    {ControlId::cmdChoose, ControlKind::Button, true, 2880, 720, 495, 300, L"..."},
    {ControlId::txtPath, ControlKind::TextBox, true, 240, 720, 2535, 300, L""},
    {ControlId::Label1, ControlKind::Label, true, 240, 360, 1260, 180, L"选择控件路径："},
};

struct PixelRect {
    int left, top, width, height;
};

// Twips to pixels at a resolution, rounded to the nearest pixel as MulDiv does.
int TwipsToPixels(int twips, int dpi);

// A control's rectangle in client pixels. Edges are converted, not sizes, so
// edges that line up in twips line up in pixels at every resolution.
PixelRect ControlRect(const ControlLayout& control, int dpi);

const ControlLayout& FindControl(ControlId id);
