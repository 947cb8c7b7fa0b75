// HFONT objects: CreateFontIndirect/CreateFont and GetObject on them.
#include <wingdi.h>
#include <winbase.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FontObject, CreateFontIndirectRoundTripsThroughGetObject) {
    LOGFONTA lf{};
    lf.lfHeight = -13;
    lf.lfWidth = 7;
    lf.lfEscapement = 900;
    lf.lfOrientation = 900;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    lf.lfCharSet = SYMBOL_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = CLIP_LH_ANGLES;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(lf.lfFaceName, "Caf\xE9 Sans");  // 1252 e-acute
    HFONT font = CreateFontIndirectA(&lf);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));

    EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
    LOGFONTA back{};
    ASSERT_EQ(GetObjectA(font, sizeof back, &back), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(std::memcmp(&back, &lf, sizeof lf), 0);

    // A short buffer receives the leading bytes of the structure.
    LONG height = 0;
    EXPECT_EQ(GetObjectA(font, sizeof height, &height), static_cast<int>(sizeof height));
    EXPECT_EQ(height, -13);

    LOGFONTW wide{};
    EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
    ASSERT_EQ(GetObjectW(font, sizeof wide, &wide), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(std::u16string(wide.lfFaceName), u"Caf\u00E9 Sans");
    EXPECT_EQ(wide.lfWeight, FW_BOLD);
    EXPECT_EQ(wide.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectType(font), 0u);
}

TEST(FontObject, NullLogFontFailsWithInvalidParameter) {
    SetLastError(0);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(FontObject, FaceNameIsCutToThirtyOneCharacters) {
    LOGFONTA lf{};
    std::memset(lf.lfFaceName, 'A', LF_FACESIZE);  // no terminating NUL
    HFONT font = CreateFontIndirectA(&lf);
    LOGFONTA back{};
    GetObjectA(font, sizeof back, &back);
    EXPECT_EQ(std::strlen(back.lfFaceName), 31u);
    DeleteObject(font);

    HFONT longName = CreateFontA(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 "An extremely long face name that goes on and on");
    GetObjectA(longName, sizeof back, &back);
    EXPECT_EQ(std::string(back.lfFaceName), std::string("An extremely long face name tha"));
    DeleteObject(longName);
}

TEST(FontObject, CreateFontFillsEveryField) {
    HFONT a = CreateFontA(-16, 8, 0, 0, FW_SEMIBOLD, TRUE, FALSE, TRUE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(a, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfWidth, 8);
    EXPECT_EQ(lf.lfWeight, FW_SEMIBOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(lf.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");

    HFONT w = CreateFontW(20, 0, 0, 0, FW_NORMAL, 0, 1, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Times New Roman");
    LOGFONTA lw{};
    GetObjectA(w, sizeof lw, &lw);
    EXPECT_EQ(lw.lfHeight, 20);
    EXPECT_EQ(lw.lfUnderline, 1);
    EXPECT_EQ(lw.lfCharSet, DEFAULT_CHARSET);
    EXPECT_STREQ(lw.lfFaceName, "Times New Roman");

    HFONT none = CreateFontA(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    GetObjectA(none, sizeof lw, &lw);
    EXPECT_STREQ(lw.lfFaceName, "");
    DeleteObject(a);
    DeleteObject(w);
    DeleteObject(none);
}

}  // namespace
