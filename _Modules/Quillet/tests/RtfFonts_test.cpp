// The RTF reader's font table: entries parsed into faces, character sets and
// families, RTF font numbers selected through the table (or the process-wide
// font table without one), the table's text kept during the read, and the
// bounds of faces and of that text.
#include "formats/RtfFonts.h"
#include "tests/RtfChunkStream.h"
#include "tests/RtfTestSupport.h"

#include <string>

namespace {

struct FontCase {
    const char* rtf;   // a font table and the words that select a font
    const char* face;  // of the format selected
    int32_t charset;
    int32_t pitchFamily;
};

class RtfFontSelectTest : public RtfReadTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(RtfFontSelectTest, TheSelectedFontGivesFaceCharsetAndFamily) {
    const FontCase& c = GetParam();
    // The format as the reader asks for it, before a font record takes it.
    FONTREC asked{};
    int32_t cached = 0;
    events_.onError = [&](int32_t) {
        asked = doc_->pending;
        cached = doc_->cachedFontIndex;
    };
    ASSERT_EQ(Read(std::string(c.rtf) + "\\foo x}"), 1) << c.rtf;
    ASSERT_EQ(ParseErrors(), 1u) << c.rtf;
    EXPECT_EQ(cached, -1) << c.rtf;
    EXPECT_STREQ(asked.face, c.face) << c.rtf;
    EXPECT_EQ(asked.charset, c.charset) << c.rtf;
    EXPECT_EQ(asked.pitchFamily, c.pitchFamily) << c.rtf;
    EXPECT_EQ(Text(0), "x") << c.rtf;
}

#define TWO_FONTS "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset2 Symbol;}}"

INSTANTIATE_TEST_SUITE_P(
    Entries, RtfFontSelectTest,
    ::testing::Values(
        FontCase{"{\\rtf1" TWO_FONTS "\\f1", "SYMBOL", 2, 16},
        FontCase{"{\\rtf1" TWO_FONTS "\\f0", "ARIAL", 0, 32},
        // A number the table does not define selects its first font.
        FontCase{"{\\rtf1" TWO_FONTS "\\f9", "ARIAL", 0, 32},
        // Numbers name fonts through the number map, not by position.
        FontCase{"{\\rtf1{\\fonttbl{\\f3\\fswiss A;}{\\f7\\fmodern B;}}\\f7", "B", 1, 48},
        FontCase{"{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset134 SimSun;}}\\f0", "SIMSUN", 1, 32},
        FontCase{"{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset-5\\fprq1 A;}}\\f0", "A", 1, 32},
        FontCase{"{\\rtf1{\\fonttbl{\\f0\\ftech\\fcharset255 T;}}\\f0", "T", 255, 96},
        // Foreign RTF: an entry without a family word is of the family nil.
        FontCase{"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0", "ARIAL", 1, 0},
        FontCase{"{\\rtf1{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0", "ARIAL", 238, 0},
        // A family word the table does not know is the family nil too.
        FontCase{"{\\rtf1{\\fonttbl{\\f0\\fbidi Arial;}}\\f0", "ARIAL", 1, 0},
        // Other words around the family word are passed over.
        FontCase{"{\\rtf1{\\fonttbl{\\f0\\fnil\\fbidi Arial;}}\\f0", "ARIAL", 1, 0},
        // Groups in the face text are no part of the face; a missing ';'
        // ends the face at the entry's brace.
        FontCase{"{\\rtf1{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New "
                 "Roman;}}\\f0",
                 "TIMES NEW ROMAN", 0, 16},
        FontCase{"{\\rtf1{\\fonttbl{\\f0\\fswiss Arial{\\*\\falt Helv;etica};}}\\f0", "ARIAL", 1, 32},
        FontCase{"{\\rtf1{\\fonttbl{\\f0\\fswiss Arial}}\\f0", "ARIAL", 1, 32},
        // Entries without braces.
        FontCase{"{\\rtf1{\\fonttbl\\f0\\fswiss A;\\f1\\fmodern B;}\\f1", "B", 1, 48},
        FontCase{"{\\rtf1{\\fonttbl\\f0\\fswiss Arial}\\f0", "ARIAL", 1, 32},
        // A second table adds its fonts after the first; its numbers refer
        // to its own fonts.
        FontCase{"{\\rtf1{\\fonttbl{\\f0\\fswiss A;}}{\\fonttbl{\\f0\\froman B;}}\\f0", "B", 1, 16},
        // The end of the table selects the default font.
        FontCase{"{\\rtf1\\deff1" TWO_FONTS, "SYMBOL", 2, 16},
        // A face of 32 characters keeps 31 of them.
        FontCase{"{\\rtf1{\\fonttbl{\\f0\\fswiss abcdefghijklmnopqrstuvwxyz012345;}}\\f0",
                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 1, 32}));

TEST_F(RtfReadTest, MalformedOrCutFontTablesKeepWhatWasRead) {
    struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        // A face longer than a record holds keeps what fits.
        {"{\\rtf1{\\fonttbl{\\f0\\fswiss abcdefghijklmnopqrstuvwxyz0123456;}}\\f0 x}", "x"},
        // An entry without a font number names no font; text after an
        // entry's ';' is passed over.
        {"{\\rtf1{\\fonttbl{\\x0\\fswiss A;}}x}", "x"},
        {"{\\rtf1{\\fonttbl{\\f0\\fswiss A; x}}x}", "x"},
        // The input ending inside the table or an entry.
        {"{\\rtf1 y{\\fonttbl{\\f0\\fswiss A;}", "y"},
        {"{\\rtf1 y{\\fonttbl{\\f0\\fswiss Ar", "y"},
        {"{\\rtf1 y{\\fonttbl{\\f0{\\*\\panose 02", "y"},
    };
    for (const auto& c : cases) {
        DeleteParagraphs(doc_, 0, doc_->parCount, 1);
        EXPECT_EQ(Read(c.rtf), 1) << c.rtf;
        EXPECT_EQ(Paragraphs(), c.text) << c.rtf;
        EXPECT_EQ(doc_->rtfFontTable, nullptr) << c.rtf;
    }
}

