// The off-screen bracket's decisions: memory device context or not by run
// mode, flags and the document's background, the background fill, the
// transparent text background, the snapshot and the bitmap picture, and the
// shared bitmap sized for the largest live control and freed after use.
#include "WindowPaintFixture.h"

#include <ocidl.h>
#include <olectl.h>

namespace {

constexpr COLORREF kOffscreenBack = RGB(10, 20, 200);
constexpr COLORREF kPictureRed = RGB(255, 0, 0);

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

class OffscreenTest : public WindowPaintTest {
public:
    void SetUp() override {
        WindowPaintTest::SetUp();
        doc_->backColour = kOffscreenBack;
        ctx = new TEXTCTX(control_, window_);
        ctx->AcquireDC();
        windowDC = ctx->hdc;
        ctx->GetClipRectDoc(&ctx->clip);
        ctx->shellClip = ctx->clip;
    }
    void TearDown() override {
        delete ctx;
        if (picture_) picture_->Release();
        if (snapshot_) DeleteObject(snapshot_);
        doc_->backgroundPicture = nullptr;
        doc_->backgroundSnapshot = nullptr;
        WindowPaintTest::TearDown();
    }
    // A red bitmap picture of w x h pixels at (x, y) pixels.
    void GivePicture(int x = 100, int y = 20, int w = 50, int h = 20) {
        if (picture_) picture_->Release();
        picture_ = nullptr;
        PICTDESC desc{};
        desc.cbSizeofstruct = sizeof desc;
        desc.picType = PICTYPE_BITMAP;
        desc.bmp.hbitmap = SolidBitmap(windowDC, w, h, kPictureRed);
        ASSERT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, reinterpret_cast<void**>(&picture_)), S_OK);
        doc_->backgroundPicture = picture_;
        doc_->backgroundX = PixelsToTwipsX(x);
        doc_->backgroundY = PixelsToTwipsY(y);
        doc_->backgroundWidth = PixelsToTwipsX(w);
        doc_->backgroundHeight = PixelsToTwipsY(h);
    }
    // A yellow snapshot of what lies under the whole control.
    void GiveSnapshot() {
        if (snapshot_) DeleteObject(snapshot_);
        snapshot_ = SolidBitmap(windowDC, kWindowW, kWindowH, RGB(255, 255, 0));
        doc_->backgroundSnapshot = snapshot_;
        doc_->snapshotWidth = PixelsToTwipsX(kWindowW);
        doc_->snapshotHeight = PixelsToTwipsY(kWindowH);
    }

    TEXTCTX* ctx = nullptr;
    HDC windowDC = nullptr;
    IPicture* picture_ = nullptr;
    HBITMAP snapshot_ = nullptr;
};

