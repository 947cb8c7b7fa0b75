/*
 * Exercises cursor placement and selection through the editing context: plain moves, clicks,
 * extended selections, and a format chosen at the cursor. The calls change the shared document,
 * and the tests then read its cursor, selection ends, anchor and caret. Highlighting is checked
 * through a metafile bound as the drawing context, so that the inverted rectangles can be read
 * back as numbers. A recorder has to be bound after the starting cursor is set and unbound before
 * its results are taken.
 */
#include "layout/Caret.h"
#include "tests/CursorFixture.h"

#include <utility>

namespace {

// The rectangles inverted on a metafile device context, each as
// (left, right); every inversion is recorded as two block transfers over
// the same rectangle.
class InvertRecorder {
public:
    InvertRecorder() : dc_(CreateMetaFileA(nullptr)) {}
    HDC dc() const { return dc_; }
    // Ends the recording and reads it back. Closing the metafile invalidates dc(), so this can be
    // called once, after the context has been unbound from it.
    std::vector<std::pair<int, int>> Finish() {
        HMETAFILE mf = CloseMetaFile(dc_);
        HDC screen = GetDC(nullptr);
        // Enumerating hands each record to OnRecord without playing it, so nothing is drawn on the
        // screen context passed here.
        EnumMetaFile(screen, mf, &InvertRecorder::OnRecord, reinterpret_cast<LPARAM>(this));
        ReleaseDC(nullptr, screen);
        DeleteMetaFile(mf);
        std::vector<std::pair<int, int>> spans;
        // Two neighbouring records make one inversion. Both must cover the same range, and one
        // span is kept for the pair.
        for (size_t i = 0; i + 1 < blits_.size(); i += 2) {
            EXPECT_EQ(blits_[i], blits_[i + 1]);
            spans.push_back(blits_[i]);
        }
        return spans;
    }

private:
    static int CALLBACK OnRecord(HDC, HANDLETABLE*, METARECORD* r, int, LPARAM param) {
        auto* self = reinterpret_cast<InvertRecorder*>(param);
        // Metafile parameters are 16-bit words; the cast to a signed type keeps coordinates left
        // of the origin negative.
        auto value = [&](int i) { return static_cast<int>(static_cast<int16_t>(r->rdParm[i])); };
        // A PATBLT record stores its arguments last to first, so word 5 is the left edge and word
        // 3 the width. A left of 100 with a width of 40 gives (100, 140).
        if (r->rdFunction == META_PATBLT) self->blits_.push_back({value(5), value(5) + value(3)});
        return 1;
    }
    HDC dc_;
    std::vector<std::pair<int, int>> blits_;
};

class CursorPlacementTest : public CursorFixture {
protected:
    // The edges to a twip: a highlight edge found by measuring a text in
    // pieces may round one twip off the text measured whole.
    static void ExpectSpans(const std::vector<std::pair<int, int>>& actual,
                            const std::vector<std::pair<int, int>>& expected) {
        // The sizes must match before the loop indexes both vectors. A failed ASSERT returns from
        // this helper only, and the calling test goes on.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].first, expected[i].first, 1) << i;
            EXPECT_NEAR(actual[i].second, expected[i].second, 1) << i;
        }
    }
    // The x expected before character c on an unwrapped first line without tabs: the text offset
    // plus the width of the first c characters.
    int32_t X(const std::string& text, int32_t c) {
        return kTextXOffset + Width(text.substr(0, static_cast<size_t>(c)));
    }
    static TEXTPOS Pos(int32_t par, int32_t chr) { return TEXTPOS{par, chr, nullptr}; }
    // Compares paragraph and character only; the third field of TEXTPOS is left out.
    static bool Same(const TEXTPOS& a, const TEXTPOS& b) { return a.par == b.par && a.chr == b.chr; }
};

TEST_P(CursorPlacementTest, SetCursorKeepsThePositionInsideTheDocument) {
    AddPar("one");
    AddPar("two two");
    AddPar("three");
    struct Row {
        const char* name;
        int32_t par, chr;
        TEXTPOS expected;
    } rows[] = {
        {"inside", 1, 4, Pos(1, 4)},
        {"past the paragraph's end", 1, 50, Pos(1, 7)},
        {"before the start", 0, -3, Pos(0, 0)},
        {"past the last paragraph: the document's end", 99, 0, Pos(2, 5)},
        {"before the first paragraph", -4, 2, Pos(0, 2)},
    };
    for (const Row& row : rows) {
        // A plain move has to bring cursor, both selection ends, anchor and last caret position to
        // the same clamped place. A paragraph number too low keeps the character, so (-4, 2)
        // becomes (0, 2), while one too high gives the end of the document, (2, 5).
        ctx_->SetCursor(row.par, row.chr, 0);
        EXPECT_TRUE(Same(doc_->cursor, row.expected)) << row.name;
        EXPECT_TRUE(Same(doc_->selStart, row.expected)) << row.name;
        EXPECT_TRUE(Same(doc_->selEnd, row.expected)) << row.name;
        EXPECT_TRUE(Same(doc_->anchor, row.expected)) << row.name;
        EXPECT_TRUE(Same(doc_->lastCaretPos, row.expected)) << row.name;
    }
    ctx_->SetCursor(1, 3, 0);
    EXPECT_EQ(doc_->caret.x, X("two two", 3));
    EXPECT_EQ(doc_->caret.y, ParAt(doc_, 1)->top);
    EXPECT_EQ(doc_->caret.rememberX, doc_->caret.x);
    ctx_->SetCursor(1, 5, 0, 0, 0);  // the remembered x stays
    EXPECT_EQ(doc_->caret.rememberX, X("two two", 3));

    // The clamping function by itself gives the same answer as SetCursor: paragraph 7 does not
    // exist, so the result is the end of "three", character 5.
    TEXTPOS outside = Pos(7, 3);
    ClampTextPos(doc_, &outside);
    EXPECT_TRUE(Same(outside, Pos(2, 5)));
}

