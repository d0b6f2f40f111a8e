// What a screen reader learns of the window from another process through
// Active Accessibility: the path box is named by its label, and each button
// by its caption, with its access key as the shortcut.
#include "harness.h"

#include <gtest/gtest.h>
#include <oleacc.h>
#include <wrl/client.h>

using namespace harness;
using Microsoft::WRL::ComPtr;

namespace {

struct Accessible {
    std::wstring name;
    std::wstring shortcut;
};

// A BSTR property of the control itself, empty when it has none.
std::wstring Property(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*))
{
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR value = nullptr;
    if (FAILED((object->*get)(self, &value)) || !value)
        return {};
    std::wstring text(value, SysStringLen(value));
    SysFreeString(value);
    return text;
}

Accessible AccessibleOf(HWND control)
{
    ComPtr<IAccessible> object;
    const HRESULT hr = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_PPV_ARGS(&object));
    if (FAILED(hr))
        throw std::runtime_error("AccessibleObjectFromWindow failed, " + std::to_string(hr));
    return {Property(object.Get(), &IAccessible::get_accName),
            Property(object.Get(), &IAccessible::get_accKeyboardShortcut)};
}

} // namespace

TEST(Accessibility, ThePathBoxIsNamedByItsLabelAndTheButtonsByTheirCaptions)
{
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(com));
    {
        Brimwell brimwell;
        const struct {
            ControlId id;
            const wchar_t* name;
            const wchar_t* shortcut;
        } cases[] = {
            {ControlId::txtPath, L"选择控件路径：", L""},
            {ControlId::cmdChoose, L"...", L""},
            {ControlId::cmdReg, L"注册(R)", L"Alt+R"},
            {ControlId::cmdUreg, L"卸载(U)", L"Alt+U"},
            {ControlId::cmdExit, L"退出(X)", L"Alt+X"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.id);
            const Accessible accessible = AccessibleOf(brimwell.Control(c.id));
            EXPECT_EQ(accessible.name, c.name);
            EXPECT_EQ(accessible.shortcut, c.shortcut);
        }
    }
    CoUninitialize();
}
