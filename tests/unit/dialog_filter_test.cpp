/*
 * Checks the list DialogFilter builds from a two-entry filter and from an empty one.
 */
#include "main_window/dialog_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(DialogFilter, SeparatorsBecomeNulsAndTwoNulsEndTheList)
{
    // The s suffix keeps the text beyond the first NUL.
    EXPECT_EQ(DialogFilter(L"ActiveX 控件(*.ocx)|*.ocx|动态链接库文件(*.dll)|*.dll"),
              L"ActiveX 控件(*.ocx)\0*.ocx\0动态链接库文件(*.dll)\0*.dll\0\0"s);
}

TEST(DialogFilter, EmptyFilterIsNoList)
{
    EXPECT_EQ(DialogFilter(L""), L""s);
}

} // namespace
