// The library's module: its instance handle is the library's own, and its
// resources load through it.
#include <KvCharFmt100.h>
#include <gtest/gtest.h>
#include <platform/module.h>

#include "../resource.h"

namespace {

TEST(KvCharFmt100, TheInstanceHandleIsTheLibrarysOwn) {
    // Asks the platform which module holds the function's address, so the expected handle doesn't
    // come from the function under test.
    HINSTANCE library = PlatformModuleFromAddress(reinterpret_cast<const void*>(&CKvCharFmt100::GetInstanceHandle));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(CKvCharFmt100::GetInstanceHandle(), library);
    EXPECT_NE(library, ::GetModuleHandleA(nullptr)) << "not the test program";
    CString none;
    EXPECT_TRUE(none.LoadString(CKvCharFmt100::GetInstanceHandle(), IDS_UNDERLINE_NONE));
    EXPECT_EQ(none, "(none)");
    // The same id that loaded through the library's handle must fail through the program's.
    EXPECT_FALSE(CString().LoadString(::GetModuleHandleA(nullptr), IDS_UNDERLINE_NONE))
        << "the strings live in the library, not in the program";
}

TEST(KvCharFmt100, StringLinesAreCountedFromZero) {
    EXPECT_EQ(CKvCharFmt100::LoadStringLine(IDS_COLOR_NAMES, 0), "Black");
    EXPECT_EQ(CKvCharFmt100::LoadStringLine(IDS_COLOR_NAMES, 15), "White");
    EXPECT_EQ(CKvCharFmt100::LoadStringLine(IDS_COLOR_NAMES, 16), "");
    EXPECT_EQ(CKvCharFmt100::LoadStringLine(IDS_COLOR_NAMES, -1), "");
    EXPECT_EQ(CKvCharFmt100::LoadStringLine(4999, 0), "") << "no such string";
}

}  // namespace
