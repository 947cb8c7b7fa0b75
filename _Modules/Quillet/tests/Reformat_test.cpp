/*
 * Checks how paragraphs are broken into lines and what the layout records for a line: its start,
 * widths, height, tabs and gaps. A typical test adds a paragraph to the fixture's document, lays
 * it out and compares the line and chunk records with values worked out from the font metrics.
 * Where exact numbers matter, the chunks are built first and their stored widths overwritten,
 * because the layout that follows uses the stored widths. Document flags act on whatever is laid
 * out after they are set, so the order of flag, layout and check matters throughout.
 */
#include "LayoutFixture.h"

#include "layout/Reconst.h"
#include "layout/Reformat.h"
#include "layout/Tabs_fun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using layout_test::CountedObj;
using layout_test::LayoutFixture;
using layout_test::RefDevice;

class ReformatTest : public LayoutFixture {
protected:
    // Lays the paragraph out again in full.
    void Reflow(TEXTPAR* par) {
        TEXTCTX ctx(doc_);
        ctx.ReflowParagraph(par);
    }
    // Paragraph with chunks built and the given stored widths, then laid out.
    TEXTPAR* WithWidths(const std::string& text, std::initializer_list<int32_t> widths, int32_t textWidth) {
        TEXTPAR* par = AddPar(text);
        par->textWidth = textWidth;
        TEXTCTX ctx(doc_);
        // The chunks have to exist before their widths can be set, and there must be at least as
        // many chunks as widths given. "aaa bbb" makes two: "aaa " with its space, and "bbb".
        EXPECT_EQ(ctx.ExpandParChunks(par), 1);
        int i = 0;
        for (int32_t w : widths) par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(i++))->width = w;
        Reflow(par);
        return par;
    }
    // Measured width of par's characters [from, to) in reference metrics.
    int32_t Measure(TEXTPAR* par, int32_t from, int32_t to) {
        TEXTCTX ctx(doc_);
        // Measuring starts in the font run that holds the first character, so a range that begins
        // in a later font is measured in that font.
        TEXTRUN* run = par->fontRuns.At<TEXTRUN>(static_cast<unsigned>(RunIndexAt(&par->fontRuns, from)));
        return ctx.MeasureRuns(par->text, from, &to, &run, nullptr, kMeasureUnbounded);
    }
    void TearDown() override {
        // The pixel factors are set without reference to a document, so a test's own setting would
        // otherwise carry over into the next test.
        SetPixelFactors(96, 96);
        LayoutFixture::TearDown();
    }
};

TEST_P(ReformatTest, WordsFillTheLineToTheLastTwip) {
    // avail = text width + 15, padded to a whole pixel: 1000 + 15 -> 1030.
    struct { int32_t second; int lines; int32_t needed; } cases[] = {{530, 1, -1}, {531, 2, 1031}};
    // At 15 twips to the pixel, 1015 leaves a remainder of 10, so a full 15 is added. Then 500 +
    // 530 = 1030 just fits, while 500 + 531 = 1031 wraps and is reported as the width that would
    // have been needed.
    for (auto c : cases) {
        int32_t needed = -1;
        TEXTPAR* par = AddPar("aaa bbb");
        par->textWidth = 1000;
        TEXTCTX ctx(doc_);
        ctx.ExpandParChunks(par);
        par->chunks.At<TEXTCHUNK>(0)->width = 500;
        par->chunks.At<TEXTCHUNK>(1)->width = c.second;
        // ReformatParagraph is called directly to get at its last out parameter, so the line array
        // it fills is constructed here first.
        DAConstruct__(sizeof(TEXTLINE), &par->lines, 2, 0);
        int32_t a, b, l, h;
        ctx.ReformatParagraph(par, 0, 0, 0, 0, &a, &b, &l, &h, -1, &needed);
        EXPECT_EQ(par->lines.count, c.lines) << c.second;
        EXPECT_EQ(needed, c.needed) << c.second;
    }
    // With one twip per pixel no padding is added.
    SetPixelFactors(1440, 1440);
    // Now 1015 is the whole room: 500 + 515 fits exactly, and one twip more moves the second word
    // down.
    TEXTPAR* exact = WithWidths("aaa bbb", {500, 515}, 1000);
    EXPECT_EQ(exact->lines.count, 1);
    TEXTPAR* over = WithWidths("aaa bbb", {500, 516}, 1000);
    EXPECT_EQ(LineTexts(over), "aaa |bbb");
    EXPECT_EQ(Line(over, 0).chunkCount, 1);
    EXPECT_EQ(Line(over, 1).firstChar, 4);
}

