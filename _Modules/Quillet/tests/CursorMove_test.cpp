/*
 * Moves a caret through a small RTF document that is read and laid out by the engine, and compares
 * where each move ends and whether it reports a change. ReadMoveDocument prepares the text and
 * notes where the first paragraph wraps. Small factories turn the context's move methods into
 * callables that change only the position handed to them, and Run applies them to tables of cases.
 * Putting the cursor at the new position is a separate step, done by Press for the selection
 * tests. Vertical moves and moves to the document's ends also leave a scroll request in the
 * document.
 */
#include "layout/Chunks.h"
#include "layout/Line.h"
#include "model/CursorMove.h"
#include "model/Paragraph.h"
#include "tests/RtfTestSupport.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Move = std::function<int(TEXTPOS*)>;

// Paragraphs of the move document.
enum : int32_t { kLong, kEmpty, kBreaks, kBullet, kHidden, kSame1, kSame2 };

// A wrapped paragraph, an empty one, one with a tab, a line break and a page
// break, a bulleted one, one whose hidden text is folded into a block, and
// two alike.
const char kMoveDocument[] =
    "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
    "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen sixteen "
    "seventeen eighteen nineteen twenty\\par "
    "\\par "
    "x\\tab y\\line z\\page w\\par "
    "{\\f1 \\'b7}\\tab Item\\par "
    "a{\\v hidden}b\\par "
    "abcdefgh\\par "
    "abcdefgh}";

// One row of a table. The result is 1 when the position changed and 0 when it did not; in the rows
// with 0, the target equals the start.
struct MoveCase {
    const char* what;
    Move move;
    TEXTPOS from;
    TEXTPOS to;
    int result;
};

class CursorMoveTest : public RtfReadTest {
protected:
    // Reads, lays out and measures the document. An assertion that fails here leaves only this
    // helper and the calling test runs on, so later failures may just follow from the first one
    // reported.
    void ReadMoveDocument() {
        // Has to be set before the reading, so that the hidden text is folded: its six letters
        // then take one position, and "a", the fold and "b" make the three characters asserted
        // below.
        control_->GetControlData()->showHidden = 0;
        ASSERT_EQ(Read(kMoveDocument), 1);
        ASSERT_EQ(doc_->parCount, 7);
        ASSERT_EQ(Text(kHidden).size(), 3u);
        LayOut();
        const TEXTPAR* wrapped = ParAt(doc_, kLong);
        // The line cases count on exactly two lines, so that the line below the first is also the
        // last of its paragraph.
        ASSERT_EQ(wrapped->lines.count, 2);
        wrap_ = wrapped->lines.At<TEXTLINE>(1)->firstChar;
        long_ = wrapped->charCount;
        // The space at the wrap belongs to the first line. The second line therefore starts just
        // after it, and End on the first line stops before it, at wrap_ - 1.
        ASSERT_EQ(wrapped->text[wrap_ - 1], ' ');
        // Shows that the layout took the paragraph as bulleted, which the cases that step over
        // bullet and tab together, from 0 to 2, count on.
        ASSERT_NE(ParAt(doc_, kBullet)->bulletGap, 0);
    }
    // Every paragraph laid out and placed, as painting leaves the document.
    void LayOut() {
        for (int32_t p = 0; p < doc_->parCount; ++p) ASSERT_EQ(EnsureParLayout(doc_, ParAt(doc_, p)), 1);
        // Comes after the whole loop because the tops follow from the heights, and the heights are
        // known only once the paragraphs are laid out.
        RecalcParPositions(doc_, 0, 0);
    }
    // Valid only after LayOut; the page tests build their view heights from it.
    int32_t Top(int32_t p) const { return ParAt(doc_, p)->top; }

