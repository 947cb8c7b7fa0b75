/*
 * Checks how a child window follows its parent's client size by percentage shares, and how the
 * sizing grip in the corner looks and behaves. Tests first make the window, then create the
 * control on it, then add the child. Sizes in the cases are client pixels, and the fixture's
 * helpers convert to and from window and screen coordinates.
 */
#include <gtest/gtest.h>
#include <platform/testing.h>
#include <uisupport/ResizeCtrl.h>

namespace {

using platform::testing::ControlParent;

// Holds the window, its child and the control under test, made afresh for each test. TearDown
// destroys the window before the members are destructed, so the control object still exists while
// the window handles its last messages.
class ResizeCtrlTest : public testing::Test {
protected:
    // A top-level window whose client area is `w` x `h`, with or without a
    // sizing border, and one child at (10, 10) of 40 x 20.
    void Make(DWORD style, int w, int h) {
        // Grows the wanted client rectangle by the frame, since CreateEx takes the outer size.
        CRect r(0, 0, w, h);
        ::AdjustWindowRectEx(&r, style, FALSE, 0);
        wnd_.CreateEx(0, AfxRegisterWndClass(0), "resize", style | WS_VISIBLE, r, nullptr, 0);
        child_ = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20, wnd_.m_hWnd, nullptr,
                                   nullptr, nullptr);
    }
    void TearDown() override {
        if (wnd_.m_hWnd)
            wnd_.DestroyWindow();
    }
    // Works out the outer size from the window's present style, so it suits windows with and
    // without a sizing border. The position stays put.
    void SetClientSize(int w, int h) {
        CRect r(0, 0, w, h);
        ::AdjustWindowRectEx(&r, static_cast<DWORD>(wnd_.GetStyle()), FALSE, 0);
        wnd_.SetWindowPos(nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }
    // GetWindowRect answers in screen coordinates; mapping the rectangle as two points turns them
    // into the parent's client coordinates, in which the expected values are written.
    CRect ChildRect() const {
        CRect r;
        ::GetWindowRect(child_, &r);
        ::MapWindowPoints(nullptr, wnd_.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    CWnd wnd_;
    HWND child_ = nullptr;
    CResizeCtrl resize_;
};

TEST_F(ResizeCtrlTest, AddRefusesSharesOutsideTheWhole) {
    Make(WS_OVERLAPPEDWINDOW, 200, 100);
    ASSERT_TRUE(resize_.Create(&wnd_, TRUE, 100));
    const struct {
        int left, top, width, height;
        bool accepted;
    } cases[] = {
        {60, 0, 50, 0, false},  // 110 > 100
        {0, 60, 0, 41, false},  {-1, 0, 0, 0, false}, {0, 0, 101, 0, false},
        {50, 50, 50, 50, true}, {0, 0, 100, 100, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<bool>(resize_.Add(child_, c.left, c.top, c.width, c.height)), c.accepted)
            << c.left << " " << c.top << " " << c.width << " " << c.height;
    // A value that is no window handle is refused even though its shares are fine.
    EXPECT_FALSE(resize_.Add(reinterpret_cast<HWND>(0x7777), 0, 0, 0, 0));
    CResizeCtrl other;
    EXPECT_FALSE(other.Create(nullptr));
}

TEST_F(ResizeCtrlTest, SharesCarryTheirRemainders) {
    Make(WS_OVERLAPPEDWINDOW, 200, 100);
    ASSERT_TRUE(resize_.Create(&wnd_, TRUE, 100));
    // Half of a width change moves the child sideways, and the whole of a height change goes into
    // its height.
    ASSERT_TRUE(resize_.Add(child_, 50, 0, 0, 100));
    // Each row: the new client size and the child's rectangle after it.
    const struct {
        int cw, ch;
        CRect child;
    } steps[] = {
        {203, 100, {11, 10, 51, 30}},  // +3 at 50%: 1, the remainder 50 carries
        {206, 100, {13, 10, 53, 30}},  // +3 again: 2
        {206, 70, {13, 10, 53, 10}},   // height -30 of 20: stops at 0, owes 10
        {206, 75, {13, 10, 53, 10}},   // +5 pays back part of the debt
        {206, 90, {13, 10, 53, 20}},   // +15: the last 5 owed, then 10 of growth
    };
    // The steps build on each other, so their order matters. In the second, 3 pixels at 50 make
    // 150, plus the carried 50 gives 200, which is 2 whole pixels: left goes from 11 to 13.
    for (const auto& s : steps) {
        SetClientSize(s.cw, s.ch);
        EXPECT_EQ(ChildRect(), s.child) << s.cw << "x" << s.ch;
    }
}

TEST_F(ResizeCtrlTest, DisablingGivesTheWindowItsProcedureBack) {
    Make(WS_OVERLAPPEDWINDOW, 200, 100);
    LONG_PTR before = ::GetWindowLongPtrA(wnd_.m_hWnd, GWLP_WNDPROC);
    ASSERT_TRUE(resize_.Create(&wnd_, TRUE, 100));
    EXPECT_NE(::GetWindowLongPtrA(wnd_.m_hWnd, GWLP_WNDPROC), before);
    // The property name is spelled out here and must stay the same as the one the control sets.
    EXPECT_NE(::GetPropA(wnd_.m_hWnd, "___CResizeCtrl___Class___"), nullptr);
    resize_.SetEnabled(FALSE);
    EXPECT_EQ(::GetWindowLongPtrA(wnd_.m_hWnd, GWLP_WNDPROC), before);
    EXPECT_EQ(::GetPropA(wnd_.m_hWnd, "___CResizeCtrl___Class___"), nullptr);
}

TEST_F(ResizeCtrlTest, GripOfAWindowWithoutSizingBorderCanBeDragged) {
    // This style has no sizing border, so the system offers no corner to drag and the control has
    // to do the sizing itself.
    Make(WS_POPUP | WS_CAPTION, 200, 100);
    ASSERT_TRUE(resize_.Create(&wnd_, TRUE, 100));
    resize_.SetGripEnabled(TRUE);
    resize_.SetMinTrackSize(CSize(100, 80));
    resize_.SetMaxTrackSize(CSize(600, 400));
    ASSERT_TRUE(resize_.Add(child_, 0, 0, 100, 0));
    CRect grip = resize_.GetGripRect();
    ASSERT_FALSE(grip.IsRectEmpty());
    // Right and bottom lie just past the last pixel, so they equal the client size.
    EXPECT_EQ(grip.BottomRight(), CPoint(200, 100));

    POINT inside{grip.left + 2, grip.top + 2};
    platform::testing::MoveMouse(wnd_.m_hWnd, inside);
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_SIZENWSE));

    CRect before;
    wnd_.GetWindowRect(&before);
    // The grip is caught 2 pixels inside its corner, and the window must grow by the distance
    // moved, not jump to the pointer.
    platform::testing::Drag(wnd_.m_hWnd, inside, POINT{inside.x + 30, inside.y + 20});
    CRect after;
    wnd_.GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    EXPECT_EQ(after.Width(), before.Width() + 30);
    EXPECT_EQ(after.Height(), before.Height() + 20);
    EXPECT_EQ(ChildRect().Width(), 70);  // the child took the whole width change
    EXPECT_EQ(resize_.GetGripRect().BottomRight(), CPoint(230, 120));
    // The mouse capture must be gone after the drag, or later clicks would still go to this
    // window.
    EXPECT_EQ(::GetCapture(), nullptr);

    // With only the height free, the corner offers vertical sizing alone.
    resize_.SetMaxTrackSize(CSize(100, 400));
    // Leaves the grip first, so the next move enters it anew and the cursor is chosen under the
    // new limits. Width is now fixed at 100 by both limits, while height may run from 80 to 400.
    platform::testing::MoveMouse(wnd_.m_hWnd, POINT{5, 5});
    platform::testing::MoveMouse(wnd_.m_hWnd, POINT{225, 115});
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_SIZENS));
}

TEST_F(ResizeCtrlTest, GripIsPaintedInTheCorner) {
    Make(WS_OVERLAPPEDWINDOW, 200, 100);
    ASSERT_TRUE(resize_.Create(&wnd_, TRUE, 100));
    resize_.SetGripEnabled(TRUE);
    const COLORREF marker = RGB(9, 200, 9);
    resize_.SetGripFunctions(nullptr, [](const CResizeCtrl*, CDC* dc, int x, int y) {
        dc->FillSolidRect(x, y, 4, 4, RGB(9, 200, 9));
    });
    wnd_.Invalidate();
    // Paints at once, so the pixels are on screen before they are read.
    wnd_.UpdateWindow();
    CDC* dc = wnd_.GetDC();
    CRect grip = resize_.GetGripRect();
    // The callback fills 4 x 4 pixels from the point it is given, so a pixel 1 inside the grip's
    // corner is marked and one 2 outside is not.
    EXPECT_EQ(dc->GetPixel(grip.left + 1, grip.top + 1), marker);
    EXPECT_NE(dc->GetPixel(grip.left - 2, grip.top - 2), marker);
    wnd_.ReleaseDC(dc);
}

}  // namespace
