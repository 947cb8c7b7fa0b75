// Text metrics, widths, extents and the drawing font of resolved fonts,
// checked against the substituted faces' own tables read with FreeType.
#include <platform/gdi/FontMapper.h>

#include "FontTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace {

using platform::gdi::GetFontInstance;
using platform::gdi::TextSpacing;
using font_test::MakeLogFont;

struct MetricsCase {
    const char* asked;
    const char* family;
    bool fixedPitch;
    BYTE familyBits;
};

const MetricsCase kMetricsCases[] = {
    {"Arial", "Liberation Sans", false, FF_SWISS},
    {"Times New Roman", "Liberation Serif", false, FF_ROMAN},
    {"Courier New", "Liberation Mono", true, FF_MODERN},
};

TEST(FontInstance, TextMetricsEqualTheSubstitutedFacesOwnMetrics) {
    const LONG heights[] = {-13, -16, -24, 20};
    const int dpis[] = {96, 1440};
    for (const MetricsCase& c : kMetricsCases) {
        font_test::Face face(font_test::FamilyFile(c.family));
        ASSERT_NE(face.get(), nullptr) << c.family;
        const double upem = face.get()->units_per_EM;
        const TT_OS2& os2 = face.os2();
        const TT_HoriHeader& hhea = face.hhea();
        for (int dpi : dpis) {
            for (LONG h : heights) {
                // Heights at 1440 dpi are scaled like twips of the same point size.
                const LONG height = dpi == 96 ? h : h * 15;
                SCOPED_TRACE(std::string(c.asked) + " height " + std::to_string(height) + " dpi " + std::to_string(dpi));
                const double cell = os2.usWinAscent + os2.usWinDescent;
                const double em = height < 0 ? -height : height * upem / cell;
                const double scale = em / upem;
                const LONG ascent = std::lround(os2.usWinAscent * scale);
                const LONG descent = height > 0 ? height - ascent : std::lround(os2.usWinDescent * scale);
                const double gap = std::max(0.0, hhea.Line_Gap - (cell - (hhea.Ascender - hhea.Descender)));

                auto font = GetFontInstance(MakeLogFont(c.asked, height), dpi, dpi);
                const TEXTMETRICA& tm = font->TextMetrics();
                EXPECT_EQ(tm.tmAscent, ascent);
                EXPECT_EQ(tm.tmDescent, descent);
                EXPECT_EQ(tm.tmHeight, ascent + descent);
                EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - std::lround(em));
                EXPECT_EQ(tm.tmExternalLeading, std::lround(gap * scale));
                EXPECT_EQ(tm.tmAveCharWidth, std::lround(os2.xAvgCharWidth * scale));
                EXPECT_EQ(tm.tmMaxCharWidth, std::lround(hhea.advance_Width_Max * scale));
                EXPECT_EQ(tm.tmOverhang, 0);
                EXPECT_EQ(tm.tmDigitizedAspectX, dpi);
                EXPECT_EQ(tm.tmDigitizedAspectY, dpi);
                EXPECT_EQ(tm.tmFirstChar, 0x20);
                EXPECT_EQ(tm.tmLastChar, 0xFF);
                EXPECT_EQ(tm.tmBreakChar, 0x20);
                EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
                // The pitch bit is set for VARIABLE pitch faces.
                EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0, !c.fixedPitch);
                EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE), TMPF_VECTOR | TMPF_TRUETYPE);
                EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, c.familyBits);

                // Widths: the unhinted advance scaled and rounded.
                for (unsigned char ch : {0x57, 0x69, 0x20, 0x31, 0xE9}) {  // W i space 1 e-acute
                    const char32_t cp = ch == 0xE9 ? 0xE9 : ch;
                    EXPECT_EQ(font->CharWidthA(ch), std::lround(face.Advance(cp) * scale)) << ch;
                }
            }
        }
    }
}

TEST(FontInstance, HeightSignRules) {
    for (int dpi : {96, 1440}) {
        SCOPED_TRACE(dpi);
        // Negative: the character height (em) in device units.
        auto neg = GetFontInstance(MakeLogFont("Arial", -30), dpi, dpi);
        EXPECT_EQ(neg->TextMetrics().tmHeight - neg->TextMetrics().tmInternalLeading, 30);
        EXPECT_DOUBLE_EQ(neg->EmHeight(), 30.0);
        // Positive: the cell height, whatever the face.
        for (const char* face : {"Arial", "Times New Roman", "Courier New", "Symbol", "Wingdings"}) {
            auto pos = GetFontInstance(MakeLogFont(face, 37), dpi, dpi);
            EXPECT_EQ(pos->TextMetrics().tmHeight, 37) << face;
        }
        // Zero: 12 points.
        auto zero = GetFontInstance(MakeLogFont("Arial", 0), dpi, dpi);
        EXPECT_DOUBLE_EQ(zero->EmHeight(), 12.0 * dpi / 72.0);
    }
}

