// The mouse handler: a click places the cursor and starts the selection
// drag, a double click selects the word under the cursor and a third click
// in time the paragraph, a press inside the selection keeps it for a drag,
// a drag step extends the selection and scrolls at the edges, and the
// hover check finds the H tag under the mouse.
#include "model/Tags.h"
#include "shell/CtlProc.h"
#include "shell/DragDrop.h"
#include "tests/KeyboardFixture.h"

namespace {

class MouseTest : public InputTest {
protected:
    void TearDown() override {
        ReleaseDragContext(doc_);
        InputTest::TearDown();
    }
    // A click as the system gives it: press and release.
    void Click(POINT at, WPARAM keys = 0) {
        Mouse(WM_LBUTTONDOWN, at, keys);
        Mouse(WM_LBUTTONUP, at, keys);
    }
    static bool DragLoopPosted(HWND window) {
        MSG msg{};
        const bool posted = PeekMessageA(&msg, window, QLTM_DRAGLOOP, QLTM_DRAGLOOP, PM_REMOVE) != FALSE;
        return posted;
    }
};

TEST_F(MouseTest, AClickPlacesTheCursorAndStartsTheDragLoop) {
    Build("\\pard alpha beta gamma");
    const POINT at = PointAt(0, 6);
    Mouse(WM_LBUTTONDOWN, at);
    EXPECT_TRUE(Selected(0, 6, 0, 6));
    EXPECT_EQ(data_->mouseDrag, 1);
    EXPECT_EQ(control_->m_dragStart.x, at.x);
    EXPECT_EQ(GET_Y_LPARAM(g_lastDragPoint), at.y);
    EXPECT_EQ(GetFocus(), window_);
    EXPECT_TRUE(DragLoopPosted(window_));
    // While the drag runs a second press does nothing.
    Mouse(WM_LBUTTONDOWN, PointAt(0, 1));
    EXPECT_TRUE(Selected(0, 6, 0, 6));
    Mouse(WM_LBUTTONUP, at);
    EXPECT_EQ(data_->mouseDrag, 0);
    // With Shift the click extends the selection.
    Mouse(WM_LBUTTONDOWN, PointAt(0, 12), MK_SHIFT);
    EXPECT_TRUE(Selected(0, 6, 0, 12));
    DragLoopPosted(window_);
}

TEST_F(MouseTest, ADoubleClickSelectsTheWordAndAThirdClickInTimeTheParagraph) {
    Build("\\pard alpha beta gamma\\par \\pard next");
    const POINT at = PointAt(0, 7);
    Click(at);
    Mouse(WM_LBUTTONDBLCLK, at);
    // The word is the layout chunk: the word with its space.
    EXPECT_TRUE(Selected(0, 6, 0, 11));
    Mouse(WM_LBUTTONUP, at);
    Mouse(WM_LBUTTONDOWN, at);
    EXPECT_TRUE(Selected(0, 0, 0, 16));
    Mouse(WM_LBUTTONUP, at);
    // A press later than the double-click time is a click again.
    Mouse(WM_LBUTTONDBLCLK, at);
    control_->m_lastDoubleClick -= GetDoubleClickTime() + 50;
    Mouse(WM_LBUTTONDOWN, PointAt(1, 2));
    Mouse(WM_LBUTTONUP, PointAt(1, 2));
    EXPECT_TRUE(Selected(1, 2, 1, 2));
    DragLoopPosted(window_);
}

TEST_F(MouseTest, APressInsideTheSelectionKeepsItForADrag) {
    Build("\\pard alpha beta gamma");
    Select(0, 6, 0, 11);
    const POINT inside = PointAt(0, 8);
    ASSERT_EQ(ArmDragOnPress(control_, inside, 0), 1);
    const int32_t contexts = g_dragContexts;
    Mouse(WM_LBUTTONDOWN, inside);
    EXPECT_TRUE(Selected(0, 6, 0, 11));
    EXPECT_EQ(doc_->cursor.chr, 8);
    EXPECT_EQ(data_->mouseDrag, 0);
    EXPECT_NE(doc_->dragCtx, nullptr);
    EXPECT_EQ(g_dragContexts, contexts + 1);
    // Let go without a drag: the selection collapses at the cursor.
    Mouse(WM_LBUTTONUP, inside);
    EXPECT_TRUE(Selected(0, 8, 0, 8));
    EXPECT_EQ(doc_->dragCtx, nullptr);
    EXPECT_EQ(g_dragContexts, contexts);
    EXPECT_EQ(doc_->dragArmed, 0);
}

TEST_F(MouseTest, ReadOnlyLevelsIgnoreClicks) {
    Build("\\pard alpha beta gamma");
    doc_->writeProtect = 1;
    Mouse(WM_LBUTTONDOWN, PointAt(0, 6));
    EXPECT_TRUE(Selected(0, 0, 0, 0));
    EXPECT_EQ(data_->mouseDrag, 0);
}

TEST_F(MouseTest, ADragStepBelowTheWindowScrollsAndExtendsTheSelection) {
    Build(Lines(40));
    Mouse(WM_LBUTTONDOWN, PointAt(0, 2));
    RECT client{};
    GetClientRect(window_, &client);
    // Without a mouse move the view stays where the click was but for the
    // edge's line step.
    g_lastDragPoint = MAKELPARAM(5, client.bottom + 20);
    {
        TEXTCTX ctx(control_, window_);
        ctx.DragStep();
    }
    EXPECT_EQ(VPixels(), 10);
    EXPECT_TRUE(TextPosEqual(doc_->selStart, TEXTPOS{0, 2, nullptr}));
    EXPECT_GT(doc_->selEnd.par, 3);
    // Once the mouse moves, each step scrolls on and the view follows the
    // selection's end.
    const int32_t end = doc_->selEnd.par;
    Mouse(WM_MOUSEMOVE, POINT{5, client.bottom + 20});
    for (int i = 0; i < 5; ++i) {
        TEXTCTX ctx(control_, window_);
        ctx.DragStep();
    }
    EXPECT_GE(VPixels(), 60);
    EXPECT_GT(doc_->selEnd.par, end);
    const int32_t caretBottom = TwipsToPixelsY(doc_->caret.y) + doc_->caret.height;
    EXPECT_LE(caretBottom, VPixels() + client.bottom);
    // Above the window it scrolls back up.
    g_lastDragPoint = MAKELPARAM(5, static_cast<WORD>(-10));
    for (int i = 0; i < 100 && VPixels() > 0; ++i) {
        TEXTCTX ctx(control_, window_);
        ctx.DragStep();
    }
    EXPECT_EQ(VPixels(), 0);
    EXPECT_TRUE(Selected(0, 0, 0, 2));
    Mouse(WM_LBUTTONUP, PointAt(0, 2));
    DragLoopPosted(window_);
}

TEST_F(MouseTest, TheHoverCheckFindsTheHTagUnderTheMouse) {
    Build("\\pard plain linked plain");
    SetHTagRange(doc_, 0, 6, 12, 77);
    const POINT linked = PointAt(0, 8), plain = PointAt(0, 2);
    Select(0, 1, 0, 1);
    TEXTCTX ctx(control_, window_);
    ctx.UpdateCursorStateAt(&doc_->cursor, 0);
    // Without a hover pointer nothing is looked at.
    EXPECT_EQ(ctx.HoverCheck(linked, 0), 0);
    data_->hoverPointer = 3;
    control_->m_hoverCursor = LoadCursorA(nullptr, IDC_IBEAM);
    const CARETREC caret = doc_->caret;
    EXPECT_EQ(ctx.HoverCheck(linked, 0), 77);
    EXPECT_EQ(control_->m_mouseHTag, 77);
    EXPECT_TRUE(control_->m_hoverCursorShown);
    EXPECT_EQ(GetCursor(), control_->m_hoverCursor);
    // The cursor state is the cursor's again.
    EXPECT_EQ(doc_->caret.x, caret.x);
    EXPECT_EQ(ctx.HoverCheck(plain, 0), 0);
    EXPECT_FALSE(control_->m_hoverCursorShown);
    control_->m_hoverCursor = nullptr;
}

TEST_F(MouseTest, PointInSelectionCountsTheSelectionsEnds) {
    Build("\\pard alpha beta gamma");
    const POINT before = PointAt(0, 3), inside = PointAt(0, 8);
    TEXTCTX ctx(control_, window_);
    const POINT a = ClientToDocument(&ctx, before), b = ClientToDocument(&ctx, inside);
    EXPECT_EQ(PointInSelection(doc_, b.x, b.y, nullptr), 0);  // nothing selected
    Select(0, 6, 0, 11);
    TEXTPOS hit{};
    EXPECT_EQ(PointInSelection(doc_, b.x, b.y, &hit), 1);
    EXPECT_EQ(hit.chr, 8);
    EXPECT_EQ(PointInSelection(doc_, a.x, a.y, nullptr), 0);
}

}  // namespace
