// CToolTipCtrl and the tool tips of windows: tools by window and by
// rectangle, their texts, hit tests, showing a tip for the mouse, and a
// window's child controls giving their tips from the string resources.
#include "CtrlTestSupport.h"
#include "DocViewResources.h"

#include <memory>

namespace {

// Adds a tip control owned by the parent window. TTS_ALWAYSTIP lets tips appear even when that
// window is inactive, and the initial delay of 1 ms keeps the hover test short.
class CtrlToolTipTest : public CtrlTest {
protected:
    CToolTipCtrl tip;
    void SetUp() override {
        CtrlTest::SetUp();
        ASSERT_TRUE(tip.Create(&parent, TTS_ALWAYSTIP));
        tip.SetDelayTime(TTDT_INITIAL, 1);
    }
    // Relays a mouse move at pt (client coordinates of hWnd) and waits for
    // the initial delay.
    void HoverOver(HWND hWnd, POINT pt) {
        MSG msg{};
        msg.hwnd = hWnd;
        msg.message = WM_MOUSEMOVE;
        // The message carries client coordinates in lParam but screen coordinates in pt, so both
        // forms are filled in and the real cursor is moved to match.
        msg.lParam = MAKELPARAM(pt.x, pt.y);
        POINT screen = pt;
        ::ClientToScreen(hWnd, &screen);
        ::SetCursorPos(screen.x, screen.y);
        msg.pt = screen;
        tip.RelayEvent(&msg);
        // Waits in up to 20 steps of 10 ms and stops once the tip is visible. Pumping is needed
        // for the tip's timer message to be delivered. Running out of steps is not reported here,
        // so the caller has to check visibility.
        for (int i = 0; i < 20 && !tip.IsWindowVisible(); ++i) {
            ::Sleep(10);
            platform::testing::PumpUntilIdle(50);
        }
    }
};

TEST_F(CtrlToolTipTest, ToolsByRectangleAndByWindow) {
    CButton button;
    ASSERT_TRUE(button.Create("OK", WS_VISIBLE | BS_PUSHBUTTON, Box(200, 200, 80, 24), &parent, 50));
    const CRect area(10, 10, 110, 60);
    // A rectangle tool is known by its window together with its ID, here 7, and later calls must
    // name both.
    ASSERT_TRUE(tip.AddTool(&parent, "Area tip", &area, 7));
    // Without a rectangle or an ID the tool is the whole button, known by its window handle.
    ASSERT_TRUE(tip.AddTool(&button, "Button tip"));
    EXPECT_FALSE(tip.AddTool(&parent, "no rectangle", nullptr, 8)) << "a rectangle tool needs its rectangle";
    // The refused tool must not have been counted.
    EXPECT_EQ(tip.GetToolCount(), 2);

    CString text;
    tip.GetText(text, &parent, 7);
    EXPECT_STREQ(text, "Area tip");
    tip.GetText(text, &button);
    EXPECT_STREQ(text, "Button tip");

    TOOLINFO ti{};
    ASSERT_TRUE(tip.GetToolInfo(ti, &button));
    // The flag says that uId is a window handle. The tool's hwnd is then the button's parent, the
    // window that gets its notifications.
    EXPECT_TRUE(ti.uFlags & TTF_IDISHWND);
    EXPECT_EQ(ti.uId, reinterpret_cast<UINT_PTR>(button.m_hWnd));
    EXPECT_EQ(ti.hwnd, parent.m_hWnd);

    TOOLINFO hit{};
    EXPECT_TRUE(tip.HitTest(&parent, CPoint(50, 30), &hit));
    EXPECT_EQ(hit.uId, 7u);
    // The point lies outside the area, which ends at (110, 60), and outside the button, which
    // starts at (200, 200).
    EXPECT_FALSE(tip.HitTest(&parent, CPoint(150, 150), &hit));

    tip.UpdateTipText("Changed", &parent, 7);
    tip.GetText(text, &parent, 7);
    EXPECT_STREQ(text, "Changed");
    // The test point (10, 120) is in this rectangle but below the old one, so a hit proves that
    // the tool has moved.
    const CRect moved(0, 100, 50, 150);
    tip.SetToolRect(&parent, 7, &moved);
    EXPECT_TRUE(tip.HitTest(&parent, CPoint(10, 120), &hit));

    tip.DelTool(&parent, 7);
    tip.DelTool(&button);
    EXPECT_EQ(tip.GetToolCount(), 0);
}

TEST_F(CtrlToolTipTest, StringResourceToolAndSettings) {
    const CRect area(0, 0, 50, 50);
    // This overload takes a string resource ID in place of the text. The last argument, 3, is the
    // tool's own ID.
    ASSERT_TRUE(tip.AddTool(&parent, ID_VIEW_CMD, &area, 3));
    CString text;
    tip.GetText(text, &parent, 3);
    // The tool keeps both parts of the resource. Taking the part after the newline is the work of
    // AfxToolTipTextFromResource, tested below.
    EXPECT_STREQ(text, "Runs the view's command\nView command") << "the whole string";
    tip.UpdateTipText(ID_DOC_CMD, &parent, 3);
    tip.GetText(text, &parent, 3);
    EXPECT_STREQ(text, "Runs the document's command\nDocument command");

    tip.SetMaxTipWidth(150);
    EXPECT_EQ(tip.GetMaxTipWidth(), 150);
    tip.SetDelayTime(TTDT_AUTOPOP, 4000);
    EXPECT_EQ(tip.GetDelayTime(TTDT_AUTOPOP), 4000);
    tip.SetTipBkColor(RGB(1, 2, 3));
    EXPECT_EQ(tip.GetTipBkColor(), RGB(1, 2, 3));
}

TEST_F(CtrlToolTipTest, HoveringShowsTheTipUntilPop) {
    const CRect area(10, 10, 110, 60);
    ASSERT_TRUE(tip.AddTool(&parent, "Shown text", &area, 9));
    tip.Activate(TRUE);
    HoverOver(parent.m_hWnd, CPoint(40, 30));
    ASSERT_TRUE(tip.IsWindowVisible()) << "the tip came up after the initial delay";
    TOOLINFO current{};
    // The size must be set before the control will fill in the structure.
    current.cbSize = sizeof(current);
    ASSERT_TRUE(tip.GetCurrentTool(&current));
    EXPECT_EQ(current.uId, 9u);
    tip.Pop();
    EXPECT_FALSE(tip.IsWindowVisible());
}

// A window that answers its tips from the string resources, the way the
// class library's CWnd does for windows with tool tips enabled.
class CTipWnd : public CWnd {
public:
    // Counts the requests, which shows that the text came through the notification and was not
    // stored with the tool.
    int asked = 0;
    // An ON_NOTIFY_EX handler returns whether it dealt with the notification. FALSE, as for an ID
    // without a string, lets routing go on.
    BOOL OnNeedText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
        ++asked;
        return AfxToolTipTextFromResource(pNMHDR, pResult);
    }
    DECLARE_MESSAGE_MAP()
};

