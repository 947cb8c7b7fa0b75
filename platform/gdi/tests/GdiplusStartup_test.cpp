#include <gdiplus.h>

#include <gtest/gtest.h>

using namespace Gdiplus;

TEST(GdiplusStartup, HandsOutDistinctTokensForVersionOne) {
    GdiplusStartupInput input;
    EXPECT_EQ(input.GdiplusVersion, 1u);
    ULONG_PTR first = 0;
    ULONG_PTR second = 0;
    ASSERT_EQ(GdiplusStartup(&first, &input, nullptr), Ok);
    ASSERT_EQ(GdiplusStartup(&second, &input, nullptr), Ok);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    GdiplusShutdown(second);
    GdiplusShutdown(first);
    GdiplusShutdown(first);  // a second shutdown of a token is ignored
}

TEST(GdiplusStartup, RefusesBadInput) {
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
    EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
    GdiplusStartupInput later;
    later.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &later, nullptr), UnsupportedGdiplusVersion);
    GdiplusStartupInput noThread(nullptr, TRUE);
    EXPECT_EQ(GdiplusStartup(&token, &noThread, nullptr), InvalidParameter);
    EXPECT_EQ(token, 0u);
}

TEST(GdiplusStartup, WithoutTheBackgroundThreadTheCallerGetsTheHooks) {
    GdiplusStartupInput input(nullptr, TRUE);
    GdiplusStartupOutput output{};
    ULONG_PTR token = 0;
    ASSERT_EQ(GdiplusStartup(&token, &input, &output), Ok);
    ASSERT_NE(output.NotificationHook, nullptr);
    ASSERT_NE(output.NotificationUnhook, nullptr);
    ULONG_PTR hookToken = 0;
    EXPECT_EQ(output.NotificationHook(&hookToken), Ok);
    output.NotificationUnhook(hookToken);
    GdiplusShutdown(token);
}
