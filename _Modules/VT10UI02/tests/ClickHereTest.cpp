// The click-here hint: its flight step by step on a clock the test gives,
// bounces on both sides, pauses cut out of the flight, its font and its
// painting, and the real timer.
#include <ClickHere2.h>
#include <gtest/gtest.h>
#include <platform/test_paths.h>
#include <platform/testing.h>

#include <memory>
#include <vector>

namespace {

using platform::testing::ControlParent;

// Opens the hint's clock-driven steps and its position to the tests.
class Hint : public CClickHere2 {
public:
    using CClickHere2::GetTotalSize;
    using CClickHere2::StartState;
    using CClickHere2::Step;
    int X() const { return m_nX; }
    bool TimerRunning() const { return m_nTimer != 0; }
};

// A static control with the hint subclassed onto it, `room` pixels wider
// than the hint itself, so that the hint can fall exactly `room` pixels.
class VT10UI02ClickHere : public testing::Test {
protected:
    void Make(DWORD style, int room, int height = 20) {
        HWND control = m_parent.MakeControl("STATIC", WS_CHILD | WS_VISIBLE | style, "Click here", 1001,
                                            RECT{10, 10, 310, 10 + height});
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(m_hint.SubclassWindow(control));
        m_total = m_hint.GetTotalSize(nullptr);
        ::SetWindowPos(control, nullptr, 0, 0, m_total.cx + room, height, SWP_NOMOVE | SWP_NOZORDER);
    }
    void TearDown() override {
        if (m_hint.m_hWnd) m_hint.DestroyWindow();
    }

