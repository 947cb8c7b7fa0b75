#include <gtest/gtest.h>
#include <platform/testing.h>
#include <uisupport/FocusVisibilityMgr.h>
#include <uisupport/HoverWindowTracker.h>

#include <string>
#include <vector>

namespace {

using platform::testing::ControlParent;

// What the registered messages brought, as "<window name>:<wParam>".
std::vector<std::string> g_log;
WNDPROC g_buttonProc = nullptr;

LRESULT CALLBACK Recorder(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == CHoverWindowTracker::GetHoverMessage() || msg == CFocusVisibilityMgr::GetAcceleratorVisibilityMessage()) {
        char text[32] = "";
        ::GetWindowTextA(hwnd, text, sizeof(text));
        g_log.push_back(std::string(msg == CHoverWindowTracker::GetHoverMessage() ? "hover " : "cue ") + text + ":" +
                        std::to_string(wp));
    }
    return ::CallWindowProcA(g_buttonProc, hwnd, msg, wp, lp);
}

// A parent that keeps Alt from opening its system menu, so that the test
// can press and release Alt alone.
LRESULT CALLBACK NoKeyMenu(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_KEYMENU)
        return 0;
    return ::DefWindowProcA(hwnd, msg, wp, lp);
}

class CuesTest : public testing::Test {
protected:
    void SetUp() override {
        CHoverWindowTracker::GetInstance();
        CFocusVisibilityMgr::GetInstance();
        ControlParent::Options options;
        options.className = "CuesTestParent";
        options.proc = NoKeyMenu;
        parent_ = std::make_unique<ControlParent>(options);
        a_ = Button("A", {10, 10, 110, 40});
        b_ = Button("B", {130, 10, 230, 40});
        ::SetForegroundWindow(parent_->Handle());
        platform::testing::PumpUntilIdle();
        g_log.clear();
    }
    void TearDown() override {
        CHoverWindowTracker::GetInstance().SetHoverWindow(nullptr);
        parent_.reset();
    }
    HWND Button(LPCSTR text, RECT at) {
        HWND b = parent_->MakeControl("BUTTON", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, text, 0, at);
        g_buttonProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(b, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Recorder)));
        return b;
    }
    std::unique_ptr<ControlParent> parent_;
    HWND a_ = nullptr, b_ = nullptr;
};

TEST_F(CuesTest, MovingFromOneButtonToAnotherLeavesTheFirstBeforeEnteringTheSecond) {
    platform::testing::MoveMouse(a_, POINT{5, 5});
    EXPECT_EQ(CHoverWindowTracker::GetHoverWindow(), a_);
    platform::testing::MoveMouse(b_, POINT{5, 5});
    EXPECT_EQ(CHoverWindowTracker::GetHoverWindow(), b_);
    platform::testing::MoveMouse(parent_->Handle(), POINT{300, 200});
    EXPECT_EQ(CHoverWindowTracker::GetHoverWindow(), parent_->Handle());
    EXPECT_EQ(g_log, (std::vector<std::string>{"hover A:1", "hover A:0", "hover B:1", "hover B:0"}));
}

TEST_F(CuesTest, NothingBecomesCurrentWhileAnotherApplicationIsInTheForeground) {
    ControlParent::Options other;
    other.className = "OtherApplication";
    other.at = RECT{700, 20, 900, 200};
    ControlParent elsewhere(other);
    ::SetForegroundWindow(elsewhere.Handle());
    platform::testing::PumpUntilIdle();
    g_log.clear();
    platform::testing::MoveMouse(a_, POINT{5, 5});
    EXPECT_EQ(CHoverWindowTracker::GetHoverWindow(), nullptr);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(CuesTest, TheTimerFindsTheWindowUnderTheCursor) {
    platform::testing::MoveMouse(a_, POINT{5, 5});
    // The hover window is dropped by hand; the next tick takes it back from
    // the cursor position without any mouse input.
    CHoverWindowTracker::GetInstance().SetHoverWindow(nullptr);
    g_log.clear();
    DWORD until = ::GetTickCount() + 2500;
    while (CHoverWindowTracker::GetHoverWindow() != a_ && ::GetTickCount() < until) {
        platform::testing::PumpUntilIdle(100);
        ::Sleep(20);
    }
    EXPECT_EQ(CHoverWindowTracker::GetHoverWindow(), a_);
    EXPECT_EQ(g_log, std::vector<std::string>{"hover A:1"});
}

TEST_F(CuesTest, AClickHidesTheFocusMarkUntilTheNextKeyAndAltShowsMnemonics) {
    platform::testing::Click(a_);
    EXPECT_FALSE(CFocusVisibilityMgr::AreFocusCuesVisible());
    EXPECT_FALSE(CFocusVisibilityMgr::AreAcceleratorCuesVisible());
    EXPECT_TRUE(g_log.empty() || g_log.front().rfind("hover", 0) == 0);
    g_log.clear();
    platform::testing::PressKey(VK_TAB);
    EXPECT_TRUE(CFocusVisibilityMgr::AreFocusCuesVisible());
    EXPECT_FALSE(CFocusVisibilityMgr::AreAcceleratorCuesVisible());

    platform::testing::KeyDown(VK_MENU);
    EXPECT_TRUE(CFocusVisibilityMgr::AreAcceleratorCuesVisible());
    EXPECT_EQ(g_log, (std::vector<std::string>{"cue A:0", "cue B:0"}));
    platform::testing::KeyUp(VK_MENU);
    EXPECT_FALSE(CFocusVisibilityMgr::AreAcceleratorCuesVisible());
    EXPECT_EQ(g_log, (std::vector<std::string>{"cue A:0", "cue B:0", "cue A:0", "cue B:0"}));
}

}  // namespace