    // Each row works on its own copy of the start, so the rows do not influence each other. A
    // failed check does not stop the table, and the text names the row.
    void Run(const std::vector<MoveCase>& cases) {
        for (const MoveCase& c : cases) {
            TEXTPOS pos = c.from;
            const int result = c.move(&pos);
            EXPECT_EQ(result, c.result) << c.what;
            EXPECT_EQ(pos.par, c.to.par) << c.what;
            EXPECT_EQ(pos.chr, c.to.chr) << c.what;
        }
    }

    // A cursor key as the keyboard handler takes it: the move from the
    // cursor (repeated), then the cursor placed there, the selection
    // collapsed onto it or, with Shift, extended to it.
    int Press(const Move& move, bool shift, int repeat = 1) {
        // The move works on a copy, so the cursor and selection stay untouched when nothing moves.
        TEXTPOS pos = doc_->cursor;
        int moved = 0;
        // Repeating ends at the first step that fails, but one successful step is enough for a
        // result of 1. The cursor is then placed once, at the last position reached.
        for (int i = 0; i < repeat && move(&pos); ++i) moved = 1;
        if (moved) ctx_->SetCursor(pos.par, pos.chr, shift ? 1 : 0, 1, 0);
        return moved;
    }
    // Start and end are in document order, while the cursor may be at either of them. A selection
    // extended backwards from 4 to 2 has start 2, end 4 and cursor 2.
    void ExpectSelection(TEXTPOS start, TEXTPOS end, TEXTPOS cursor, const char* what) {
        EXPECT_EQ(doc_->selStart.par, start.par) << what;
        EXPECT_EQ(doc_->selStart.chr, start.chr) << what;
        EXPECT_EQ(doc_->selEnd.par, end.par) << what;
        EXPECT_EQ(doc_->selEnd.chr, end.chr) << what;
        EXPECT_EQ(doc_->cursor.par, cursor.par) << what;
        EXPECT_EQ(doc_->cursor.chr, cursor.chr) << what;
    }

    // The callables hold the fixture and read ctx_ when they are called, so they must not outlive
    // the test that made them.
    Move Left() { return [this](TEXTPOS* p) { return ctx_->MoveCharLeft(p); }; }
    Move Right() { return [this](TEXTPOS* p) { return ctx_->MoveCharRight(p); }; }
    Move WordLeft() { return [this](TEXTPOS* p) { return ctx_->MoveWordLeft(p); }; }
    Move WordRight() { return [this](TEXTPOS* p) { return ctx_->MoveWordRight(p); }; }
    Move Up() { return [this](TEXTPOS* p) { return ctx_->MoveLineUp(p); }; }
    Move Down() { return [this](TEXTPOS* p) { return ctx_->MoveLineDown(p); }; }
    Move Home() { return [this](TEXTPOS* p) { return ctx_->MoveToLineStart(p); }; }
    Move End() { return [this](TEXTPOS* p) { return ctx_->MoveToLineEnd(p); }; }
    Move ParUp() { return [this](TEXTPOS* p) { return ctx_->MoveToParagraphStart(p); }; }
    Move ParDown() { return [this](TEXTPOS* p) { return ctx_->MoveToNextParagraph(p); }; }
    Move DocStart() { return [this](TEXTPOS* p) { return ctx_->MoveToDocumentStart(p); }; }
    Move DocEnd() { return [this](TEXTPOS* p) { return ctx_->MoveToDocumentEnd(p); }; }
    // The page moves take the height of the view, in the same units as the paragraph tops, and
    // keep it by value.
    Move PageUp(int32_t h) { return [this, h](TEXTPOS* p) { return ctx_->MovePageUp(p, h); }; }
    Move PageDown(int32_t h) { return [this, h](TEXTPOS* p) { return ctx_->MovePageDown(p, h); }; }

    int32_t wrap_ = 0;  // first character of the wrapped paragraph's second line
    int32_t long_ = 0;  // characters of the wrapped paragraph
};

TEXTPOS At(int32_t p, int32_t c) { return TEXTPOS{p, c, nullptr}; }