TEST_F(OffscreenTest, TheMemoryDeviceContextIsTakenByRunModeFlagsAndBackground) {
    struct Case {
        const char* name;
        int runMode;
        bool noBuffering, snapshot, picture;
        int flags;
        bool memory, transparent;
    };
    const Case cases[] = {
        // A window repaint goes off the screen only over a snapshot or a
        // picture.
        {"window repaint", 2, false, false, false, 2, false, true},
        {"after typing", 2, false, false, false, 5, true, false},
        {"after a format change", 2, false, false, false, 4, false, false},
        {"no buffering", 2, true, false, false, 5, false, false},
        {"design time, whatever is asked", 1, false, false, false, 7, false, false},
        {"design time with a snapshot", 1, false, true, false, 0, true, true},
        {"a snapshot overrides no buffering", 2, true, true, false, 0, true, true},
        {"a bitmap picture overrides no buffering", 2, true, false, true, 0, true, true},
        {"a bitmap picture at design time", 1, false, false, true, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control_->SetRunMode(c.runMode);
        doc_->noBuffering = c.noBuffering ? 1 : 0;
        if (c.snapshot) GiveSnapshot();
        if (c.picture) GivePicture();
        // The band of the paint area lies lower than the view's top, so the
        // offsets show which device context they serve.
        Scroll(300);
        ctx->GetClipRectDoc(&ctx->clip);
        ctx->shellClip = RECT{0, 900, 3000, 1800};
        HDC measuring = doc_->screenDC;
        EXPECT_EQ(ctx->BeginOffscreenPaint(c.flags), 1);
        EXPECT_EQ(ctx->hdc != windowDC, c.memory);
        EXPECT_EQ(ctx->savedWindowDC, c.memory ? windowDC : nullptr);
        EXPECT_EQ(ctx->yOffset, c.memory ? ctx->paintTop : 300);
        EXPECT_EQ(ctx->xOffset, c.memory ? ctx->paintLeft : 0);
        EXPECT_EQ(GetBkMode(ctx->hdc), c.transparent ? TRANSPARENT : OPAQUE);
        // Painting measures where it draws.
        EXPECT_EQ(doc_->screenDC, ctx->hdc);
        EXPECT_EQ(GetCurrentObject(ctx->hdc, OBJ_PEN), GetStockObject(NULL_PEN));
        EXPECT_EQ(g_offscreenBitmap != nullptr, c.memory);
        ctx->EndOffscreenPaint();
        EXPECT_EQ(ctx->hdc, windowDC);
        EXPECT_EQ(ctx->savedWindowDC, nullptr);
        EXPECT_EQ(ctx->yOffset, 300);
        EXPECT_EQ(ctx->xOffset, 0);
        EXPECT_EQ(doc_->screenDC, measuring);
        EXPECT_NE(GetCurrentObject(windowDC, OBJ_PEN), GetStockObject(NULL_PEN));
        // The memory device context and the shared bitmap are gone.
        EXPECT_EQ(doc_->memDC, nullptr);
        EXPECT_EQ(g_offscreenBitmap, nullptr);
        SetBkMode(windowDC, OPAQUE);
        doc_->backgroundSnapshot = nullptr;
        doc_->backgroundPicture = nullptr;
    }
}

TEST_F(OffscreenTest, ThePaintAreaIsTheClipInsideTheShellsCopyOnWholePixels) {
    // The window's client area starts at screen x 40: the left edge goes
    // down to screen x 32, 8 pixels left of the client area.
    ctx->clip = RECT{0, 0, 6000, 2400};
    struct Case {
        RECT shell;
        int32_t top, height, left, width;
    };
    const Case cases[] = {
        // The copy narrower: its right edge; the clip's otherwise, to 16.
        {RECT{0, 600, 3000, 1500}, 600, 900, -120, 3120},
        {RECT{0, -600, 9000, 9000}, 0, 2400, -120, 6128},
        // A copy starting inside a pixel starts at that pixel, and its left
        // edge at a multiple of 16 screen pixels.
        {RECT{1510, 607, 9000, 1500}, 600, 900, 1320, 4688},
    };
    for (const Case& c : cases) {
        ctx->shellClip = c.shell;
        ctx->ComputePaintArea();
        EXPECT_EQ(ctx->paintTop, c.top);
        EXPECT_EQ(ctx->paintHeight, c.height);
        EXPECT_EQ(ctx->paintLeft, c.left);
        EXPECT_EQ(ctx->paintWidth, c.width);
    }
}

TEST_F(OffscreenTest, TheBackgroundColourFillsTheAreaWhenAskedOrInTheMemoryImage) {
    struct Case {
        int flags;
        COLORREF shown;
    };
    // Straight to the window without bit 2 nothing is filled; the memory
    // image starts filled with the background colour.
    for (Case c : {Case{kOffscreenFill, kOffscreenBack}, Case{0, kGreen}, Case{kOffscreenMemory, kOffscreenBack},
                   Case{kOffscreenMemory | kOffscreenFill, kOffscreenBack}}) {
        SCOPED_TRACE(c.flags);
        FillWindow(kGreen);
        ctx->shellClip = RECT{0, 300, 3000, 1500};
        ctx->BeginOffscreenPaint(c.flags);
        ctx->EndOffscreenPaint();
        EXPECT_EQ(WindowPixel(50, 50), c.shown);
        // Outside the area the window keeps what it had.
        EXPECT_EQ(WindowPixel(50, 150), kGreen);
        EXPECT_EQ(WindowPixel(300, 50), kGreen);
    }
}

TEST_F(OffscreenTest, TheSnapshotIsCopiedBehindEverything) {
    control_->SetRunMode(1);
    GiveSnapshot();
    FillWindow(kGreen);
    EXPECT_EQ(ctx->BeginOffscreenPaint(kOffscreenFill), 1);
    EXPECT_NE(ctx->hdc, windowDC);
    ctx->EndOffscreenPaint();
    EXPECT_EQ(WindowPixel(10, 10), RGB(255, 255, 0));
    EXPECT_EQ(WindowPixel(kWindowW - 20, kWindowH - 2), RGB(255, 255, 0));
}

TEST_F(OffscreenTest, ABitmapPictureIsDrawnBeforeTheTextInEitherMode) {
    GivePicture();
    for (int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        control_->SetRunMode(mode);
        FillWindow(kGreen);
        EXPECT_EQ(ctx->BeginOffscreenPaint(0), 1);
        EXPECT_EQ(ctx->hdc != windowDC, mode == 2);
        // At design time it is on the window already.
        EXPECT_EQ(WindowPixel(120, 30), mode == 2 ? kGreen : kPictureRed);
        ctx->EndOffscreenPaint();
        EXPECT_EQ(WindowPixel(100, 20), kPictureRed);
        EXPECT_EQ(WindowPixel(149, 39), kPictureRed);
        // Around it the area holds the background colour.
        EXPECT_EQ(WindowPixel(99, 30), kOffscreenBack);
        EXPECT_EQ(WindowPixel(150, 30), kOffscreenBack);
        EXPECT_EQ(WindowPixel(120, 40), kOffscreenBack);
    }
}

TEST_F(OffscreenTest, OverABitmapPictureTheGapsAndLineBackgroundsKeepThePicture) {
    ASSERT_EQ(Read("{\\rtf1\\ansi\\paperw7200\\margl720\\margr720 First line.\\par\\sb300 Second line.\\par}"), 1);
    Repaint();
    // The picture across the first line, the gap and the second line.
    const int bottom = TwipsToPixelsY(ParAt(doc_, 1)->top + ParAt(doc_, 1)->height);
    GivePicture(0, 0, 50, bottom);
    FillWindow(kGreen);
    Repaint();

    const std::vector<COLORREF> pixels = WindowPixels();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWindowW + static_cast<size_t>(x)]; };
    // Neither the lines nor the gap between the paragraphs are filled: the
    // picture stays, with the text drawn over it.
    const int gapTop = TwipsToPixelsY(ParAt(doc_, 0)->height) + 1, gapBottom = TwipsToPixelsY(ParAt(doc_, 1)->top);
    ASSERT_GT(gapBottom - gapTop, 10);
    int gapRed = 0, ink = 0, back = 0;
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < 50; ++x) {
            const COLORREF c = at(x, y);
            back += c == kOffscreenBack || c == kWhite;
            ink += GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
            gapRed += y >= gapTop && y < gapBottom && c == kPictureRed;
        }
    EXPECT_EQ(back, 0);
    EXPECT_GT(ink, 50);
    EXPECT_EQ(gapRed, 50 * (gapBottom - gapTop));
    // Beside the picture the background colour.
    EXPECT_EQ(at(300, bottom / 2), kOffscreenBack);
}

