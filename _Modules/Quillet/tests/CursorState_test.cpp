/*
 * Checks what UpdateCursorState derives from a paragraph and character number: caret position and
 * height, line and page, the character at the cursor, and the font, colour and tags there. Each
 * test lays out a small document, calls the update through a short helper and reads the results
 * from the document and from the global cursor character. Expected positions are computed from
 * measured text widths, so they follow the reference device in use. The last test also copies the
 * cursor state out of the document and back.
 */
#include "layout/CursorState.h"
#include "layout/SegmentWalk.h"
#include "layout/Tabs_fun.h"
#include "tests/CursorFixture.h"

namespace {

class CursorStateTest : public CursorFixture {
protected:
    // Measures in a single font and ignores tab stops, so it holds only up to the first tab of a
    // line.
    int32_t X(const std::string& text, int32_t c, int32_t font = 0) {
        return kTextXOffset + Width(text.substr(0, static_cast<size_t>(c)), font);
    }
    void At(int32_t par, int32_t c, int keep = 0) { ctx_->UpdateCursorState(par, c, keep); }
};

TEST_P(CursorStateTest, StartEndAndInsideAPlainParagraph) {
    const std::string text = "Hello\tworld";
    TEXTPAR* par = AddPar(text);
    // The tab runs from the end of "Hello" to the next stop; the positions after it are counted
    // from there.
    const int32_t tabEnd = NextTabX(doc_, par, X(text, 5));
    struct Row {
        const char* name;
        int32_t c, x, chr;
    } rows[] = {
        {"paragraph start", 0, X(text, 0), 'H'},
        {"inside the first word", 2, X(text, 2), 'l'},
        {"before the tab", 5, X(text, 5), '\t'},
        {"after the tab", 6, tabEnd, 'w'},
        {"paragraph end", 11, tabEnd + Width("world"), -1},
        {"past the end: the end", 40, tabEnd + Width("world"), -1},
    };
    // The text has 11 characters, so 11 is its end and 40 must give the same caret. At the end no
    // character follows, which is reported as -1.
    for (const Row& row : rows) {
        At(0, row.c);
        EXPECT_EQ(doc_->caret.x, row.x) << row.name;
        EXPECT_EQ(doc_->caret.y, par->top) << row.name;
        // Line heights are kept in twips and the caret's height in pixels, hence the conversion.
        EXPECT_EQ(doc_->caret.height, TwipsToPixelsY(Line(par, 0).height)) << row.name;
        EXPECT_EQ(g_cursorChar, row.chr) << row.name;
        EXPECT_EQ(doc_->cursorLine, 0) << row.name;
        EXPECT_EQ(doc_->cursorPage, 0) << row.name;
        EXPECT_EQ(doc_->cachedFontIndex, 0) << row.name;
    }
}

TEST_P(CursorStateTest, EmptyParagraphsStandWhereTheirAlignmentPutsThem) {
    struct Row {
        int32_t align;
        int32_t x;
    } rows[] = {
        {0, kTextXOffset},
        {2, (11520 - kTextXOffset) / 2 + kTextXOffset},
        {1, 11520},
    };
    for (const Row& row : rows) {
        // Starting from an empty document in each round makes the new paragraph number 0 with its
        // top at 0.
        FreeText(doc_);
        TEXT::Init(doc_, 11520, 70);
        TEXTPAR* par = AddPar("", {}, row.align);
        // The expected positions rest on this width: the middle is the offset plus half the width,
        // and the right end is 11520.
        ASSERT_EQ(par->textWidth, 11520 - kTextXOffset);
        At(0, 0);
        EXPECT_EQ(doc_->caret.x, row.x) << row.align;
        EXPECT_EQ(doc_->caret.y, 0) << row.align;
        EXPECT_EQ(g_cursorChar, -1) << row.align;
        EXPECT_GT(doc_->caret.height, 0) << row.align;
    }
}

TEST_P(CursorStateTest, AnEmptyDocumentHasTheFirstFontsHeight) {
    // Stale values are planted first, so that the zeros below prove the update resets these fields
    // even without a paragraph.
    doc_->caret.x = doc_->caret.y = 77;
    doc_->cursorLine = 5;
    At(3, 9);
    EXPECT_EQ(doc_->caret.x, 0);
    EXPECT_EQ(doc_->caret.y, 0);
    EXPECT_EQ(doc_->caret.height, TwipsToPixelsY(g_fontTable.records[0].displayHeight));
    EXPECT_EQ(doc_->cursorLine, 0);
    EXPECT_EQ(doc_->cursorPage, 0);
    EXPECT_EQ(doc_->cachedFontIndex, 0);
    EXPECT_EQ(g_cursorChar, -1);
}

TEST_P(CursorStateTest, TheSecondLineOfAWrappedParagraphAndTheNextParagraph) {
    // Narrow enough that the five words cannot fit on one line.
    doc_->docWidth = 1500;
    TEXTPAR* par = AddPar("aaaa bbbb cccc dddd eeee");
    ASSERT_GE(par->lines.count, 2);
    TEXTPAR* next = AddPar("x");
    // Sets the number of document lines that come before this paragraph; cursorLine is counted on
    // from it.
    next->docLine = par->lines.count;
    const TEXTLINE& second = Line(par, 1);
    At(0, second.firstChar);
    EXPECT_EQ(doc_->caret.x, kTextXOffset);
    EXPECT_EQ(doc_->caret.y, par->top + Line(par, 0).height);
    EXPECT_EQ(doc_->cursorLine, 1);
    // Each word takes five characters with its space, so the line's first character tells its
    // letter: a line starting at 10 begins with 'c'.
    EXPECT_EQ(g_cursorChar, 'a' + second.firstChar / 5);
    At(1, 1);
    EXPECT_EQ(doc_->caret.y, next->top);
    EXPECT_EQ(doc_->cursorLine, par->lines.count);
    EXPECT_EQ(doc_->caret.x, kTextXOffset + Width("x"));
}

TEST_P(CursorStateTest, TheFontTypingWouldTake) {
    const int32_t bold = AddFont("Arial", -200, 1);
    const int32_t symbol = AddFont("Symbol", -200, 0, 0, SYMBOL_CHARSET);
    // Runs are given as font and length, and kParEnd lets the last run reach the paragraph's end.
    AddPar("Boldplain", {{bold, 4}, {0, kParEnd}});
    AddPar("\xB7xyz", {{symbol, 1}, {0, kParEnd}});
    AddPar("\xB7\tItem", {{symbol, 1}, {0, kParEnd}});
    AddPar("\xB7\xB7", {{symbol, kParEnd}});
    // The bulleted rows below depend on this paragraph being recognised as one with a bullet.
    ASSERT_EQ(ParAt(doc_, 2)->bulletGap, 1);
    struct Row {
        const char* name;
        int32_t par, c, keep, font;
    } rows[] = {
        {"inside the bold run", 0, 2, 0, bold},
        {"end of the bold run: the text before", 0, 4, 0, bold},
        {"inside the plain run", 0, 6, 0, 0},
        {"after a symbol: the text that follows", 1, 1, 0, 0},
        {"after a symbol, kept", 1, 1, 1, symbol},
        {"start of a bulleted paragraph: its text's font", 2, 0, 0, 0},
        {"start of a bulleted paragraph, kept", 2, 0, 1, symbol},
        {"symbols only: nothing else to take", 3, 1, 0, symbol},
    };
    // At a run boundary the font before the cursor normally wins, as after "Bold". A symbol font
    // is passed over in favour of the text that follows, unless keep is 1 or the paragraph holds
    // nothing else.
    for (const Row& row : rows) {
        At(row.par, row.c, row.keep);
        EXPECT_EQ(doc_->cachedFontIndex, row.font) << row.name;
    }
    // A paragraph of symbols only has no font to offer, which is reported as -1; the bulleted one
    // gives the font of its text, 0.
    EXPECT_EQ(FindNonSymbolFont(doc_, 3, 0, 1), -1);
    EXPECT_EQ(FindNonSymbolFont(doc_, 2, 0, 1), 0);
}

TEST_P(CursorStateTest, ColourAndTagsAtARunBoundary) {
    // Both run lists change after "red", so position 3 is the boundary and position 5 lies inside
    // the second run.
    AddPar("redblue", {}, 0, {{4, 3}, {9, kParEnd}}, {{11, 3}, {22, kParEnd}});
    At(0, 3);
    EXPECT_EQ(doc_->newColour, 4);     // the run before the boundary
    EXPECT_EQ(doc_->cursorHTag, 11);   // the run before
    EXPECT_EQ(doc_->newHTag, 22);      // the run in force
    At(0, 5);
    EXPECT_EQ(doc_->newColour, 9);
    EXPECT_EQ(doc_->cursorHTag, 22);

    CARETREC caret{};
    CURSORFORMAT format{};
    // With 1 the state is copied from the document into the two records; with 0, further down, the
    // changed records are written back.
    CopyCursorState(doc_, 1, &caret, &format);
    EXPECT_EQ(caret.x, doc_->caret.x);
    EXPECT_EQ(format.colour, 9);
    EXPECT_EQ(format.hTag, 22);
    format.colour = 1;
    caret.x = 5;
    CopyCursorState(doc_, 0, &caret, &format);
    EXPECT_EQ(doc_->newColour, 1);
    EXPECT_EQ(doc_->caret.x, 5);
}

CURSOR_TEST_DEVICES(CursorStateTest);

}  // namespace
