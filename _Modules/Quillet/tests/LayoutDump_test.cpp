// Layout diagnostics: the paragraph, line, word and font objects answer
// from the layout records as painting reads them, the paragraph
// description's text, and the chunk dump appended to "DumpWord.txt" in the
// current folder.
#include "layout/LayoutDump.h"

#include "layout/Line.h"
#include "layout/Units.h"
#include "tests/RtfTestSupport.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Paragraph 0, right-aligned with two tab stops: a word in two fonts, a
// tab, an all-caps word and a soft break (two lines).  Paragraph 1,
// centred: two words in two fonts.
const char kTwoParagraphs[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "\\pard\\qr\\tx1440\\tx2880 Hel{\\f1\\b lo} big\\tab {\\caps caps}\\line next\\par"
    "\\pard\\qc Two {\\f1 words}\\par}";

// Gives the tests a width that doesn't come from the code under test. The previous font is
// selected back, so the device context is left as found and the font isn't held by it. The result
// is in the context's logical units, and a failed measurement gives 0 because the size starts at
// zero.
int32_t ExtentIn(HDC dc, HGDIOBJ font, const std::string& s) {
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &size);
    SelectObject(dc, old);
    return size.cx;
}

// A chunk's flags with a signed width correction in bits 6-15.
void SetCorrection(TEXTCHUNK* chunk, int32_t correction) {
    // The low six bits are kept and everything above them is replaced. The cast to unsigned comes
    // first so that a negative value is masked and shifted as a bit pattern: -3 becomes 0x3FD,
    // stored as 0xFF40. Ten bits hold -512 to 511.
    chunk->kindFlags = (chunk->kindFlags & 0x3F) | static_cast<int32_t>((static_cast<uint32_t>(correction) & 0x3FF) << 6);
}

// The helpers fetch the raw layout records and measure text independently, so each test can
// compare what the description objects answer with the data they should have read. The pointers
// lead into the live document: a test that writes through them changes what those objects answer
// next.
class LayoutDumpTest : public RtfLaidOutTest {
protected:
    TEXTPAR* Par(int32_t p) const { return ParAt(doc_, p); }
    TEXTCHUNK* ChunkOf(int32_t p, unsigned i) const { return Par(p)->chunks.At<TEXTCHUNK>(i); }
    TEXTLINE* LineOf(int32_t p, unsigned i) const { return Par(p)->lines.At<TEXTLINE>(i); }
    const FONTREC& Font(int32_t index) const { return g_fontTable.records[index]; }
    // Expected width of a string in the display font of a font table entry, measured on the
    // display context.
    int32_t Display(int32_t font, const std::string& s) const { return ExtentIn(dc_, Font(font).displayFont, s); }
};

