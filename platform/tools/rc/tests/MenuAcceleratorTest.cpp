// Menu templates (normal and extended) and accelerator tables, byte for byte.
#include "ScriptFixture.h"

#include <platform/test_paths.h>

namespace cvrc::testing {
namespace {

using MenuTest = ScriptFixture;

TEST_F(MenuTest, NormalMenuMarksTheLastItemOfEachLevel) {
    CompileResult r = compile(R"(
1 MENU DISCARDABLE
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Open\tCtrl+O", 100, CHECKED GRAYED
        MENUITEM SEPARATOR
        MENUITEM "E&xit", 101, INACTIVE, MENUBREAK
    END
    MENUITEM "&Help", 102, HELP, MENUBARBREAK
END
)");
    Bytes e;
    w16(e, 0), w16(e, 0);  // MENUITEMTEMPLATEHEADER
    w16(e, 0x0010);        // MF_POPUP, no id
    wstr(e, u"&File");
    w16(e, 0x0009), w16(e, 100);  // MF_CHECKED | MF_GRAYED
    wstr(e, u"&Open\tCtrl+O");
    w16(e, 0), w16(e, 0), wstr(e, u"");  // separator
    w16(e, 0x00C2), w16(e, 101);         // MF_END | MF_MENUBREAK | MF_DISABLED
    wstr(e, u"E&xit");
    w16(e, 0x40A0), w16(e, 102);  // MF_END | MF_HELP | MF_MENUBARBREAK
    wstr(e, u"&Help");
    EXPECT_EQ(dataOf(r, RT_MENU, 1), e);
}

TEST_F(MenuTest, MenuExAlignsItemsAndGivesPopupsAHelpId) {
    CompileResult r = compile(R"(#include <winuser.h>
2 MENUEX
BEGIN
    POPUP "&Edit", 200, MFT_STRING, MFS_ENABLED, 55
    BEGIN
        MENUITEM "&Undo", 201, MFT_STRING, MFS_GRAYED
        MENUITEM "", , MFT_SEPARATOR
        MENUITEM SEPARATOR
        MENUITEM "Cu&t", 202
    END
END
)",
                              {platform::testing::BuildPath("CVRC_PLATFORM_INCLUDE")});
    Bytes e;
    w16(e, 1), w16(e, 4), w32(e, 0);                  // wVersion, wOffset, dwHelpId
    w32(e, 0), w32(e, 0), w32(e, 200), w16(e, 0x81);  // popup, last at its level
    wstr(e, u"&Edit");
    pad4(e);
    w32(e, 55);                                    // the popup's help id
    w32(e, 0), w32(e, 3), w32(e, 201), w16(e, 0);  // MFS_GRAYED
    wstr(e, u"&Undo");
    pad4(e);
    w32(e, 0x800), w32(e, 0), w32(e, 0), w16(e, 0);
    wstr(e, u"");
    pad4(e);
    w32(e, 0x800), w32(e, 0), w32(e, 0), w16(e, 0);  // MENUITEM SEPARATOR
    wstr(e, u"");
    pad4(e);
    w32(e, 0), w32(e, 0), w32(e, 202), w16(e, 0x80);
    wstr(e, u"Cu&t");
    EXPECT_EQ(dataOf(r, RT_MENU, 2), e);
}

TEST_F(MenuTest, AcceleratorTableRecordsEveryKeyForm) {
    CompileResult r = compile(R"(#include <winuser.h>
1 ACCELERATORS
BEGIN
    "a", 10
    "^C", 11
    "N", 12, VIRTKEY, CONTROL, SHIFT
    "n", 13, VIRTKEY, ALT NOINVERT
    VK_F1, 14, VIRTKEY
    65, 15, ASCII
END
)",
                              {platform::testing::BuildPath("CVRC_PLATFORM_INCLUDE")});
    Bytes e;
    auto entry = [&](std::uint16_t flags, std::uint16_t key, std::uint16_t id) {
        w16(e, flags), w16(e, key), w16(e, id), w16(e, 0);
    };
    entry(0x00, 'a', 10);
    entry(0x00, 3, 11);     // control character of C
    entry(0x0D, 'N', 12);   // FVIRTKEY | FCONTROL | FSHIFT
    entry(0x13, 'N', 13);   // virtual keys of letters are upper case; FALT | FNOINVERT
    entry(0x01, 0x70, 14);  // VK_F1
    entry(0x80, 65, 15);    // the last entry carries 0x80
    EXPECT_EQ(dataOf(r, RT_ACCELERATOR, 1), e);
}

TEST_F(MenuTest, BadAcceleratorKeysAreErrors) {
    EXPECT_NE(errorOf("1 ACCELERATORS BEGIN \"ab\", 1 END").find("test.rc:1: error: an accelerator key"),
              std::string::npos);
    EXPECT_NE(errorOf("1 ACCELERATORS BEGIN\n\"^1\", 1\nEND").find("test.rc:2: error:"), std::string::npos);
}

}  // namespace
}  // namespace cvrc::testing
