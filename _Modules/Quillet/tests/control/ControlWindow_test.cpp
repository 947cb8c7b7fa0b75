// The control in dialogs of the window layer: made by CLSID with
// CWnd::CreateControl and from a template that names its CLSID, its
// window's styles, the wheel, and the keys the control keeps from the
// dialog (Enter, Tab).
#include "tests/control/ControlTestSupport.h"

#include <map>

using namespace qlt_control_test;
using platform::testing::PumpUntilIdle;

using ControlWindowTest = QuilletControlTest;

namespace {
// The styles each window is created with (the engine hides the scroll bars
// again once the window exists, until the text needs them).
std::map<HWND, CREATESTRUCTA>& CreatedStyles() {
    static std::map<HWND, CREATESTRUCTA> styles;
    return styles;
}
HHOOK g_creationHook = nullptr;
LRESULT CALLBACK RecordCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND)
        CreatedStyles()[reinterpret_cast<HWND>(wParam)] = *reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
    return ::CallNextHookEx(g_creationHook, code, wParam, lParam);
}
}  // namespace

TEST_F(ControlWindowTest, MadeByClsidInADialogItsWindowScrollsAndClipsItsChildren) {
    CreatedStyles().clear();
    g_creationHook = ::SetWindowsHookExA(WH_CBT, &RecordCreation, nullptr, ::GetCurrentThreadId());
    CHostDialog& host = Host();
    ::UnhookWindowsHookEx(g_creationHook);
    g_creationHook = nullptr;
    for (CWnd* ctl : {&host.m_ctl1, &host.m_ctl2}) {
        ASSERT_NE(ctl->GetSafeHwnd(), nullptr);
        EXPECT_TRUE(::IsChild(host.m_hWnd, ctl->m_hWnd));
        ASSERT_EQ(CreatedStyles().count(ctl->m_hWnd), 1u);
        const CREATESTRUCTA& cs = CreatedStyles()[ctl->m_hWnd];
        EXPECT_EQ(cs.style & (WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN), WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN);
        EXPECT_EQ(cs.dwExStyle & WS_EX_TRANSPARENT, 0u);
        // An empty text needs no bar once the window is made.
        EXPECT_EQ(::GetWindowLongA(ctl->m_hWnd, GWL_STYLE) & WS_VSCROLL, 0);
        EXPECT_NE(::GetWindowLongA(ctl->m_hWnd, GWL_STYLE) & WS_CLIPCHILDREN, 0);
    }
    EXPECT_EQ(::GetDlgCtrlID(host.m_ctl2.m_hWnd), IDC_QLT2);
    EXPECT_NE(host.m_ctl1.GetControlUnknown(), host.m_ctl2.GetControlUnknown()) << "two objects";
}

TEST_F(ControlWindowTest, ADialogTemplateThatNamesTheClsidMakesTheControl) {
    CDialog dialog(IDD_QLT_TEMPLATE);
    ASSERT_TRUE(dialog.Create(IDD_QLT_TEMPLATE, nullptr));
    PumpUntilIdle(500);
    HWND ctl = ::GetDlgItem(dialog.m_hWnd, IDC_QLT_TEMPLATE);
    ASSERT_NE(ctl, nullptr);
    CWnd* wnd = dialog.GetDlgItem(IDC_QLT_TEMPLATE);
    ASSERT_NE(wnd, nullptr);
    IUnknown* unknown = wnd->GetControlUnknown();
    ASSERT_NE(unknown, nullptr);
    IPersist* persist = Query<IPersist>(unknown, IID_IPersistStreamInit);
    ASSERT_NE(persist, nullptr);
    CLSID clsid{};
    persist->GetClassID(&clsid);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_QLT32Ctrl));
    persist->Release();
    dialog.DestroyWindow();
}

