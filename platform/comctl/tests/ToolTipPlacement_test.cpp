// Where a tip goes and who draws it: centred under its tool with
// TTF_CENTERTIP, kept on the work area, placed by the owner when TTN_SHOW
// answers TRUE, custom draw, and the activation rule of TTS_ALWAYSTIP.
#include "ToolTipTestSupport.h"

using namespace comctl_test;

namespace {

class ToolTipPlacementTest : public ControlTest {
protected:
    void TearDown() override {
        if (IsWindow(tip_)) DestroyWindow(tip_);
        ControlTest::TearDown();
    }
    void Track(TTTOOLINFOA& ti, POINT at) {
        SendMessageA(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
        SendMessageA(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
    }
    void Relay(UINT msg, POINT pt) {
        MSG m{};
        m.hwnd = parent_;
        m.message = msg;
        m.lParam = MAKELPARAM(pt.x, pt.y);
        SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
    RECT TipRect() {
        RECT r{};
        GetWindowRect(tip_, &r);
        return r;
    }
    HWND tip_ = nullptr;
};

TEST_F(ToolTipPlacementTest, TrackingTipWithoutAbsoluteStaysOnTheWorkArea) {
    tip_ = MakeTooltip(parent_);
    char text[] = "near the corner of the screen";
    TTTOOLINFOA ti = RectTool(parent_, 1, {}, text, TTF_TRACK);
    SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    Track(ti, {work.right - 5, work.bottom - 5});
    ASSERT_TRUE(IsWindowVisible(tip_));
    const RECT r = TipRect();
    EXPECT_LE(r.right, work.right);
    EXPECT_LE(r.bottom, work.bottom);
    EXPECT_GT(r.right - r.left, 20);
}

TEST_F(ToolTipPlacementTest, CentreTipSitsCentredUnderItsTool) {
    tip_ = MakeTooltip(parent_);
    char text[] = "centred";
    TTTOOLINFOA ti = RectTool(parent_, 1, {100, 100, 300, 140}, text, TTF_CENTERTIP);
    SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(20, 0));
    Relay(WM_MOUSEMOVE, {120, 110});
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(tip_) != FALSE; }));
    RECT tool{100, 100, 300, 140};
    MapWindowPoints(parent_, HWND_DESKTOP, reinterpret_cast<POINT*>(&tool), 2);
    const RECT r = TipRect();
    EXPECT_LE(std::abs((r.left + r.right) / 2 - (tool.left + tool.right) / 2), 1);
    EXPECT_EQ(r.top, tool.bottom);
}

TEST_F(ToolTipPlacementTest, OwnerPlacesTheTipWhenTtnShowSaysSo) {
    tip_ = MakeTooltip(parent_);
    char text[] = "placed by the owner";
    TTTOOLINFOA ti = RectTool(parent_, 1, {10, 10, 60, 60}, text);
    SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(20, 0));
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != TTN_SHOW) return 0;
        SetWindowPos(hdr->hwndFrom, nullptr, 333, 222, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    };
    Relay(WM_MOUSEMOVE, {20, 20});
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(tip_) != FALSE; }));
    EXPECT_EQ(TipRect().left, 333);
    EXPECT_EQ(TipRect().top, 222);
}

TEST_F(ToolTipPlacementTest, CustomDrawMaySkipTheDefaultPainting) {
    tip_ = MakeTooltip(parent_);
    char text[] = "custom";
    TTTOOLINFOA ti = RectTool(parent_, 1, {}, text, TTF_TRACK | TTF_ABSOLUTE);
    SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    Track(ti, {50, 50});
    std::vector<DWORD> stages;
    Recorded().onNotify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMTTCUSTOMDRAW*>(hdr);
        stages.push_back(cd->nmcd.dwDrawStage);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(cd->nmcd.hdc, &cd->nmcd.rc, red);
            DeleteObject(red);
            return CDRF_SKIPDEFAULT;
        }
        return 0;
    };
    Picture p(tip_);
    EXPECT_EQ(p.Count(RGB(255, 0, 0)), p.Width() * p.Height());
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0], static_cast<DWORD>(CDDS_PREPAINT));
}

TEST_F(ToolTipPlacementTest, WithoutAlwaysTipOnlyTheActiveWindowsToolsShowTips) {
    tip_ = MakeTooltip(parent_, 0);
    char text[] = "only when active";
    TTTOOLINFOA ti = RectTool(parent_, 1, {10, 10, 110, 40}, text);
    SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(20, 0));
    HWND other = CreateWindowExA(0, "CommonControlTestParent", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300,
                                 100, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetActiveWindow(other);
    ASSERT_NE(GetActiveWindow(), parent_);
    Relay(WM_MOUSEMOVE, {20, 20});
    PumpFor(150);
    EXPECT_FALSE(IsWindowVisible(tip_));
    DestroyWindow(other);
    SetActiveWindow(parent_);
    ASSERT_EQ(GetActiveWindow(), parent_);
    Relay(WM_MOUSEMOVE, {300, 300});
    Relay(WM_MOUSEMOVE, {21, 20});
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(tip_) != FALSE; }));
}

TEST_F(ToolTipPlacementTest, PopHidesAndPopupShowsAtOnce) {
    tip_ = MakeTooltip(parent_);
    char text[] = "now";
    TTTOOLINFOA ti = RectTool(parent_, 1, {10, 10, 110, 40}, text);
    SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    platform::testing::MoveMouse(parent_, {20, 20});
    SendMessageA(tip_, TTM_POPUP, 0, 0);
    EXPECT_TRUE(IsWindowVisible(tip_)) << "no delay";
    SendMessageA(tip_, TTM_POP, 0, 0);
    EXPECT_FALSE(IsWindowVisible(tip_));
    EXPECT_EQ(Recorded().CountOf(TTN_POP), 1u);
}

}  // namespace