TEST(FontInstance, WidthScalesTheFontHorizontally) {
    auto natural = GetFontInstance(MakeLogFont("Arial", -100), 96, 96);
    LOGFONTA wide = MakeLogFont("Arial", -100);
    wide.lfWidth = natural->TextMetrics().tmAveCharWidth * 2;
    auto scaled = GetFontInstance(wide, 96, 96);
    EXPECT_EQ(scaled->TextMetrics().tmAveCharWidth, wide.lfWidth);
    EXPECT_EQ(scaled->TextMetrics().tmHeight, natural->TextMetrics().tmHeight);
    EXPECT_NEAR(scaled->GlyphAdvance(scaled->GlyphIndexA('W')), 2 * natural->GlyphAdvance(natural->GlyphIndexA('W')),
                0.2);
    // A device with wider pixels than tall ones gets proportionally wider text.
    auto aspect = GetFontInstance(MakeLogFont("Arial", -100), 192, 96);
    EXPECT_NEAR(aspect->GlyphAdvance(aspect->GlyphIndexA('W')), 2 * natural->GlyphAdvance(natural->GlyphIndexA('W')),
                1e-9);
}

TEST(FontInstance, ExtentIsTheSumOfReportedWidthsWithSpacing) {
    const std::string text = "The quick brown fox, caf\xE9 \x93quoted\x94";
    for (int dpi : {96, 1440}) {
        auto font = GetFontInstance(MakeLogFont("Times New Roman", dpi == 96 ? -16 : -240), dpi, dpi);
        int sum = 0;
        for (unsigned char c : text) sum += font->CharWidthA(c);
        EXPECT_EQ(font->TextExtentA(text).cx, sum);
        EXPECT_EQ(font->TextExtentA(text).cy, font->TextMetrics().tmHeight);
        EXPECT_EQ(font->TextExtentA("").cx, 0);
        // The same text in UTF-16 measures the same.
        EXPECT_EQ(font->TextExtentW(u"The quick brown fox, caf\u00E9 \u201Cquoted\u201D").cx, sum);

        // Character extra after every character; justification spread over
        // the first breakCount spaces, the remainder to the first ones.
        const TextSpacing spacing{3, 7, 3};
        EXPECT_EQ(font->TextExtentA(text, spacing).cx, sum + 3 * static_cast<int>(text.size()) + 7);
        int extent = 0;
        const auto glyphs = font->LayoutA("a b c d", spacing, &extent);
        ASSERT_EQ(glyphs.size(), 7u);
        const int a = font->CharWidthA('a') + 3, sp = font->CharWidthA(' ') + 3;
        EXPECT_EQ(glyphs[2].x, a + sp + 3);                         // first space: 7/3 = 2, +1 remainder
        EXPECT_EQ(glyphs[4].x, glyphs[2].x + font->CharWidthA('b') + 3 + sp + 2);
        EXPECT_EQ(glyphs[6].x, glyphs[4].x + font->CharWidthA('c') + 3 + sp + 2);
        EXPECT_EQ(extent, glyphs[6].x + font->CharWidthA('d') + 3);
        EXPECT_EQ(glyphs[0].index, font->GlyphIndexA('a'));
    }
}

TEST(FontInstance, Utf16SurrogatePairsAreOneCharacter) {
    auto font = GetFontInstance(MakeLogFont("DejaVu Sans", -16), 96, 96);
    const auto glyphs = font->LayoutW(u"a\U0001D400b", {});
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[1].index, font->GlyphIndexW(0x1D400));
}

TEST(FontInstance, AbcWidthsAddUpToTheAdvance) {
    auto font = GetFontInstance(MakeLogFont("Times New Roman", -240, FW_NORMAL, true), 1440, 1440);
    for (unsigned char c : std::string("fjW .")) {
        SCOPED_TRACE(c);
        const ABC abc = font->CharAbcA(c);
        EXPECT_EQ(abc.abcA + static_cast<int>(abc.abcB) + abc.abcC, font->CharWidthA(c));
        const ABCFLOAT f = font->CharAbcFloatA(c);
        EXPECT_NEAR(f.abcfA + f.abcfB + f.abcfC, font->GlyphAdvance(font->GlyphIndexA(c)), 1e-3);
    }
    // An italic f overhangs on both sides.
    const ABC f = font->CharAbcA('f');
    EXPECT_LT(f.abcC, 0);
    EXPECT_EQ(font->CharAbcA(' ').abcB, 0u);
}

TEST(FontInstance, DrawingFontAdvancesAgreeWithTheMetrics) {
    for (const MetricsCase& c : kMetricsCases) {
        SCOPED_TRACE(c.asked);
        auto font = GetFontInstance(MakeLogFont(c.asked, -240, FW_BOLD), 1440, 1440);
        ASSERT_EQ(cairo_scaled_font_status(font->ScaledFont()), CAIRO_STATUS_SUCCESS);
        for (unsigned char ch : std::string("Ami.")) {
            cairo_glyph_t glyph{font->GlyphIndexA(ch), 0, 0};
            cairo_text_extents_t ext;
            cairo_scaled_font_glyph_extents(font->ScaledFont(), &glyph, 1, &ext);
            EXPECT_NEAR(ext.x_advance, font->GlyphAdvance(glyph.index), 1e-3) << ch;
        }
    }
}

