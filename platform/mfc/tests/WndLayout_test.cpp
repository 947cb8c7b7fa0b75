// Window placement (styles, centring, control-bar layout), the modal loop
// and data exchange with its failure path.
#include <afxwin.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class WndLayoutTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::testing::PumpUntilIdle();
        CWnd::DeleteTempMap();
    }
};

TEST_F(WndLayoutTest, ModifyStyleReportsWhetherAnythingChanged) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "s", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    EXPECT_TRUE(wnd.ModifyStyle(WS_MAXIMIZEBOX, 0));
    EXPECT_FALSE(wnd.GetStyle() & WS_MAXIMIZEBOX);
    EXPECT_FALSE(wnd.ModifyStyle(WS_MAXIMIZEBOX, 0)) << "nothing left to remove";
    EXPECT_TRUE(wnd.ModifyStyleEx(0, WS_EX_TOOLWINDOW, SWP_FRAMECHANGED));
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_TOOLWINDOW);
    wnd.DestroyWindow();
}

TEST_F(WndLayoutTest, CenterWindowCentresOverTheOwnerOrTheWorkArea) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                               nullptr));
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "popup", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, owner.m_hWnd, nullptr));
    popup.CenterWindow();
    CRect rc;
    popup.GetWindowRect(&rc);
    EXPECT_EQ(rc.TopLeft(), CPoint(100 + 150, 100 + 125));

    // A hidden owner does not count: the work area does, and the window
    // stays inside it.
    owner.ShowWindow(SW_HIDE);
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    popup.CenterWindow();
    popup.GetWindowRect(&rc);
    EXPECT_EQ(rc.left, (work.left + work.right) / 2 - 50);
    EXPECT_EQ(rc.top, (work.top + work.bottom) / 2 - 25);
    popup.MoveWindow(0, 0, 100000, 50);
    popup.CenterWindow();
    popup.GetWindowRect(&rc);
    EXPECT_EQ(rc.left, work.left);

    // A child centres in its parent's client area.
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, nullptr, "child", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, owner.m_hWnd, nullptr));
    child.CenterWindow();
    CRect client;
    owner.GetClientRect(&client);
    child.GetWindowRect(&rc);
    owner.ScreenToClient(&rc);
    EXPECT_EQ(rc.TopLeft(), CPoint(client.Width() / 2 - 20, client.Height() / 2 - 10));
    popup.DestroyWindow();
    owner.DestroyWindow();
}

// A bar that docks at the top or the bottom of what WM_SIZEPARENT leaves.
class CFakeBar : public CWnd {
public:
    int height = 20;
    bool bottom = false;

protected:
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam) {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        CRect rc = layout->rect;
        if (bottom) {
            rc.top = rc.bottom - height;
            layout->rect.bottom -= height;
        } else {
            rc.bottom = rc.top + height;
            layout->rect.top += height;
        }
        layout->sizeTotal.cy += height;
        layout->sizeTotal.cx = std::max<LONG>(layout->sizeTotal.cx, rc.Width());
        if (layout->hDWP)
            layout->hDWP = ::DeferWindowPos(layout->hDWP, m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                                            SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFakeBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, &CFakeBar::OnSizeParent)
END_MESSAGE_MAP()

TEST_F(WndLayoutTest, RepositionBarsGivesTheLeftOverPaneWhatTheBarsLeave) {
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400, nullptr,
                               nullptr));
    CFakeBar top, status;
    status.bottom = true;
    status.height = 15;
    ASSERT_TRUE(top.Create(nullptr, "top", WS_VISIBLE, CRect(0, 0, 1, 1), &frame, 0xE800));
    ASSERT_TRUE(status.Create(nullptr, "status", WS_VISIBLE, CRect(0, 0, 1, 1), &frame, 0xE801));
    CWnd view;
    ASSERT_TRUE(view.Create(nullptr, "view", WS_VISIBLE, CRect(0, 0, 1, 1), &frame, AFX_IDW_PANE_FIRST));

    frame.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    CRect client;
    frame.GetClientRect(&client);
    auto placeOf = [&](CWnd& w) {
        CRect rc;
        w.GetWindowRect(&rc);
        frame.ScreenToClient(&rc);
        return rc;
    };
    EXPECT_EQ(placeOf(top), CRect(0, 0, client.right, 20));
    EXPECT_EQ(placeOf(status), CRect(0, client.bottom - 15, client.right, client.bottom));
    EXPECT_EQ(placeOf(view), CRect(0, 20, client.right, client.bottom - 15));

    // A query moves nothing and tells what is left.
    CRect left;
    frame.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &left);
    EXPECT_EQ(left, CRect(0, 20, client.right, client.bottom - 15));
    frame.RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &left, nullptr, FALSE);
    EXPECT_EQ(left, CRect(0, 0, client.right, 35)) << "without stretching: the bars' own total size";
    frame.DestroyWindow();
}