// The range takes in the full span of 16-bit control IDs, so one handler serves the window's
// controls.
BEGIN_MESSAGE_MAP(CTipWnd, CWnd)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, &CTipWnd::OnNeedText)
END_MESSAGE_MAP()

TEST_F(CtrlToolTipTest, DefaultHitTestFindsTheChildControl) {
    CButton button;
    CButton group;
    // The group box covers the button's whole area, so the point tested below lies in both.
    ASSERT_TRUE(group.Create("Group", WS_VISIBLE | BS_GROUPBOX, Box(0, 0, 300, 200), &parent, 60));
    ASSERT_TRUE(button.Create("OK", WS_VISIBLE | BS_PUSHBUTTON, Box(20, 20, 80, 24), &parent, ID_VIEW_CMD));
    TOOLINFO ti{};
    EXPECT_EQ(AfxDefaultToolHitTest(&parent, CPoint(30, 30), &ti), ID_VIEW_CMD) << "the group box is looked through";
    EXPECT_EQ(ti.hwnd, parent.m_hWnd);
    EXPECT_EQ(ti.uId, reinterpret_cast<UINT_PTR>(button.m_hWnd));
    EXPECT_TRUE(ti.uFlags & TTF_IDISHWND);
    // The tool carries no text of its own; the control asks for it with TTN_NEEDTEXT when it is
    // needed.
    EXPECT_EQ(ti.lpszText, LPSTR_TEXTCALLBACK);
    // The point is outside both controls. A null structure is accepted when just the ID is wanted.
    EXPECT_EQ(AfxDefaultToolHitTest(&parent, CPoint(350, 250), nullptr), -1);
    button.ShowWindow(SW_HIDE);
    // The group box still covers this point, so -1 also shows that it offers no tip of its own.
    EXPECT_EQ(AfxDefaultToolHitTest(&parent, CPoint(30, 30), nullptr), -1) << "hidden controls have no tip";
}