TEST_F(RtfReadTest, WithoutATableFontNumbersAreProcessWideFontTableIndexes) {
    AddFont("Courier", -200, 0, 0, 48);
    const int32_t third = AddFont("Times", -200, 0, 0, 16);
    ASSERT_EQ(third, 2);
    ASSERT_EQ(Read("\\f2 a\\f5 b"), 1);
    using V = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(Runs(ParAt(doc_, 0)->fontRuns), (V{{2, 1}, {0, kParEnd}}));
}

TEST_F(RtfReadTest, TheFontTableTextIsKeptWhileTheReadRuns) {
    std::vector<std::string> seen;
    events_.onError = [&](int32_t) { seen.push_back(doc_->rtfFontTable ? doc_->rtfFontTable : "<none>"); };
    // Blanks between the entries are not kept; the entries are, as written.
    ASSERT_EQ(Read("{\\rtf1\\foo{\\fonttbl {\\f0\\fswiss Arial;}\r\n\\f1\\froman Times; }\\foo x}"), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"<none>", "{\\fonttbl{\\f0\\fswiss Arial;}\\f1\\froman Times;}"}));
    EXPECT_EQ(doc_->rtfFontTable, nullptr);
}

TEST_F(RtfReadTest, AFontTableCutIntoChunksIsReadAndKeptWhole) {
    std::string kept;
    events_.onError = [&](int32_t) { kept = doc_->rtfFontTable ? doc_->rtfFontTable : "<none>"; };
    PiecewiseStream stream({"{\\rtf1{\\fonttbl{\\f0\\fswiss ", "Ari", "al;}\\f1\\froman ", " Times", " New;", "}",
                            "\\foo\\f1 x}"});
    TEXTPOS at{0, 0, nullptr};
    ASSERT_EQ(GetRTF(control_, dc_, doc_, &at, &stream, 0), 1);
    EXPECT_EQ(kept, "{\\fonttbl{\\f0\\fswiss Arial;}\\f1\\froman  Times New;}");
    const TEXTPAR* p = ParAt(doc_, 0);
    ASSERT_TRUE(p);
    EXPECT_STREQ(FontOfRun(0, p->fontRuns.count - 1u).face, "TIMES NEW");
}

TEST_F(RtfReadTest, AFontTableTextThatDoesNotFitStopsTheRead) {
    // "{\fonttbl", the entries, "}" and the terminator fill the buffer
    // exactly; one more blank inside an entry does not fit.
    const int entryRoom = kRtfFontTableTextSize - 11;
    auto table = [](int entryLength) {
        return "{\\rtf1{\\fonttbl{\\f0\\fnil" + std::string(static_cast<size_t>(entryLength - 12), ' ') +
               "A;}}\\f0 x}";
    };
    EXPECT_EQ(Read(table(entryRoom)), 1);
    EXPECT_EQ(Text(0), "x");
    EXPECT_EQ(Read(table(entryRoom + 1)), 0);
    EXPECT_EQ(doc_->rtfFontTable, nullptr);
}

TEST_F(RtfReadTest, ManyFontsEachKeepTheirNumber) {
    std::string rtf = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 300; ++i) rtf += "{\\f" + std::to_string(i * 2) + "\\froman F" + std::to_string(i) + ";}";
    rtf += "}\\f598 x}";
    ASSERT_EQ(Read(rtf), 1);
    const TEXTPAR* p = ParAt(doc_, 0);
    ASSERT_TRUE(p);
    EXPECT_STREQ(FontOfRun(0, p->fontRuns.count - 1u).face, "F299");
}

}  // namespace