// Covers the moves that depend on the text and not on the caret's x. A paragraph has one position
// more than characters, so long_ is a valid place after the last letter, and kParEnd is accepted
// for it as well.
TEST_F(CursorMoveTest, CharacterWordParagraphAndDocumentMoves) {
    ReadMoveDocument();
    // "twenty" has six letters and nothing follows it.
    const int32_t twenty = long_ - 6;  // the last word of the wrapped paragraph
    // Ctrl+Right goes to the start of the next word: in "one two" both 0 and 2 lead to 4. Tabs and
    // breaks are stops of their own; the third paragraph is x 0, tab 1, y 2, line break 3, z 4,
    // page break 5, w 6. A bullet and its tab are crossed as one unit, and so is the fold. After
    // the last word the move enters the next paragraph, or stops at position 8 where there is
    // none.
    Run({
        {"Left at the document start", Left(), At(kLong, 0), At(kLong, 0), 0},
        {"Left", Left(), At(kLong, 5), At(kLong, 4), 1},
        {"Left across a paragraph break", Left(), At(kEmpty, 0), At(kLong, long_), 1},
        {"Right across a paragraph break", Right(), At(kLong, long_), At(kEmpty, 0), 1},
        {"Right out of an empty paragraph", Right(), At(kEmpty, 0), At(kBreaks, 0), 1},
        {"Right from a paragraph end given as 32000", Right(), At(kLong, kParEnd), At(kEmpty, 0), 1},
        {"Right over a bullet and its tab", Right(), At(kBullet, 0), At(kBullet, 2), 1},
        {"Left over a bullet and its tab", Left(), At(kBullet, 2), At(kBullet, 0), 1},
        {"Right over folded hidden text", Right(), At(kHidden, 1), At(kHidden, 2), 1},
        {"Right at the document end", Right(), At(kSame2, 8), At(kSame2, 8), 0},

        {"Ctrl+Right", WordRight(), At(kLong, 0), At(kLong, 4), 1},
        {"Ctrl+Right inside a word", WordRight(), At(kLong, 2), At(kLong, 4), 1},
        {"Ctrl+Left inside a word", WordLeft(), At(kLong, 5), At(kLong, 4), 1},
        {"Ctrl+Left at a word start", WordLeft(), At(kLong, 4), At(kLong, 0), 1},
        {"Ctrl+Left at the document start", WordLeft(), At(kLong, 0), At(kLong, 0), 0},
        {"Ctrl+Right from the last word", WordRight(), At(kLong, long_ - 3), At(kEmpty, 0), 1},
        {"Ctrl+Right out of an empty paragraph", WordRight(), At(kEmpty, 0), At(kBreaks, 0), 1},
        {"Ctrl+Left after an empty paragraph", WordLeft(), At(kBreaks, 0), At(kEmpty, 0), 1},
        {"Ctrl+Left into the previous paragraph's last word", WordLeft(), At(kEmpty, 0), At(kLong, twenty), 1},
        {"Ctrl+Right onto a tab", WordRight(), At(kBreaks, 0), At(kBreaks, 1), 1},
        {"Ctrl+Right over a tab", WordRight(), At(kBreaks, 1), At(kBreaks, 2), 1},
        {"Ctrl+Right over a line break", WordRight(), At(kBreaks, 3), At(kBreaks, 4), 1},
        {"Ctrl+Left onto a page break", WordLeft(), At(kBreaks, 6), At(kBreaks, 5), 1},
        {"Ctrl+Right over a bullet", WordRight(), At(kBullet, 0), At(kBullet, 2), 1},
        {"Ctrl+Left over a bullet", WordLeft(), At(kBullet, 2), At(kBullet, 0), 1},
        {"Ctrl+Left to the word after a bullet", WordLeft(), At(kBullet, 4), At(kBullet, 2), 1},
        {"Ctrl+Right over folded hidden text", WordRight(), At(kHidden, 1), At(kHidden, 2), 1},
        {"Ctrl+Left onto folded hidden text", WordLeft(), At(kHidden, 2), At(kHidden, 1), 1},
        {"Ctrl+Right in the last word", WordRight(), At(kSame2, 3), At(kSame2, 8), 1},
        {"Ctrl+Right at the document end", WordRight(), At(kSame2, 8), At(kSame2, 8), 0},

        {"Ctrl+Up inside a paragraph", ParUp(), At(kLong, 5), At(kLong, 0), 1},
        {"Ctrl+Up at a paragraph start", ParUp(), At(kBreaks, 0), At(kEmpty, 0), 1},
        {"Ctrl+Up at the document start", ParUp(), At(kLong, 0), At(kLong, 0), 0},
        {"Ctrl+Down", ParDown(), At(kLong, 5), At(kEmpty, 0), 1},
        {"Ctrl+Down in the last paragraph", ParDown(), At(kSame2, 2), At(kSame2, 8), 1},
        {"Ctrl+Down at the document end", ParDown(), At(kSame2, 8), At(kSame2, 8), 0},
        {"Ctrl+Home", DocStart(), At(kHidden, 1), At(kLong, 0), 1},
        {"Ctrl+Home at the start", DocStart(), At(kLong, 0), At(kLong, 0), 0},
        {"Ctrl+End", DocEnd(), At(kLong, 0), At(kSame2, 8), 1},
        {"Ctrl+End at the end", DocEnd(), At(kSame2, 8), At(kSame2, 8), 0},
    });
}

