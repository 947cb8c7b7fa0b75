// Character attributes: the 86-byte saved form, what loading makes of old
// and damaged entries, and the conversions to and from the editor's and the
// format library's character formats.
#include <CharAtt.h>
#include <CharFormatEx98.h>
#include <KvCharFormat2.h>
#include <gtest/gtest.h>

#include <cstring>

#include "CharAttBytes.h"

namespace {

using namespace archive_bytes;
using charatt_bytes::Entry;
using charatt_bytes::FontOf;
using charatt_bytes::Image;
using UT = CTriStateUnderlineType;

TEST(CharAtt, AClearedEntryIsEightySixBytes) {
    CCharAtt cleared;
    const Bytes bytes = Store(cleared);
    EXPECT_EQ(bytes.size(), 86u);
    EXPECT_EQ(bytes, Entry(Image{}));
    CCharAtt loaded;
    loaded.SetCapitalize(1);
    ASSERT_EQ(Load(loaded, bytes), kLoaded);
    EXPECT_TRUE(loaded == cleared);
}

TEST(CharAtt, EveryFieldLiesAtItsPlace) {
    CCharAtt att;
    att.SetHeightTwips(240);
    att.SetFontWeight(700);
    att.SetItalic(1);
    att.SetTypeface("Georgia", 2);
    att.SetPitchAndFamily(0x12);
    att.SetCapitalize(1);
    att.SetColorForeground(RGB(1, 2, 3));
    att.SetUnderlineType(UT::UNDERLINE_DOUBLE_DOTTED);
    Image image;
    image.height = -240;
    image.weight = 700;
    image.italic = 1;
    image.underline = 1;
    image.charset = 2;
    image.pitchAndFamily = 0x12;
    image.face = "Georgia";
    const Bytes expected = Entry(image, 2, 0x030201, 1, 8);
    EXPECT_EQ(Store(att), expected);
    CCharAtt loaded;
    ASSERT_EQ(Load(loaded, expected), kLoaded);
    EXPECT_TRUE(loaded == att);
    EXPECT_EQ(loaded.GetUnderlineType(), UT::UNDERLINE_DOUBLE_DOTTED);
}

TEST(CharAtt, WhatLoadingMakesOfAStoredEntry) {
    struct Row {
        const char* name;
        Image image;
        DWORD version;
        DWORD underlineCode;
        LONG height;
        UT::UNDERLINE_TYPE underline;
        const char* face;
        BYTE pitchAndFamily;
    } rows[] = {
        {"positive height", {240}, 2, 0, -240, UT::UNDERLINE_NONE, "Arial", 0},
        {"underline byte, code 0", {0, 0, 0, 1}, 2, 0, 0, UT::UNDERLINE_SINGLE, "Arial", 0},
        {"code 6", {0, 0, 0, 1}, 2, 6, 0, UT::UNDERLINE_DOUBLE, "Arial", 0},
        {"code 2", {0, 0, 0, 1}, 2, 2, 0, UT::UNDERLINE_DASH, "Arial", 0},
        {"code 7 over a clear underline byte", {0, 0, 0, 0}, 2, 7, 0, UT::UNDERLINE_NONE, "Arial", 0},
        {"code 7", {0, 0, 0, 1}, 2, 7, 0, UT::UNDERLINE_DOUBLE_DASH, "Arial", 0},
        {"code 5 is not in the table", {0, 0, 0, 1}, 2, 5, 0, UT::UNDERLINE_SINGLE, "Arial", 0},
        {"version 1 ignores the code", {0, 0, 0, 0}, 1, 6, 0, UT::UNDERLINE_NONE, "Arial", 0},
        {"version 1 takes the byte", {0, 0, 0, 1}, 1, 6, 0, UT::UNDERLINE_SINGLE, "Arial", 0},
        {"*Tms", {0, 0, 0, 0, 0, 0, "*Tms"}, 2, 0, 0, UT::UNDERLINE_NONE, "Times New Roman", 0x12},
        {"*Helv", {0, 0, 0, 0, 0, 0, "*Helv"}, 2, 0, 0, UT::UNDERLINE_NONE, "Arial", 0x22},
        {"*tms stays", {0, 0, 0, 0, 0, 0x31, "*tms"}, 2, 0, 0, UT::UNDERLINE_NONE, "*tms", 0x31},
        {"*Tms with more", {0, 0, 0, 0, 0, 0, "*Tms Rmn"}, 2, 0, 0, UT::UNDERLINE_NONE, "*Tms Rmn", 0},
        {"face without terminator", {0, 0, 0, 0, 0, 0, std::string(32, 'W')}, 2, 0, 0, UT::UNDERLINE_NONE,
         "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 0},
    };
    for (const Row& r : rows) {
        CCharAtt att;
        ASSERT_EQ(Load(att, Entry(r.image, r.version, 0, 0, r.underlineCode)), kLoaded) << r.name;
        const LOGFONTA font = FontOf(att);
        EXPECT_EQ(font.lfHeight, r.height) << r.name;
        EXPECT_EQ(att.GetUnderlineType(), r.underline) << r.name;
        EXPECT_STREQ(font.lfFaceName, r.face) << r.name;
        EXPECT_EQ(font.lfPitchAndFamily, r.pitchAndFamily) << r.name;
    }

    // Capitals come from key 2, and a bag without key 0 reads as the
    // current version.
    CCharAtt att;
    const Bytes noVersion =
        Builder().IntBag({{2, 1}, {3, 3}}).Word(50).Raw(charatt_bytes::FontImage({0, 0, 0, 1}));
    ASSERT_EQ(Load(att, noVersion), kLoaded);
    EXPECT_TRUE(att.IsCapitalized());
    EXPECT_EQ(att.GetUnderlineType(), UT::UNDERLINE_DOTTED);
}

TEST(CharAtt, UnderlineKindsAreSavedAsTheirCodes) {
    const struct {
        UT::UNDERLINE_TYPE kind;
        BYTE code;
    } rows[] = {{UT::UNDERLINE_NONE, 0},   {UT::UNDERLINE_SINGLE, 1},      {UT::UNDERLINE_DASH, 2},
                {UT::UNDERLINE_DOTTED, 3}, {UT::UNDERLINE_DOUBLE, 6},      {UT::UNDERLINE_DOUBLE_DASH, 7},
                {UT::UNDERLINE_DOUBLE_DOTTED, 8}, {(UT::UNDERLINE_TYPE)9, 1}};
    for (const auto& r : rows) {
        CCharAtt att;
        att.SetUnderlineType(r.kind);
        const Bytes bytes = Store(att);
        EXPECT_EQ(bytes[28], r.code) << r.kind;  // the value of key 3
        EXPECT_EQ(bytes[34 + 2 + 11], r.kind != UT::UNDERLINE_NONE ? 1 : 0) << r.kind;
    }
}

TEST(CharAtt, DamagedEntries) {
    const Bytes whole = Entry(Image{240, 400, 1, 1, 0, 0, "Verdana"}, 2, 0xFF, 1, 6);
    // Every cut raises the end-of-file exception; an image cut short keeps
    // what was read, its missing bytes zero.
    for (const Bytes& cut : Truncations(whole)) {
        CCharAtt att;
        EXPECT_EQ(Load(att, cut), CArchiveException::endOfFile) << cut.size();
    }
    CCharAtt att;
    ASSERT_EQ(Load(att, Bytes(whole.begin(), whole.begin() + 36 + 20)), CArchiveException::endOfFile);
    EXPECT_EQ(FontOf(att).lfHeight, -240);
    EXPECT_STREQ(FontOf(att).lfFaceName, "Ve");

    Bytes badBag = whole;
    badBag[0] = 7;
    EXPECT_EQ(Load(att, badBag), CArchiveException::genericException);
}

TEST(CharAtt, FromAnEditorFormat) {
    CCharFormatEx98 format;
    format.Init();
    format.SetFaceName(CTriStateString(CString("Ab")), 0);
    format.SetHeight(CTriStateInt(300));
    format.SetEffect(CCharFormatEx98::EFFECT_BOLD, CTriStateBOOL(TRUE));
    format.SetEffect(CCharFormatEx98::EFFECT_ALLCAPS, CTriStateBOOL(TRUE));
    format.SetTextColor(CTriStateCOLORREF(RGB(9, 8, 7)));
    format.SetUnderlineType(CTriStateUnderlineType(UT::UNDERLINE_DASH));
    CCharAtt att;
    att.SetStrikeout(1);
    att.CopyFrom(&format);
    const LOGFONTA font = FontOf(att);
    char expectedFace[LF_FACESIZE] = "Ab";
    EXPECT_EQ(std::memcmp(font.lfFaceName, expectedFace, LF_FACESIZE), 0);
    EXPECT_EQ(font.lfHeight, -300);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfStrikeOut, 0);  // cleared first
    EXPECT_TRUE(att.IsCapitalized());
    EXPECT_EQ(att.GetColorForeground(), RGB(9, 8, 7));
    EXPECT_EQ(att.GetUnderlineType(), UT::UNDERLINE_DASH);

    // What the format leaves undefined keeps the cleared values.
    CCharFormatEx98 empty;
    empty.Init();
    empty.SetEffect(CCharFormatEx98::EFFECT_BOLD, CTriStateBOOL());
    empty.SetEffect(CCharFormatEx98::EFFECT_ITALIC, CTriStateBOOL());
    empty.SetEffect(CCharFormatEx98::EFFECT_ALLCAPS, CTriStateBOOL());
    empty.SetUnderlineType(CTriStateUnderlineType());
    att.CopyFrom(&empty);
    EXPECT_TRUE(att == CCharAtt());
}

TEST(CharAtt, ToTheEditorAndFormatLibraryFormats) {
    CCharAtt att;
    att.SetHeightTwips(200);
    att.SetFontWeight(700);
    att.SetTypeface("Georgia", 0);
    att.SetCapitalize(1);
    att.SetColorForeground(RGB(0, 0, 200));
    att.SetUnderlineType(UT::UNDERLINE_DOUBLE);
    CCharFormatEx98 format;
    format.SetOffset(CTriStateInt(55));
    att.CopyTo(&format);
    EXPECT_EQ(format.GetHeight().GetValue(), 200);
    EXPECT_TRUE(format.IsBold());
    EXPECT_STREQ(format.GetFaceName().GetString(), "Georgia");
    EXPECT_TRUE(format.IsAllCaps());
    EXPECT_EQ((COLORREF)format.GetTextColor().GetValue(), RGB(0, 0, 200));
    EXPECT_TRUE(format.GetOffset().IsDefined());
    EXPECT_EQ(format.GetOffset().GetValue(), 0);
    EXPECT_EQ(format.GetUnderlineType().GetValue(), UT::UNDERLINE_DOUBLE);

    CKvCharFormat2 f2;
    att.CopyTo(&f2);
    CCharAtt back;
    back.CopyFrom(&f2);
    EXPECT_TRUE(back == att);
}

TEST(CharAtt, AccessorsAndCopies) {
    CCharAtt att;
    att.SetTypeface(std::string(40, 'x').c_str(), 0);
    EXPECT_EQ(std::strlen(FontOf(att).lfFaceName), 31u);
    att.SetUnderlineType(UT::UNDERLINE_NONE);
    EXPECT_EQ(FontOf(att).lfUnderline, 0);
    CCharAtt copy(att);
    EXPECT_TRUE(copy == att);
    copy.SetColorForeground(RGB(1, 1, 1));
    EXPECT_FALSE(copy == att);
    att = copy;
    EXPECT_TRUE(copy == att);
}

}  // namespace
