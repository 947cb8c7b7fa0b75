// The metric functions on device contexts: GetTextMetrics against the
// substituted faces' own tables, extents against the character widths, the
// logical units of mapped DCs, and the documented errors.
#include "FontTestSupport.h"
#include "TextTestSupport.h"

#include <cmath>
#include <cstring>
#include <string>

using text_test::MakeFont;
using text_test::MemoryDC;

namespace {

struct FaceCase {
    const char* face;     // what the program asks for
    const char* family;   // the installed face standing in for it
};

const FaceCase kFaces[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

const LONG kHeights[] = {-11, -13, -16, -24, 20};

LONG Scaled(double fontUnits, double em, double upem) { return std::lround(fontUnits * em / upem); }

// The metrics follow from the face's OS/2 and hhea tables: the em is the
// character height (negative heights) or the em that makes the win cell the
// height asked for (positive heights).
TEST(TextMetrics, MatchTheSubstitutedFacesOwnTables) {
    for (const FaceCase& c : kFaces) {
        font_test::Face face(font_test::FamilyFile(c.family));
        ASSERT_NE(face.get(), nullptr) << c.family;
        const double upem = face.get()->units_per_EM;
        const double winAscent = face.os2().usWinAscent, winDescent = face.os2().usWinDescent;
        for (LONG height : kHeights) {
            SCOPED_TRACE(std::string(c.face) + " " + std::to_string(height));
            MemoryDC m(8, 8);
            m.UseFont(MakeFont(c.face, height));
            TEXTMETRICA tm{};
            ASSERT_TRUE(GetTextMetricsA(m.dc(), &tm));
            const double em = height < 0 ? -height : height * upem / (winAscent + winDescent);
            EXPECT_EQ(tm.tmAscent, Scaled(winAscent, em, upem));
            if (height < 0) {
                EXPECT_EQ(tm.tmDescent, Scaled(winDescent, em, upem));
                EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height);
            } else {
                EXPECT_EQ(tm.tmHeight, height);
            }
            EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
            EXPECT_EQ(tm.tmAveCharWidth, Scaled(face.os2().xAvgCharWidth, em, upem));
            EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
            // TMPF_FIXED_PITCH set means a variable-pitch font.
            EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, std::string(c.face) == "Courier New");
            EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);

            // Widths are the unhinted advances scaled to the em and rounded.
            INT widths[3];
            ASSERT_TRUE(GetCharWidth32A(m.dc(), 'W', 'Y', widths));
            for (int i = 0; i < 3; ++i) EXPECT_EQ(widths[i], Scaled(face.Advance('W' + i), em, upem));

            char name[LF_FACESIZE];
            EXPECT_EQ(GetTextFaceA(m.dc(), sizeof name, name), static_cast<int>(std::strlen(c.face)) + 1);
            EXPECT_STREQ(name, c.face);  // the face asked for, not the one standing in
        }
    }
}

TEST(TextMetrics, WideFormsAnswerTheSameValues) {
    MemoryDC m(8, 8);
    m.UseFont(MakeFont("Arial", -16));
    TEXTMETRICA a{};
    TEXTMETRICW w{};
    ASSERT_TRUE(GetTextMetricsA(m.dc(), &a));
    ASSERT_TRUE(GetTextMetricsW(m.dc(), &w));
    EXPECT_EQ(w.tmHeight, a.tmHeight);
    EXPECT_EQ(w.tmAveCharWidth, a.tmAveCharWidth);
    EXPECT_EQ(w.tmFirstChar, u' ');
    SIZE sa{}, sw{};
    ASSERT_TRUE(GetTextExtentPoint32A(m.dc(), "Caf\xE9", 4, &sa));
    ASSERT_TRUE(GetTextExtentPoint32W(m.dc(), u"Caf\u00E9", 4, &sw));
    EXPECT_EQ(sa.cx, sw.cx);
    EXPECT_EQ(sa.cy, sw.cy);
    WCHAR name[LF_FACESIZE];
    EXPECT_EQ(GetTextFaceW(m.dc(), LF_FACESIZE, name), 6);
    EXPECT_EQ(std::u16string(name), u"Arial");
}

