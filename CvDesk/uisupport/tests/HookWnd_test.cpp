#include <gtest/gtest.h>
#include <platform/testing.h>
#include <uisupport/HookWnd.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kProbe = WM_APP + 7;
std::vector<std::string> g_seen;

// The window's own procedure: records the probe and the end of the window.
LRESULT CALLBACK OwnProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kProbe)
        g_seen.push_back("window:" + std::to_string(wp));
    if (msg == WM_NCDESTROY)
        g_seen.push_back("window:ncdestroy");
    return ::DefWindowProcA(hwnd, msg, wp, lp);
}

// A hook that records the probe under its name and passes it on; a hook
// made with `unhookOnProbe` takes itself out while handling it.
class NamedHook : public CHookWnd {
public:
    explicit NamedHook(std::string name, bool unhookOnProbe = false)
        : name_(std::move(name)), unhookOnProbe_(unhookOnProbe) {}
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == kProbe) {
            g_seen.push_back(name_ + ":" + std::to_string(wp));
            if (unhookOnProbe_) {
                UnhookWindow();
                return Default();  // detached: passes nothing on
            }
            // Each hook passes on a changed message, so the order shows.
            return CHookWnd::WindowProc(msg, wp + 1, lp);
        }
        if (msg == WM_NCDESTROY)
            g_seen.push_back(name_ + ":ncdestroy");
        return Default();
    }

private:
    std::string name_;
    bool unhookOnProbe_;
};

class HookWndTest : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnProc;
        wc.lpszClassName = "HookWndTestWindow";
        ::RegisterClassA(&wc);
        hwnd_ = ::CreateWindowExA(0, "HookWndTestWindow", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
        wnd_.Attach(hwnd_);
        ownProc_ = ::GetWindowLongPtrA(hwnd_, GWLP_WNDPROC);
        g_seen.clear();
    }
    void TearDown() override {
        wnd_.Detach();
        if (::IsWindow(hwnd_))
            ::DestroyWindow(hwnd_);
    }
    std::vector<std::string> Probe() {
        g_seen.clear();
        ::SendMessageA(hwnd_, kProbe, 0, 0);
        return g_seen;
    }
    CHookWnd* Head() const { return GetWindowHook(hwnd_); }

    HWND hwnd_ = nullptr;
    CWnd wnd_;
    LONG_PTR ownProc_ = 0;
};

using Seen = std::vector<std::string>;

TEST_F(HookWndTest, ChainOfThreeUnhookedInAnyOrder) {
    NamedHook one("1"), two("2"), three("3");
    one.HookWindow(&wnd_);
    LONG_PTR hooked = ::GetWindowLongPtrA(hwnd_, GWLP_WNDPROC);
    EXPECT_NE(hooked, ownProc_);
    two.HookWindow(&wnd_);
    three.HookWindow(&wnd_);
    EXPECT_EQ(::GetWindowLongPtrA(hwnd_, GWLP_WNDPROC), hooked);  // replaced once, by the first
    EXPECT_EQ(Head(), &three);
    EXPECT_EQ(Probe(), (Seen{"3:0", "2:1", "1:2", "window:3"}));

    two.UnhookWindow();
    EXPECT_FALSE(two.IsHooked());
    EXPECT_EQ(Probe(), (Seen{"3:0", "1:1", "window:2"}));
    three.UnhookWindow();
    EXPECT_EQ(Head(), &one);
    EXPECT_EQ(Probe(), (Seen{"1:0", "window:1"}));
    one.UnhookWindow();
    EXPECT_EQ(Head(), nullptr);
    EXPECT_EQ(::GetPropA(hwnd_, "VARMEL_020924_HookWnd_P"), nullptr);
    EXPECT_EQ(::GetWindowLongPtrA(hwnd_, GWLP_WNDPROC), ownProc_);
    EXPECT_EQ(Probe(), (Seen{"window:0"}));
    // A hook no longer in the chain changes nothing when unhooked again.
    two.UnhookWindow();
    EXPECT_EQ(Probe(), (Seen{"window:0"}));
}

TEST_F(HookWndTest, UnhookingTheOldestKeepsTheNewerOnesWorking) {
    NamedHook one("1"), two("2");
    one.HookWindow(&wnd_);
    two.HookWindow(&wnd_);
    one.UnhookWindow();
    EXPECT_EQ(Probe(), (Seen{"2:0", "window:1"}));
    two.UnhookWindow();
    EXPECT_EQ(::GetWindowLongPtrA(hwnd_, GWLP_WNDPROC), ownProc_);
}

TEST_F(HookWndTest, DestroyingTheWindowDetachesEveryHookBeforeItsOwnProcedureEnds) {
    auto* one = new NamedHook("1");
    auto* two = new NamedHook("2");
    one->HookWindow(&wnd_);
    two->HookWindow(&wnd_);
    EXPECT_TRUE(one->IsHooked());
    wnd_.Detach();
    ::DestroyWindow(hwnd_);
    EXPECT_FALSE(one->IsHooked());
    EXPECT_FALSE(two->IsHooked());
    // Hooks never see WM_NCDESTROY; the window's own procedure does.
    EXPECT_EQ(g_seen, (Seen{"window:ncdestroy"}));
    delete two;
    delete one;
}

TEST_F(HookWndTest, AHookThatUnhooksItselfPassesNothingOn) {
    NamedHook one("1"), quitter("q", true);
    one.HookWindow(&wnd_);
    quitter.HookWindow(&wnd_);
    EXPECT_EQ(Probe(), (Seen{"q:0"}));
    EXPECT_EQ(Head(), &one);
    EXPECT_EQ(Probe(), (Seen{"1:0", "window:1"}));
}

TEST_F(HookWndTest, DefaultPassesOnTheMessageBeingDispatched) {
    struct Doubling : CHookWnd {
        LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
            if (msg == kProbe)
                return 2 * Default();
            return CHookWnd::WindowProc(msg, wp, lp);
        }
    } doubling;
    struct Answer : CHookWnd {
        LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
            if (msg == kProbe)
                return static_cast<LRESULT>(wp + 20);
            return CHookWnd::WindowProc(msg, wp, lp);
        }
    } answer;
    answer.HookWindow(&wnd_);
    doubling.HookWindow(&wnd_);
    EXPECT_EQ(::SendMessageA(hwnd_, kProbe, 1, 0), 42);
    EXPECT_EQ(doubling.GetHookName(), "CHookWnd");
    EXPECT_EQ(FindCanvasHook(hwnd_), nullptr);
    EXPECT_EQ(FindCanvasHook(static_cast<CWnd*>(nullptr)), nullptr);
}

}  // namespace

namespace {

// A class-library window under a hook: its message map still answers, and
// at its end the object lets go of the handle as it would unhooked.
class CountingWnd : public CWnd {
public:
    int probes = 0;
    bool ended = false;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == kProbe)
            ++probes;
        return CWnd::WindowProc(msg, wp, lp);
    }
    void PostNcDestroy() override { ended = true; }
};

TEST(HookWndOnFrameworkWindow, MessagesAndTheEndReachTheObject) {
    CountingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "framework", WS_POPUP, CRect(0, 0, 80, 60), nullptr, 0));
    NamedHook hook("h");
    hook.HookWindow(&wnd);
    g_seen.clear();
    wnd.SendMessage(kProbe, 5);
    EXPECT_EQ(g_seen, (Seen{"h:5"}));
    EXPECT_EQ(wnd.probes, 1);
    wnd.DestroyWindow();
    EXPECT_FALSE(hook.IsHooked());
    EXPECT_TRUE(wnd.ended);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

}  // namespace