// Starts and lengths aren't compared one by one with stored values but derived again by adding up.
// Runs, chunks and lines must each cover the paragraph without gap or overlap, so each sum has to
// end at charCount. Paragraph 0 has 19 characters, counting the tab and the soft break.
TEST_F(LayoutDumpTest, ParagraphAnswersRectangleRunsChunksAndLinesFromItsRecord) {
    BuildLaidOut(kTwoParagraphs);
    ASSERT_GE(doc_->parCount, 2);
    for (int32_t p = 0; p < doc_->parCount; ++p) {
        SCOPED_TRACE(p);
        const TEXTPAR* par = Par(p);
        CParagraph cp(control_, p);
        const RECT r = cp.Rect();
        EXPECT_EQ(r.left, par->leftEdge);
        EXPECT_EQ(r.top, par->top);
        // The right edge comes from the paragraph's text width, not from the width of a line.
        EXPECT_EQ(r.right, par->leftEdge + par->textWidth);
        EXPECT_EQ(r.bottom, par->top + par->height);

        ASSERT_EQ(cp.RunCount(), par->fontRuns.count);
        int32_t start = 0;
        for (int32_t i = 0; i < cp.RunCount(); ++i) {
            const TEXTRUN* run = par->fontRuns.At<TEXTRUN>(static_cast<unsigned>(i));
            // A run stores only the position after its last character; its start is the end of the
            // run before. The first run of paragraph 0 ends at 3 ("Hel"), so the next starts at 3
            // and, ending at 5, has length 2.
            const int32_t end = std::min(run->end, par->charCount);
            EXPECT_EQ(cp.RunStart(i), start);
            EXPECT_EQ(cp.RunLength(i), end - start);
            EXPECT_EQ(cp.RunFont(i), run->value);
            start = end;
        }
        EXPECT_EQ(start, par->charCount);  // the last run (end 32000) is capped

        ASSERT_EQ(cp.ChunkCount(), par->chunks.count);
        // In paragraph 0 the chunks have 6, 3, 1, 4, 1 and 4 characters, so they start at 0, 6, 9,
        // 10, 14 and 15.
        int32_t at = 0;
        for (int32_t i = 0; i < cp.ChunkCount(); ++i) {
            EXPECT_EQ(cp.ChunkStart(i), at);
            at += cp.ChunkChars(i);
        }
        EXPECT_EQ(at, par->charCount);

        ASSERT_EQ(cp.LineCount(), par->lines.count);
        int32_t chars = 0;
        for (int32_t i = 0; i < cp.LineCount(); ++i) {
            EXPECT_EQ(cp.LineFirstChar(i), LineOf(p, static_cast<unsigned>(i))->firstChar);
            chars += cp.LineChars(i);
        }
        EXPECT_EQ(chars, par->charCount);
    }
    // Paragraph 0 has two lines; indexes outside answer -1.
    CParagraph first(control_, 0);
    EXPECT_EQ(first.LineCount(), 2);
    // The index equal to the count is the first one outside. The answer is -1 because 0 would be a
    // valid start.
    EXPECT_EQ(first.RunStart(first.RunCount()), -1);
    EXPECT_EQ(first.ChunkStart(-1), -1);
    EXPECT_EQ(first.LineChars(2), -1);
    // A paragraph object may be made with an index past the end. It then has no record, and its
    // counts and description must come out empty.
    CParagraph none(control_, doc_->parCount);
    EXPECT_EQ(none.Par(), nullptr);
    EXPECT_EQ(none.LineCount(), 0);
    EXPECT_EQ(none.Describe(0, 0, true), "");
}

// Two widths are in play: the switch chooses the one a line reports, but the left edge is worked
// out from the display width in either case.
TEST_F(LayoutDumpTest, LinesStandAtThePaintedStartWithTheWidthTheSwitchSelects) {
    BuildLaidOut(kTwoParagraphs);
    TEXTPAR* par = Par(0);
    TEXTLINE* line0 = LineOf(0, 0);
    TEXTLINE* line1 = LineOf(0, 1);
    // Different display and reference widths, so that the switch shows.
    line0->widthDisp = line0->widthRef - 30;

    CParagraph cp(control_, 0);
    CLine first(cp, 0), second(cp, 1);
    EXPECT_EQ(first.Record(), line0);
    EXPECT_EQ(first.Top(), par->top);
    // Line tops aren't read from the line record but added up from the paragraph's top and the
    // heights of the lines above.
    EXPECT_EQ(second.Top(), par->top + line0->height);
    EXPECT_EQ(first.ChunkCount(), line0->chunkCount);
    EXPECT_EQ(first.FirstChunk(), 0);
    // The first chunk is found the same way, from the chunk counts of the lines above.
    EXPECT_EQ(second.FirstChunk(), line0->chunkCount);
    EXPECT_EQ(first.Width(true), line0->widthRef);
    EXPECT_EQ(first.Width(false), line0->widthDisp);
    EXPECT_EQ(second.Height(), line1->height);
    // Right alignment: the display width ends at the right edge.
    EXPECT_EQ(first.Left(), par->leftEdge + par->textWidth - line0->widthDisp);
    EXPECT_EQ(second.Left(), par->leftEdge + par->textWidth - line1->widthDisp);
    const RECT r = second.Rect(true);
    EXPECT_EQ(r.left, second.Left());
    EXPECT_EQ(r.top, second.Top());
    // Only the right edge follows the switch; the left edge stays where painting starts. With
    // differing widths a right-aligned line's rectangle therefore needn't end at the paragraph's
    // right edge.
    EXPECT_EQ(r.right, second.Left() + line1->widthRef);
    EXPECT_EQ(r.bottom, second.Top() + line1->height);

    // Centred.
    TEXTPAR* centred = Par(1);
    CParagraph cp1(control_, 1);
    EXPECT_EQ(CLine(cp1, 0).Left(), centred->leftEdge + (centred->textWidth - LineOf(1, 0)->widthDisp) / 2);
    EXPECT_EQ(CLine(cp1, 0).Top(), centred->top);

    // Bit 2 of the alignment set: the line starts at 0.
    par->align = 5;
    EXPECT_EQ(first.Left(), 0);
    par->align = 1;

    CLine missing(cp, 2);
    EXPECT_EQ(missing.Record(), nullptr);
    EXPECT_EQ(missing.Describe(0, 0, true), "empty");
}

