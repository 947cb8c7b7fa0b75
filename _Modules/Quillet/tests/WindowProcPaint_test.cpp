// Erasing and painting through the control procedure: an opaque control
// fills with its back colour; a transparent one shows what its parent
// paints under it, also after it moved over another part of the parent.
#include "WindowProcFixture.h"

#include "BitmapPixels.h"

#include "layout/Offscreen.h"

#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The parent: red left of x = 200, blue right of it.
LRESULT CALLBACK TwoColourParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        RECT left{0, 0, 200, 400}, right{200, 0, 640, 400};
        HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
        FillRect(dc, &left, red);
        FillRect(dc, &right, blue);
        DeleteObject(red);
        DeleteObject(blue);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

class WindowPaintProcTest : public WindowProcFixture {
protected:
    void TearDown() override {
        controls_.clear();
        FreeOffscreenBitmaps();
        WindowProcFixture::TearDown();
    }
    // A window's client pixels as the screen shows them.
    static COLORREF PixelOf(HWND hwnd, int x, int y) {
        HDC window = GetDC(hwnd);
        HDC mem = CreateCompatibleDC(window);
        HBITMAP bitmap = CreateCompatibleBitmap(window, 1, 1);
        HGDIOBJ old = SelectObject(mem, bitmap);
        BitBlt(mem, 0, 0, 1, 1, window, x, y, SRCCOPY);
        SelectObject(mem, old);
        const COLORREF out = ReadBitmapPixels(mem, bitmap, 1, 1)[0];
        DeleteObject(bitmap);
        DeleteDC(mem);
        ReleaseDC(hwnd, window);
        return out;
    }
};

TEST_F(WindowPaintProcTest, AnOpaqueControlErasesWithItsBackColour) {
    RelayedControlWindow& w = Make();
    HDC dc = GetDC(w.hwnd);
    RECT all{0, 0, 50, 50};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(dc, &all, red);
    DeleteObject(red);
    const int32_t erasesBefore = w.control->m_eraseCount;
    w.Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
    ReleaseDC(w.hwnd, dc);
    EXPECT_EQ(w.control->m_eraseCount, erasesBefore + 1);
    EXPECT_EQ(PixelOf(w.hwnd, 10, 10), w.control->GetBackColorRef());
    EXPECT_EQ(w.Doc()->backgroundSnapshot, nullptr);
}

TEST_F(WindowPaintProcTest, ATransparentControlShowsItsParentAlsoAfterAMove) {
    platform::testing::ControlParent::Options options;
    options.className = "QuilletTwoColourParent";
    options.proc = &TwoColourParentProc;
    platform::testing::ControlParent parent(options);
    ASSERT_NE(parent.Handle(), nullptr);
    RelayedControlWindow& w = Make(2, {20, 20, 140, 90}, parent.Handle(), WS_CHILD | WS_VISIBLE);
    ASSERT_NE(w.hwnd, nullptr);
    w.Data()->transparent = -1;
    {
        TEXTCTX ctx(w.control, w.hwnd);
        ctx.InsertString("x", 15, 0, nullptr, 0);
    }
    RedrawWindow(w.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    platform::testing::PumpUntilIdle(500);
    ASSERT_NE(w.Doc()->backgroundSnapshot, nullptr);
    EXPECT_EQ(PixelOf(w.hwnd, 100, 50), kRed) << "the parent's left half under the control";

    // Over the blue half the saved background is taken again.
    MoveWindow(w.hwnd, 300, 20, 120, 70, TRUE);
    platform::testing::PumpUntilIdle(500);
    EXPECT_EQ(PixelOf(w.hwnd, 100, 50), kBlue);
    EXPECT_EQ(PixelOf(w.hwnd, 10, 50), kBlue);
}

}  // namespace
