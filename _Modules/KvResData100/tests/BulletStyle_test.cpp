// The bullet style: the fifteen predefined bullets, the bullets of older
// files, the saved form byte for byte, damaged records, the RTF fragment
// both ways, drawing and the chooser.
#include <BulletStyle.h>
#include <RichTextEditor.h>
#include <gtest/gtest.h>

#include <platform/test_paths.h>
#include <platform/testing.h>

#include <functional>
#include <string>
#include <vector>

#include "../../KvCharFmt100/resource.h"
#include "ArchiveBytes.h"
#include "RichTextTestSupport.h"

namespace {

using namespace archive_bytes;

struct Bullet {
    const char* typeface;
    unsigned char character;
};

const Bullet kPredefined[15] = {
    {"Wingdings", 0x9F}, {"Wingdings", 0x6C}, {"Wingdings", 0x77}, {"Wingdings", 0x75}, {"Wingdings", 0xA7},
    {"Wingdings", 0x6E}, {"Symbol", 0xB0},    {"Wingdings", 0x6D}, {"Symbol", 0xE0},    {"Symbol", 0xE0},
    {"Wingdings", 0xFA}, {"Wingdings", 0xA8}, {"Symbol", 0x2A},    {"Symbol", 0x2D},    {"Symbol", 0x6F},
};

void ExpectBullet(const CBulletStyle& style, const char* typeface, unsigned char character) {
    EXPECT_STREQ((LPCSTR)style.GetBulletTypeFace(), typeface);
    EXPECT_EQ((unsigned char)style.GetBulletChar(), character);
}

void ExpectPredefined(const CBulletStyle& style, int n) {
    ExpectBullet(style, kPredefined[n].typeface, kPredefined[n].character);
}

// A bullet style's bag: version, optional style, typeface and character.
Bytes BulletBag(DWORD version, const std::vector<std::pair<WORD, DWORD>>& ints, const char* typeface) {
    Builder b;
    b.Word(1).Word(2);
    if (typeface)
        b.Word(1).Word(2).Str(typeface);
    else
        b.Word(0);
    b.Word((WORD)(ints.size() + 1)).Word(0).Dword(version);
    for (const auto& [key, value] : ints) b.Word(key).Dword(value);
    return b.Word(0);
}

TEST(BulletStyle, PredefinedBullets) {
    CBulletStyle fresh;
    ExpectPredefined(fresh, 0);
    for (int n = 0; n < 15; ++n) {
        SCOPED_TRACE(n);
        CBulletStyle style;
        style.Set("Courier", 'x');
        style.SetPredefined(n);
        ExpectPredefined(style, n);
        EXPECT_STREQ(CBulletStyle::GetPredefinedTypeFace(n), kPredefined[n].typeface);
        EXPECT_EQ((unsigned char)CBulletStyle::GetPredefinedChar(n), kPredefined[n].character);
    }
    for (int n : {15, -1, 1000}) {
        CBulletStyle style;
        style.Set("Courier", 'x');
        style.SetPredefined(n);
        ExpectBullet(style, "Courier", 'x');
    }
    // Typefaces compare in any letter case, characters exactly.
    CBulletStyle lower, upper, other;
    lower.Set("wingdings", 'l');
    upper.Set("WINGDINGS", 'l');
    other.Set("WINGDINGS", 'L');
    EXPECT_TRUE(lower == upper);
    EXPECT_FALSE(lower == other);

    CBulletStyle eight, nine;
    eight.SetPredefined(8);
    nine.SetPredefined(9);
    EXPECT_TRUE(eight == nine);
}

TEST(BulletStyle, SetTranslatesTheLegacyTypefaceOnly) {
    struct Row {
        const char* typeface;
        char character;
        int predefined;  // -1: stored as given
    } rows[] = {
        {"Varmel Bullets", 'A', 0}, {"Varmel Bullets", 'C', 2}, {"varmel bullets", 'O', 14},
        {"VARMEL BULLETS", 'Z', 0}, {"Varmel Bullets", '@', 0}, {"Varmel Bullets", 'P', 0},
        {"Wingdings", 'C', -1},     {"", 'q', -1},              {"Varmel Bullets2", 'C', -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.typeface) + " " + r.character);
        CBulletStyle style;
        style.Set(r.typeface, r.character);
        if (r.predefined >= 0)
            ExpectPredefined(style, r.predefined);
        else
            ExpectBullet(style, r.typeface, (unsigned char)r.character);
    }
}

TEST(BulletStyle, LegacyConversionTable) {
    EXPECT_EQ(CBulletLegacyConversion::GetPostLegacyBulletStyle(), -1);
    struct Row {
        int style;
        const char* typeface;
        char character;
        BOOL needsTranslation;
        int predefined;
    } rows[] = {
        {-1, "Wingdings", 'C', FALSE, 0},
        {-1, "varmel BULLETS", 'E', TRUE, 4},
        {3, "", 0, TRUE, 3},
        {14, "Symbol", 'x', TRUE, 14},
        {15, "", 0, TRUE, 0},
        {-2, "", 0, TRUE, 0},
        // The typeface wins over the style.
        {5, "Varmel Bullets", 'B', TRUE, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.style);
        EXPECT_EQ(CBulletLegacyConversion::RequiresLegacyTranslation(r.style, r.typeface), r.needsTranslation);
        EXPECT_EQ(CBulletLegacyConversion::TranslateLegacy(r.style, r.typeface, r.character), r.predefined);
    }
}