// Chunk 0 spans two fonts and includes its trailing space, yet counts as one word. The table's
// indexes rest on the six chunks asserted first.
TEST_F(LayoutDumpTest, WordsAnswerTextKindWidthLineAndLeft) {
    BuildLaidOut(kTwoParagraphs);
    CParagraph cp(control_, 0);
    // Hello_ | big | tab | caps on line 0; the soft break starts line 1.
    ASSERT_EQ(cp.ChunkCount(), 6);
    struct Case {
        int32_t index;
        const char* text;
        // An ordinary word has an empty kind name; only special chunks are named.
        const char* kind;
        int32_t line;
    } const cases[] = {
        {0, "Hello ", "", 0}, {1, "big", "", 0},        {2, "\t", "TAB", 0},
        {3, "caps", "", 0},   {4, "\v", "SoftBreak", 1}, {5, "next", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CWord word(cp, c.index);
        EXPECT_EQ(word.Chunk(), ChunkOf(0, static_cast<unsigned>(c.index)));
        EXPECT_EQ(std::string(word.Text().GetString()), c.text);
        EXPECT_STREQ(word.KindName(), c.kind);
        EXPECT_EQ(word.Line(), c.line);
    }
    // Lefts: the line's start plus the chunks before on the line.
    const int32_t left0 = CLine(cp, 0).Left();
    EXPECT_EQ(CWord(cp, 0).Left(true), left0);
    EXPECT_EQ(CWord(cp, 3).Left(true), left0 + ChunkOf(0, 0)->width + ChunkOf(0, 1)->width + ChunkOf(0, 2)->width);
    EXPECT_EQ(CWord(cp, 4).Left(true), CLine(cp, 1).Left());
    EXPECT_EQ(CWord(cp, 5).Left(true), CLine(cp, 1).Left() + ChunkOf(0, 4)->width);

    // The width correction counts with the switch, never for a tab.
    SetCorrection(ChunkOf(0, 0), -3);
    // The tab gets a correction of its own so that the check below can show it being ignored.
    SetCorrection(ChunkOf(0, 2), 4);
    EXPECT_EQ(CWord(cp, 0).WidthCorrection(), -3);
    EXPECT_EQ(CWord(cp, 0).Width(true), ChunkOf(0, 0)->width - 3);
    EXPECT_EQ(CWord(cp, 0).Width(false), ChunkOf(0, 0)->width);
    EXPECT_EQ(CWord(cp, 2).Width(true), ChunkOf(0, 2)->width);
    // A correction also moves the words behind it: with the switch on, "big" starts 3 further
    // left. The line's start stays at left0, because only the chunk was changed and the line
    // wasn't laid out again.
    EXPECT_EQ(CWord(cp, 1).Left(true), left0 + ChunkOf(0, 0)->width - 3);
    EXPECT_EQ(CWord(cp, 1).Left(false), left0 + ChunkOf(0, 0)->width);

    // A released object shows no text and the kind "Delete".
    ChunkOf(0, 2)->kindFlags = kChunkReleased;
    EXPECT_EQ(CWord(cp, 2).Text(), "");
    EXPECT_STREQ(CWord(cp, 2).KindName(), "Delete");
    // Overwrites the whole field, flags and correction included, with a kind that has no name of
    // its own.
    ChunkOf(0, 2)->kindFlags = 6;
    EXPECT_STREQ(CWord(cp, 2).KindName(), "Other");
    // Index 6 equals the chunk count and so lies outside.
    EXPECT_EQ(CWord(cp, 6).Chunk(), nullptr);
    EXPECT_EQ(CWord(cp, 6).Line(), -1);
}

// A word's width is measured run by run and added up, because one call can measure only one font.
// "Hello " is split at characters 3 and 5 into "Hel", "lo" and the space.
TEST_F(LayoutDumpTest, MeasuredWidthAddsTheRunsInTheirFontsAndUpperCasesAllCaps) {
    BuildLaidOut(kTwoParagraphs);
    CParagraph cp(control_, 0);
    // Character 0 is the "H", 3 the first bold letter, and 12 lies inside "caps", which covers 10
    // to 13.
    const int32_t f0 = FontIndexAt(0, 0), fBold = FontIndexAt(0, 3), fCaps = FontIndexAt(0, 12);
    ASSERT_NE(f0, fBold);
    ASSERT_TRUE(Font(fCaps).allCaps);
    // Without a reference device context both settings measure on the display.
    for (bool reference : {true, false}) {
        SCOPED_TRACE(reference);
        EXPECT_EQ(CWord(cp, 0).MeasuredWidth(reference), Display(f0, "Hel") + Display(fBold, "lo") + Display(f0, " "));
        EXPECT_EQ(CWord(cp, 3).MeasuredWidth(reference), Display(fCaps, "CAPS"));
    }
    // If both spellings had the same width, the checks around this one would prove nothing about
    // the upper-casing.
    EXPECT_NE(Display(fCaps, "CAPS"), Display(fCaps, "caps"));
    // The font itself turns the text into capitals, so callers pass it as written. The same text
    // in a font without all-caps is measured unchanged.
    EXPECT_EQ(CQltFont(control_, fCaps).TextWidth("caps", 4, false), Display(fCaps, "CAPS"));
    EXPECT_EQ(CQltFont(control_, f0).TextWidth("caps", 4, false), Display(f0, "caps"));
    // The count is the first index outside the table, and such a font measures 0.
    EXPECT_EQ(CQltFont(control_, g_fontTable.count).TextWidth("caps", 4, false), 0);
}

TEST_F(LayoutDumpTest, FontDescriptionTakesTheReferenceOrTheDisplaySet) {
    BuildLaidOut(kTwoParagraphs);
    const int32_t index = FontIndexAt(0, 3);
    // This is the live entry of the global font table, so the values written below are what the
    // description reads.
    FONTREC& rec = g_fontTable.records[index];
    // Distinct values, so that a field taken from the wrong set shows.
    rec.realExtra[8] = 200;
    rec.refHeight = 301, rec.refAscent = 302, rec.refDescent = 303, rec.refIntLeading = 304;
    rec.refExtLeading = 305, rec.refOverhang = 306, rec.refSpaceWidth = 307;
    rec.displayHeight = 21, rec.displayAscent = 22, rec.displayDescent = 23, rec.displayIntLeading = 24;
    rec.displayExtLeading = 25, rec.displayOverhang = 26, rec.displaySpaceWidth = 27;
    // The description shows the real face, which may differ from the one the document asked for,
    // so the expected text takes it from the record.
    const std::string face = rec.realFace;
    ASSERT_FALSE(face.empty());
    // Face and nominal height stand in front of both sets and don't change with the switch. The
    // underline value, taken from realExtra[8], and the bold flag are shared in the same way.
    const std::string head = "Face: " + face + ", Nominal height: " + std::to_string(rec.height);
    EXPECT_EQ(std::string(CQltFont(control_, index).Describe(true).GetString()),
              head + ", Height: 301, Ascent: 302, Descent: 303, Int lead: 304, Ext lead: 305, Overhang: 306, "
                     "Width: 307, Underline: 200, Bold: 1 ");
    EXPECT_EQ(std::string(CQltFont(control_, index).Describe(false).GetString()),
              head + ", Height: 21, Ascent: 22, Descent: 23, Int lead: 24, Ext lead: 25, Overhang: 26, "
                     "Width: 27, Underline: 200, Bold: 1 ");
    // Both ends of the index range are tried: -1 and the count.
    EXPECT_EQ(CQltFont(control_, -1).Describe(true), "");
    EXPECT_EQ(CQltFont(control_, g_fontTable.count).Record(), nullptr);
}

// The expected text is put together from the records piece by piece and compared as a whole, so
// separators, spaces and line ends count too. Changing the format means changing these strings.
TEST_F(LayoutDumpTest, ParagraphDescriptionIsHeaderTabsLinesAndFonts) {
    BuildLaidOut("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\tx1440\\tx2880 ab\\tab c\\par}");
    const TEXTPAR* par = Par(0);
    ASSERT_EQ(par->lines.count, 1);
    ASSERT_EQ(par->chunks.count, 3);
    const TEXTLINE* line = LineOf(0, 0);
    // The offset is neither zero nor equal in both directions, so a position printed without it,
    // or with the wrong one, shows.
    const int32_t x = 100, y = 50;
    const int32_t left = par->leftEdge + par->LineIndentExtra(0);
    const int32_t w0 = ChunkOf(0, 0)->width, w1 = ChunkOf(0, 1)->width, w2 = ChunkOf(0, 2)->width;
    // Without this equality the description would add a note about the difference, and the
    // comparison below would fail for that reason.
    ASSERT_EQ(w0 + w1 + w2, line->widthRef);
    auto n = [](int32_t v) { return std::to_string(v); };
    // Only positions get the offset; widths, heights and spacings are printed as stored. Numbering
    // starts at 1, although the index passed is 0.
    const std::string header = "Par 1 of " + n(doc_->parCount) + ": Left: " + n(x + par->leftEdge) + ", Top: " + n(y + par->top) +
                               ", Width: " + n(par->textWidth) + ", Height: " + n(par->height) +
                               ", First line indent: " + n(par->firstIndent) + ", Space after: " +
                               n(par->spaceAfter) + ", Line space: " + n(par->lineSpacing) + "\n";
    // Tab positions get the horizontal offset but not the paragraph's left edge.
    const std::string tabs = "Tabs: " + n(x + par->TabPosition(0)) + ", " + n(x + par->TabPosition(1)) + "\n";
    const std::string lineText = "Line 1 of 1: left: " + n(x + left) + ", top: " + n(y + par->top) +
                                 ", baseline=top+ascent: " + n(y + par->top + line->ascent) + ", width:" +
                                 n(line->widthRef) + ", height:" + n(line->height) + ", ascent:" + n(line->ascent) +
                                 ", ext. lead:" + n(line->extLeading) + ", int. lead:" + n(line->intLeading) + " \n";
    // Each word's left edge is the line's start plus the stored widths before it: the tab at w0,
    // the "c" at w0 + w1. The tab is printed as the character itself, followed by its kind.
    const std::string words = "Words: (\"ab\",l:" + n(x + left) + ", w:" + n(w0) + ")(\"\t\",TAB,l:" +
                              n(x + left + w0) + ", w:" + n(w1) + ")(\"c\",l:" + n(x + left + w0 + w1) +
                              ", w:" + n(w2) + ")\n";
    const std::string fonts =
        "Fonts: [Text: \"ab\tc\", Font: " + std::string(CQltFont(control_, FontIndexAt(0, 0)).Describe(true)) + " ]";
    EXPECT_EQ(std::string(CParagraph(control_, 0).Describe(x, y, true).GetString()),
              header + tabs + lineText + words + fonts);
    // The control's own description: the same with the switch on, also as
    // an automation string.
    CDebugProperties debug(control_);
    EXPECT_EQ(std::string(debug.Describe(0, x, y).GetString()), header + tabs + lineText + words + fonts);
    BSTR b = debug.DescribeAsBstr(0, x, y);
    // The text is copied into a CString before the string is freed; the caller owns what
    // DescribeAsBstr returns and must free it.
    EXPECT_EQ(std::string(CString(b).GetString()), header + tabs + lineText + words + fonts);
    SysFreeString(b);

    // A word whose measured width differs from its stored one, a line whose
    // words don't add up to it, no tab stops and no font runs.
    ChunkOf(0, 0)->width = w0 + 5;
    TEXTPAR* mutablePar = Par(0);
    mutablePar->tabs.count = 0;
    const std::string changed = CParagraph(control_, 0).Describe(0, 0, true).GetString();
    EXPECT_EQ(changed.find("Tabs: "), std::string::npos);
    EXPECT_NE(changed.find("Fonts: "), std::string::npos);
    // Measuring still gives w0 while the record says w0 + 5, so the word prints the stored width
    // and then the measured one. The offset is 0 in this call, so the left edge appears without an
    // addition.
    EXPECT_NE(changed.find("(\"ab\",l:" + n(left) + ", w:" + n(w0 + 5) + " **** We predicted " + n(w0) + "!)"),
              std::string::npos)
        << changed;
    // The words now add up to 5 more than the line's stored width, which is reported once for the
    // line.
    EXPECT_NE(changed.find("Note: sum_of_word_widths=" + n(line->widthRef + 5) + ", line_width=" + n(line->widthRef) +
                           ", diff=5\n"),
              std::string::npos)
        << changed;
    EXPECT_EQ(changed.find("Note:", changed.find("Note:") + 1), std::string::npos);
    const unsigned runs = mutablePar->fontRuns.count;
    // Only the count is set to zero; the runs stay in memory, and putting the count back
    // afterwards makes them reachable again.
    mutablePar->fontRuns.count = 0;
    const std::string noRuns = CParagraph(control_, 0).Describe(0, 0, true).GetString();
    mutablePar->fontRuns.count = runs;
    EXPECT_EQ(noRuns.find("Fonts: "), std::string::npos);
    EXPECT_NE(noRuns.find("Words: "), std::string::npos);
}

// The lookup depends on each paragraph's docLine, the number of lines in the paragraphs before it.
TEST_F(LayoutDumpTest, DebugPropertiesFindTheParagraphOfADocumentLine) {
    BuildLaidOut(kTwoParagraphs);
    // The numbers page layout writes: the lines of the earlier paragraphs.
    int32_t lines = 0;
    for (int32_t p = 0; p < doc_->parCount; ++p) {
        Par(p)->docLine = lines;
        lines += Par(p)->lines.count;
    }
    ASSERT_EQ(Par(0)->lines.count, 2);
    CDebugProperties debug(control_);
    EXPECT_EQ(debug.ParagraphOfDocLine(0), 0);
    EXPECT_EQ(debug.ParagraphOfDocLine(1), 0);
    EXPECT_EQ(debug.ParagraphOfDocLine(2), 1);
    EXPECT_EQ(debug.ParagraphOfDocLine(lines - 1), 1);
    // The total is the first line number past the end; it and -1 find no paragraph.
    EXPECT_EQ(debug.ParagraphOfDocLine(lines), -1);
    EXPECT_EQ(debug.ParagraphOfDocLine(-1), -1);
    EXPECT_EQ(debug.Describe(doc_->parCount, 0, 0), "");
    // Without a control the answer is also -1.
    EXPECT_EQ(CDebugProperties(nullptr).ParagraphOfDocLine(0), -1);
}

// With a reference device context the switch measures the reference fonts
// there; without it, the display fonts on the display context.
class LayoutDumpReferenceTest : public LayoutDumpTest {
protected:
    // The reference context is set before the test body builds its document, so it is already
    // there when the text is laid out.
    void SetUp() override {
        LayoutDumpTest::SetUp();
        refDC_ = CreateCompatibleDC(dc_);
        ASSERT_NE(refDC_, nullptr);
        SetMap(refDC_, 1, 1);
        doc_->refDC = refDC_;
    }
    // The document's handle is cleared first, so the base class's teardown can't meet it, and the
    // context is deleted last.
    void TearDown() override {
        doc_->refDC = nullptr;
        LayoutDumpTest::TearDown();
        DeleteDC(refDC_);
    }
    HDC refDC_ = nullptr;
};

// The expected widths use the reference font on the reference context, with the same split into
// runs as on the display. The check that both results differ matters: with equal widths the switch
// could be ignored unnoticed.
TEST_F(LayoutDumpReferenceTest, TheSwitchMeasuresOnTheReferenceDevice) {
    BuildLaidOut(kTwoParagraphs);
    CParagraph cp(control_, 0);
    const int32_t f0 = FontIndexAt(0, 0), fBold = FontIndexAt(0, 3), fCaps = FontIndexAt(0, 12);
    auto ref = [&](int32_t font, const std::string& s) { return ExtentIn(refDC_, Font(font).refFont, s); };
    EXPECT_EQ(CWord(cp, 0).MeasuredWidth(true), ref(f0, "Hel") + ref(fBold, "lo") + ref(f0, " "));
    EXPECT_EQ(CWord(cp, 0).MeasuredWidth(false), Display(f0, "Hel") + Display(fBold, "lo") + Display(f0, " "));
    EXPECT_NE(CWord(cp, 0).MeasuredWidth(true), CWord(cp, 0).MeasuredWidth(false));
    EXPECT_EQ(CWord(cp, 3).MeasuredWidth(true), ref(fCaps, "CAPS"));
    EXPECT_EQ(CQltFont(control_, fCaps).TextWidth("caps", 4, true), ref(fCaps, "CAPS"));
}

// The dump goes to "DumpWord.txt" in the current folder, here a folder of
// the test's own.
class LayoutDumpFileTest : public LayoutDumpTest {
protected:
    // DumpWord writes to the process's current folder, so that folder is changed for the length of
    // the test. The old one is remembered before the change.
    void SetUp() override {
        LayoutDumpTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "qltdump-XXXXXX").string();
        // Replaces the X characters in place with a unique name and creates the folder, so the
        // string holds the real path only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        char cwd[MAX_PATH] = {};
        ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, cwd), 0u);
        oldDir_ = cwd;
        ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
    }
    // The current folder is switched back before the temporary one is removed, so the process
    // doesn't stand in a deleted folder. This also runs when SetUp stopped early, hence the checks
    // for empty names. The error code keeps a failed removal from throwing.
    void TearDown() override {
        if (!oldDir_.empty()) SetCurrentDirectoryA(oldDir_.c_str());
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
        LayoutDumpTest::TearDown();
    }
    std::string Dumped() const {
        std::string bytes;
        ReadFileBytes(dir_ + "/DumpWord.txt", &bytes);
        return bytes;
    }
    std::string dir_, oldDir_;
};

