// The scroll handler and the scroll bars: each scroll code's step and its
// limits (a table), the frozen level's direct thumb requests, the scaled
// vertical range of a document more than 32000 pixels high and its end
// reached by the thumb, the bars by mode, and the caret kept in view.
#include "tests/KeyboardFixture.h"

namespace {

class ScrollingTest : public InputTest {
protected:
    // A document of 60 short lines, 768 pixels wide; both bars hidden so
    // that the client area is the whole window.
    void BuildLong() {
        Build(Lines(60));
        doc_->docWidth = PixelsToTwipsX(768);
        data_->scrollBarV = data_->scrollBarH = 1;
        UpdateBars();
        GetClientRect(window_, &client_);
        ASSERT_EQ(client_.bottom, kWindowH);
        ASSERT_EQ(client_.right, kWindowW);
    }
    SCROLLINFO BarInfo(int bar) const {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(window_, bar, &info);
        return info;
    }
    RECT client_{};
};

// One scroll message from a start position (pixels); -1 in `bottom` rows
// stands for the lowest position, the document height less half the client
// height (vertical), or the range's maximum less the client width
// (horizontal: (768 + 32) rounded to 16, less 400).
struct ScrollCase {
    UINT message;
    int32_t code;
    int32_t start;
    int32_t position;
    int32_t expected;
};

constexpr int32_t kEnd = -1;
constexpr int32_t kEndLess3 = -2;
constexpr int32_t kHorzEnd = 800 - 400;

TEST_F(ScrollingTest, EachScrollCodeStepsWithinItsLimits) {
    BuildLong();
    const int32_t bottom = DocPixels() - kWindowH / 2;
    const int32_t page = (kWindowH / 16) * 1440 / g_screenDpiY;  // 150 at 96 dpi
    const ScrollCase cases[] = {
        {WM_VSCROLL, SB_LINEUP, 0, 0, 0},
        {WM_VSCROLL, SB_LINEUP, 5, 0, 0},
        {WM_VSCROLL, SB_LINEUP, 100, 0, 90},
        {WM_VSCROLL, SB_LINEDOWN, 100, 0, 110},
        {WM_VSCROLL, SB_LINEDOWN, kEndLess3, 0, kEnd},
        {WM_VSCROLL, SB_LINEDOWN, kEnd, 0, kEnd},
        {WM_VSCROLL, SB_PAGEDOWN, 0, 0, page},
        {WM_VSCROLL, SB_PAGEDOWN, kEndLess3, 0, kEnd},
        {WM_VSCROLL, SB_PAGEUP, 100, 0, 0},
        {WM_VSCROLL, SB_PAGEUP, 400, 0, 400 - page},
        {WM_VSCROLL, SB_TOP, 300, 0, 0},
        {WM_VSCROLL, SB_BOTTOM, 0, 0, kEnd},
        {WM_VSCROLL, SB_THUMBTRACK, 0, 37, 37},
        {WM_VSCROLL, SB_THUMBPOSITION, 50, -5, 0},
        {WM_VSCROLL, SB_THUMBPOSITION, 0, 100000, kEnd},
        {WM_VSCROLL, SB_ENDSCROLL, 120, 0, 120},
        {WM_HSCROLL, SB_LINELEFT, 0, 0, 0},
        {WM_HSCROLL, SB_LINELEFT, 30, 0, 20},
        {WM_HSCROLL, SB_LINERIGHT, 0, 0, 10},
        {WM_HSCROLL, SB_LINERIGHT, kHorzEnd - 3, 0, kHorzEnd},
        {WM_HSCROLL, SB_LINERIGHT, kHorzEnd, 0, kHorzEnd},
        {WM_HSCROLL, SB_PAGERIGHT, 0, 0, 200},
        {WM_HSCROLL, SB_PAGERIGHT, 300, 0, kHorzEnd},
        {WM_HSCROLL, SB_PAGELEFT, 100, 0, 0},
        {WM_HSCROLL, SB_LEFT, 100, 0, 0},
        {WM_HSCROLL, SB_RIGHT, 0, 0, kHorzEnd},
        {WM_HSCROLL, SB_THUMBTRACK, 0, 37, 32},
    };
    auto resolve = [&](int32_t v) { return v == kEnd ? bottom : v == kEndLess3 ? bottom - 3 : v; };
    for (const ScrollCase& c : cases) {
        const bool vertical = c.message == WM_VSCROLL;
        SetVPixels(vertical ? resolve(c.start) : 0);
        SetHPixels(vertical ? 0 : c.start);
        ScrollBy(c.message, c.code, c.position);
        EXPECT_EQ(vertical ? VPixels() : HPixels(), resolve(c.expected))
            << (vertical ? "vertical" : "horizontal") << " code " << c.code << " from " << c.start;
        if (vertical) {
            EXPECT_EQ(doc_->vScroll, data_->vPosition);
        }
    }
}

TEST_F(ScrollingTest, TheFrozenLevelOnlyRecordsDirectThumbRequests) {
    BuildLong();
    doc_->writeProtect = 2;
    ScrollBy(WM_HSCROLL, SB_THUMBPOSITION, 45, 1);
    EXPECT_EQ(HPixels(), 32);
    ScrollBy(WM_VSCROLL, SB_THUMBTRACK, -8, 1);
    EXPECT_EQ(VPixels(), 0);
    ScrollBy(WM_VSCROLL, SB_THUMBTRACK, 77, 1);
    EXPECT_EQ(VPixels(), 77);
    EXPECT_EQ(doc_->vScroll, data_->vPosition);
}

TEST_F(ScrollingTest, ADocumentHigherThan32000PixelsGetsAScaledRange) {
    // 24 paragraphs with 2000 pixels of space before each.
    Build(Lines(24, "\\sb30000"));
    ASSERT_GT(DocPixels(), 40000);
    data_->scrollBarV = 0;
    data_->scrollBarH = 1;
    UpdateBars();
    GetClientRect(window_, &client_);
    const int32_t extent = DocPixels() + client_.bottom / 2;
    const int32_t factor = (extent + 32000) / 32000;
    ASSERT_GE(factor, 2);
    const SCROLLINFO info = BarInfo(SB_VERT);
    EXPECT_EQ(info.nMax, extent / factor);
    EXPECT_LT(info.nMax, 32000);
    EXPECT_EQ(static_cast<int32_t>(info.nPage), client_.bottom / factor);
    EXPECT_NE(data_->vBarShown, 0);
    // The thumb works in bar units.
    ScrollBy(WM_VSCROLL, SB_THUMBTRACK, 1000);
    EXPECT_EQ(VPixels(), 1000 * factor);
    EXPECT_EQ(BarInfo(SB_VERT).nPos, 1000);
    // The thumb at its end reaches the document's end, where half a client
    // height is still shown.
    ScrollBy(WM_VSCROLL, SB_THUMBPOSITION, info.nMax - static_cast<int32_t>(info.nPage) + 1);
    EXPECT_EQ(VPixels(), DocPixels() - client_.bottom / 2);
}

TEST_F(ScrollingTest, TheBarsFollowTheirModes) {
    Build("\\pard short");
    data_->scrollBarV = data_->scrollBarH = 0;
    doc_->docWidth = PixelsToTwipsX(200);
    UpdateBars();
    // Automatic: nothing to scroll, no bars.
    EXPECT_EQ(data_->vBarShown, 0);
    EXPECT_EQ(data_->hBarShown, 0);
    // Visible: shown whatever the document.
    data_->scrollBarV = 2;
    UpdateBars();
    EXPECT_NE(data_->vBarShown, 0);
    EXPECT_TRUE(GetWindowLongA(window_, GWL_STYLE) & WS_VSCROLL);
    // Automatic with a document wider than the window.
    doc_->docWidth = PixelsToTwipsX(900);
    UpdateBars();
    EXPECT_NE(data_->hBarShown, 0);
    // Invisible hides it again.
    data_->scrollBarV = 1;
    UpdateBars();
    EXPECT_EQ(data_->vBarShown, 0);
    // In design mode the recorded flags stand unless forced.
    control_->SetRunMode(1);
    data_->scrollBarV = 2;
    UpdateBars(0);
    EXPECT_EQ(data_->vBarShown, 0);
    UpdateBars(1);
    EXPECT_NE(data_->vBarShown, 0);
    control_->SetRunMode(2);
}

TEST_F(ScrollingTest, ScrollToCursorBringsTheCaretIntoViewUnlessAClickHoldsTheView) {
    BuildLong();
    TEXTCTX ctx(control_, window_);
    ctx.SetCursor(40, 0, 0, 1, 1);
    const int32_t caretBottom = TwipsToPixelsY(doc_->caret.y) + doc_->caret.height;
    EXPECT_EQ(VPixels(), caretBottom - kWindowH);
    // Back at the top the caret's top meets the view's top.
    ctx.SetCursor(2, 0, 0, 1, 1);
    EXPECT_EQ(VPixels(), TwipsToPixelsY(doc_->caret.y));
    // While a click places the cursor the view stays.
    const int32_t before = VPixels();
    g_scrollSuppressed = 1;
    ctx.SetCursor(50, 0, 0, 1, 1);
    EXPECT_EQ(VPixels(), before);
    g_scrollSuppressed = 0;
    // Horizontally a caret beyond the right edge brings the view along by
    // a quarter of the client width more.
    SetVPixels(0);
    Build("\\pard " + std::string(120, 'w'));
    {
        TEXTCTX wide(control_, window_);
        wide.AcquireDC();  // the caret is measured through it
        wide.SetDocWidth(PixelsToTwipsX(3000));
        for (int32_t p = 0; p < doc_->parCount; ++p) ASSERT_EQ(EnsureParLayout(doc_, ParAt(doc_, p)), 1);
        wide.SetCursor(0, 120, 0, 1, 1);
    }
    const int32_t caretX = TwipsToPixelsX(doc_->caret.x);
    ASSERT_GT(caretX, kWindowW);
    EXPECT_GT(HPixels(), 0);
    EXPECT_LE(caretX + 2, HPixels() + kWindowW);
    {
        TEXTCTX wide(control_, window_);
        wide.SetCursor(0, 0, 0, 1, 1);
    }
    EXPECT_EQ(HPixels(), 0);
}

TEST_F(ScrollingTest, ALineStepMovesTheWindowsContentsAndATransparentOneRepaintsAll) {
    BuildLong();
    UpdateWindow(window_);
    SetVPixels(100);
    ScrollBy(WM_VSCROLL, SB_LINEDOWN);
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(window_, &update, FALSE));
    // Only the strip that came into view waits for painting.
    EXPECT_EQ(update.top, kWindowH - 10);
    EXPECT_EQ(update.bottom, kWindowH);
    UpdateWindow(window_);
    // A page step repaints everything.
    ScrollBy(WM_VSCROLL, SB_PAGEDOWN);
    ASSERT_TRUE(GetUpdateRect(window_, &update, FALSE));
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.bottom, kWindowH);
    UpdateWindow(window_);
    // With a transparent background a line step repaints all of it too.
    data_->transparent = -1;
    ScrollBy(WM_VSCROLL, SB_LINEUP);
    ASSERT_TRUE(GetUpdateRect(window_, &update, FALSE));
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.bottom, kWindowH);
    data_->transparent = 0;
    UpdateWindow(window_);
    // The frozen level moves the position and leaves the window alone.
    doc_->writeProtect = 2;
    const int32_t before = VPixels();
    ScrollBy(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(VPixels(), before + 10);
    EXPECT_FALSE(GetUpdateRect(window_, &update, FALSE));
}

}  // namespace
