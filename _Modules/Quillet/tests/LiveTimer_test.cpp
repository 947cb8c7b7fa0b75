// The live controls' one-second timer: each tick refreshes one control
// (1324 through its control procedure), going round the list.  A control
// refreshed shows its scroll bars as recorded: the tests record them hidden
// and show them by hand, so that a refreshed control is the one whose bar
// went away.
#include "WindowProcFixture.h"

#include <string>

namespace {

class LiveTimerTest : public WindowProcFixture {
protected:
    // Every control's vertical bar shown, recorded as hidden.
    void ShowBars() {
        for (auto& c : controls_) {
            if (!c->hwnd) continue;
            c->Data()->vBarShown = 0;
            ShowScrollBar(c->hwnd, SB_VERT, TRUE);
        }
    }
    // Which controls (by position in the test's list) were refreshed.
    std::string Refreshed() const {
        std::string out;
        for (size_t i = 0; i < controls_.size(); ++i) {
            HWND hwnd = controls_[i]->hwnd;
            if (hwnd && !(GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL)) out += static_cast<char>('A' + i);
        }
        return out;
    }
    // n ticks in order, the controls each refreshed.
    std::string Ticks(int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += Tick();
        return out;
    }
    std::string Tick() {
        ShowBars();
        LiveTimerProc(nullptr, WM_TIMER, g_liveTimer, 0);
        return Refreshed();
    }
    void MakeLive(int n) {
        for (int i = 0; i < n; ++i) Make(2, RECT{40 + 110 * i, 30, 140 + 110 * i, 130});
    }
};

TEST_F(LiveTimerTest, EachTickRefreshesTheNextControlInListOrder) {
    MakeLive(1);
    EXPECT_EQ(Tick(), "A");
    EXPECT_EQ(Tick(), "A") << "one control is refreshed every tick";
    MakeLive(2);
    g_liveRotation = 0;
    EXPECT_EQ(Ticks(6), "ABCABC");
}

TEST_F(LiveTimerTest, RemovingAControlRestartsTheTimerAndTheRotationGoesOn) {
    MakeLive(3);
    g_liveRotation = 0;
    EXPECT_EQ(Ticks(2), "AB");
    ASSERT_EQ(g_liveRotation, 2);
    // The control at the rotation index goes: the timer is stopped and the
    // first control left is woken, which starts it again.
    ShowBars();
    DestroyWindow(controls_[2]->hwnd);
    controls_[2]->hwnd = nullptr;
    // (Others may correct their bars too as the focus moves on.)
    EXPECT_EQ(Refreshed().substr(0, 1), "A") << "the first control left is woken";
    EXPECT_NE(g_liveTimer, 0u);
    EXPECT_EQ(LiveControlCount(), 2);
    // Past the end of the shorter list the rotation starts again at the
    // first control, without skipping or repeating.
    EXPECT_EQ(Ticks(3), "ABA");
    // Removing a control before the index: the one the index named moves
    // up and is still next.
    ASSERT_EQ(g_liveRotation, 1);
    DestroyWindow(controls_[0]->hwnd);
    controls_[0]->hwnd = nullptr;
    EXPECT_EQ(Tick(), "B");
    // The last control going leaves the timer stopped.
    DestroyWindow(controls_[1]->hwnd);
    controls_[1]->hwnd = nullptr;
    EXPECT_EQ(g_liveTimer, 0u);
    EXPECT_EQ(LiveControlCount(), 0);
    LiveTimerProc(nullptr, WM_TIMER, 0, 0);  // an empty list: nothing to do
}

TEST_F(LiveTimerTest, TheThreadTimerDeliversTheTicksThroughTheMessageLoop) {
    MakeLive(1);
    ASSERT_NE(g_liveTimer, 0u);
    ShowBars();
    // The first tick is due a second after the control went live.
    const DWORD deadline = GetTickCount() + 3000;
    MSG msg{};
    while (Refreshed().empty() && GetTickCount() < deadline) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }
    EXPECT_EQ(Refreshed(), "A");
}

}  // namespace