// The extent is the sum of the reported widths, with the character extra
// after every character and the justification spread over the spaces.
TEST(TextMetrics, ExtentIsTheSumOfTheCharacterWidths) {
    MemoryDC m(8, 8);
    m.UseFont(MakeFont("Times New Roman", -13));
    const char* strings[] = {"", "i", "Hamburgefonstiv", "The quick brown fox, 1234567890!", "\xC0 la fa\xE7on"};
    for (const char* s : strings) {
        SCOPED_TRACE(s);
        const int n = static_cast<int>(std::strlen(s));
        int sum = 0;
        for (int i = 0; i < n; ++i) {
            INT w;
            const UINT c = static_cast<unsigned char>(s[i]);
            ASSERT_TRUE(GetCharWidth32A(m.dc(), c, c, &w));
            sum += w;
        }
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32A(m.dc(), s, n, &size));
        EXPECT_EQ(size.cx, sum);
        TEXTMETRICA tm{};
        GetTextMetricsA(m.dc(), &tm);
        EXPECT_EQ(size.cy, tm.tmHeight);

        SetTextCharacterExtra(m.dc(), 2);
        ASSERT_TRUE(GetTextExtentPoint32A(m.dc(), s, n, &size));
        EXPECT_EQ(size.cx, sum + 2 * n);
        SetTextCharacterExtra(m.dc(), 0);
    }
    SIZE plain{}, justified{};
    GetTextExtentPoint32A(m.dc(), "a b c", 5, &plain);
    SetTextJustification(m.dc(), 7, 2);
    GetTextExtentPoint32A(m.dc(), "a b c", 5, &justified);
    EXPECT_EQ(justified.cx, plain.cx + 7);
}

TEST(TextMetrics, ExtentExGivesPartialExtentsAndTheFit) {
    MemoryDC m(8, 8);
    m.UseFont(MakeFont("Courier New", -20));  // fixed pitch: every advance the same
    INT w;
    GetCharWidth32A(m.dc(), 'x', 'x', &w);
    const char* s = "abcdef";
    INT dx[6];
    INT fit = -1;
    SIZE size{};
    ASSERT_TRUE(GetTextExtentExPointA(m.dc(), s, 6, 3 * w + w / 2, &fit, dx, &size));
    EXPECT_EQ(fit, 3);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dx[i], (i + 1) * w);
    EXPECT_EQ(size.cx, 6 * w);
    ASSERT_TRUE(GetTextExtentExPointA(m.dc(), s, 6, 3 * w, &fit, nullptr, &size));
    EXPECT_EQ(fit, 3) << "a character ending exactly on the limit fits";
    ASSERT_TRUE(GetTextExtentExPointA(m.dc(), s, 6, 0, &fit, nullptr, &size));
    EXPECT_EQ(fit, 0);

    // A surrogate pair is one glyph; both its units end where it ends.
    ASSERT_TRUE(GetTextExtentExPointW(m.dc(), u"a\U0001F600b", 4, -1, &fit, nullptr, &size));
    EXPECT_EQ(fit, 4);
    INT wide[4];
    ASSERT_TRUE(GetTextExtentExPointW(m.dc(), u"a\U0001F600b", 4, -1, nullptr, wide, &size));
    EXPECT_EQ(wide[1], wide[2]);
    EXPECT_EQ(wide[3], size.cx);
}

TEST(TextMetrics, AbcWidthsAddUpToTheAdvance) {
    MemoryDC m(8, 8);
    m.UseFont(MakeFont("Arial", -24));
    ABC abc[26];
    INT widths[26];
    ABCFLOAT abcf[26];
    ASSERT_TRUE(GetCharABCWidthsA(m.dc(), 'a', 'z', abc));
    ASSERT_TRUE(GetCharWidth32A(m.dc(), 'a', 'z', widths));
    ASSERT_TRUE(GetCharABCWidthsFloatA(m.dc(), 'a', 'z', abcf));
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(abc[i].abcA + static_cast<int>(abc[i].abcB) + abc[i].abcC, widths[i]) << char('a' + i);
        EXPECT_GT(abc[i].abcB, 0u);
        EXPECT_NEAR(abcf[i].abcfA + abcf[i].abcfB + abcf[i].abcfC, widths[i], 0.5);
    }
    ABC wide{};
    ASSERT_TRUE(GetCharABCWidthsW(m.dc(), u'\u20AC', u'\u20AC', &wide));
    ABC narrow{};
    ASSERT_TRUE(GetCharABCWidthsA(m.dc(), 0x80, 0x80, &narrow));  // the euro sign of 1252
    EXPECT_EQ(wide.abcB, narrow.abcB);
}