TEST(FontInstance, UnderlineAndStrikeoutComeFromTheFace) {
    font_test::Face face(font_test::FamilyFile("Liberation Sans"));
    LOGFONTA lf = MakeLogFont("Arial", -2048);
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    auto font = GetFontInstance(lf, 96, 96);  // one device unit per font unit
    EXPECT_EQ(font->TextMetrics().tmUnderlined, 0xFF);
    EXPECT_EQ(font->TextMetrics().tmStruckOut, 0xFF);
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_POST));
    EXPECT_EQ(font->UnderlinePosition(), post->underlinePosition);
    EXPECT_EQ(font->UnderlineThickness(), post->underlineThickness);
    EXPECT_EQ(font->StrikeoutPosition(), face.os2().yStrikeoutPosition);
    EXPECT_EQ(font->StrikeoutThickness(), face.os2().yStrikeoutSize);
}

TEST(FontInstance, OutlineTextMetrics) {
    font_test::Face face(font_test::FamilyFile("Liberation Sans"));
    auto font = GetFontInstance(MakeLogFont("Arial", -2048, FW_BOLD), 96, 96);
    const UINT size = font->OutlineTextMetrics(0, nullptr);
    ASSERT_GT(size, sizeof(OUTLINETEXTMETRICA));
    std::vector<unsigned char> buffer(size);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
    EXPECT_EQ(font->OutlineTextMetrics(size, otm), size);
    EXPECT_EQ(otm->otmSize, size);
    EXPECT_EQ(otm->otmEMSquare, 2048u);
    EXPECT_EQ(otm->otmAscent, face.os2().sTypoAscender);
    EXPECT_EQ(otm->otmDescent, face.os2().sTypoDescender);
    EXPECT_EQ(otm->otmLineGap, static_cast<UINT>(face.os2().sTypoLineGap));
    EXPECT_EQ(otm->otmTextMetrics.tmHeight, font->TextMetrics().tmHeight);
    EXPECT_EQ(otm->otmsUnderscorePosition, font->UnderlinePosition());
    EXPECT_EQ(otm->otmsStrikeoutSize, static_cast<UINT>(font->StrikeoutThickness()));
    const auto name = [&](PSTR member) {
        return std::string(reinterpret_cast<const char*>(buffer.data() + reinterpret_cast<uintptr_t>(member)));
    };
    EXPECT_EQ(name(otm->otmpFamilyName), "Arial");
    EXPECT_EQ(name(otm->otmpFaceName), "Arial Bold");
    EXPECT_EQ(name(otm->otmpStyleName), "Bold");
    // A buffer of the structure alone still receives the structure.
    OUTLINETEXTMETRICA only{};
    EXPECT_EQ(font->OutlineTextMetrics(sizeof only, &only), sizeof only);
    EXPECT_EQ(only.otmEMSquare, 2048u);
}

TEST(FontInstance, InstancesAreCachedPerFontAndResolution) {
    auto a = GetFontInstance(MakeLogFont("Arial", -16), 96, 96);
    EXPECT_EQ(a, GetFontInstance(MakeLogFont("Arial", -16), 96, 96));
    EXPECT_EQ(GetFontInstance(MakeLogFont("ARIAL", -16), 96, 96)->Face().textFace, "ARIAL");
    EXPECT_NE(a, GetFontInstance(MakeLogFont("Arial", -16), 1440, 1440));
    EXPECT_NE(a, GetFontInstance(MakeLogFont("Arial", -17), 96, 96));
}

}  // namespace

namespace {

TEST(FontInstance, KerningPairsComeFromTheFacesKerningTable) {
    font_test::Face face(font_test::FamilyFile("Liberation Sans"));
    auto font = GetFontInstance(MakeLogFont("Arial", -2048), 96, 96);  // one device unit per font unit
    const auto pairs = font->KerningPairs();
    if (!FT_HAS_KERNING(face.get())) {
        EXPECT_TRUE(pairs.empty());
        return;
    }
    FT_Vector expected{0, 0};
    FT_Get_Kerning(face.get(), face.Glyph('A'), face.Glyph('V'), FT_KERNING_UNSCALED, &expected);
    const auto av = std::find_if(pairs.begin(), pairs.end(),
                                 [](const KERNINGPAIR& p) { return p.wFirst == 'A' && p.wSecond == 'V'; });
    if (expected.x == 0) {
        EXPECT_EQ(av, pairs.end());
    } else {
        ASSERT_NE(av, pairs.end());
        EXPECT_EQ(av->iKernAmount, expected.x);
    }
    for (const KERNINGPAIR& p : pairs) EXPECT_NE(p.iKernAmount, 0);
}

TEST(FontInstance, AbsurdHeightsGiveAFontAndNoOverflow) {
    for (LONG h : {LONG(-2147483647 - 1), LONG(2147483647)}) {
        LOGFONTA lf = MakeLogFont("Arial", h);
        lf.lfWidth = 2147483647;
        auto font = GetFontInstance(lf, 96, 96);
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->TextMetrics().tmHeight, 0);
        EXPECT_GT(font->TextExtentA("abc").cx, 0);
    }
}

}  // namespace