TEST_P(CursorPlacementTest, AClickPlacesTheCursorAndAShiftClickExtends) {
    const std::string text = "Hello world";
    AddPar(text);
    // One unit to the right of the boundary before character 2 is still nearest to that boundary,
    // so the click must resolve to 2 and not 3.
    ctx_->ClickAt(X(text, 2) + 1, 50, 0);
    EXPECT_TRUE(Same(doc_->cursor, Pos(0, 2)));
    // With 1 as the last argument the anchor stays at 2 and only the moving end follows the click.
    ctx_->ClickAt(X(text, 8) + 1, 50, 1);
    EXPECT_TRUE(Same(doc_->cursor, Pos(0, 8)));
    EXPECT_TRUE(Same(doc_->selStart, Pos(0, 2)));
    EXPECT_TRUE(Same(doc_->selEnd, Pos(0, 8)));
    EXPECT_TRUE(Same(doc_->anchor, Pos(0, 2)));
}

TEST_P(CursorPlacementTest, ExtendingAndCollapsingInvertExactlyWhatChanged) {
    const std::string text = "Hello world";
    AddPar(text);
    // Placed before the recorder is bound, so that this move adds nothing to the recorded spans.
    ctx_->SetCursor(0, 4, 0);
    InvertRecorder rec;
    ctx_->BindDC(rec.dc());
    struct Step {
        const char* name;
        int32_t chr, mode;
        TEXTPOS start, end;
    } steps[] = {
        {"extend right", 7, 1, Pos(0, 4), Pos(0, 7)},
        {"extend further right", 9, 1, Pos(0, 4), Pos(0, 9)},
        {"back inside", 6, 1, Pos(0, 4), Pos(0, 6)},
        {"left past the anchor: it flips", 2, 1, Pos(0, 2), Pos(0, 4)},
        {"collapse", 3, 0, Pos(0, 3), Pos(0, 3)},
        {"collapse an empty selection", 5, 0, Pos(0, 5), Pos(0, 5)},
    };
    // The steps build on each other: each one starts from the selection the previous one left, so
    // their order determines the expected spans.
    for (const Step& step : steps) {
        ctx_->SetCursor(0, step.chr, step.mode);
        EXPECT_TRUE(Same(doc_->selStart, step.start)) << step.name;
        EXPECT_TRUE(Same(doc_->selEnd, step.end)) << step.name;
        EXPECT_TRUE(Same(doc_->cursor, Pos(0, step.chr))) << step.name;
    }
    // The last collapse moved the anchor along with the cursor.
    EXPECT_TRUE(Same(doc_->anchor, Pos(0, 5)));
    ctx_->BindDC(nullptr);
    // Six steps give five spans, since collapsing an already empty selection inverts nothing.
    // Going back from 9 to 6 inverts only 6 to 9. The flip from 4..6 to 2..4 inverts 2 to 6 in one
    // go, which clears the old part and marks the new one.
    const std::vector<std::pair<int, int>> expected = {
        {X(text, 4), X(text, 7)}, {X(text, 7), X(text, 9)}, {X(text, 6), X(text, 9)},
        {X(text, 2), X(text, 6)}, {X(text, 2), X(text, 4)},
    };
    ExpectSpans(rec.Finish(), expected);
}

TEST_P(CursorPlacementTest, ASelectionOverParagraphsInvertsEachPart) {
    AddPar("first");
    AddPar("");
    AddPar("third");
    doc_->clientHeight = 400;  // pixels: the whole document in view
    // Gives the empty paragraph's highlight a known width; without text it has no other extent to
    // measure.
    doc_->caret.width = 2;
    ctx_->SetCursor(0, 3, 0);
    InvertRecorder rec;
    ctx_->BindDC(rec.dc());
    // One extension across three paragraphs must give one span for each of them, in document
    // order.
    ctx_->SetCursor(2, 2, 1);
    ctx_->BindDC(nullptr);
    const int32_t right = 11520;  // the text width's right end
    const std::vector<std::pair<int, int>> expected = {
        {X("first", 3), right},  // through the first paragraph's end
        {kTextXOffset, kTextXOffset + doc_->caret.width},  // the empty paragraph: a caret's width
        {kTextXOffset, X("third", 2)},
    };
    ExpectSpans(rec.Finish(), expected);
}

TEST_P(CursorPlacementTest, AFormatChosenAtTheCursorStaysUntilTheCursorMoves) {
    AddPar("plain text");
    ctx_->SetCursor(0, 3, 0);
    EXPECT_EQ(doc_->cachedFontIndex, 0);
    ctx_->SetFontBold(1);
    // With nothing selected, the bold setting goes into the pending format, and -1 shows that no
    // font record is cached for the cursor.
    EXPECT_EQ(doc_->cachedFontIndex, -1);
    EXPECT_EQ(doc_->pending.bold, 1);
    ctx_->SetCursor(0, 3, 0);  // the same place: still pending
    EXPECT_EQ(doc_->cachedFontIndex, -1);
    ctx_->SetCursor(0, 4, 0);  // moved: the text's own format
    EXPECT_EQ(doc_->cachedFontIndex, 0);
}

CURSOR_TEST_DEVICES(CursorPlacementTest);

}  // namespace