TEST_P(ReformatTest, LongWordsAreSplitWhereTheyStopFitting) {
    TEXTPAR* par = AddPar("abcdefghijklmnopqrstuvwxyz ok");
    // The 15 taken off here is what the layout adds again, so the room is the width of seven
    // letters plus at most one pixel of padding.
    par->textWidth = RefWidth("abcdefg") - 15;  // room for about seven letters
    ASSERT_EQ(EnsureParLayout(doc_, par), 1);
    int32_t avail = par->textWidth + 15;
    if (avail % 15) avail += 15;
    std::string joined;
    for (int i = 0; i < par->lines.count; ++i) {
        const TEXTLINE& line = Line(par, i);
        int32_t end = i + 1 < par->lines.count ? Line(par, i + 1).firstChar : par->StrLen();
        joined.append(par->text + line.firstChar, static_cast<size_t>(end - line.firstChar));
        // With a line following, end is that line's first character, so this picks the lines that
        // stop inside the 26-letter word. The line holding the word's last letter may go on to the
        // space and "ok", so it is left out.
        if (end <= 26 && i + 1 < par->lines.count && Line(par, i + 1).firstChar < 26) {
            // A part of the word: as many letters as fit, and no more.
            EXPECT_LE(Measure(par, line.firstChar, end), avail) << i;
            EXPECT_GT(Measure(par, line.firstChar, end + 1), avail) << i;
            // A chunk is counted on the line where it ends, so a line holding just an earlier part
            // of the word counts none. The "wide" case below shows the other side: its fourth line
            // has the final letter and counts 1.
            EXPECT_EQ(line.chunkCount, 0) << i;
            EXPECT_EQ(line.widthRef, Measure(par, line.firstChar, end)) << i;
        }
    }
    // The pieces put end to end must give the text back, which shows that no character was lost or
    // taken twice at a split.
    EXPECT_EQ(joined, par->text);
    EXPECT_GE(par->lines.count, 4);

    // A line narrower than any letter still takes one letter per line.
    TEXTPAR* narrow = AddPar("wide");
    // The room is then 0 + 15 twips, a single pixel with no padding to add. Taking one letter
    // regardless is what lets the layout advance through the text.
    narrow->textWidth = 0;
    ASSERT_EQ(EnsureParLayout(doc_, narrow), 1);
    EXPECT_EQ(LineTexts(narrow), "w|i|d|e");
    EXPECT_EQ(Line(narrow, 3).chunkCount, 1);
}

TEST_P(ReformatTest, LineBreaksPageBreaksAndSingleLineMode) {
    TEXTPAR* par = LaidOutPar("abc\vdef");
    EXPECT_EQ(LineTexts(par), "abc|\vdef");
    // The line break opens the new line instead of closing the old one, and it is a chunk of its
    // own beside "def".
    EXPECT_EQ(Line(par, 1).chunkCount, 2);
    EXPECT_EQ(Line(par, 0).widthRef, RefWidth("abc"));

    doc_->singleLineEdit = 1;
    Reflow(par);
    EXPECT_EQ(LineTexts(par), "abc\vdef");
    // In single-line mode the break character stays in the line and is as wide as the text "em".
    EXPECT_EQ(Line(par, 0).widthRef, RefWidth("abc") + RefWidth("em") + RefWidth("def"));
    // The page-break checks below use the same document and need it to break lines again.
    doc_->singleLineEdit = 0;

    int32_t big = AddFont("Arial", -600);
    // A run is a font and the position where it ends, so the large font covers character 2 alone,
    // the page break. Its ascent would be easy to see in the line if it were used.
    TEXTPAR* pb = LaidOutPar("ab\fcd", {{0, 2}, {big, 3}, {0, kParEnd}});
    EXPECT_EQ(LineTexts(pb), "ab|\f|cd");
    EXPECT_EQ((std::tuple{Line(pb, 0).pageBreak, Line(pb, 1).pageBreak, Line(pb, 2).pageBreak}), (std::tuple{0, 1, 0}));
    // The page-break line's ascent is ten pixels whatever its font.
    EXPECT_EQ(Line(pb, 1).ascent, PixelsToTwipsY(10));
    EXPECT_NE(pb->layoutFlags & kParHasPageBreak, 0);
    EXPECT_EQ(pb->pageBreakLine, 1);
}

