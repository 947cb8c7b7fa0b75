#include <gtest/gtest.h>
#include <platform/testing.h>
#include <uisupport/SetNoRedraw.h>
#include <uisupport/TriState.h>

#include <vector>

namespace {

enum Alignment { alignLeft = 1, alignRight = 2 };

TEST(TriState, DefaultHoldsTheKindsDefaultUndefined) {
    CTriState<Alignment, alignLeft> alignment;
    EXPECT_EQ(alignment.GetValue(), alignLeft);
    EXPECT_FALSE(alignment.IsDefined());
    alignment.SetValue(alignRight);
    EXPECT_TRUE(alignment.IsDefined());
    alignment.SetUndefined();
    EXPECT_EQ(alignment.GetValue(), alignLeft);
    EXPECT_FALSE(alignment.IsDefined());
}

TEST(TriState, EqualityHoldsOnlyWhenTheLeftOperandIsDefined) {
    struct Case {
        CTriStateInt left, right;
        bool equal;
    };
    const Case cases[] = {
        {CTriStateInt(0), CTriStateInt(), true},    // a defined default equals an undefined value
        {CTriStateInt(), CTriStateInt(0), false},   // but not the other way round
        {CTriStateInt(), CTriStateInt(), false},    // two undefined values differ
        {CTriStateInt(7), CTriStateInt(7), true},
        {CTriStateInt(7), CTriStateInt(), false},
        {CTriStateInt(7), CTriStateInt(8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left.GetValue() << (c.left.IsDefined() ? "" : "?") << " vs "
                                        << c.right.GetValue() << (c.right.IsDefined() ? "" : "?"));
        EXPECT_EQ(static_cast<bool>(c.left == c.right), c.equal);
        EXPECT_EQ(static_cast<bool>(c.left != c.right), !c.equal);
    }
}

TEST(TriState, StringComparesCaseSensitivelyAndNeverWhenUndefinedOnTheLeft) {
    struct Case {
        CTriStateString left, right;
        bool equal;
    };
    const Case cases[] = {
        {CTriStateString(CString("Arial")), CTriStateString(CString("Arial")), true},
        {CTriStateString(CString("Arial")), CTriStateString(CString("arial")), false},
        {CTriStateString(CString("")), CTriStateString(), true},
        {CTriStateString(), CTriStateString(CString("")), false},
        {CTriStateString(), CTriStateString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.left.GetString().GetString() << '"' << " vs \""
                                        << c.right.GetString().GetString() << '"');
        EXPECT_EQ(static_cast<bool>(c.left == c.right), c.equal);
        EXPECT_EQ(static_cast<bool>(c.left != c.right), !c.equal);
    }
    CTriStateString face;
    EXPECT_EQ(face.GetValueOrNull(), nullptr);
    face = CString("Times");
    ASSERT_NE(face.GetValueOrNull(), nullptr);
    EXPECT_STREQ(face.GetValueOrNull()->GetString(), "Times");
}

TEST(TriState, DisplayTexts) {
    EXPECT_STREQ(CTriStateInt(240).GetDisplayText("%d twips", "mixed"), "240 twips");
    EXPECT_STREQ(CTriStateInt().GetDisplayText("%d twips", "mixed"), "mixed");
    EXPECT_STREQ(CTriStateBOOL(5).GetDisplayText("on", "off", "mixed"), "on");
    EXPECT_STREQ(CTriStateBOOL(0).GetDisplayText("on", "off", "mixed"), "off");
    EXPECT_STREQ(CTriStateBOOL().GetDisplayText("on", "off", "mixed"), "mixed");
    EXPECT_STREQ(CTriStateCOLORREF(RGB(1, 2, 3)).GetDisplayText("%d,%d,%d", "-"), "1,2,3");
    EXPECT_STREQ(CTriStateCOLORREF().GetDisplayText("%d,%d,%d", "-"), "-");
    EXPECT_STREQ(CTriStateString().GetDisplayText("(none)"), "(none)");
    EXPECT_TRUE(CTriStateInt().IsKindOf(RUNTIME_CLASS(CTriStateInt)));
    EXPECT_STREQ(CTriStateBOOL().GetRuntimeClass()->m_lpszClassName, "CTriStateBOOL");
}

TEST(TriState, BoolFollowsACheckBox) {
    platform::testing::ControlParent parent({});
    HWND box = parent.MakeControl("BUTTON", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, "bold", 1, {10, 10, 100, 30});
    ASSERT_TRUE(box);
    CWnd* wnd = CWnd::FromHandle(box);
    const struct {
        WPARAM check;
        bool defined;
        int value;
    } cases[] = {{BST_CHECKED, true, 1}, {BST_INDETERMINATE, false, 0}, {BST_UNCHECKED, true, 0}};
    for (const auto& c : cases) {
        ::SendMessageA(box, BM_SETCHECK, c.check, 0);
        CTriStateBOOL state(wnd);
        EXPECT_EQ(static_cast<bool>(state.IsDefined()), c.defined) << c.check;
        EXPECT_EQ(state.GetValue(), c.value) << c.check;
        ::SendMessageA(box, BM_SETCHECK, BST_UNCHECKED == c.check ? BST_CHECKED : BST_UNCHECKED, 0);
        state.ApplyToButton(wnd);
        EXPECT_EQ(static_cast<WPARAM>(::SendMessageA(box, BM_GETCHECK, 0, 0)), c.check);
    }
}

// Records every WM_SETREDRAW a window receives.
std::vector<WPARAM> g_redraws;
LRESULT CALLBACK RedrawRecorder(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETREDRAW)
        g_redraws.push_back(wp);
    return ::DefWindowProcA(hwnd, msg, wp, lp);
}

HWND MakeRecorder() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RedrawRecorder;
    wc.lpszClassName = "RedrawRecorder";
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, "RedrawRecorder", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                             nullptr);
}

TEST(SetNoRedraw, NestedLocksSwitchRedrawingOnceEachWay) {
    g_redraws.clear();
    HWND hwnd = MakeRecorder();
    CWnd wnd;
    wnd.Attach(hwnd);
    {
        CSetNoRedraw outer(&wnd);
        {
            CSetNoRedraw inner(&wnd);
            EXPECT_EQ(g_redraws, std::vector<WPARAM>{FALSE});
        }
        EXPECT_EQ(g_redraws, std::vector<WPARAM>{FALSE});
    }
    EXPECT_EQ(g_redraws, (std::vector<WPARAM>{FALSE, TRUE}));
    wnd.DestroyWindow();
}

TEST(SetNoRedraw, ALockOnADestroyedWindowSendsNothingAndLeavesNoEntry) {
    g_redraws.clear();
    CWnd wnd;
    wnd.Attach(MakeRecorder());
    {
        CSetNoRedraw lock(&wnd);
        ::DestroyWindow(wnd.Detach());
    }
    EXPECT_EQ(g_redraws, std::vector<WPARAM>{FALSE});
    // The same window object on a new window starts from no lock again.
    wnd.Attach(MakeRecorder());
    { CSetNoRedraw lock(&wnd); }
    EXPECT_EQ(g_redraws, (std::vector<WPARAM>{FALSE, FALSE, TRUE}));
    wnd.DestroyWindow();
}

}  // namespace
