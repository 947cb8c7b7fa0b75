// The registered test control in a dialog of the class library: created
// by ProgID through the machine's classes (the build registers it there),
// driven through the window object, its events handled by a sink map.
#include <afxocc.h>
#include <afxdlgs.h>
#include <platform/registry_testing.h>
#include <platform/test_paths.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "../DialogTemplateWriter.h"
#include "AfxThrow.h"
#include "testctl/TestCtl.h"

namespace {

// The two numbers adjoin because the Click entry in the sink map covers the range from the first
// to the second.
constexpr UINT IDC_CTL1 = 401;
constexpr UINT IDC_CTL2 = 402;

// Makes two instances of the control while it is being opened and records the events that reach
// it, for the tests to read afterwards.
class CTestCtrlDlg : public CDialog {
public:
    CWnd m_ctl1, m_ctl2;
    BOOL m_bCreated = FALSE;
    std::vector<UINT> m_clicks;
    std::vector<LONG> m_ticks;
    int m_counterChanges = 0;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // True when both controls were made; if the first fails, the second is not tried. The
        // tests assert it before they use either window object.
        m_bCreated = m_ctl1.CreateControl(kTestCtrlProgId, nullptr, WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 130, 50),
                                          this, IDC_CTL1) &&
                     m_ctl2.CreateControl(kTestCtrlProgId, nullptr, WS_VISIBLE | WS_TABSTOP, CRect(10, 60, 130, 100),
                                          this, IDC_CTL2);
        return TRUE;
    }
    // Tick hands the counter by reference; the dialog doubles it.
    void OnTick(long* pValue) {
        // Records the value as it arrived, before it is doubled: a counter of 21 leaves 21 in
        // m_ticks and 42 in the control's variable.
        m_ticks.push_back(*pValue);
        *pValue *= 2;
    }
    // One handler serves both controls, so nID is what tells them apart.
    void OnClick(UINT nID) { m_clicks.push_back(nID); }
    // A typed 'a' reaches the control as 'b'.
    void OnKeyPress(short* pKey) {
        if (*pKey == 'a') *pKey = 'b';
    }
    // Answers the control's question whether the property may change; TRUE lets the change go
    // ahead, and OnCounterChanged follows once it is made.
    BOOL OnCounterRequest(BOOL*) { return TRUE; }
    BOOL OnCounterChanged() {
        ++m_counterChanges;
        return TRUE;
    }
    DECLARE_EVENTSINK_MAP()
};

// The VTS lists must match the handlers' parameters, VTS_PI4 for long* and VTS_PI2 for short*,
// because arguments are unpacked by these lists. Tick, KeyPress and the Counter notices are mapped
// for the first control alone, Click for both.
BEGIN_EVENTSINK_MAP(CTestCtrlDlg, CDialog)
ON_EVENT(CTestCtrlDlg, IDC_CTL1, kDispidTick, OnTick, VTS_PI4)
ON_EVENT(CTestCtrlDlg, IDC_CTL1, DISPID_KEYPRESS, OnKeyPress, VTS_PI2)
ON_EVENT_RANGE(CTestCtrlDlg, IDC_CTL1, IDC_CTL2, DISPID_CLICK, OnClick, VTS_NONE)
ON_PROPNOTIFY(CTestCtrlDlg, IDC_CTL1, kDispidCounter, OnCounterRequest, OnCounterChanged)
END_EVENTSINK_MAP()

class TestCtrlContainerTest : public ::testing::Test {
protected:
    // Both registry folders are named in the environment before the registry is reset and OLE is
    // started, so creation by ProgID works with these settings. The process id in the folder's
    // name keeps test processes running at once apart.
    void SetUp() override {
        // The user's registry is empty; the control is found in the build's.
        dir_ = std::filesystem::temp_directory_path() / ("cvdesk-testctrl-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ::setenv("CVDESK_REGISTRY_DIR", dir_.c_str(), 1);
        ::setenv("CVDESK_MACHINE_REGISTRY_DIR", platform::testing::BuildPath("CVDESK_BUILD_REGISTRY"), 1);
        PlatformRegistryReset();
        // A fatal failure in SetUp makes the framework skip the test body, so no test goes on
        // without OLE.
        ASSERT_TRUE(AfxOleInit());
        AfxEnableControlContainer();
        platform::mfc::DialogTemplateWriter w;
        // The template holds no controls of its own; OnInitDialog adds them.
        w.Header(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 0, 0, 200, 120, "Test control", 8, "MS Shell Dlg");
        templ_ = w.Take();
    }
    void TearDown() override {
        // OLE is shut down before the registry is reset and the folder it used is removed.
        AfxOleTerm();
        PlatformRegistryReset();
        ::unsetenv("CVDESK_MACHINE_REGISTRY_DIR");
        ::unsetenv("CVDESK_REGISTRY_DIR");
        std::filesystem::remove_all(dir_);
    }
    // The dialog is modeless: the call returns once the window exists, with OnInitDialog already
    // run, so m_bCreated can be read straight away. No loop closes it, so each test destroys the
    // window itself.
    bool Open(CDialog& dlg) {
        return dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(templ_.data()), nullptr, nullptr);
    }
    std::filesystem::path dir_;
    std::vector<BYTE> templ_;
};