// Covers the moves that depend on lines. The last two paragraphs hold the same text in the same
// font, so an equal x means an equal character index, and 3 leads to 3.
TEST_F(CursorMoveTest, LineMovesKeepTheCaretsX) {
    ReadMoveDocument();
    // Up on the first line and Down on the last go on to the document's start and end, so 3
    // becomes 0 or 8, and only a caret already there gives 0. Going down past the line break lands
    // on 4, behind the break character at 3, because that character opens the second line and the
    // caret is placed after it.
    Run({
        {"Home on a wrapped line", Home(), At(kLong, wrap_ + 3), At(kLong, wrap_), 1},
        {"Home at the line start", Home(), At(kLong, wrap_), At(kLong, wrap_), 0},
        {"Home on the first line", Home(), At(kLong, 3), At(kLong, 0), 1},
        {"Home in an empty paragraph", Home(), At(kEmpty, 0), At(kEmpty, 0), 0},
        {"End before the space at the wrap", End(), At(kLong, 3), At(kLong, wrap_ - 1), 1},
        {"End on the last line", End(), At(kLong, wrap_ + 3), At(kLong, long_), 1},
        {"End at the end", End(), At(kLong, long_), At(kLong, long_), 0},
        // The break chunk starts the next line, so the line before it ends
        // one character before the break.
        {"End on a line ended by a line break", End(), At(kBreaks, 0), At(kBreaks, 2), 1},

        {"Down to the wrapped line", Down(), At(kLong, 0), At(kLong, wrap_), 1},
        {"Down into an empty paragraph", Down(), At(kLong, wrap_), At(kEmpty, 0), 1},
        {"Down out of an empty paragraph", Down(), At(kEmpty, 0), At(kBreaks, 0), 1},
        {"Down past a line break", Down(), At(kBreaks, 0), At(kBreaks, 4), 1},
        {"Down at the same x", Down(), At(kSame1, 3), At(kSame2, 3), 1},
        {"Down on the last line", Down(), At(kSame2, 3), At(kSame2, 8), 1},
        {"Down at the document end", Down(), At(kSame2, 8), At(kSame2, 8), 0},
        {"Up at the same x", Up(), At(kSame2, 5), At(kSame1, 5), 1},
        {"Up into an empty paragraph", Up(), At(kBreaks, 0), At(kEmpty, 0), 1},
        {"Up to the previous paragraph's last line", Up(), At(kEmpty, 0), At(kLong, wrap_), 1},
        {"Up to the first line", Up(), At(kLong, wrap_), At(kLong, 0), 1},
        {"Up on the first line", Up(), At(kLong, 3), At(kLong, 0), 1},
        {"Up at the document start", Up(), At(kLong, 0), At(kLong, 0), 0},
    });
}