// Three scroll lines make a step of 40: a delta of 120 is three lines up,
// -120 three down; deltas of 20 add up across messages and controls.
TEST_F(ControlWindowTest, TheWheelAccumulatesAcrossMessagesAndControls) {
    CHostDialog& host = Host();
    UINT savedLines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &savedLines, 0);
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    MessageRecorder one(host.m_ctl1.m_hWnd);
    auto wheel = [](CWnd& ctl, short delta) {
        return ::SendMessageA(ctl.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
    };
    EXPECT_EQ(wheel(host.m_ctl1, 120), TRUE);
    EXPECT_EQ(one.Of(WM_VSCROLL), (std::vector<WPARAM>{SB_LINEUP, SB_LINEUP, SB_LINEUP}));
    one.Clear();
    wheel(host.m_ctl1, -120);
    EXPECT_EQ(one.Of(WM_VSCROLL), (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}));
    one.Clear();

    wheel(host.m_ctl1, 20);
    EXPECT_TRUE(one.Of(WM_VSCROLL).empty());
    {
        MessageRecorder two(host.m_ctl2.m_hWnd);
        wheel(host.m_ctl2, 20);
        EXPECT_EQ(two.Of(WM_VSCROLL), (std::vector<WPARAM>{SB_LINEUP})) << "the second control completes the step";
        two.Clear();
        wheel(host.m_ctl2, -20);
        wheel(host.m_ctl2, -20);
        EXPECT_EQ(two.Of(WM_VSCROLL), (std::vector<WPARAM>{SB_LINEDOWN}));
    }
    MessageRecorder again(host.m_ctl1.m_hWnd);

    // Without a configured line count the wheel is left to the default
    // handling: no scrolling.
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 0, nullptr, 0);
    wheel(host.m_ctl1, 120);
    EXPECT_TRUE(again.Of(WM_VSCROLL).empty());
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, savedLines, nullptr, 0);
}

TEST_F(ControlWindowTest, EnterIsACharacterOfTheControlEvenWithADefaultButton) {
    CHostDialog& host = Host();
    host.m_ctl1.SetFocus();
    PumpUntilIdle(200);
    ASSERT_EQ(::GetFocus(), host.m_ctl1.m_hWnd);
    MessageRecorder one(host.m_ctl1.m_hWnd);
    HostKey(host.m_hWnd, VK_RETURN);
    EXPECT_EQ(host.m_okCount, 0) << "the default button did not take Enter";
    EXPECT_EQ(one.Of(WM_CHAR), (std::vector<WPARAM>{VK_RETURN}));
    EXPECT_EQ(::GetFocus(), host.m_ctl1.m_hWnd);
}

TEST_F(ControlWindowTest, TabStaysInTheControlAndShiftTabMovesTheFocus) {
    CHostDialog& host = Host();
    host.m_ctl1.SetFocus();
    PumpUntilIdle(200);
    MessageRecorder one(host.m_ctl1.m_hWnd);
    HostKey(host.m_hWnd, VK_TAB);
    EXPECT_EQ(::GetFocus(), host.m_ctl1.m_hWnd) << "TabEnabled is on by default";
    EXPECT_EQ(one.Of(WM_KEYDOWN), (std::vector<WPARAM>{VK_TAB, VK_TAB})) << "posted, then sent on by the routing";
    platform::testing::KeyDown(VK_SHIFT);
    HostKey(host.m_hWnd, VK_TAB);
    platform::testing::KeyUp(VK_SHIFT);
    EXPECT_NE(::GetFocus(), host.m_ctl1.m_hWnd) << "Shift+Tab is the dialog's";

    // With TabEnabled off, Tab is the dialog's too.
    constexpr DISPID kDispTabEnabled = 88;
    host.m_ctl1.SetProperty(kDispTabEnabled, VT_BOOL, FALSE);
    host.m_ctl1.SetFocus();
    HostPump(host.m_hWnd);
    ASSERT_EQ(::GetFocus(), host.m_ctl1.m_hWnd);
    HostKey(host.m_hWnd, VK_TAB);
    EXPECT_NE(::GetFocus(), host.m_ctl1.m_hWnd);
}