TEST_F(TestCtrlContainerTest, PropertiesAndMethodsRoundTrip) {
    CTestCtrlDlg dlg;
    ASSERT_TRUE(Open(dlg));
    ASSERT_TRUE(dlg.m_bCreated);
    ASSERT_NE(dlg.m_ctl1.GetSafeHwnd(), nullptr);
    EXPECT_EQ(::GetParent(dlg.m_ctl1.m_hWnd), dlg.m_hWnd);
    EXPECT_EQ(::GetDlgCtrlID(dlg.m_ctl1.m_hWnd), static_cast<int>(IDC_CTL1));

    dlg.m_ctl1.SetProperty(kDispidCounter, VT_I4, 21L);
    LONG counter = 0;
    dlg.m_ctl1.GetProperty(kDispidCounter, VT_I4, &counter);
    EXPECT_EQ(counter, 21);
    // One assignment must bring exactly one notice.
    EXPECT_EQ(dlg.m_counterChanges, 1) << "Counter notifies its change";

    dlg.m_ctl1.SetProperty(DISPID_BACKCOLOR, VT_I4, static_cast<LONG>(RGB(10, 20, 30)));
    LONG back = 0;
    dlg.m_ctl1.GetProperty(DISPID_BACKCOLOR, VT_I4, &back);
    EXPECT_EQ(back, static_cast<LONG>(RGB(10, 20, 30)));

    dlg.m_ctl2.SetProperty(DISPID_TEXT, VT_BSTR, "second");
    CString text;
    dlg.m_ctl2.GetProperty(DISPID_TEXT, VT_BSTR, &text);
    EXPECT_EQ(text, "second");
    // text still holds "second", so an empty result shows that the read replaced it.
    dlg.m_ctl1.GetProperty(DISPID_TEXT, VT_BSTR, &text);
    EXPECT_EQ(text, "") << "each control keeps its own state";

    // The call with 2 and 40 fits. The later one adds 1 to 0x7FFFFFFF, the largest signed 32-bit
    // value, and the control answers that with an error.
    LONG sum = 0;
    // The two VTS literals join into one list with an entry for each parameter. The values after
    // it are variable arguments, so their number and types must agree with that list.
    dlg.m_ctl1.InvokeHelper(kDispidAdd, DISPATCH_METHOD, VT_I4, &sum, reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4),
                            2L, 40L);
    EXPECT_EQ(sum, 42);
    // The control's own error comes back as the dispatch exception.
    EXPECT_AFX_THROW(dlg.m_ctl1.InvokeHelper(kDispidAdd, DISPATCH_METHOD, VT_I4, &sum,
                                         reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4), 0x7FFFFFFFL, 1L),
                 COleDispatchException);
    dlg.DestroyWindow();
}

