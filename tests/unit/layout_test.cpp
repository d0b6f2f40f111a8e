/*
 * Checks the conversion from twips to pixels with fixed values, then the rectangles ControlRect
 * derives from it. One test compares controls at 96 DPI with a table written out in pixels; the
 * other needs no table, comparing controls with each other at six resolutions.
 */
#include "main_window/layout.h"

#include <gtest/gtest.h>

namespace {

bool operator==(const PixelRect& a, const PixelRect& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST(Layout, TwipsToPixelsRoundsToNearest)
{
    // At 96 DPI a pixel is 1440 / 96 = 15 twips, so 3885 / 15 gives exactly 259.
    EXPECT_EQ(TwipsToPixels(3885, 96), 259);
    EXPECT_EQ(TwipsToPixels(2220, 96), 148);
    EXPECT_EQ(TwipsToPixels(15, 96), 1);
    EXPECT_EQ(TwipsToPixels(7, 96), 0);
    EXPECT_EQ(TwipsToPixels(8, 96), 1);   // 0.53 pixels
    EXPECT_EQ(TwipsToPixels(2535, 120), 211); // 211.25
    EXPECT_EQ(TwipsToPixels(2898, 120), 242); // 241.5 rounds up, as MulDiv does
    EXPECT_EQ(TwipsToPixels(3885, 192), 518);
}

struct Expected {
    ControlId id;
    PixelRect at96;
};

// The window's table at 96 DPI, in client pixels: controls in the frame
// stand 8 pixels (120 twips) further right and down.
const Expected kAt96[] = {
    {ControlId::Frame1, {8, 8, 241, 129}},
    {ControlId::Label1, {24, 32, 84, 12}},
    {ControlId::txtPath, {24, 56, 169, 20}},
    {ControlId::cmdChoose, {200, 56, 33, 20}},
    {ControlId::cmdReg, {24, 96, 65, 25}},
    {ControlId::cmdUreg, {96, 96, 65, 25}},
    {ControlId::cmdExit, {168, 96, 65, 25}},
};

TEST(Layout, ControlsStandWhereTheTablePutsThemAt96Dpi)
{
    // EXPECT_TRUE sees only a bool, so the id is streamed to tell which control failed.
    for (const Expected& e : kAt96)
        EXPECT_TRUE(ControlRect(FindControl(e.id), 96) == e.at96) << static_cast<int>(e.id);
}

// Edges are converted, so what lines up in twips lines up at any resolution.
TEST(Layout, AlignedEdgesStayAlignedAtEveryDpi)
{
    for (int dpi : {96, 120, 144, 168, 192, 240}) {
        const PixelRect choose = ControlRect(FindControl(ControlId::cmdChoose), dpi);
        const PixelRect exit = ControlRect(FindControl(ControlId::cmdExit), dpi);
        const PixelRect path = ControlRect(FindControl(ControlId::txtPath), dpi);
        const PixelRect reg = ControlRect(FindControl(ControlId::cmdReg), dpi);
        const PixelRect ureg = ControlRect(FindControl(ControlId::cmdUreg), dpi);
        // Right edges are sums of two pixel values, so a width rounded apart from its left edge
        // could put them one pixel out. At 96 DPI both are 233: 200 + 33 and 168 + 65.
        EXPECT_EQ(choose.left + choose.width, exit.left + exit.width) << dpi;
        EXPECT_EQ(choose.top, path.top) << dpi;
        EXPECT_EQ(choose.height, path.height) << dpi;
        EXPECT_EQ(reg.top, ureg.top) << dpi;
        EXPECT_EQ(path.left, reg.left) << dpi;
    }
}

} // namespace
