// The window keeps its proportions at other resolutions: Brimwell is started
// afresh at each DPI setting, and its client area and controls are compared
// with the layout table converted at that resolution. It changes the current
// user's DPI setting, so it runs only in a throwaway Wine prefix.
#include "harness.h"

#include <gtest/gtest.h>

#include <string>

using namespace harness;

namespace {

// The resolution that programs started from now on take as the system's.
void SetSystemDpi(DWORD dpi)
{
    struct Setting {
        HKEY root;
        const wchar_t* key;
    };
    const Setting settings[] = {
        {HKEY_CURRENT_USER, L"Control Panel\\Desktop"},
        {HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts"},
    };
    for (const Setting& setting : settings)
        ASSERT_EQ(RegSetKeyValueW(setting.root, setting.key, L"LogPixels", REG_DWORD, &dpi, sizeof dpi),
                  ERROR_SUCCESS);
}

class Dpi : public testing::TestWithParam<int> {};

TEST_P(Dpi, ClientAreaAndControlsFollowTheTable)
{
    const int dpi = GetParam();
    SetSystemDpi(static_cast<DWORD>(dpi));
    Brimwell brimwell;

    RECT client{};
    GetClientRect(brimwell.Window(), &client);
    EXPECT_EQ(client.right, TwipsToPixels(kClientWidth, dpi));
    EXPECT_EQ(client.bottom, TwipsToPixels(kClientHeight, dpi));

    for (const ControlLayout& control : kControls) {
        SCOPED_TRACE(static_cast<int>(control.id));
        const RECT actual = RectInParent(brimwell.Control(control.id));
        const PixelRect expected = ControlRect(control, dpi);
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        if (control.id == ControlId::Label1) {
            // Sized to its text: the text grows with the resolution, as the table does.
            EXPECT_NEAR(actual.bottom - actual.top, expected.height, expected.height / 3);
            continue;
        }
        EXPECT_EQ(actual.right - actual.left, expected.width);
        EXPECT_EQ(actual.bottom - actual.top, expected.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, Dpi, testing::Values(96, 120, 144, 192),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

} // namespace