TEST_P(ReformatTest, TabStopsAlignTheTextAfterThem) {
    TEXTPAR* right = AddPar("Name\t123");
    InsertTab(nullptr, 0, right, 3000, 1, kTabRight);
    ASSERT_EQ(EnsureParLayout(doc_, right), 1);
    // Text starts 15 twips in from the edge and tab stops are measured from the edge, so the 15
    // has to be counted in the pen position.
    int32_t pen = 15 + RefWidth("Name");
    // The tab takes up what the text after it leaves free, so that "123" ends exactly on the stop.
    EXPECT_EQ(Chunk(right, 1).width, 3000 - pen - RefWidth("123"));
    // The alignment of the stop that was used is kept in bits 4 and 5 of the tab chunk's flags.
    EXPECT_EQ((Chunk(right, 1).kindFlags >> 4) & 3, kTabRight);
    EXPECT_EQ(Line(right, 0).lastTabChunk, 1);
    EXPECT_EQ(Line(right, 0).lastTabAlign, kTabRight);
    EXPECT_EQ(15 + Line(right, 0).widthRef, 3000);

    // A number wider than the room before the stop gets a tab of width 0.
    TEXTPAR* tight = AddPar("Name\t123456789");
    InsertTab(nullptr, 0, tight, pen + RefWidth("12"), 1, kTabRight);
    ASSERT_EQ(EnsureParLayout(doc_, tight), 1);
    EXPECT_EQ(Chunk(tight, 1).width, 0);

    TEXTPAR* centred = AddPar("Name\tmid");
    InsertTab(nullptr, 0, centred, 4000, 1, kTabCentre);
    ASSERT_EQ(EnsureParLayout(doc_, centred), 1);
    // Doubling the room before halving keeps the odd twip until the end. With the pen at 600 and
    // "mid" 300 wide, the tab is (6800 - 300) / 2 = 3250, so the text runs from 3850 to 4150 with
    // its middle on 4000.
    EXPECT_EQ(Chunk(centred, 1).width, (2 * (4000 - pen) - RefWidth("mid")) >> 1);

    TEXTPAR* left = LaidOutPar("Name\tx");
    left->tabStep = 720;
    // The tab step was changed after the paragraph had been laid out, so it has to be laid out
    // again before the tab chunk shows it.
    Reflow(left);
    EXPECT_EQ(Chunk(left, 1).width, NextTabX(doc_, left, pen) - pen);
    EXPECT_EQ(Line(left, 0).lastTabAlign, kTabLeft);

    // A right tab whose text wraps is settled with the text that stayed on its line.
    TEXTPAR* wrap = AddPar("A\tbb cc");
    wrap->textWidth = 2000;
    InsertTab(nullptr, 0, wrap, 1500, 1, kTabRight);
    TEXTCTX ctx(doc_);
    ctx.ExpandParChunks(wrap);
    // Chunk 3 is "cc". At 5000 it cannot share a line of about 2000, so it wraps, and the tab must
    // be settled without it.
    wrap->chunks.At<TEXTCHUNK>(3)->width = 5000;
    Reflow(wrap);
    EXPECT_EQ(LineTexts(wrap), "A\tbb |cc");
    // The word's trailing space is only left out when its text reaches the stop.
    EXPECT_EQ(Chunk(wrap, 1).width, 1500 - (15 + Chunk(wrap, 0).width) - RefWidth("bb "));
}

