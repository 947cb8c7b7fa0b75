/*
 * Checks how a point on the page is turned into a paragraph and character position. The tests lay
 * out short paragraphs, work out x from measured text widths, call HitTest on the fixture's
 * context and compare its return value, the filled TEXTPOS and two globals, g_hitChar and
 * g_hitOverText. Those globals describe the latest call only, so they have to be read before the
 * next one.
 */
#include "layout/HitTest.h"
#include "layout/Tabs_fun.h"
#include "tests/CursorFixture.h"

namespace {

class HitTestTest : public CursorFixture {
protected:
    // x of the boundary before character c of a one-font line that starts at
    // x0; the points tested lie a few twips from such boundaries, clear of the
    // rounding between measuring a whole text and measuring it in pieces.
    int32_t X(const std::string& text, int32_t c, int32_t x0 = kTextXOffset) {
        return x0 + Width(text.substr(0, static_cast<size_t>(c)));
    }
    // Holds copies of the globals, so one result stays valid after a later call to At.
    struct Hit {
        int result;
        int32_t par, chr;
        int32_t code;
        int32_t over;
    };
    Hit At(int32_t x, int32_t y) {
        // Starts from values that no hit yields, so a field left unfilled shows up in the
        // comparisons.
        TEXTPOS pos{-1, -1, nullptr};
        int result = ctx_->HitTest(x, y, &pos);
        return Hit{result, pos.par, pos.chr, g_hitChar, g_hitOverText};
    }
};


TEST_P(HitTestTest, PointsBeforeInsideAndAfterALine) {
    const std::string text = "Hello world";
    AddPar(text);
    // The code reported belongs to the rounded position, not to the letter under the point: 5
    // twips left of boundary 2 lies on 'e', yet gives position 2 and 'l'. At position 11, the
    // text's end, no character follows and the code is -1.
    struct Row {
        const char* name;
        int32_t x, y;
        int result;
        int32_t chr, code, over;
    } rows[] = {
        {"left of the line", 0, 100, 1, 0, 'H', 0},
        {"left half of e", X(text, 1) + 5, 100, 1, 1, 'e', 1},
        {"right half of e", X(text, 2) - 5, 100, 1, 2, 'l', 1},
        {"left half of the space", X(text, 5) + 5, 100, 1, 5, ' ', 1},
        {"first letter of the second word", X(text, 6) + 5, 100, 1, 6, 'w', 1},
        {"right half of the last letter", X(text, 11) - 5, 100, 1, 11, -1, 1},
        {"right of the line's end", X(text, 11) + 300, 100, 0, 11, -1, 0},
        {"below the last line", 100, 5000, 0, 11, -1, 0},
    };
    for (const Row& row : rows) {
        TEXTPOS pos{-1, -1, nullptr};
        EXPECT_EQ(ctx_->HitTest(row.x, row.y, &pos), row.result) << row.name;
        EXPECT_EQ(pos.par, 0) << row.name;
        EXPECT_EQ(pos.chr, row.chr) << row.name;
        EXPECT_EQ(g_hitChar, row.code) << row.name;
        EXPECT_EQ(g_hitOverText, row.over) << row.name;
        EXPECT_EQ(pos.chunk != nullptr, row.result == 1) << row.name;
    }
}

TEST_P(HitTestTest, LinesOfAWrappedParagraphAndParagraphTops) {
    doc_->docWidth = 1500;
    const std::string text = "aaaa bbbb cccc dddd eeee";
    TEXTPAR* par = AddPar(text);
    // Stops here if the text did not wrap, since Line(par, 1) below needs a second line.
    ASSERT_GE(par->lines.count, 2);
    const TEXTLINE& second = Line(par, 1);
    const int32_t lineTwoY = Line(par, 0).height + 10;
    TEXTPAR* next = AddPar("next");

    Hit h = At(1700, 10);  // right of the first line's end: its trailing space
    EXPECT_EQ(h.result, 0);
    // Position firstChar would already belong to line two, so the end of line one is reported one
    // character earlier.
    EXPECT_EQ(h.chr, second.firstChar - 1);
    EXPECT_EQ(text[static_cast<size_t>(h.chr)], ' ');

    h = At(0, lineTwoY);
    EXPECT_EQ(h.result, 1);
    EXPECT_EQ(h.chr, second.firstChar);

    // Exactly on the next paragraph's top: the end of the paragraph above.
    h = At(100, next->top);
    EXPECT_EQ(h.result, 0);
    EXPECT_EQ(h.par, 0);
    EXPECT_EQ(h.chr, par->charCount);
    h = At(100, next->top + 1);
    EXPECT_EQ(h.par, 1);
    EXPECT_EQ(h.result, 1);
    EXPECT_EQ(FindParAtY(doc_, 0), 0);
    // A y far below the text gives the last paragraph.
    EXPECT_EQ(FindParAtY(doc_, 1 << 30), 1);
}

TEST_P(HitTestTest, CentredAndRightAlignedLinesStartWhereTheyArePainted) {
    const std::string text = "Centre";
    for (int32_t align : {2, 1}) {
        // Each pass starts from an empty document, so its paragraph is laid out from the top
        // again.
        FreeText(doc_);
        TEXT::Init(doc_, 11520, 70);
        TEXTPAR* par = AddPar(text, {}, align);
        const int32_t W = par->textWidth, wd = Line(par, 0).widthDisp;
        // With W 1000 and wd 400, a centred line starts 300 past kTextXOffset and a right-aligned
        // one 600 past it.
        const int32_t start = align == 2 ? kTextXOffset + (W - wd) / 2 : kTextXOffset + W - wd;
        Hit before = At(start - 60, 50);
        EXPECT_EQ(before.chr, 0) << align;
        EXPECT_EQ(before.over, 0) << align;
        Hit inside = At(X(text, 3, start) - 5, 50);  // right half of the third letter
        EXPECT_EQ(inside.chr, 3) << align;
        EXPECT_EQ(inside.over, 1) << align;
        Hit left = At(X(text, 3, start) + 5, 50);
        EXPECT_EQ(left.chr, 3) << align;
        Hit after = At(start + wd + 60, 50);
        EXPECT_EQ(after.result, 0) << align;
        EXPECT_EQ(after.chr, 6) << align;
    }
}

TEST_P(HitTestTest, ATabGivesThePositionBeforeIt) {
    const std::string text = "a\tb";
    TEXTPAR* par = AddPar(text);
    const int32_t tabEnd = NextTabX(doc_, par, X(text, 1));
    // A letter's right half rounds up to the next position; a tab gives 1 at both ends of its gap.
    for (int32_t x : {X(text, 1) + 5, tabEnd - 5}) {
        Hit h = At(x, 50);
        EXPECT_EQ(h.result, 1);
        EXPECT_EQ(h.chr, 1);
        EXPECT_EQ(h.code, '\t');
    }
    Hit b = At(tabEnd + 5, 50);
    EXPECT_EQ(b.chr, 2);
    EXPECT_EQ(b.code, 'b');
}

TEST_P(HitTestTest, AnEmptyParagraphAndABulletedOne) {
    AddPar("");
    Hit h = At(500, 10);
    // An empty paragraph counts as a hit, though no text lies under the point.
    EXPECT_EQ(h.result, 1);
    EXPECT_EQ(h.chr, 0);
    EXPECT_EQ(h.code, -1);
    EXPECT_EQ(h.over, 0);

    FreeText(doc_);
    TEXT::Init(doc_, 11520, 70);
    const int32_t symbol = AddFont("Symbol", -200, 0, 0, SYMBOL_CHARSET);
    // The symbol font covers character 0 alone; the tab and the word use font 0.
    TEXTPAR* par = AddPar("\xB7\tItem", {{symbol, 1}, {0, kParEnd}});
    ASSERT_EQ(par->bulletGap, 1);
    EXPECT_EQ(ctx_->HitTest(0, 0, nullptr), 0);  // no position to fill
    EXPECT_EQ(At(kTextXOffset + 5, 50).chr, 0);  // on the bullet itself
    HDC dc = refDC_;
    // The bullet has to be measured in its own font; the old one is put back afterwards.
    HGDIOBJ old = SelectObject(dc, g_fontTable.records[symbol].refFont);
    SIZE size{};
    GetTextExtentPoint32A(dc, "\xB7", 1, &size);
    SelectObject(dc, old);
    // The bullet's right edge skips position 1, between bullet and tab, and gives 2.
    EXPECT_EQ(At(kTextXOffset + size.cx - 5, 50).chr, 2);  // just after it: after its tab
}

CURSOR_TEST_DEVICES(HitTestTest);

}  // namespace