TEST_F(OffscreenTest, ASecondBracketLeavesTheFirstInForce) {
    // A font selected through the context before: the window's own font is
    // the one the context puts back at its end.
    ctx->SelectFont(0);
    const HFONT windowFont = ctx->savedFont;
    ASSERT_NE(windowFont, nullptr);
    ASSERT_EQ(ctx->BeginOffscreenPaint(kOffscreenMemory | kOffscreenTransparentText), 1);
    HDC memory = ctx->hdc;
    ASSERT_NE(memory, windowDC);
    const int32_t top = ctx->paintTop;
    ctx->shellClip = RECT{0, 900, 3000, 1800};
    EXPECT_EQ(ctx->BeginOffscreenPaint(kOffscreenFill), 1);
    EXPECT_EQ(ctx->hdc, memory);
    EXPECT_EQ(doc_->memDC, memory);
    EXPECT_EQ(ctx->paintTop, top);
    EXPECT_EQ(GetBkMode(memory), TRANSPARENT);
    ctx->SelectFont(0);
    ctx->EndOffscreenPaint();
    EXPECT_EQ(ctx->hdc, windowDC);
    EXPECT_EQ(doc_->memDC, nullptr);
    EXPECT_EQ(ctx->bracketDepth, 0);
    EXPECT_EQ(ctx->savedFont, windowFont);
    // Closing the second one too changes nothing more.
    ctx->EndOffscreenPaint();
    EXPECT_EQ(ctx->hdc, windowDC);
    EXPECT_EQ(ctx->savedFont, windowFont);
}