TEST_F(CtrlToolTipTest, EnabledWindowShowsItsControlsTipFromTheStringResource) {
    CTipWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "tips", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CButton button;
    ASSERT_TRUE(button.Create("View", WS_VISIBLE | BS_PUSHBUTTON, Box(20, 20, 80, 24), &wnd, ID_VIEW_CMD));
    ASSERT_TRUE(AfxEnableToolTips(&wnd, TRUE));
    EXPECT_TRUE(wnd.m_nFlags & WF_TOOLTIPS);

    // The mouse over the button, as the window's pre-translation sees it.
    MSG msg{};
    msg.hwnd = button.m_hWnd;
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(10, 10);
    POINT screen{10, 10};
    ::ClientToScreen(button.m_hWnd, &screen);
    ::SetCursorPos(screen.x, screen.y);
    AfxFilterToolTipMessage(&wnd, &msg);

    // The fixture's own tip control is a top-level window of the same class, so the search goes by
    // owner and not by the first match.
    HWND hTip = ::FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr);
    CToolTipCtrl* pTip = nullptr;
    for (; hTip != nullptr; hTip = ::FindWindowExA(nullptr, hTip, TOOLTIPS_CLASSA, nullptr)) {
        if (::GetWindow(hTip, GW_OWNER) == wnd.m_hWnd) {
            // The cast relies on the window having been created through a CToolTipCtrl object,
            // which the permanent map then returns.
            pTip = static_cast<CToolTipCtrl*>(CWnd::FromHandlePermanent(hTip));
            break;
        }
    }
    ASSERT_NE(pTip, nullptr) << "the thread's tool-tip control, owned by the window";
    EXPECT_EQ(pTip->GetToolCount(), 1) << "the control holds the tool under the mouse";
    CString text;
    // The tool has a callback text, so reading it sends the request to the window's handler.
    pTip->GetText(text, &button);
    EXPECT_STREQ(text, "View command") << "the part of the string after the newline";
    EXPECT_GE(wnd.asked, 1);

    // Away from the button: the tool goes.
    msg.hwnd = wnd.m_hWnd;
    // In the window's client coordinates, well clear of the button, which ends at (100, 44).
    msg.lParam = MAKELPARAM(250, 150);
    AfxFilterToolTipMessage(&wnd, &msg);
    EXPECT_EQ(pTip->GetToolCount(), 0);

    ASSERT_TRUE(AfxEnableToolTips(&wnd, FALSE));
    EXPECT_FALSE(wnd.m_nFlags & WF_TOOLTIPS);
    msg.hwnd = button.m_hWnd;
    msg.lParam = MAKELPARAM(10, 10);
    AfxFilterToolTipMessage(&wnd, &msg);
    // The mouse is back over the button, so with tool tips still enabled the count would be 1.
    EXPECT_EQ(pTip->GetToolCount(), 0) << "a window without tool tips is left alone";
    wnd.DestroyWindow();
}

TEST_F(CtrlToolTipTest, ToolTipsOutliveTheWindowThatOwnedTheControl) {
    // The first window to enable tool tips owns the thread's control; when
    // it goes, the control goes with it, and the next window's mouse gets
    // a new one.
    auto first = std::make_unique<CTipWnd>();
    ASSERT_TRUE(first->CreateEx(0, nullptr, "first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    ASSERT_TRUE(AfxEnableToolTips(first.get(), TRUE));
    CTipWnd second;
    ASSERT_TRUE(second.CreateEx(0, nullptr, "second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CButton button;
    ASSERT_TRUE(button.Create("Doc", WS_VISIBLE | BS_PUSHBUTTON, Box(20, 20, 80, 24), &second, ID_DOC_CMD));
    // Enabled while the first window still lives, so the second one has to cope with losing a
    // control it did not own.
    ASSERT_TRUE(AfxEnableToolTips(&second, TRUE));
    // The window is destroyed while its object still exists; the object is released afterwards.
    first->DestroyWindow();
    first.reset();

    MSG msg{};
    msg.hwnd = button.m_hWnd;
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(5, 5);
    AfxFilterToolTipMessage(&second, &msg);
    HWND hTip = nullptr;
    // Goes through the top-level tool-tip windows and keeps the one owned by the second window,
    // passing over the fixture's.
    for (HWND h = ::FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr); h != nullptr;
         h = ::FindWindowExA(nullptr, h, TOOLTIPS_CLASSA, nullptr))
        if (::GetWindow(h, GW_OWNER) == second.m_hWnd) hTip = h;
    ASSERT_NE(hTip, nullptr);
    CString text;
    static_cast<CToolTipCtrl*>(CWnd::FromHandlePermanent(hTip))->GetText(text, &button);
    EXPECT_STREQ(text, "Document command");
    AfxEnableToolTips(&second, FALSE);
    second.DestroyWindow();
}

// Calls the function with a hand-made notification, so it needs no window and does without the
// fixture.
TEST(CtrlToolTipText, FromTheStringResource) {
    const struct {
        UINT_PTR id;
        // With no TTF_IDISHWND here, idFrom is read as the command ID itself rather than as a
        // window handle.
        UINT flags;
        BOOL found;
        const char* text;
    } rows[] = {{ID_VIEW_CMD, 0, TRUE, "View command"},
                {ID_DOC_CMD, 0, TRUE, "Document command"},
                {31999, 0, FALSE, ""},
                {0, 0, FALSE, ""}};
    for (const auto& row : rows) {
        NMTTDISPINFOA di{};
        di.hdr.code = TTN_NEEDTEXTA;
        di.hdr.idFrom = row.id;
        di.uFlags = row.flags;
        LRESULT result = -1;
        EXPECT_EQ(AfxToolTipTextFromResource(&di.hdr, &result), row.found) << row.id;
        // The rows without a string, an ID with no resource and ID 0, check the return value
        // alone.
        if (row.found) {
            ASSERT_NE(di.lpszText, nullptr);
            EXPECT_STREQ(di.lpszText, row.text) << row.id;
        }
    }
}

}  // namespace