// Page moves go by height. When nothing lies further on they stay where they are, so 3 on the last
// line remains 3, while a plain Down would go on to 8.
TEST_F(CursorMoveTest, PageMoves) {
    ReadMoveDocument();
    // A view no higher than one line must still move by one line, or the key would have no effect
    // in a very small window.
    const int32_t lineHeight = ParAt(doc_, kLong)->lines.At<TEXTLINE>(0)->height;
    Run({
        {"Page Down lower than the line moves one line", PageDown(lineHeight), At(kLong, 0), At(kLong, wrap_), 1},
        {"Page Down by the view's height", PageDown(Top(kBreaks) + 10), At(kLong, 0), At(kBreaks, 0), 1},
        {"Page Down past the end", PageDown(100000), At(kLong, 0), At(kSame2, 8), 1},
        {"Page Down from the last line of an empty paragraph", PageDown(20), At(kEmpty, 0), At(kBreaks, 0), 1},
        {"Page Down on the last line", PageDown(100000), At(kSame2, 3), At(kSame2, 3), 0},
        {"Page Up lower than the line moves one line", PageUp(lineHeight), At(kLong, wrap_), At(kLong, 0), 1},
        {"Page Up by the view's height", PageUp(Top(kSame2) - Top(kBreaks) + 9), At(kSame2, 0), At(kBreaks, 0), 1},
        {"Page Up past the start", PageUp(100000), At(kSame2, 0), At(kLong, 0), 1},
        {"Page Up on the first line", PageUp(100000), At(kLong, 3), At(kLong, 3), 0},
    });
}

// One run of key presses, each starting from the cursor the last one left, so the order of the
// steps matters.
TEST_F(CursorMoveTest, ShiftExtendsTheSelectionAcrossParagraphs) {
    ReadMoveDocument();
    // Without extending, this puts the anchor at 4. The steps with Shift keep it there until Right
    // is pressed without Shift.
    ctx_->SetCursor(kLong, 4, 0, 1, 0);
    EXPECT_EQ(Press(Right(), true, 2), 1);
    ExpectSelection(At(kLong, 4), At(kLong, 6), At(kLong, 6), "Shift+Right twice");
    // Four steps left from 6 reach 2 and pass the anchor at 4, so the anchor turns from the
    // selection's start into its end.
    EXPECT_EQ(Press(Left(), true, 4), 1);
    ExpectSelection(At(kLong, 2), At(kLong, 4), At(kLong, 2), "Shift+Left past the anchor flips the selection");
    // From position 2 of the first paragraph, the first step reaches the empty paragraph and the
    // second the start of the one after it. The selection starts at the anchor, 4, and not at the
    // old cursor, 2.
    EXPECT_EQ(Press(ParDown(), true, 2), 1);
    ExpectSelection(At(kLong, 4), At(kBreaks, 0), At(kBreaks, 0), "Shift+Ctrl+Down twice");
    // The move starts from the cursor at the selection's end, and the position it reaches becomes
    // the new anchor.
    EXPECT_EQ(Press(Right(), false), 1);
    ExpectSelection(At(kBreaks, 1), At(kBreaks, 1), At(kBreaks, 1), "Right collapses the selection");
    EXPECT_EQ(Press(DocEnd(), true), 1);
    ExpectSelection(At(kBreaks, 1), At(kSame2, 8), At(kSame2, 8), "Shift+Ctrl+End");
    // The move fails at the end of the document, so Press does not place the cursor and the
    // selection remains.
    EXPECT_EQ(Press(Down(), true), 0);
    ExpectSelection(At(kBreaks, 1), At(kSame2, 8), At(kSame2, 8), "Shift+Down at the end changes nothing");
    EXPECT_EQ(Press(DocStart(), true), 1);
    ExpectSelection(At(kLong, 0), At(kBreaks, 1), At(kLong, 0), "Shift+Ctrl+Home");
    // The anchor is still where Right had put it, although it is now the end of the selection.
    EXPECT_EQ(doc_->anchor.par, kBreaks);
    EXPECT_EQ(doc_->anchor.chr, 1);
}