TEST_F(OffscreenTest, AContextEndingInsideABracketClosesIt) {
    HDC measuring = doc_->screenDC;
    {
        TEXTCTX inner(control_, window_);
        inner.BindDC(windowDC);
        inner.GetClipRectDoc(&inner.clip);
        inner.shellClip = inner.clip;
        FillWindow(kGreen);
        ASSERT_EQ(inner.BeginOffscreenPaint(kOffscreenMemory), 1);
        ASSERT_NE(doc_->memDC, nullptr);
    }
    EXPECT_EQ(doc_->memDC, nullptr);
    EXPECT_EQ(g_offscreenBitmap, nullptr);
    EXPECT_EQ(doc_->screenDC, measuring);
    EXPECT_EQ(WindowPixel(10, 10), kOffscreenBack);
}

TEST_F(OffscreenTest, TheSharedBitmapHoldsTheLargestLiveControlAndIsFreedAfterUse) {
    // This control's window and two more: 300 x 200 and 500 x 100 make a
    // bitmap of 608 x 304.
    SetWindowPos(window_, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    CQLT32Ctrl other;
    HWND otherWindow = MakeWindow(0, 0, 500, 100);
    other.SetWindow(otherWindow);
    BareControlDocument(&other);
    AddLiveControl(&other);
    HBITMAP shared = GetOffscreenBitmap(windowDC);
    ASSERT_NE(shared, nullptr);
    const SIZE size = BitmapSize(shared);
    EXPECT_EQ(size.cx, 608);
    EXPECT_EQ(size.cy, 304);
    EXPECT_EQ(GetOffscreenBitmap(windowDC), shared);

    // A bracket of the other control uses it and frees it with every
    // memory device context.
    TEXTCTX second(&other, otherWindow);
    second.AcquireDC();
    second.GetClipRectDoc(&second.clip);
    second.shellClip = second.clip;
    ASSERT_EQ(second.BeginOffscreenPaint(kOffscreenMemory), 1);
    EXPECT_EQ(GetCurrentObject(second.hdc, OBJ_BITMAP), shared);
    second.EndOffscreenPaint();
    EXPECT_EQ(g_offscreenBitmap, nullptr);
    EXPECT_EQ(GetObjectType(shared), 0u);
    second.ReleaseDC();
    RemoveLiveControl(&other);
    other.SetWindow(nullptr);
    DestroyWindow(otherWindow);
}

TEST_F(OffscreenTest, AControlOffTheLiveListGetsABitmapThatHoldsItsWindow) {
    // A transparent control at design time is not listed, yet paints off
    // the screen.
    RemoveLiveControl(control_);
    control_->SetRunMode(1);
    GiveSnapshot();
    ASSERT_EQ(ctx->BeginOffscreenPaint(0), 1);
    ASSERT_NE(g_offscreenBitmap, nullptr);
    const SIZE size = BitmapSize(g_offscreenBitmap);
    EXPECT_EQ(size.cx, 512);
    EXPECT_EQ(size.cy, 264);
    ctx->EndOffscreenPaint();
    EXPECT_EQ(doc_->memDC, nullptr);
    EXPECT_EQ(g_offscreenBitmap, nullptr);
}

TEST_F(OffscreenTest, FreeingTheBitmapsDropsEveryLiveDocumentsMemoryDeviceContext) {
    // As the shell frees them when a control's client area changes size.
    HBITMAP shared = GetOffscreenBitmap(windowDC);
    ASSERT_NE(shared, nullptr);
    doc_->memDC = CreateCompatibleDC(windowDC);
    doc_->memPrevBitmap = SelectObject(doc_->memDC, shared);
    FreeOffscreenBitmaps();
    EXPECT_EQ(doc_->memDC, nullptr);
    EXPECT_EQ(doc_->memPrevBitmap, nullptr);
    EXPECT_EQ(g_offscreenBitmap, nullptr);
    EXPECT_EQ(GetObjectType(shared), 0u);
}

}  // namespace
