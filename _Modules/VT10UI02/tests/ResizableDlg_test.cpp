// The resizable dialog: resize bindings and their arithmetic, tracking
// limits while dragging, the grip and its hit test, removing the sizing
// border, and the remembered sizes of the run.
#include "DialogTestSupport.h"

#include <OwnerDrawResizeDlg2.h>
#include <ResizeBindings.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using dlgtest::TestModule;

// Opens up the dialog's protected bindings. The reference leads to the dialog's own set, so what a
// test adds there is what the dialog itself applies when it is resized.
class CResizeProbe : public COwnerDrawResizeDlg2 {
public:
    using COwnerDrawResizeDlg2::COwnerDrawResizeDlg2;
    CResizeBindings& Bindings() { return m_resizeBindings; }
};

// Each test starts with a shown, modeless IDD_STANDARD dialog that has no parent. Tests may
// destroy it themselves or open further dialogs through Open.
class ResizableDlgTest : public ::testing::Test {
protected:
    void SetUp() override { m_dialog = Open(IDD_STANDARD); }
    void TearDown() override {
        // A test may have destroyed the window already, as SizesAreRememberedForTheRun does, so
        // the handle is checked before DestroyWindow.
        if (m_dialog && ::IsWindow(m_dialog->m_hWnd)) m_dialog->DestroyWindow();
        platform::testing::PumpUntilIdle();
    }
    // Sets the help id before Create, so the dialog has it from the start of its creation, and
    // pumps the queue so that the test measures a settled window. The check is EXPECT and not
    // ASSERT because ASSERT needs a function that returns void.
    static std::unique_ptr<CResizeProbe> Open(UINT id, UINT helpId = 0) {
        auto dialog = std::make_unique<CResizeProbe>(id, nullptr, TestModule());
        dialog->SetHelpID(helpId);
        EXPECT_TRUE(dialog->Create(nullptr));
        dialog->ShowWindow(SW_SHOW);
        platform::testing::PumpUntilIdle();
        return dialog;
    }
    static CRect WindowRect(CWnd* window) {
        CRect rect;
        window->GetWindowRect(&rect);
        return rect;
    }
    std::unique_ptr<CResizeProbe> m_dialog;
};