TEST(BulletStyle, SavedFormByteForByte) {
    CBulletStyle style;
    // Version 1, style -1, the typeface, the character sign-extended.
    const Bytes expected = Builder()
                               .Word(1)
                               .Word(2).Word(1).Word(2).Str("Wingdings")
                               .Word(3).Word(0).Dword(1).Word(1).Dword(0xFFFFFFFF).Word(3).Dword(0xFFFFFF9F)
                               .Word(0);
    EXPECT_EQ(Store(style), expected);

    for (int n = 0; n < 15; ++n) {
        CBulletStyle saved;
        saved.SetPredefined(n);
        CBulletStyle loaded;
        loaded.Set("Courier", 'x');
        ASSERT_EQ(Load(loaded, Store(saved)), kLoaded) << n;
        EXPECT_TRUE(loaded == saved) << n;
    }
    // A saved style is read back without translation unless its typeface
    // is the legacy one.
    CBulletStyle plain;
    plain.Set("Courier", 'C');
    CBulletStyle loaded;
    ASSERT_EQ(Load(loaded, Store(plain)), kLoaded);
    ExpectBullet(loaded, "Courier", 'C');
}

TEST(BulletStyle, OlderRecordsAreTranslated) {
    struct Row {
        const char* name;
        Bytes bytes;
        const char* typeface;
        unsigned char character;
    } rows[] = {
        {"style 3, no typeface", BulletBag(1, {{1, 3}}, nullptr), "Wingdings", 0x75},
        {"legacy typeface in lower case", BulletBag(1, {{1, 0xFFFFFFFF}, {3, 'C'}}, "varmel bullets"), "Wingdings",
         0x77},
        {"legacy typeface, no style", BulletBag(1, {{3, 'G'}}, "Varmel Bullets"), "Symbol", 0xB0},
        {"style 20", BulletBag(1, {{1, 20}}, "Symbol"), "Wingdings", 0x9F},
        {"nothing but the version", BulletBag(1, {}, nullptr), "", 0},
        {"post-legacy", BulletBag(1, {{1, 0xFFFFFFFF}, {3, 0xFFFFFFA7}}, "Wingdings"), "Wingdings", 0xA7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CBulletStyle style;
        ASSERT_EQ(Load(style, r.bytes), kLoaded);
        ExpectBullet(style, r.typeface, r.character);
    }
}

TEST(BulletStyle, DamagedRecordsAreRefusedAndChangeNothing) {
    CBulletStyle saved;
    saved.SetPredefined(6);
    const Bytes whole = Store(saved);
    std::vector<std::pair<std::string, Bytes>> cases = {
        {"version 2", BulletBag(2, {{1, 3}}, "Symbol")},
        {"version 0", BulletBag(0, {{1, 3}}, "Symbol")},
        {"bag version 3", Builder().Word(3).Raw(Bytes(whole.begin() + 2, whole.end()))},
        {"string map version 3", Builder().Word(1).Word(3).Raw(Bytes(whole.begin() + 4, whole.end()))},
        {"no version", Builder().Word(1).Word(2).Word(0).Word(1).Word(1).Dword(3).Word(0)},
    };
    for (const Bytes& cut : Truncations(whole)) cases.emplace_back("cut at " + std::to_string(cut.size()), cut);
    for (const auto& [name, bytes] : cases) {
        CBulletStyle style;
        style.SetPredefined(11);
        const int cause = Load(style, bytes);
        EXPECT_TRUE(cause == CArchiveException::genericException || cause == CArchiveException::endOfFile)
            << name << ": " << cause;
        ExpectPredefined(style, 11);
    }
}

TEST(BulletStyle, OldRecordStyle) {
    std::vector<BYTE> record(600, 0xEE);
    struct Row {
        WORD style;
        int predefined;
    } rows[] = {{0, 0}, {5, 5}, {14, 14}, {15, 0}, {0xFFFF, 0}, {0x0103, 0}};
    for (const Row& r : rows) {
        record[564] = (BYTE)r.style;
        record[565] = (BYTE)(r.style >> 8);
        CBulletStyle style;
        style.Set("Courier", 'x');
        style.ReadVersion1(reinterpret_cast<const RECORDFORMAT*>(record.data()));
        ExpectPredefined(style, r.predefined);
    }
}

class BulletStyleRTF : public RichTextTest {};

TEST_F(BulletStyleRTF, EveryPredefinedBulletSurvivesItsRTF) {
    for (int n = 0; n < 15; ++n) {
        SCOPED_TRACE(n);
        CBulletStyle style;
        style.SetPredefined(n);
        const CString rtf = style.GetBulletAsRTF();
        EXPECT_TRUE(IRichTextEditor::IsRTF(rtf));
        CBulletStyle other;
        other.Set("Courier", 'x');
        other.SetBulletFromRTF(rtf);
        EXPECT_TRUE(other == style) << (LPCSTR)other.GetBulletTypeFace() << " " << (int)(BYTE)other.GetBulletChar();
    }
    // A legacy bullet in RTF becomes its predefined bullet.
    CBulletStyle legacy;
    legacy.Set("Courier", 'D');
    CString rtf = legacy.GetBulletAsRTF();
    rtf.Replace("Courier", "Varmel Bullets");
    CBulletStyle read;
    read.SetBulletFromRTF(rtf);
    ExpectPredefined(read, 3);
}

TEST_F(BulletStyleRTF, TextThatIsNotOneBulletChangesNothing) {
    CBulletStyle two;
    two.Set("Symbol", 'a');
    CString twoChars = two.GetBulletAsRTF();
    twoChars.Replace("\\fs22 a", "\\fs22 ab");
    ASSERT_NE(twoChars, two.GetBulletAsRTF()) << (LPCSTR)twoChars;

    const CString emptyRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Symbol;}}\\f0 }";
    for (const CString& text : {CString("x"), CString("plain text"), CString(""), twoChars, emptyRtf}) {
        CBulletStyle style;
        style.SetPredefined(12);
        style.SetBulletFromRTF(text);
        ExpectPredefined(style, 12);
    }
}