// Under MM_TWIPS every length comes from the font's unrounded size and is
// rounded once, in twips.  So the
// lengths are the same on a 96-dpi DC and a 600-dpi printer, and each lies
// within a pixel (15 twips) of the pixel DC's length times 15.
TEST(TextMetrics, MappedDcsAnswerInLogicalUnits) {
    MemoryDC pixels(8, 8);
    pixels.UseFont(MakeFont("Arial", -16));
    MemoryDC twips(8, 8);
    SetMapMode(twips.dc(), MM_TWIPS);
    twips.UseFont(MakeFont("Arial", -240));
    HDC printer = CreateICA(nullptr, "Print to PDF", nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    ASSERT_NE(GetDeviceCaps(printer, LOGPIXELSY), GetDeviceCaps(twips.dc(), LOGPIXELSY));
    SetMapMode(printer, MM_TWIPS);
    HFONT printerFont = MakeFont("Arial", -240);
    HGDIOBJ oldPrinterFont = SelectObject(printer, printerFont);

    TEXTMETRICA p{}, t{}, q{};
    ASSERT_TRUE(GetTextMetricsA(pixels.dc(), &p));
    ASSERT_TRUE(GetTextMetricsA(twips.dc(), &t));
    ASSERT_TRUE(GetTextMetricsA(printer, &q));
    EXPECT_NEAR(t.tmHeight, p.tmHeight * 15, 15);
    EXPECT_NEAR(t.tmAscent, p.tmAscent * 15, 15);
    EXPECT_EQ(t.tmHeight - t.tmInternalLeading, 240);
    EXPECT_NEAR(t.tmAveCharWidth, p.tmAveCharWidth * 15, 15);
    EXPECT_EQ(q.tmHeight, t.tmHeight);
    EXPECT_EQ(q.tmAscent, t.tmAscent);
    EXPECT_EQ(q.tmAveCharWidth, t.tmAveCharWidth);

    SIZE sp{}, st{}, sq{};
    GetTextExtentPoint32A(pixels.dc(), "Resume", 6, &sp);
    GetTextExtentPoint32A(twips.dc(), "Resume", 6, &st);
    GetTextExtentPoint32A(printer, "Resume", 6, &sq);
    EXPECT_NEAR(st.cx, sp.cx * 15, 6 * 15);
    EXPECT_EQ(st.cy, t.tmHeight);
    EXPECT_EQ(sq.cx, st.cx);
    INT wp, wt, wq;
    GetCharWidth32A(pixels.dc(), 'R', 'R', &wp);
    GetCharWidth32A(twips.dc(), 'R', 'R', &wt);
    GetCharWidth32A(printer, 'R', 'R', &wq);
    EXPECT_NEAR(wt, wp * 15, 15);
    EXPECT_EQ(wq, wt);
    INT dx[6] = {};
    INT fit = 0;
    SIZE ex{};
    ASSERT_TRUE(GetTextExtentExPointA(twips.dc(), "Resume", 6, 10000, &fit, dx, &ex));
    EXPECT_EQ(fit, 6);
    EXPECT_EQ(dx[5], st.cx);

    // SetTextCharacterExtra takes logical units: 30 twips are 2 pixels.
    SetTextCharacterExtra(twips.dc(), 30);
    SIZE extra{};
    GetTextExtentPoint32A(twips.dc(), "Resume", 6, &extra);
    EXPECT_NEAR(extra.cx, st.cx + 6 * 2 * 15, 1);

    OUTLINETEXTMETRICA otm{};
    ASSERT_NE(GetOutlineTextMetricsA(twips.dc(), sizeof otm, &otm), 0u);
    EXPECT_EQ(otm.otmTextMetrics.tmHeight, t.tmHeight);
    EXPECT_EQ(otm.otmEMSquare, 2048u);  // font units stay font units
    SelectObject(printer, oldPrinterFont);
    DeleteObject(printerFont);
    DeleteDC(printer);
}

// In a mapping, a size that falls between two pixel sizes keeps its own lengths: 10 points
// (199 twips, 13.27 pixels at 96 dpi) measure as 10 points, not as the
// 13 pixels the glyphs are drawn at.
TEST(TextMetrics, MappingsMeasureTheUnroundedSize) {
    MemoryDC twips(8, 8);
    SetMapMode(twips.dc(), MM_TWIPS);
    twips.UseFont(MakeFont("Arial", -199));
    MemoryDC big(8, 8);
    SetMapMode(big.dc(), MM_TWIPS);
    big.UseFont(MakeFont("Arial", -1990));
    SIZE small{}, large{};
    const char* text = "Curriculum vitae and cover letter";
    GetTextExtentPoint32A(twips.dc(), text, static_cast<int>(std::strlen(text)), &small);
    GetTextExtentPoint32A(big.dc(), text, static_cast<int>(std::strlen(text)), &large);
    // Ten times the size is ten times the length, to the rounding of one unit.
    EXPECT_NEAR(large.cx, small.cx * 10, 10);
}

TEST(TextMetrics, OutlineMetricsHoldTheNamesAfterTheStructure) {
    MemoryDC m(8, 8);
    m.UseFont(MakeFont("Times New Roman", -32));
    const UINT size = GetOutlineTextMetricsA(m.dc(), 0, nullptr);
    ASSERT_GT(size, sizeof(OUTLINETEXTMETRICA));
    std::vector<unsigned char> buffer(size);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
    ASSERT_EQ(GetOutlineTextMetricsA(m.dc(), size, otm), size);
    EXPECT_EQ(otm->otmSize, size);
    const auto name = [&](PSTR offset) {
        const auto at = reinterpret_cast<uintptr_t>(offset);
        EXPECT_LT(at, size);
        return std::string(reinterpret_cast<const char*>(buffer.data() + at));
    };
    EXPECT_EQ(name(otm->otmpFamilyName), "Times New Roman");
    EXPECT_EQ(name(otm->otmpStyleName), "Regular");
    TEXTMETRICA tm{};
    GetTextMetricsA(m.dc(), &tm);
    EXPECT_EQ(otm->otmTextMetrics.tmAscent, tm.tmAscent);
    EXPECT_LT(otm->otmsUnderscorePosition, 0);  // below the baseline
    EXPECT_GT(otm->otmsStrikeoutPosition, 0);
    EXPECT_GT(otm->otmsXHeight, 0u);
    EXPECT_LT(otm->otmsXHeight, otm->otmsCapEmHeight);
    EXPECT_LT(otm->otmrcFontBox.bottom, 0);

    // A short buffer receives its first bytes only.
    OUTLINETEXTMETRICA part{};
    part.otmEMSquare = 12345;
    EXPECT_EQ(GetOutlineTextMetricsA(m.dc(), 8, &part), 8u);
    EXPECT_EQ(part.otmSize, size);
    EXPECT_EQ(part.otmEMSquare, 12345u);
}

TEST(TextMetrics, KerningPairsCharsetAndSignature) {
    MemoryDC m(8, 8);
    m.UseFont(MakeFont("Arial", -2048));  // one pixel per font unit
    const DWORD count = GetKerningPairsA(m.dc(), 0, nullptr);
    std::vector<KERNINGPAIR> pairs(count + 1);
    EXPECT_EQ(GetKerningPairsA(m.dc(), count + 1, pairs.data()), count);
    EXPECT_GT(count, 0u) << "Liberation Sans has a kerning table";
    EXPECT_EQ(GetKerningPairsA(m.dc(), 1, pairs.data()), 1u);
    EXPECT_EQ(GetTextCharset(m.dc()), ANSI_CHARSET);
    FONTSIGNATURE sig{};
    EXPECT_EQ(GetTextCharsetInfo(m.dc(), &sig, 0), ANSI_CHARSET);
    EXPECT_TRUE(sig.fsCsb[0] & 1u) << "Latin 1";

    m.UseFont(MakeFont("Symbol", -16, FW_NORMAL, DEFAULT_QUALITY, 0, 0, SYMBOL_CHARSET));
    EXPECT_EQ(GetTextCharset(m.dc()), SYMBOL_CHARSET);
    EXPECT_EQ(GetTextCharsetInfo(m.dc(), &sig, 0), SYMBOL_CHARSET);
    EXPECT_EQ(sig.fsCsb[0], 0x80000000u);
}

TEST(TextMetrics, DocumentedErrors) {
    MemoryDC m(8, 8);
    SIZE size{};
    TEXTMETRICA tm{};
    INT w[2];
    SetLastError(0);
    EXPECT_FALSE(GetTextMetricsA(reinterpret_cast<HDC>(0x7777), &tm));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetTextCharset(reinterpret_cast<HDC>(0x7777)), DEFAULT_CHARSET);

    const struct {
        const char* what;
        BOOL result;
    } cases[] = {
        {"null size", GetTextExtentPoint32A(m.dc(), "a", 1, nullptr)},
        {"negative count", GetTextExtentPoint32A(m.dc(), "a", -1, &size)},
        {"null string", GetTextExtentPoint32A(m.dc(), nullptr, 3, &size)},
        {"null metrics", GetTextMetricsA(m.dc(), nullptr)},
        {"last before first", GetCharWidth32A(m.dc(), 'b', 'a', w)},
        {"8-bit code past 255", GetCharWidth32A(m.dc(), 255, 256, w)},
        {"null width buffer", GetCharWidth32A(m.dc(), 'a', 'b', nullptr)},
        {"null extent ex size", GetTextExtentExPointA(m.dc(), "a", 1, 10, nullptr, nullptr, nullptr)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result) << c.what;
    }
    SetLastError(0);
    EXPECT_FALSE(GetTextExtentPoint32A(m.dc(), "a", 1, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // GetTextFace without a buffer answers the length the name needs.
    m.UseFont(MakeFont("Courier New", -12));
    EXPECT_EQ(GetTextFaceA(m.dc(), 0, nullptr), 12);
    char shortName[5];
    EXPECT_EQ(GetTextFaceA(m.dc(), 5, shortName), 5);
    EXPECT_STREQ(shortName, "Cour");
}

}  // namespace