TEST_F(TestCtrlContainerTest, EventsReachTheSinkMapWithTheirByReferenceArguments) {
    CTestCtrlDlg dlg;
    ASSERT_TRUE(Open(dlg));
    ASSERT_TRUE(dlg.m_bCreated);
    dlg.m_ctl1.SetProperty(kDispidCounter, VT_I4, 21L);
    LONG left = 0;
    // The handler runs inside this call, so its change is already in the value that comes back: 21
    // goes out and 42 returns.
    dlg.m_ctl1.InvokeHelper(kDispidFireTick, DISPATCH_METHOD, VT_I4, &left, reinterpret_cast<const BYTE*>(VTS_NONE));
    EXPECT_EQ(dlg.m_ticks, (std::vector<LONG>{21}));
    EXPECT_EQ(left, 42) << "the control sees what the handler left in the argument";
    // The second control's Tick has no entry.
    dlg.m_ctl2.SetProperty(kDispidCounter, VT_I4, 5L);
    dlg.m_ctl2.InvokeHelper(kDispidFireTick, DISPATCH_METHOD, VT_I4, &left, reinterpret_cast<const BYTE*>(VTS_NONE));
    // left held 42 before the call. With no handler to double it, the second control's 5 comes
    // back unchanged.
    EXPECT_EQ(left, 5);

    // The second control is clicked first, so the recorded order shows that the ids come from the
    // clicks and not from the order of creation.
    platform::testing::Click(dlg.m_ctl2.m_hWnd);
    platform::testing::Click(dlg.m_ctl1.m_hWnd);
    EXPECT_EQ(dlg.m_clicks, (std::vector<UINT>{IDC_CTL2, IDC_CTL1}));

    ::SendMessageA(dlg.m_ctl1.m_hWnd, WM_CHAR, 'a', 1);
    CString text;
    dlg.m_ctl1.GetProperty(DISPID_TEXT, VT_BSTR, &text);
    EXPECT_EQ(text, "b") << "KeyPress's key, changed by the handler, is the one the control takes";
    dlg.DestroyWindow();
}

TEST_F(TestCtrlContainerTest, AmbientBackColorAndTheExtendedControlReachTheControl) {
    CTestCtrlDlg dlg;
    ASSERT_TRUE(Open(dlg));
    ASSERT_TRUE(dlg.m_bCreated);
    // The present foreground is passed back in, so the background is the one ambient colour that
    // changes.
    dlg.m_pCtrlCont->SetAmbientColors(RGB(200, 100, 50), dlg.m_pCtrlCont->m_crFore);
    LONG back = 0;
    dlg.m_ctl1.GetProperty(DISPID_BACKCOLOR, VT_I4, &back);
    EXPECT_EQ(back, static_cast<LONG>(RGB(200, 100, 50))) << "the control took the new ambient colour";

    // The driver holds the interface that GetExtendedControl returned until ReleaseDispatch gives
    // it up below, before the dialog and its site go.
    COleDispatchDriver extended(dlg.m_ctl1.m_pCtrlSite->GetExtendedControl());
    DISPID dataChanged = DISPID_UNKNOWN;
    LPOLESTR name[] = {const_cast<LPOLESTR>(u"DataChanged")};
    // The member is looked up by name and used through the id found, so the test does not depend
    // on its number.
    ASSERT_EQ(extended.m_lpDispatch->GetIDsOfNames(IID_NULL, name, 1, 0, &dataChanged), S_OK);
    extended.SetProperty(dataChanged, VT_BOOL, TRUE);
    // DataChanged is answered by the container's site, whose flag changes; Add, called next
    // through the same interface, is passed on to the control.
    EXPECT_TRUE(dlg.m_ctl1.m_pCtrlSite->m_bDataChanged);
    LONG sum = 0;
    extended.InvokeHelper(kDispidAdd, DISPATCH_METHOD, VT_I4, &sum, reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4), 1L,
                          1L);
    EXPECT_EQ(sum, 2) << "the control's own members through the extended control";
    extended.ReleaseDispatch();
    dlg.DestroyWindow();
}

TEST_F(TestCtrlContainerTest, TheControlIsCreatedAgainAfterItsDialogClosed) {
    // Both rounds share the OLE start made in SetUp, so the second one creates its controls after
    // the first dialog's have gone, in the same session.
    for (int round = 0; round < 2; ++round) {
        CTestCtrlDlg dlg;
        ASSERT_TRUE(Open(dlg)) << round;
        ASSERT_TRUE(dlg.m_bCreated) << round;
        dlg.m_ctl1.SetProperty(kDispidCounter, VT_I4, 7L);
        LONG counter = 0;
        dlg.m_ctl1.GetProperty(kDispidCounter, VT_I4, &counter);
        EXPECT_EQ(counter, 7) << round;
        dlg.DestroyWindow();
        // Destroying the dialog must also clear the handle in the control's window object, so that
        // it does not refer to a window that no longer exists.
        EXPECT_EQ(dlg.m_ctl1.m_hWnd, nullptr);
    }
}

}  // namespace