TEST_F(CursorMoveTest, MovesToTheEndsAndUpRequestAScrollPosition) {
    ReadMoveDocument();
    // Any scroll position other than 0 would do; it tells a request relative to the current scroll
    // from an absolute one.
    doc_->vScroll = 700;
    TEXTPOS pos = At(kHidden, 1);
    EXPECT_EQ(ctx_->MoveToDocumentEnd(&pos), 1);
    // The end is requested as the current scroll plus a fixed amount, while the start is requested
    // as plain 0.
    EXPECT_EQ(doc_->requestedScroll, 700 + kScrollToDocumentEnd);
    EXPECT_EQ(ctx_->MoveToDocumentStart(&pos), 1);
    EXPECT_EQ(doc_->requestedScroll, 0);
    pos = At(kSame2, 0);
    EXPECT_EQ(ctx_->MoveLineUp(&pos), 1);
    // Up asks for the current scroll position even when the view need not change. This holds here
    // because the document was fully laid out before, so the move adds no height.
    EXPECT_EQ(doc_->requestedScroll, 700);
    EXPECT_EQ(doc_->vScroll, 700);  // nothing was pending: the view stays
}

// A document just read has paragraphs whose tops wait to be recomputed: the
// vertical moves recompute them before they read them, and Up lets the view
// follow the height the paragraphs it laid out added.
TEST_F(CursorMoveTest, VerticalMovesRecomputePendingTops) {
    // Reads without LayOut on purpose: the paragraphs still have estimated heights, and the tops
    // from firstDirtyTop on are out of date. The assertion makes sure of that, as the test would
    // prove nothing otherwise.
    ASSERT_EQ(Read(kMoveDocument), 1);
    ASSERT_LT(doc_->firstDirtyTop, doc_->parCount);
    TEXTPOS pos = At(kLong, 0);
    EXPECT_EQ(ctx_->MoveLineDown(&pos), 1);
    EXPECT_EQ(pos.par, kLong);
    // The second line exists only because the move laid the paragraph out itself.
    EXPECT_EQ(pos.chr, ParAt(doc_, kLong)->lines.At<TEXTLINE>(1)->firstChar);

    // Read again: Up lays out the empty paragraph and recomputes the tops
    // below the wrapped one, which the read had placed by estimate.
    DeleteParagraphs(doc_, 0, doc_->parCount, 1);
    // The count goes back to 0 so that the second read fills an empty document and the paragraph
    // numbers fit again.
    doc_->parCount = 0;
    ASSERT_EQ(Read(kMoveDocument), 1);
    // Has to be taken before the move, while the height is still the estimate.
    const int32_t before = doc_->docHeight;
    pos = At(kEmpty, 0);
    EXPECT_EQ(ctx_->MoveLineUp(&pos), 1);
    EXPECT_EQ(pos.par, kLong);
    EXPECT_EQ(pos.chr, ParAt(doc_, kLong)->lines.At<TEXTLINE>(1)->firstChar);
    EXPECT_GT(doc_->docHeight, before);
    // The view moves down by exactly the height gained, so the text on screen seems to stay put.
    // If the document grew from 1000 to 1200, the scroll, the control's position and the request
    // would all be 200.
    EXPECT_EQ(doc_->vScroll, doc_->docHeight - before);
    EXPECT_EQ(control_->GetControlData()->vPosition, doc_->vScroll);
    EXPECT_EQ(doc_->requestedScroll, doc_->vScroll);
}