TEST_P(ReformatTest, GapsForJustification) {
    // Spaces at the end of the line are no gaps but count as trailing space. After a tab, just the
    // spaces behind it count, so "x y z" adds none. A line without a gap still reports 1.
    struct { const char* text; int gaps; int spaceCount; } cases[] = {
        {"aa bb cc dd", 3, 0}, {"aa bb cc ", 2, 1}, {"aa bb", 1, 0}, {"x y z\taa bb cc", 2, 0}, {"aa", 1, 0}};
    for (auto c : cases) {
        TEXTPAR* par = LaidOutPar(c.text);
        ASSERT_EQ(par->lines.count, 1) << c.text;
        const TEXTLINE& line = Line(par, 0);
        EXPECT_EQ(line.gapCount, c.gaps) << c.text;
        const FONTREC& f = Font(0);
        EXPECT_EQ(line.trailSpace, c.spaceCount * f.refSpaceWidth) << c.text;
        int32_t content = 0;
        for (int i = 0; i < par->chunks.count; ++i) content += Chunk(par, i).width;
        // The chunk widths include the trailing space, so it is taken off again: at its reference
        // width here, at its display width for widthDisp. The overhang is added once for the line,
        // not once per chunk.
        EXPECT_EQ(line.widthRef, content - c.spaceCount * f.refSpaceWidth + f.displayOverhang) << c.text;
        EXPECT_EQ(line.widthDisp, content - c.spaceCount * f.displaySpaceWidth + f.displayOverhang) << c.text;
    }
}

TEST_P(ReformatTest, LineHeightsAndAscentsComeFromTheFonts) {
    int32_t big = AddFont("Times New Roman", -480, 0, 1);
    const FONTREC& s = Font(0);
    const FONTREC& b = Font(big);
    TEXTPAR* one = LaidOutPar("small");
    EXPECT_EQ(Line(one, 0).ascent, s.displayAscent + s.displayExtLeading);
    EXPECT_EQ(Line(one, 0).height, PixelRuleHeight(s.displayAscent + s.displayExtLeading, s.displayDescent));
    EXPECT_EQ(one->height, Line(one, 0).height);

    TEXTPAR* mixed = LaidOutPar("small BIG", {{0, 6}, {big, kParEnd}});
    // The greatest ascent and the greatest descent are found separately and may come from
    // different fonts, so the line can be taller than either font alone would make it.
    int32_t ascent = std::max(s.displayAscent + s.displayExtLeading, b.displayAscent + b.displayExtLeading);
    int32_t descent = std::max(s.displayDescent, b.displayDescent);
    EXPECT_EQ(Line(mixed, 0).ascent, ascent);
    EXPECT_EQ(Line(mixed, 0).height, PixelRuleHeight(ascent, descent));
    EXPECT_EQ(Line(mixed, 0).intLeading, std::max(s.displayIntLeading, b.displayIntLeading));

    // A run that ends where the line ends does not lend the next line's font.
    mixed->textWidth = std::max(RefWidth("small "), RefWidth("BIG", big)) + 10;
    ASSERT_LT(mixed->textWidth + 15, RefWidth("small ") + RefWidth("BIG", big));
    Reflow(mixed);
    ASSERT_EQ(LineTexts(mixed), "small |BIG");
    EXPECT_EQ(Line(mixed, 0).ascent, s.displayAscent + s.displayExtLeading);
    EXPECT_EQ(Line(mixed, 1).ascent, b.displayAscent + b.displayExtLeading);
    EXPECT_EQ(Line(mixed, 1).fontRun, 1);

    // The format flag takes the reference set.
    doc_->formatFlag = 1;
    Reflow(one);
    EXPECT_EQ(Line(one, 0).ascent, s.refAscent + s.refExtLeading);
    // The expected values that follow are built from the display metrics again.
    doc_->formatFlag = 0;

    // Compatible height and line spacing: the extra room goes above the text.
    doc_->wordCompatibleHeight = 1;
    Reflow(one);
    int32_t natural = s.displayAscent + s.displayExtLeading + s.displayDescent;
    EXPECT_EQ(Line(one, 0).height, natural);
    // A negative spacing larger than the natural height sets the height, while a positive one
    // below it changes nothing. With a natural height of 230, -330 gives a line of 330 with 100
    // more ascent, and 229 leaves it at 230.
    one->lineSpacing = -(natural + 100);
    Reflow(one);
    EXPECT_EQ(Line(one, 0).height, natural + 100);
    EXPECT_EQ(Line(one, 0).ascent, s.displayAscent + s.displayExtLeading + 100);
    one->lineSpacing = natural - 1;
    Reflow(one);
    EXPECT_EQ(Line(one, 0).height, natural);

    // An empty paragraph has no lines; its height is its font's, without
    // the pixel rule or line spacing.
    TEXTPAR* empty = AddPar("", {{big, kParEnd}});
    empty->lineSpacing = 2000;
    ASSERT_EQ(EnsureParLayout(doc_, empty), 1);
    EXPECT_EQ(empty->lines.count, 0);
    EXPECT_EQ(empty->height, b.displayAscent + b.displayExtLeading + b.displayDescent);
}

