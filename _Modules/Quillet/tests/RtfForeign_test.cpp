// RTF written by other word processors: the constructs they use that the
// control's own writer never does, each read with its text and fonts kept.
#include "formats/RtfFonts.h"
#include "tests/RtfTestSupport.h"

#include <windows.h>

#include <string>

namespace {

struct ForeignCase {
    const char* name;
    const char* rtf;
    const char* text;  // paragraphs joined by '|'
    // The format asked for where the text has "\\foo" (an unknown word,
    // whose error event shows it); null: not checked.
    const char* face;
    int32_t charset;
};

class RtfForeignTest : public RtfReadTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(RtfForeignTest, ReadsTheTextAndFonts) {
    const ForeignCase& c = GetParam();
    FONTREC asked{};
    events_.onError = [&](int32_t) { asked = doc_->pending; };
    ASSERT_EQ(Read(c.rtf), 1) << c.rtf;
    EXPECT_EQ(Paragraphs(), c.text) << c.rtf;
    if (!c.face) return;
    EXPECT_STREQ(asked.face, c.face) << c.rtf;
    EXPECT_EQ(asked.charset, c.charset) << c.rtf;
}

// A font table as recent word processors write it: words before and after
// the family word, panose numbers and alternative faces.
#define WORD_FONTS                                                                                        \
    "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset238\\fprq2{\\*\\panose 02020603050405020304}Times New Roman" \
    "{\\*\\falt Times};}{\\flomajor\\f1\\fbidi \\fswiss\\fcharset0\\fprq2 Calibri Light;}"               \
    "{\\fhiminor\\f2\\fdbmajor\\fswiss\\fcharset204\\fprq2 Arial;}{\\f3\\fnil\\fcharset161 Z\\'c5\\'d5S;}}"

INSTANTIATE_TEST_SUITE_P(
    Constructs, RtfForeignTest,
    ::testing::Values(
        ForeignCase{"words around the family", "{\\rtf1" WORD_FONTS "\\f1\\foo x}", "x", "CALIBRI LIGHT", 0},
        ForeignCase{"panose and alternative face", "{\\rtf1" WORD_FONTS "\\f0\\foo x}", "x", "TIMES NEW ROMAN", 238},
        ForeignCase{"east asian and minor words", "{\\rtf1" WORD_FONTS "\\f2\\foo x}", "x", "ARIAL", 204},
        ForeignCase{"face written as hex escapes", "{\\rtf1" WORD_FONTS "\\f3\\foo x}", "x", "Z\xc5\xd5S", 161},
        ForeignCase{"baltic character set", "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset186 Arial;}}\\f0\\foo x}", "x",
                    "ARIAL", 186},
        ForeignCase{"letters after a number", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1Normal \\cf0Next}",
                    "Normal Next", nullptr, 0},
        ForeignCase{"backslash and line end", "{\\rtf1 one\\\r\ntwo\\\nthree}", "one|two|three", nullptr, 0},
        ForeignCase{"extra closing brace", "{\\rtf1 a\\par b}}", "a|b", nullptr, 0},
        ForeignCase{"text after the last brace", "{\\rtf1 a\\par b}\r\n\\par garbage{\\b x}", "a|b", nullptr, 0},
        ForeignCase{"cut before the last brace", "{\\rtf1 a\\par {\\b b", "a|b", nullptr, 0},
        ForeignCase{"unicode in the font's code page",
                    "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\\f0\\foo caf\\u233\\'e9 \\u8364?}", "caf\xe9 \x80",
                    "ARIAL", 0},
        ForeignCase{"unicode fallback of two characters", "{\\rtf1\\uc2 a\\u65533\\'3f\\'3fb}", "a??b", nullptr, 0},
        ForeignCase{"unicode in a symbol font",
                    "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset2 Symbol;}}\\f0\\foo \\u61623\\'b7}", "\xb7", "SYMBOL", 2},
        ForeignCase{"hyperlink field",
                    "{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"https://example.com/cv\" }{\\fldrslt {\\ul here}}}"
                    " now}",
                    "see here now", nullptr, 0},
        ForeignCase{"page field without the star", "{\\rtf1 page {\\field{\\fldinst PAGE}{\\fldrslt 3}}}", "page 3",
                    nullptr, 0},
        // A font without a character set is in the document's code page.
        ForeignCase{"code page of the document",
                    "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\foo \\'cf\\'f0}", "\xcf\xf0", "ARIAL",
                    204}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(RtfReadTest, CharacterSetsHaveTheirCodePages) {
    const struct {
        int32_t charset;
        UINT codePage;
    } pages[] = {{238, 1250}, {204, 1251}, {161, 1253}, {162, 1254}, {186, 1257}, {0, 1252}, {2, CP_SYMBOL}};
    for (const auto& p : pages) {
        EXPECT_EQ(RtfCharsetCodePage(p.charset), p.codePage) << p.charset;
        if (p.charset > 2) {
            EXPECT_EQ(RtfCodePageCharset(p.codePage), p.charset) << p.codePage;
        }
    }
    EXPECT_EQ(RtfCharsetCodePage(134), 0u);
}

// Sizes far beyond what a font holds: the largest size, not an overflow.
TEST_F(RtfReadTest, HugeSizesAreTheLargestAFontHolds) {
    ASSERT_EQ(Read("\\plain\\fs400000000 a\\fs2147483647 b\\fs-20 c{\\QLTwd400000000 d}"), 1);
    const TEXTPAR* p = ParAt(doc_, 0);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->fontRuns.count, 2u);
    EXPECT_EQ(FontOfRun(0, 0).height, -40000);  // a, b and c: a negative size is refused
    EXPECT_EQ(FontOfRun(0, 1).width, 40000);
    EXPECT_EQ(Text(0), "abcd");
}

// Text written only as \u in a code page other than the font's: taken in
// the character set whose code page has it, so that it reads right.
TEST_F(RtfReadTest, UnicodeTextOfOtherCodePagesKeepsItsCharacters) {
    for (UINT cp : {1250u, 1251u, 1253u}) ASSERT_TRUE(IsValidCodePage(cp)) << cp;
    ASSERT_EQ(Read("{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}{\\f1\\fswiss\\fcharset0 Arial;}}"
                   "\\f0 za\\u380\\'3f\\u243\\'3f\\u322\\'3f\\u263\\'3f\\par"
                   "\\f1 \\u1055\\'3f\\u1088\\'3fa\\par"
                   "\\f1 \\u915\\'3f\\par"
                   "\\f1 \\u20320\\'3f}"),
              1);
    EXPECT_EQ(Paragraphs(), "za\xbf\xf3\xb3\xe6|\xcf\xf0" "a|\xc3|?");
}

}  // namespace