TEST(ResizeBindingTest, SharesOfTheSizeChange) {
    platform::testing::ControlParent parent({});
    CRect client;
    ::GetClientRect(parent.Handle(), &client);
    // The four numbers are percentages of the parent's growth: left and top move the child, width
    // and height stretch it. With 33, 0, 33, 0 and a growth of 10, each share is 3.3, cut to 3:
    // the left edge goes from 300 to 303, and the right edge takes both the move and the stretch,
    // 380 + 3 + 3 = 386. A shrinking parent gives negative shares, so 100 percent of -15 moves the
    // child from 300 to 285.
    struct Case {
        int left, top, width, height;
        CSize grow;
        CRect expected;  // from a child at (300, 100) of 80 x 20
    } const cases[] = {
        {100, 50, 0, 0, {40, 30}, {340, 115, 420, 135}},
        {0, 0, 100, 100, {40, 30}, {300, 100, 420, 150}},
        {50, 50, 0, 0, {40, 30}, {320, 115, 400, 135}},
        {33, 0, 33, 0, {10, 0}, {303, 100, 386, 120}},  // 3.3 truncated to 3
        {100, 100, 0, 0, {-15, -10}, {285, 90, 365, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.width << "," << c.height);
        ::SetWindowPos(parent.Handle(), nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
        // A new child for each case, since the previous case moved its own away from the starting
        // rectangle.
        HWND child = parent.MakeControl("BUTTON", WS_CHILD | WS_VISIBLE, "bound", 10, {300, 100, 380, 120});
        CResizeBindings bindings;
        // Bound while the parent is back at 640 x 480, so the resize that follows amounts to
        // exactly c.grow.
        bindings.Add(CWnd::FromHandle(child), c.left, c.top, c.width, c.height);
        ::SetWindowPos(parent.Handle(), nullptr, 0, 0, 640 + c.grow.cx, 480 + c.grow.cy, SWP_NOMOVE | SWP_NOZORDER);
        // Nothing connects this bare parent to the bindings, so the test reports the new size
        // itself.
        bindings.OnSizeChange();
        EXPECT_EQ(dlgtest::ChildRect(child), c.expected);
        ::DestroyWindow(child);
        // A binding whose child has gone is skipped.
        bindings.OnSizeChange();
    }
}

TEST(ResizeBindingTest, SetRebindsAndDeleteForgets) {
    platform::testing::ControlParent parent({});
    ::SetWindowPos(parent.Handle(), nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
    CWnd* a = CWnd::FromHandle(parent.MakeControl("BUTTON", WS_CHILD | WS_VISIBLE, "a", 11, {10, 10, 50, 30}));
    CWnd* b = CWnd::FromHandle(parent.MakeControl("BUTTON", WS_CHILD | WS_VISIBLE, "b", 12, {60, 10, 100, 30}));
    CWnd* c = CWnd::FromHandle(parent.MakeControl("BUTTON", WS_CHILD | WS_VISIBLE, "c", 13, {110, 10, 150, 30}));
    CResizeBindings bindings;
    bindings.Add(a, 100, 0, 0, 0);
    bindings.Add(a, 0, 100, 0, 0);  // replaces the first
    bindings.Add(b, 100, 0, 0, 0);
    bindings.Set(c, 100, 100, 0, 0);  // no binding: nothing
    bindings.Add(c, 0, 0, 100, 0);
    // Three and not four: the second Add for a took the place of its first binding.
    EXPECT_EQ(bindings.GetCount(), 3);
    bindings.Delete(b);
    // Deleting a child that is no longer bound is harmless and leaves the count at 2.
    bindings.Delete(b);
    EXPECT_EQ(bindings.GetCount(), 2);
    ::SetWindowPos(parent.Handle(), nullptr, 0, 0, 660, 490, SWP_NOMOVE | SWP_NOZORDER);
    bindings.OnSizeChange();
    // The parent grew by 20 x 10. Only the second binding of a applies, so it moves down 10; had
    // the first survived, it would also have moved right by 20.
    EXPECT_EQ(dlgtest::ChildRect(a->m_hWnd), CRect(10, 20, 50, 40));
    // With its binding deleted, b stays where it was created.
    EXPECT_EQ(dlgtest::ChildRect(b->m_hWnd), CRect(60, 10, 100, 30));
    // The whole growth in width goes to c's width: its right edge moves from 150 to 170 and its
    // left edge stays.
    EXPECT_EQ(dlgtest::ChildRect(c->m_hWnd), CRect(110, 10, 170, 30));
    bindings.DeleteAll();
    EXPECT_EQ(bindings.GetCount(), 0);
}

// Here the dialog applies its bindings by itself: the test resizes the window and does not call
// OnSizeChange. Of a growth of 40 x 30, shares of 100 and 50 percent move the button by 40 and 15.
TEST_F(ResizableDlgTest, BoundControlsFollowTheDialog) {
    CWnd* apply = m_dialog->GetDlgItem(IDC_APPLY);
    const CRect before = dlgtest::ChildRect(apply->m_hWnd);
    m_dialog->Bindings().Add(apply, 100, 50, 0, 0);
    const CRect window = WindowRect(m_dialog.get());
    m_dialog->SetWindowPos(nullptr, 0, 0, window.Width() + 40, window.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
    CRect expected = before;
    expected.OffsetRect(40, 15);
    EXPECT_EQ(dlgtest::ChildRect(apply->m_hWnd), expected);
}

// WM_SIZING passes the proposed window rectangle, which the dialog corrects in place. The dragged
// edge gives way and the opposite one stays fixed. Dragging the left edge to 150 with the right at
// 500 proposes a width of 350; the minimum of 400 puts the left edge back at 500 - 400 = 100. From
// the top left corner, 1000 x 800 is cut to 900 x 700, which moves left and top to 100.
TEST_F(ResizableDlgTest, SizingKeepsWithinTheLimits) {
    m_dialog->SetMinimumTrackingSize(CSize(400, 300));
    m_dialog->SetMaximumTrackingSize(CSize(900, 700));
    struct Case {
        UINT edge;
        CRect proposed;
        CRect expected;
    } const cases[] = {
        {WMSZ_LEFT, {150, 100, 500, 500}, {100, 100, 500, 500}},
        {WMSZ_RIGHT, {100, 100, 450, 500}, {100, 100, 500, 500}},
        {WMSZ_TOP, {100, 300, 600, 500}, {100, 200, 600, 500}},
        {WMSZ_BOTTOMRIGHT, {100, 100, 300, 200}, {100, 100, 500, 400}},
        {WMSZ_TOPLEFT, {0, 0, 1000, 800}, {100, 100, 1000, 800}},
        {WMSZ_BOTTOMLEFT, {0, 100, 1000, 900}, {100, 100, 1000, 800}},
        {WMSZ_TOPRIGHT, {100, 0, 1200, 800}, {100, 100, 1000, 800}},
        {WMSZ_BOTTOM, {100, 100, 600, 1000}, {100, 100, 600, 800}},
        {WMSZ_RIGHT, {100, 100, 700, 500}, {100, 100, 700, 500}},  // within limits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge);
        CRect rect = c.proposed;
        m_dialog->SendMessage(WM_SIZING, c.edge, reinterpret_cast<LPARAM>(&rect));
        EXPECT_EQ(rect, c.expected);
    }
    // Starts zeroed, so the limits checked below must have been written while the message was
    // handled.
    MINMAXINFO info{};
    m_dialog->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(CPoint(info.ptMinTrackSize), CPoint(400, 300));
    EXPECT_EQ(CPoint(info.ptMaxSize), CPoint(900, 700));
}

TEST_F(ResizableDlgTest, OpeningClearsTheMinimum) {
    EXPECT_EQ(m_dialog->GetMinimumTrackingSize(), CSize(0, 0));
    EXPECT_EQ(m_dialog->GetMaximumTrackingSize(), CSize(INT_MAX, INT_MAX));
    // Without an argument the current window size becomes the minimum, so the dialog can then be
    // enlarged but not dragged smaller than it is now.
    m_dialog->SetMinimumTrackingSize();
    EXPECT_EQ(m_dialog->GetMinimumTrackingSize(), WindowRect(m_dialog.get()).Size());
}

TEST_F(ResizableDlgTest, GripAnswersAsTheSizingCorner) {
    CRect grip;
    m_dialog->GetGripRect(&grip);
    EXPECT_EQ(grip.Size(), CSize(12, 12));
    CRect client;
    m_dialog->GetClientRect(&client);
    // The grip rectangle is in screen coordinates, so the client rectangle has to be converted
    // before their corners can be compared.
    m_dialog->ClientToScreen(&client);
    EXPECT_EQ(grip.BottomRight(), client.BottomRight());
    // WM_NCHITTEST takes a screen position, so the grip rectangle serves as it is; 5 pixels in is
    // well inside its 12 x 12.
    const LPARAM inside = MAKELPARAM(grip.left + 5, grip.top + 5);
    EXPECT_EQ(m_dialog->SendMessage(WM_NCHITTEST, 0, inside), HTBOTTOMRIGHT);

    // The grip is painted in magenta-keyed form in the corner.
    platform::testing::ClientPicture withGrip(m_dialog->m_hWnd);

    // Without the sizing border: no grip, the corner is plain client area,
    // and the client keeps its size.
    const CSize clientSize = client.Size();
    m_dialog->EnableResizeBorder(TRUE);
    EXPECT_TRUE(m_dialog->IsResizableBorder());
    m_dialog->EnableResizeBorder(FALSE);
    EXPECT_FALSE(m_dialog->IsResizableBorder());
    EXPECT_EQ(dlgtest::ClientSize(m_dialog.get()), clientSize);
    // Asked for again, because changing the frame may shift the client area on the screen.
    m_dialog->GetGripRect(&grip);
    EXPECT_EQ(m_dialog->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(grip.left + 5, grip.top + 5)), HTCLIENT);
    platform::testing::ClientPicture withoutGrip(m_dialog->m_hWnd);
    const RECT corner = {clientSize.cx - 12, clientSize.cy - 12, clientSize.cx, clientSize.cy};
    EXPECT_FALSE(withGrip.SameAs(withoutGrip, corner));
    // Leaves out the 12 pixel strips along the whole right and bottom edges, not just the grip's
    // corner, so differences there go unchecked.
    const RECT elsewhere = {0, 0, clientSize.cx - 12, clientSize.cy - 12};
    EXPECT_TRUE(withGrip.SameAs(withoutGrip, elsewhere));
}

TEST_F(ResizableDlgTest, SizesAreRememberedForTheRun) {
    // The user drags the dialog larger; the size at each WM_SIZING is kept.
    const CRect opened = WindowRect(m_dialog.get());
    m_dialog->SetWindowPos(nullptr, 0, 0, opened.Width() + 60, opened.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
    CRect proposed = WindowRect(m_dialog.get());
    // The proposed rectangle is the window's present one, so the message asks for no change of
    // size and serves to have the enlarged size recorded.
    m_dialog->SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed));
    const CSize remembered = WindowRect(m_dialog.get()).Size();
    m_dialog->DestroyWindow();

    // Reopened: back at that size, centred where the new window opened.
    auto again = Open(IDD_STANDARD);
    // Read before the restore, because the expected position is worked out from where the new
    // window first opened.
    const CRect fresh = WindowRect(again.get());
    again->PersistResize_Restore();
    const CRect restored = WindowRect(again.get());
    EXPECT_EQ(restored.Size(), remembered);
    // Centring splits the growth of 60 x 40 evenly between opposite sides, so the left edge moves
    // out by 30 and the top by 20.
    EXPECT_EQ(restored.left, fresh.left - 30);
    EXPECT_EQ(restored.top, fresh.top - 20);
    // TearDown looks after m_dialog alone, so a dialog opened inside a test is destroyed by the
    // test.
    again->DestroyWindow();

    // Another help id is another key: the dialog keeps its own size.
    auto other = Open(IDD_STANDARD, 77);
    const CRect own = WindowRect(other.get());
    other->PersistResize_Restore();
    // Nothing was recorded under help id 77, so the restore leaves both size and position
    // untouched.
    EXPECT_EQ(WindowRect(other.get()), own);
    other->DestroyWindow();
}

}  // namespace
