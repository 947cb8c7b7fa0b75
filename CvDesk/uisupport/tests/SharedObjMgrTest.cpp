/*
 * Checks that fonts and image lists are shared by a key made from their creation parameters. Equal
 * requests give the same object, and for fonts this holds across managers until the last one
 * holding it lets go. Pointers from a manager are therefore borrowed, so the tests keep raw
 * handles when they ask what became of an object after its release.
 */
#include "uisupport_test_resource.h"

#include <uisupport/SharedFontMgr.h>
#include <uisupport/SharedImageListMgr.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>


namespace {

// Zeroes the whole structure first, because its fields go into the key and a stray value would
// make equal fonts look different. The face name must fit in LF_FACESIZE characters with its
// terminator.
LOGFONT Font(LPCSTR face, int height) {
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = height;
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

bool IsLiveFont(HGDIOBJ h) {
    return ::GetObjectType(h) == OBJ_FONT;
}

// The strip is 80 x 16 pixels, from which the image counts and widths further down are worked out.
CWindowsResource Strip() {
    return CWindowsResource(::GetModuleHandleA(nullptr), IDB_STRIP, RT_BITMAP);
}

}  // namespace

TEST(SharedFontMgr, ManagersShareOneFontUntilTheLastLetsGo) {
    const LOGFONT lf = Font("Arial", -13);
    // Held by pointer so that each manager can be destroyed at a chosen moment.
    auto first = std::make_unique<CSharedFontMgr>();
    auto second = std::make_unique<CSharedFontMgr>();
    CFont* a = first->GetFont(&lf);
    CFont* b = second->GetFont(&lf);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // Taken while the font lives, since the CFont pointer must not be used after the last release.
    const HGDIOBJ handle = a->GetSafeHandle();
    ASSERT_TRUE(IsLiveFont(handle));

    // Asking ten times still counts once: one release lets this manager go.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(first->GetFont(&lf), a);
    first.reset();
    EXPECT_TRUE(IsLiveFont(handle)) << "the other manager still holds it";
    second.reset();
    EXPECT_FALSE(IsLiveFont(handle));
}

TEST(SharedFontMgr, ReleaseAllLetsTheManagerAskAfresh) {
    const LOGFONT lf = Font("Courier New", -11);
    CSharedFontMgr mgr;
    const HGDIOBJ before = mgr.GetFont(&lf)->GetSafeHandle();
    mgr.ReleaseAll();
    EXPECT_FALSE(IsLiveFont(before));
    // ReleaseAll ended the earlier font, so it has to be requested again and the old pointer
    // dropped.
    CFont* again = mgr.GetFont(&lf);
    EXPECT_TRUE(IsLiveFont(again->GetSafeHandle()));
}

TEST(SharedFontMgr, KeysTellEveryFieldApart) {
    LOGFONT plain = Font("Arial", -12);
    LOGFONT smooth = plain;
    smooth.lfQuality = ANTIALIASED_QUALITY;
    // The key is the prefix, the face name, the height in 8 hex digits and 12 more digits for the
    // other fields. A height of -12 is fffffff4 in 32 bits. ANTIALIASED_QUALITY is 4 and shows up
    // as the eleventh of the 12 digits.
    EXPECT_EQ(CSharedFontMgr::CSharedFontCreateParams(&plain).GetKey(), CString("FONT:Arial" "fffffff4" "000000000000"));
    EXPECT_EQ(CSharedFontMgr::CSharedFontCreateParams(&smooth).GetKey(),
              CString("FONT:Arial" "fffffff4" "0000000000" "40"));
    CSharedFontMgr mgr;
    EXPECT_NE(mgr.GetFont(&plain), mgr.GetFont(&smooth));

    // A face name that fills its whole buffer is read no further.
    LOGFONT full = plain;
    std::memset(full.lfFaceName, 'F', LF_FACESIZE);
    // The face name starts right after the 5 characters of "FONT:". With 32 characters and no
    // terminator, the key comes to 5 + 32 + 8 + 12 = 57, so reading past the buffer would show in
    // the length.
    EXPECT_EQ(CSharedFontMgr::CSharedFontCreateParams(&full).GetKey().Find("FFFF"), 5);
    EXPECT_EQ(CSharedFontMgr::CSharedFontCreateParams(&full).GetKey().GetLength(),
              5 + LF_FACESIZE + 8 + 12);
}

TEST(SharedFontMgr, ArialFontFlags) {
    CSharedFontMgr mgr;
    LOGFONT lf{};
    // In the flags, 1 adds underline and 2 adds italic, so 3 sets both, and the later call with 2
    // gives italic alone.
    ASSERT_TRUE(mgr.GetArialFont(-16, FW_BOLD, 3)->GetLogFont(&lf));
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfQuality, ANTIALIASED_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
    ASSERT_TRUE(mgr.GetArialFont(-16, FW_NORMAL, 2)->GetLogFont(&lf));
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfItalic, 1);
}

TEST(SharedImageListMgr, CutsTheStripIntoCountImages) {
    struct Case {
        int count;
        COLORREF mask;
        int width;
    };
    // The width of one image is 80 divided by the count: 16 for five, 20 for four. The last row
    // differs from the first in its mask colour alone and must still get a list of its own.
    const Case cases[] = {{5, static_cast<COLORREF>(-1), 16}, {4, static_cast<COLORREF>(-1), 20},
                          {5, RGB(255, 0, 0), 16}};
    CSharedImageListMgr mgr;
    CImageList* seen[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        CImageList* list = mgr.GetImageList(Strip(), c.count, c.mask);
        ASSERT_NE(list, nullptr);
        seen[i] = list;
        int cx = 0;
        int cy = 0;
        ASSERT_TRUE(::ImageList_GetIconSize(list->GetSafeHandle(), &cx, &cy));
        EXPECT_EQ(cx, c.width);
        EXPECT_EQ(cy, 16);
        EXPECT_EQ(list->GetImageCount(), 80 / c.width);
        EXPECT_EQ(mgr.GetImageList(Strip(), c.count, c.mask), list) << "same key, same list";
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[0], seen[2]);

    const CString key =
        CSharedImageListMgr::CSharedImageListCreateParams(5, Strip(), static_cast<COLORREF>(-1)).GetKey();
    // The resource's own key is part of this one, followed by the count in decimal and the mask in
    // 8 hex digits.
    EXPECT_EQ(key, "ImageList:" + Strip().GetKey() + ":5:ffffffff");
}

TEST(SharedImageListMgr, AMissingOrTooNarrowImageThrows) {
    CSharedImageListMgr mgr;
    const CWindowsResource missing(::GetModuleHandleA(nullptr), 999, RT_BITMAP);
    struct Case {
        const char* what;
        CWindowsResource image;
        int count;
    };
    // At 81 images the 80 pixels leave less than one pixel each, and a count of 0 gives nothing to
    // divide by. Both must end in the same exception as a missing bitmap.
    const Case cases[] = {{"missing", missing, 1}, {"narrower than its count", Strip(), 81}, {"no images", Strip(), 0}};
    for (const Case& c : cases) {
        bool threw = false;
        try {
            mgr.GetImageList(c.image, c.count, static_cast<COLORREF>(-1));
        } catch (CResourceException* e) {
            threw = true;
            e->Delete();
        }
        EXPECT_TRUE(threw) << c.what;
    }
    // A failed request leaves nothing behind: the next good one works.
    EXPECT_NE(mgr.GetImageList(Strip(), 5, static_cast<COLORREF>(-1)), nullptr);
}