// ---------------------------------------------------------------------------
// A modal window that ends its loop from a posted message.
class CModalWnd : public CWnd {
public:
    int kicks = 0;

protected:
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM lCount) {
        ++kicks;
        if (lCount == 0) PostMessage(WM_APP);
        return FALSE;
    }
    afx_msg LRESULT OnApp(WPARAM, LPARAM) {
        EndModalLoop(IDRETRY);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModalWnd, CWnd)
ON_MESSAGE(WM_KICKIDLE, &CModalWnd::OnKickIdle)
ON_MESSAGE(WM_APP, &CModalWnd::OnApp)
END_MESSAGE_MAP()

TEST_F(WndLayoutTest, RunModalLoopRunsUntilEndModalLoop) {
    CModalWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "modal", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    EXPECT_EQ(wnd.RunModalLoop(MLF_SHOWONIDLE), IDRETRY);
    EXPECT_TRUE(wnd.IsWindowVisible()) << "shown when the loop first went idle";
    EXPECT_GE(wnd.kicks, 1);
    EXPECT_FALSE(wnd.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL));
    wnd.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Data exchange: a window with an edit control that must hold a number.
class CNumberForm : public CWnd {
public:
    int value = 5;
    int exchanges = 0;
    int changeNotifications = 0;
    void DoDataExchange(CDataExchange* pDX) override {
        ++exchanges;
        HWND hEdit = pDX->PrepareEditCtrl(10);
        if (!pDX->m_bSaveAndValidate) {
            ::SetWindowTextA(hEdit, std::to_string(value).c_str());
            return;
        }
        char text[32] = {};
        ::GetWindowTextA(hEdit, text, sizeof text);
        char* end = nullptr;
        const long parsed = std::strtol(text, &end, 10);
        if (end == text || *end != '\0') {
            AfxMessageBox("Please enter an integer.", MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = static_cast<int>(parsed);
    }

protected:
    afx_msg void OnEditChange() { ++changeNotifications; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNumberForm, CWnd)
ON_EN_CHANGE(10, &CNumberForm::OnEditChange)
END_MESSAGE_MAP()

TEST_F(WndLayoutTest, AFailedExchangeTellsTheUserAndPutsTheFocusBackOnTheField) {
    CNumberForm form;
    ASSERT_TRUE(form.CreateEx(0, nullptr, "form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    HWND hOther = ::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 100, 20, form.m_hWnd,
                                    reinterpret_cast<HMENU>(11), nullptr, nullptr);
    HWND hEdit = ::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 40, 100, 20, form.m_hWnd,
                                   reinterpret_cast<HMENU>(10), nullptr, nullptr);
    // Loading the controls: the edit's own EN_CHANGE is not the user's and
    // does not reach the handler.
    EXPECT_TRUE(form.UpdateData(FALSE));
    EXPECT_EQ(form.changeNotifications, 0);
    char text[16] = {};
    ::GetWindowTextA(hEdit, text, sizeof text);
    EXPECT_STREQ(text, "5");

    ::SetWindowTextA(hEdit, "12");
    EXPECT_EQ(form.changeNotifications, 1) << "outside UpdateData the notifications flow";
    EXPECT_TRUE(form.UpdateData(TRUE));
    EXPECT_EQ(form.value, 12);

    platform::testing::ClearRecordedMessageBoxes();
    ::SetWindowTextA(hEdit, "twelve");
    ::SetFocus(hOther);
    EXPECT_FALSE(form.UpdateData(TRUE));
    EXPECT_EQ(form.value, 12) << "the member keeps its last good value";
    EXPECT_EQ(::GetFocus(), hEdit) << "the focus is back on the bad field";
    const LRESULT sel = ::SendMessageA(hEdit, EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(sel), 0);
    EXPECT_EQ(HIWORD(sel), 6) << "with its text selected";
    ASSERT_EQ(platform::testing::RecordedMessageBoxes().size(), 1u);
    platform::testing::ClearRecordedMessageBoxes();

    // A control the window does not have is a programming error, reported
    // and failed rather than crashed on.
    ::DestroyWindow(hEdit);
    EXPECT_FALSE(form.UpdateData(TRUE));
    platform::testing::ClearRecordedMessageBoxes();
    form.DestroyWindow();
}

}  // namespace