    ControlParent m_parent{ControlParent::Options{}};
    Hint m_hint;
    CSize m_total;
};

struct Expected {
    DWORD at;  // milliseconds after the start
    int x;
    CClickHere2::STATE state;
};

constexpr auto A = CClickHere2::STATE_ANIMATING;
constexpr auto S = CClickHere2::STATE_SHOWN;

// Falling right by n * n pixels after n steps, the hint arrives at 200 with
// speed 30 and leaves with 13, arrives again with 15 and leaves with 3,
// then arrives with 5, which is too little to bounce: it rests at 0.
const Expected kFallRight[] = {
    {100, 1, A},    {200, 4, A},    {500, 25, A},   {1400, 196, A}, {1500, 200, A},  // bounce 1
    {1600, 188, A}, {2800, 200, A}, {2900, 200, A},                                   // bounce 2
    {3000, 198, A}, {3100, 198, A}, {3200, 200, A}, {3300, 0, S},
};

TEST_F(VT10UI02ClickHere, LeftHintFallsRightBouncesAndComesToRest) {
    Make(SS_LEFT, 200);
    const DWORD start = 10000;
    m_hint.StartState(CClickHere2::STATE_ANIMATING, start);
    EXPECT_EQ(m_hint.X(), 0);
    EXPECT_TRUE(m_hint.TimerRunning());
    // Steps every 100 ms between the listed ones, so that each flight's
    // arrival is seen on time.
    size_t next = 0;
    for (DWORD t = 100; t <= 3300 && next < std::size(kFallRight); t += 100) {
        m_hint.Step(start + t);
        if (kFallRight[next].at != t) continue;
        EXPECT_EQ(m_hint.X(), kFallRight[next].x) << "at " << t;
        EXPECT_EQ(m_hint.GetState(), kFallRight[next].state) << "at " << t;
        ++next;
    }
    EXPECT_EQ(next, std::size(kFallRight));
    EXPECT_FALSE(m_hint.TimerRunning());
    // At rest further steps change nothing.
    m_hint.Step(start + 3400);
    EXPECT_EQ(m_hint.X(), 0);
}

// The right-hand variant mirrors the flight: it starts at the right edge,
// falls left and bounces off x 0.
TEST_F(VT10UI02ClickHere, RightHintStartsAtTheRightEdgeAndBouncesOffZero) {
    Make(SS_RIGHT, 200);
    const DWORD start = 500;
    m_hint.StartState(CClickHere2::STATE_ANIMATING, start);
    EXPECT_EQ(m_hint.X(), 200);
    size_t next = 0;
    for (DWORD t = 100; t <= 3300 && next < std::size(kFallRight); t += 100) {
        m_hint.Step(start + t);
        if (kFallRight[next].at != t) continue;
        const int mirrored = kFallRight[next].state == S ? 0 : 200 - kFallRight[next].x;
        EXPECT_EQ(m_hint.X(), mirrored) << "at " << t;
        EXPECT_EQ(m_hint.GetState(), kFallRight[next].state) << "at " << t;
        ++next;
    }
    EXPECT_EQ(next, std::size(kFallRight));
}

// Two seconds without steps (a blocked message loop) are cut out: the hint
// goes on from where it was.  A short gap is part of the flight.
TEST_F(VT10UI02ClickHere, APauseIsCutOutOfTheFlight) {
    Make(SS_LEFT, 200);
    const DWORD start = 0xFFFFF000u;  // the clock wraps during the flight
    m_hint.StartState(CClickHere2::STATE_ANIMATING, start);
    m_hint.Step(start + 300);
    EXPECT_EQ(m_hint.X(), 9);
    m_hint.Step(start + 2300);
    EXPECT_EQ(m_hint.X(), 9);
    m_hint.Step(start + 2400);
    EXPECT_EQ(m_hint.X(), 16);
    m_hint.Step(start + 2800);  // 400 ms: no pause
    EXPECT_EQ(m_hint.X(), 64);
}

// Still states rest at x 0 and run no timer; a new state stops the
// animation.
TEST_F(VT10UI02ClickHere, StillStatesRestAtZeroWithoutATimer) {
    Make(SS_RIGHT, 200);
    m_hint.StartState(CClickHere2::STATE_ANIMATING, 1000);
    ASSERT_TRUE(m_hint.TimerRunning());
    for (auto state : {CClickHere2::STATE_SHOWN, CClickHere2::STATE_HIDDEN}) {
        m_hint.StartState(state, 1200);
        EXPECT_EQ(m_hint.GetState(), state);
        EXPECT_EQ(m_hint.X(), 0);
        EXPECT_FALSE(m_hint.TimerRunning());
        m_hint.Step(1500);
        EXPECT_EQ(m_hint.X(), 0);
    }
}

// The real timer moves the hint; other timers do not.
TEST_F(VT10UI02ClickHere, TheAnimationTimerDrivesTheSteps) {
    Make(SS_LEFT, 200);
    m_hint.SetState(CClickHere2::STATE_ANIMATING);
    ::Sleep(350);
    m_hint.SendMessage(WM_TIMER, 7, 0);
    EXPECT_EQ(m_hint.X(), 0);
    m_hint.SendMessage(WM_TIMER, CClickHere2::kTimerID, 0);
    EXPECT_GE(m_hint.X(), 9);
    EXPECT_EQ(m_hint.GetState(), CClickHere2::STATE_ANIMATING);
    m_hint.DestroyWindow();
    EXPECT_FALSE(m_hint.TimerRunning());
}

TEST_F(VT10UI02ClickHere, FontFollowsTheControlHeightUpToOneAndAHalfArrows) {
    struct Case {
        int height;
        LONG font;
    };
    for (const Case& c : {Case{12, -12}, Case{19, -19}, Case{40, -19}}) {
        ControlParent parent{ControlParent::Options{}};
        Hint hint;
        ASSERT_TRUE(hint.SubclassWindow(
            parent.MakeControl("STATIC", WS_CHILD | WS_VISIBLE, "Click", 1, RECT{0, 0, 200, c.height})));
        LOGFONT lf{};
        ASSERT_TRUE(hint.GetFont()->GetLogFont(&lf));
        EXPECT_EQ(lf.lfHeight, c.font) << c.height;
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
        EXPECT_STREQ(lf.lfFaceName, "Arial");
        EXPECT_FALSE(lf.lfUnderline);
        EXPECT_FALSE(lf.lfItalic);
        hint.DestroyWindow();
    }
}

// Painting: nothing when hidden; the arrow at the hint's x, centred, with
// magenta left out, and the text in navy to its right.
TEST_F(VT10UI02ClickHere, PaintsTheArrowAndNavyTextAtTheHintsPlace) {
    Make(SS_LEFT, 200, 30);
    CRect client;
    m_hint.GetClientRect(&client);
    auto paint = [&](std::vector<COLORREF>& pixels) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HDC screen = ::GetDC(nullptr);
        CBitmap bitmap;
        bitmap.Attach(::CreateCompatibleBitmap(screen, client.Width(), client.Height()));
        ::ReleaseDC(nullptr, screen);
        CBitmap* previous = dc.SelectObject(&bitmap);
        dc.FillSolidRect(client, RGB(255, 255, 255));
        m_hint.CanvasDraw(&dc, client);
        pixels.clear();
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) pixels.push_back(dc.GetPixel(x, y));
        dc.SelectObject(previous);
    };
    auto bounds = [&](const std::vector<COLORREF>& pixels, auto test) {
        CRect r(client.Width(), client.Height(), -1, -1);
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                if (test(pixels[size_t(y) * client.Width() + x])) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    };
    auto painted = [](COLORREF c) { return c != RGB(255, 255, 255); };
    auto magenta = [](COLORREF c) { return c == RGB(255, 0, 255); };
    auto navy = [](COLORREF c) { return GetBValue(c) > 60 && GetRValue(c) < 60 && GetGValue(c) < 60; };
    std::vector<COLORREF> pixels;

    m_hint.StartState(CClickHere2::STATE_HIDDEN, 0);
    paint(pixels);
    EXPECT_TRUE(bounds(pixels, painted).IsRectEmpty()) << "hidden paints nothing";

    m_hint.StartState(CClickHere2::STATE_SHOWN, 0);
    paint(pixels);
    EXPECT_TRUE(bounds(pixels, magenta).IsRectEmpty());
    // The arrow is teal.
    const CRect arrow = bounds(pixels, [](COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) > 100 && GetBValue(c) > 100; });
    ASSERT_FALSE(arrow.IsRectEmpty());
    EXPECT_LE(arrow.left, 2);
    EXPECT_GE(arrow.top, (30 - 13) / 2);
    EXPECT_LE(arrow.bottom, (30 - 13) / 2 + 13);
    const CRect text = bounds(pixels, navy);
    ASSERT_FALSE(text.IsRectEmpty());
    EXPECT_GE(text.left, 20) << "the text starts right of the arrow";
    EXPECT_LE(text.right, m_total.cx + 1);

    // Mid-flight, the whole hint has moved by its x.
    m_hint.StartState(CClickHere2::STATE_ANIMATING, 0);
    m_hint.Step(500);
    ASSERT_EQ(m_hint.X(), 25);
    paint(pixels);
    const CRect moved = bounds(pixels, navy);
    EXPECT_EQ(moved.left, text.left + 25);
    EXPECT_EQ(moved.top, text.top);

    // The control on screen inside a panel that paints the canvas it sits
    // on, as its dialog does.
    struct Panel : CWnd, CCanvasHook {
        void CanvasDraw(CDC* pDC, const CRect& rect) override { pDC->FillSolidRect(rect, RGB(234, 240, 247)); }
    } panel;
    ASSERT_TRUE(panel.SubclassWindow(m_parent.Handle()));
    panel.CCanvasHook::HookWindow(&panel);
    m_hint.Invalidate(TRUE);
    const bool saved = platform::testing::SaveWindowPng(
        m_parent.Handle(), platform::testing::BuildPath("VT10UI02_PICTURES", "/VT10UI02_click_here.png"));
    EXPECT_TRUE(saved);
    panel.UnsubclassWindow();
}

}  // namespace