// The whole file is compared, which fixes the order: the scale line once per dump, then the chunks
// by paragraph and by index within it, both counted from 0.
TEST_F(LayoutDumpFileTest, EveryChunkIsAppendedWithTheScale) {
    BuildLaidOut("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\tqr\\tx2880 ab \\tab c\\par x\\par}");
    ASSERT_EQ(Par(0)->chunks.count, 3);
    ASSERT_EQ(doc_->parCount, 3);
    // Set after layout, so the widths stay as they were built; the negative value shows that the
    // sign is printed.
    doc_->printScaleNum = 3;
    doc_->printScaleDen = -4;
    // The correction appears only as the delta; the pixel length stays the stored width, without
    // the -2.
    SetCorrection(ChunkOf(0, 2), -2);
    auto n = [](int32_t v) { return std::to_string(v); };
    auto entry = [&](int p, int j, int chars, int32_t width, int delta, const char* flags) {
        // The flags hold three numbers: "ab " has the middle one set for its trailing space, and
        // the tab has the first one set with the kind of stop last.
        return "  Par, Word " + n(p) + " " + n(j) + "\n CharLength " + n(chars) + "\nPixelLength " + n(width) +
               "\n      Delta " + n(delta) + "\n     Filags " + flags + "\n\n\n";
    };
    // "ab " ends in a space; the tab reached a right-aligned stop (2).
    const std::string once = "SCALING 3 -4 ----------------\n" + entry(0, 0, 3, ChunkOf(0, 0)->width, 0, "0 1 0") +
                             entry(0, 1, 1, ChunkOf(0, 1)->width, 0, "1 0 2") +
                             entry(0, 2, 1, ChunkOf(0, 2)->width, -2, "0 0 0") +
                             entry(1, 0, 1, ChunkOf(1, 0)->width, 0, "0 0 0") +
                             entry(2, 0, 0, 0, 0, "0 0 0");  // the reader's closing empty paragraph
    EXPECT_EQ(ctx_->DumpWord(), 1);
    EXPECT_EQ(Dumped(), once);
    // A second call must keep the first dump and add a complete one, with its own scale line.
    EXPECT_EQ(ctx_->DumpWord(), 1);
    EXPECT_EQ(Dumped(), once + once);
}

// Nothing is built here, so the document has no chunks to list, yet the scale line is still
// written.
TEST_F(LayoutDumpFileTest, AnEmptyDocumentDumpsTheScaleAlone) {
    EXPECT_EQ(ctx_->DumpWord(), 1);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the file begins with the scale.
    EXPECT_EQ(Dumped().rfind("SCALING ", 0), 0u);
    EXPECT_EQ(Dumped().find("Par, Word"), std::string::npos);
    // A folder in the file's place: nothing can be written, and that is said.
    std::filesystem::remove(dir_ + "/DumpWord.txt");
    // The file had to be removed first, since a folder can't be created under a name already
    // taken. Opening a folder for writing fails, and DumpWord must answer 0 instead of 1.
    std::filesystem::create_directory(dir_ + "/DumpWord.txt");
    EXPECT_EQ(ctx_->DumpWord(), 0);
}

}  // namespace