// In the bulleted paragraph with text, Ctrl+Left stops at 2, behind the bullet. Here 2 is also the
// end of the paragraph and no word starts there, so the move goes on to 0.
TEST_F(CursorMoveTest, ABulletParagraphWithoutTextIsEnteredBeforeItsBullet) {
    ASSERT_EQ(Read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\f1 \\'b7}\\tab\\par x}"), 1);
    LayOut();
    ASSERT_NE(ParAt(doc_, 0)->bulletGap, 0);
    Run({{"Ctrl+Left into a paragraph of a bullet and its tab", WordLeft(), At(1, 0), At(0, 0), 1}});
}

// Moves that cannot find a line or chunk must return 0 and leave the position alone, first in an
// empty document and then around a paragraph that cannot be laid out.
TEST_F(CursorMoveTest, AParagraphThatCannotBeLaidOutStopsTheMove) {
    std::vector<Move> all = {Left(),  Right(), WordLeft(), WordRight(), Up(),       Down(),         Home(),
                             End(),   ParUp(), ParDown(),  DocStart(),  DocEnd(),   PageUp(100000), PageDown(100000)};
    // No paragraphs: nothing moves.
    for (size_t i = 0; i < all.size(); ++i) {
        // Runs before the document is read, because it needs a document without paragraphs. Even
        // the moves to the start and the end report no change.
        TEXTPOS pos = At(0, 0);
        EXPECT_EQ(all[i](&pos), 0) << "move " << i;
        EXPECT_EQ(pos.par, 0);
        EXPECT_EQ(pos.chr, 0);
    }

    ReadMoveDocument();
    // A paragraph without text builds no chunks and has no lines.
    TEXTPAR* broken = ParAt(doc_, kSame1);
    // The finished layout has to go before the text, since a paragraph that still had its lines
    // would not be laid out again and the failure would never occur.
    DiscardParLayout(doc_, PARITER{}.Init(doc_, kSame1));
    std::free(broken->text);
    broken->text = nullptr;
    // The last three rows start in an intact neighbour. A move that fails on entering the broken
    // paragraph must not leave the position halfway, so paragraph and character both stay as they
    // were.
    Run({
        {"Ctrl+Right in it", WordRight(), At(kSame1, 3), At(kSame1, 3), 0},
        {"Ctrl+Left in it", WordLeft(), At(kSame1, 3), At(kSame1, 3), 0},
        {"End in it", End(), At(kSame1, 3), At(kSame1, 3), 0},
        {"Page Down in it", PageDown(100), At(kSame1, 3), At(kSame1, 3), 0},
        {"Down into it", Down(), At(kHidden, 0), At(kHidden, 0), 0},
        {"Up into it", Up(), At(kSame2, 0), At(kSame2, 0), 0},
        {"Ctrl+Left into it", WordLeft(), At(kSame2, 0), At(kSame2, 0), 0},
    });
    // The text back, so that the paragraph frees its arrays with it.
    broken->text = static_cast<char*>(std::calloc(static_cast<size_t>(broken->textSize) + 4, 1));
    // The new buffer comes from calloc, matching the free used above, and is sized by textSize,
    // which clearing the pointer did not change.
    ASSERT_NE(broken->text, nullptr);
}

// Needs no document: a zeroed paragraph has neither lines nor chunks, and both lookups must cope
// with that because a paragraph may be asked about before it is laid out.
TEST(CursorLookupTest, AParagraphWithoutLinesIsOneLineAndWithoutChunksHasNone) {
    TEXTPAR par{};
    par.height = 276;
    TEXTLINE line{};
    // A wrong value set on purpose, so that the check for 0 proves the lookup filled the line in.
    line.firstChar = 9;
    EXPECT_EQ(FindLineOfChar(&par, 5, &line), 0);
    EXPECT_EQ(line.firstChar, 0);
    EXPECT_EQ(line.height, 276);
    int32_t first = 7;
    // Without chunks the index is -1, yet the first character is still set, from 7 to 0. A caller
    // has to test the index, as 0 is also a valid first character.
    EXPECT_EQ(FindChunkOfChar(&par, 0, &first), -1);
    EXPECT_EQ(first, 0);
}

}  // namespace