TEST_F(BulletStyleRTF, DrawsInTheHeightOfTheCurrentFont) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(100, 60, 1, 32, nullptr));
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, 100, 60, WHITENESS);
    CFont small, large;
    small.CreatePointFont(80, "Arial", &dc);
    large.CreatePointFont(240, "Arial", &dc);

    CBulletStyle style;
    style.SetPredefined(12);  // Symbol '*'
    CFont* oldFont = dc.SelectObject(&small);
    const CSize smallSize = style.DrawBullet(&dc, CPoint(0, 0), FALSE);
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 255, 255)) << "measuring draws nothing";
    dc.SelectObject(&large);
    const CSize largeSize = style.DrawBullet(&dc, CPoint(10, 5), TRUE);
    EXPECT_GT(smallSize.cx, 0);
    EXPECT_GT(largeSize.cy, smallSize.cy);
    EXPECT_GT(largeSize.cx, smallSize.cx);
    EXPECT_EQ(dc.GetCurrentFont()->GetSafeHandle(), large.GetSafeHandle()) << "the caller's font is back";
    int dark = 0;
    for (int y = 5; y < 5 + largeSize.cy; ++y)
        for (int x = 10; x < 10 + largeSize.cx; ++x)
            if (dc.GetPixel(x, y) != RGB(255, 255, 255)) ++dark;
    EXPECT_GT(dark, 0) << "the bullet is drawn at the position";
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
}

// Runs the chooser; `script` runs once the dialog shows.
int RunChooser(CBulletStyle& style, std::function<void(HWND)> script) {
    static std::function<void(HWND)> pending;
    pending = std::move(script);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        const HWND dialog = ::GetActiveWindow();
        if (!dialog || !::GetDlgItem(dialog, IDC_SYMBOL_GRID)) return;
        ::KillTimer(nullptr, id);
        auto step = std::move(pending);
        pending = nullptr;
        if (step) step(dialog);
    });
    const int result = style.DoModal();
    ::KillTimer(nullptr, timer);
    pending = nullptr;
    return result;
}

void ChooseCharacter(HWND dialog, unsigned char code) {
    const HWND grid = ::GetDlgItem(dialog, IDC_SYMBOL_GRID);
    const int count = (int)::SendMessageA(grid, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        if ((int)::SendMessageA(grid, LB_GETITEMDATA, (WPARAM)i, 0) == code) {
            ::SendMessageA(grid, LB_SETCURSEL, (WPARAM)i, 0);
            ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SYMBOL_GRID, LBN_SELCHANGE), (LPARAM)grid);
            return;
        }
    }
    ADD_FAILURE() << "no character " << (int)code;
}

TEST_F(BulletStyleRTF, ChooserStoresAConfirmedChoiceOnly) {
    CBulletStyle style;
    style.SetPredefined(12);  // Symbol '*'
    EXPECT_EQ(RunChooser(style, [](HWND dialog) {
                  ChooseCharacter(dialog, 0x6F);
                  ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
              }),
              IDCANCEL);
    ExpectPredefined(style, 12);

    EXPECT_EQ(RunChooser(style, [](HWND dialog) {
                  ChooseCharacter(dialog, 0x6F);
                  platform::testing::PumpUntilIdle(200);
                  EXPECT_TRUE(platform::testing::SaveWindowPng(
                      dialog, platform::testing::BuildPath("KVRESDATA100_PICTURES", "/bullet_chooser.png")));
                  ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
              }),
              IDOK);
    ExpectBullet(style, "Symbol", 0x6F);
}

}  // namespace