TEST_P(ReformatTest, ObjectsRaiseTheirLine) {
    // The carriage return marks the object's place in the text, and the entry put into the
    // paragraph's object array below belongs to it. Both must be there before the layout runs.
    TEXTPAR* par = AddPar("a\rb");
    auto* obj = new CountedObj();
    // The rectangle is in pixels but the descent is in twips. At 15 twips to the pixel, the object
    // is 300 wide and 600 high, with 570 of that above the baseline.
    obj->rect = RECT{0, 0, 20, 40};
    obj->baselineDescent = 30;
    // The array holds base-class pointers, so the pointer is converted first and the address of
    // the converted one is handed over.
    EXTOBJ* o = obj;
    DAReplace__(&par->objects, 0, 0, &o, 1);
    ASSERT_EQ(EnsureParLayout(doc_, par), 1);
    const FONTREC& s = Font(0);
    EXPECT_EQ(Line(par, 0).ascent, std::max(s.displayAscent + s.displayExtLeading, PixelsToTwipsY(40) - 30));
    EXPECT_EQ(Line(par, 0).widthRef, RefWidth("a") + PixelsToTwipsX(20) + RefWidth("b"));
    int32_t descent = std::max(s.displayDescent, 30);
    EXPECT_EQ(Line(par, 0).height, PixelRuleHeight(Line(par, 0).ascent, descent));
}

TEST_P(ReformatTest, EditsReLayOnlyTheLinesTheyTouch) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i % 10) + " ";
    TEXTPAR* par = AddPar(text);
    par->textWidth = 3000;
    ASSERT_EQ(EnsureParLayout(doc_, par), 1);
    ASSERT_GE(par->lines.count, 6);
    // A copy is needed because laying out again writes to the paragraph's own line array.
    std::vector<TEXTLINE> before(par->lines.At<TEXTLINE>(0), par->lines.At<TEXTLINE>(0) + par->lines.count);

    // A letter replaced by itself in the middle of line 3: only line 3 is laid again.
    TEXTCTX ctx(doc_);
    int32_t pos = before[3].firstChar + 8;
    int32_t f, o, cd, chd;
    // The letter is copied into a string of its own, so the replacement does not point into the
    // text being changed. The four values returned here describe the edit and go on to
    // ReformatParagraph unchanged.
    ctx.ReplaceParText(par, pos, std::string(1, par->text[pos]).c_str(), 1, kReplaceAll, 0, 0, 0, 0, &f, &o, &cd,
                       &chd, nullptr, kBindKeep, nullptr, nullptr, 0);
    int32_t first, end, caret, height;
    ctx.ReformatParagraph(par, f, o, cd, chd, &first, &end, &caret, &height, pos, nullptr);
    EXPECT_EQ(first, before[3].firstChar);
    EXPECT_EQ(end, before[4].firstChar);
    EXPECT_EQ(caret, 3);
    int32_t topOf4 = 0;
    for (int i = 0; i < 4; ++i) topOf4 += before[static_cast<size_t>(i)].height;
    EXPECT_EQ(height, topOf4);
    EXPECT_EQ(std::memcmp(par->lines.At<TEXTLINE>(0), before.data(), before.size() * sizeof(TEXTLINE)), 0);

    // Any edit leaves the same lines as laying the new text out from scratch.
    struct Edit { int line, offset; const char* str; int remove; } edits[] = {
        {2, 3, "LONGERWORDLONGERWORD ", 0}, {4, 0, nullptr, 6}, {1, 0, "x", 0}, {5, 2, nullptr, 40},
        {0, 0, "a very long first word that wraps ", 0}};
    for (const Edit& e : edits) {
        // The edits build on one another, so line numbers refer to the layout the previous edit
        // left. The line is capped because earlier removals may have left fewer lines.
        int32_t at = Line(par, std::min(e.line, par->lines.count - 1)).firstChar + e.offset;
        ctx.ReplaceParText(par, at, e.str, e.remove, kReplaceAll, 0, 0, 0, 0, &f, &o, &cd, &chd, nullptr, kBindKeep,
                           nullptr, nullptr, 0);
        ctx.ReformatParagraph(par, f, o, cd, chd, &first, &end, &caret, &height, at, nullptr);
        TEXTPAR* fresh = AddPar(par->text);
        fresh->textWidth = par->textWidth;
        ASSERT_EQ(EnsureParLayout(doc_, fresh), 1);
        // The loop below indexes both paragraphs by the same line number, so a difference in count
        // has to stop the test here.
        ASSERT_EQ(par->lines.count, fresh->lines.count) << e.line << " " << e.offset;
        for (int i = 0; i < par->lines.count; ++i) {
            EXPECT_EQ(Line(par, i).firstChar, Line(fresh, i).firstChar) << i;
            EXPECT_EQ(Line(par, i).widthRef, Line(fresh, i).widthRef) << i;
            EXPECT_EQ(Line(par, i).chunkCount, Line(fresh, i).chunkCount) << i;
        }
        EXPECT_EQ(par->height, fresh->height);
    }
}

// The line starts of a paragraph laid out with the reference device ref at
// each width, and the device's own extent of a phrase in the first font.
std::vector<std::vector<int32_t>> LineStartsOn(HDC ref, const std::string& text, std::initializer_list<int32_t> widths,
                                               int32_t* deviceExtent) {
    // The font table is shared by all documents. It has to be empty so that the default font
    // becomes record 0, which the code below relies on.
    FreeFontRecords(&g_fontTable);
    HDC screen = GetDC(nullptr);
    HDC shown = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    SetMap(ref, 1, 1);
    SetMap(shown, 1, 1);
    TEXT* doc = layout_test::NewDoc(shown, ref);
    std::vector<std::vector<int32_t>> starts;
    // If this fails, the result stays empty, and the size check in the calling test reports it.
    if (CreateDefaultFontRecord(doc) == 0) {
        FONTREC rec{};
        std::strncpy(rec.face, "Times New Roman", kFaceSize - 1);
        rec.height = -239;
        rec.bold = rec.italic = 1;
        rec.charset = ANSI_CHARSET;
        ComputeDeviceRequest(doc, &rec);
        int32_t bold = FindOrAddFont(doc, &rec, -1, -1);
        HGDIOBJ old = SelectObject(ref, g_fontTable.records[0].refFont);
        SIZE size{};
        // The phrase is 21 characters long: two words of ten and a space.
        GetTextExtentPoint32A(ref, "experience delivering", 21, &size);
        SelectObject(ref, old);
        *deviceExtent = size.cx;
        for (int32_t w : widths) {
            // Characters 40 to 89 are bold italic, so line breaking is also compared across
            // changes of font.
            TEXTPAR* par = layout_test::AddParTo(doc, text, {{0, 40}, {bold, 90}, {0, kParEnd}});
            par->textWidth = w;
            EXPECT_EQ(EnsureParLayout(doc, par), 1);
            std::vector<int32_t> lines;
            for (int i = 0; i < par->lines.count; ++i) lines.push_back(par->lines.At<TEXTLINE>(static_cast<unsigned>(i))->firstChar);
            starts.push_back(lines);
        }
    }
    // The document is released before the font records and the device context it was made with.
    // The reference device stays open because it belongs to the caller.
    FreeText(doc);
    doc->DeletingDtor(1);
    ResetMeasuringFonts();
    FreeFontRecords(&g_fontTable);
    DeleteDC(shown);
    return starts;
}

TEST(ReformatDevicesTest, ParagraphsBreakTheSameOnEveryReferenceDevice) {
    const char* words[] = {"resume", "experience", "managed", "a", "team", "of", "engineers", "delivering",
                           "projects", "on", "time", "and", "under", "budget", "with", "focus", "quality."};
    std::string text;
    // The i / 3 term shifts the order as the text goes on; with i * 7 alone it would repeat every
    // 17 words. The first four picks are entries 0, 7, 14 and 5: "resume delivering with of".
    for (int i = 0; i < 400; ++i) text += std::string(words[(i * 7 + i / 3) % 17]) + " ";
    const auto widths = {3000, 4321, 5000, 7777, 10000};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HDC pdf = CreateDCA(nullptr, "Print to PDF", nullptr, nullptr);
    ASSERT_NE(pdf, nullptr);
    // With equal resolutions, matching line breaks would prove nothing.
    ASSERT_NE(GetDeviceCaps(memory, LOGPIXELSX), GetDeviceCaps(pdf, LOGPIXELSX));
    int32_t onMemory = 0, onPdf = 0;
    auto a = LineStartsOn(memory, text, widths, &onMemory);
    auto b = LineStartsOn(pdf, text, widths, &onPdf);
    // Twips measure the same on both devices, so the lines do too.
    EXPECT_EQ(onMemory, onPdf);
    // Two empty results would compare equal, so this makes sure that both runs really laid out
    // text.
    ASSERT_EQ(a.size(), widths.size());
    EXPECT_EQ(a, b);
    DeleteDC(memory);
    DeleteDC(pdf);
}

INSTANTIATE_TEST_SUITE_P(RefDevices, ReformatTest, ::testing::Values(RefDevice::Memory, RefDevice::Pdf),
                         layout_test::RefDeviceName);

}  // namespace
namespace {

// A 10-point Times New Roman line: with the compatible height it is the
// font's own tmHeight plus tmExternalLeading (about 11.5 points); without
// it the pixel rule rounds ascent + descent + one pixel down to whole
// screen pixels, 16 at 96 dpi (12 points).
TEST_P(ReformatTest, TenPointTimesLinesFollowTheFontsOwnMetrics) {
    const int32_t f = AddFont("Times New Roman", -200);
    HFONT font = CreateFontA(-200, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
    HGDIOBJ old = SelectObject(doc_->screenDC, font);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(doc_->screenDC, &tm));
    // The font has to be out of the device context before it can be deleted.
    SelectObject(doc_->screenDC, old);
    DeleteObject(font);
    EXPECT_NEAR(tm.tmHeight + tm.tmExternalLeading, 230, 1);

    TEXTPAR* par = AddPar("Curriculum vitae", {{f, kParEnd}});
    doc_->wordCompatibleHeight = 1;
    ASSERT_EQ(EnsureParLayout(doc_, par), 1);
    EXPECT_EQ(Line(par, 0).height, tm.tmHeight + tm.tmExternalLeading);
    EXPECT_EQ(Line(par, 0).ascent, tm.tmAscent + tm.tmExternalLeading);
    doc_->wordCompatibleHeight = 0;
    Reflow(par);
    // Adding one pixel to about 230 twips gives 245, and the whole pixels in that are 16, or 16 *
    // 15 = 240 twips.
    EXPECT_EQ(Line(par, 0).height, 240);
}

}  // namespace
