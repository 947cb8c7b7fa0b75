// The control as a user drives it: made by CLSID in a top-level window,
// given its text through the dispatch, then typed into, clicked, dragged and
// scrolled only through the window layer's input, and read back through the
// dispatch properties.
#include "tests/control/ControlTestSupport.h"

#include <platform/user/WindowObject.h>

#include <functional>
#include <string>
#include <vector>

using namespace qlt_control_test;
namespace pt = platform::testing;

namespace user_input {

constexpr DISPID kDispScrollVert = 78;
constexpr DISPID kDispSelLength = 79;
constexpr DISPID kDispSelStart = 80;
constexpr DISPID kDispSelText = 81;
constexpr DISPID kDispDocHeight = 116;
constexpr DISPID kDispNumParagraphs = 122;

// Paragraphs "line 0" to "line n-1".
std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// The mouse as a hand gives it.  A press on the control starts its drag loop
// (a loop of its own that takes the input until the button is released).
// The layer's Click, DoubleClick and Drag pump until idle after the press,
// which never happens while that loop runs, and would inject the release
// only afterwards.  Here the moves and the release are injected by a
// thread timer, one per tick, inside the loop (or, when the press started
// none, inside the pump), each against the state the last one left.
struct Gesture {
    std::vector<POINT> steps;  // screen points: the moves, then the release
    size_t given = 0;
};
Gesture* g_gesture = nullptr;

void CALLBACK GestureTick(HWND, UINT, UINT_PTR, DWORD) {
    Gesture* g = g_gesture;
    if (!g || g->given >= g->steps.size()) return;
    const POINT at = g->steps[g->given++];
    if (g->given < g->steps.size()) platform::user::InjectMouseMove(at);
    else platform::user::InjectMouseButton(VK_LBUTTON, false, at);
}

// Presses the left button at `from` (client points of `hwnd`), moves through
// `moves` and releases at the last point reached.
void Press(HWND hwnd, POINT from, std::vector<POINT> moves = {}) {
    auto screen = [hwnd](POINT p) {
        ::ClientToScreen(hwnd, &p);
        return p;
    };
    const POINT start = screen(from);
    platform::user::InjectMouseMove(start);
    pt::PumpUntilIdle();
    Gesture g;
    for (POINT m : moves) g.steps.push_back(screen(m));
    g.steps.push_back(g.steps.empty() ? start : g.steps.back());
    g_gesture = &g;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, GestureTick);
    platform::user::InjectMouseButton(VK_LBUTTON, true, start);
    const DWORD until = ::GetTickCount() + 5000;
    while (g.given < g.steps.size() && ::GetTickCount() < until) {
        pt::PumpUntilIdle(200);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    ::KillTimer(nullptr, timer);
    g_gesture = nullptr;
    pt::PumpUntilIdle();
}

void Click(HWND hwnd, POINT at) { Press(hwnd, at); }

class UserInputTest : public QuilletControlTest {
protected:
    void SetUp() override {
        QuilletControlTest::SetUp();
        LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                         reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
        ASSERT_TRUE(frame_.CreateEx(0, cls, "typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 520, 360),
                                    nullptr, 0));
        ASSERT_TRUE(ctl_.CreateControl(CLSID_QLT32Ctrl, nullptr, WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 410, 210),
                                       &frame_, IDC_QLT1));
        pt::PumpUntilIdle(500);
    }
    void TearDown() override {
        if (ctl_.m_hWnd) ctl_.DestroyWindow();
        if (frame_.m_hWnd) frame_.DestroyWindow();
        QuilletControlTest::TearDown();
    }
    HWND Ctl() const { return ctl_.m_hWnd; }
    void SetText(const char* text) { ctl_.SetProperty(DISPID_TEXT, VT_BSTR, text); pt::PumpUntilIdle(500); }
    std::string Text() {
        CString s;
        ctl_.GetProperty(DISPID_TEXT, VT_BSTR, &s);
        return std::string(s);
    }
    std::string SelText() {
        CString s;
        ctl_.GetProperty(kDispSelText, VT_BSTR, &s);
        return std::string(s);
    }
    LONG Long(DISPID id) {
        LONG v = -12345;
        ctl_.GetProperty(id, VT_I4, &v);
        return v;
    }
    LONG SelStart() { return Long(kDispSelStart); }
    LONG SelLength() { return Long(kDispSelLength); }
    LONG ScrollVert() { return Long(kDispScrollVert); }
    LONG Paragraphs() {
        LONG v = -1;
        ctl_.InvokeHelper(kDispNumParagraphs, DISPATCH_METHOD, VT_I4, &v, nullptr);
        return v;
    }
    CWnd frame_;
    CWnd ctl_;
};

}  // namespace user_input

using UserInputTest = user_input::UserInputTest;

// Keys as a user types them, from the start of "hello world" (the focus
// came by a click): the dispatch reads back the text, the selection and
// the paragraphs they left.
TEST_F(UserInputTest, KeysEditTheTextAsTheyAreTyped) {
    user_input::Click(Ctl(), POINT{0, 5});
    ASSERT_EQ(::GetFocus(), Ctl());
    auto times = [](int n, UINT vk, std::vector<UINT> mods = {}) {
        for (int i = 0; i < n; ++i) pt::PressKey(vk, mods);
    };
    struct Case {
        const char* what;
        const char* text;
        std::function<void()> keys;
        const char* result;
        LONG selStart, selLength, paragraphs;
    };
    const Case cases[] = {
        {"typing goes in at the cursor", "hello world", [] { pt::TypeText("Oh, "); }, "Oh, hello world", 4, 0, 1},
        {"characters no key gives arrive as text", "hello world", [] { pt::TypeText("\xfc\x80 "); },
         "\xfc\x80 hello world", 3, 0, 1},
        {"at the end after Ctrl+End", "hello world",
         [] {
             pt::PressKey(VK_END, {VK_CONTROL});
             pt::TypeText("!");
         },
         "hello world!", 12, 0, 1},
        {"Enter starts a new paragraph", "hello world",
         [&] {
             times(2, VK_RIGHT);
             pt::PressKey(VK_RETURN);
         },
         "he\r\nllo world", 4, 0, 2},
        {"Shift+Enter is a soft return in the paragraph", "hello world",
         [&] {
             times(2, VK_RIGHT);
             pt::PressKey(VK_RETURN, {VK_SHIFT});
         },
         "he\x0bllo world", 3, 0, 1},
        {"Backspace deletes before the cursor", "hello world",
         [&] {
             pt::PressKey(VK_END);
             times(2, VK_BACK);
         },
         "hello wor", 9, 0, 1},
        {"Delete deletes after the cursor", "hello world", [&] { times(6, VK_DELETE); }, "world", 0, 0, 1},
        {"Shift+Right three times selects three characters", "hello world", [&] { times(3, VK_RIGHT, {VK_SHIFT}); },
         "hello world", 0, 3, 1},
        {"Shift+Left from the end selects backwards", "hello world",
         [&] {
             pt::PressKey(VK_END);
             times(5, VK_LEFT, {VK_SHIFT});
         },
         "hello world", 6, 5, 1},
        {"typing replaces the selection", "hello world",
         [&] {
             pt::PressKey(VK_END);
             times(5, VK_LEFT, {VK_SHIFT});
             pt::TypeText("there");
         },
         "hello there", 11, 0, 1},
        {"Delete removes the selection", "hello world",
         [&] {
             times(6, VK_RIGHT, {VK_SHIFT});
             pt::PressKey(VK_DELETE);
         },
         "world", 0, 0, 1},
        {"Backspace at a paragraph's start joins it to the one before", "one\r\ntwo",
         [] {
             pt::PressKey(VK_DOWN);
             pt::PressKey(VK_HOME);
             pt::PressKey(VK_BACK);
         },
         "onetwo", 3, 0, 1},
        {"Shift+Down selects into the next paragraph", "one\r\ntwo", [] { pt::PressKey(VK_DOWN, {VK_SHIFT}); },
         "one\r\ntwo", 0, 5, 2},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        pt::PressKey(VK_HOME, {VK_CONTROL});
        c.keys();
        EXPECT_EQ(Text(), c.result) << c.what;
        EXPECT_EQ(SelStart(), c.selStart) << c.what;
        EXPECT_EQ(SelLength(), c.selLength) << c.what;
        EXPECT_EQ(Paragraphs(), c.paragraphs) << c.what;
    }
    SetText("hello world");
    pt::PressKey(VK_HOME, {VK_CONTROL});
    times(3, VK_RIGHT, {VK_SHIFT});
    EXPECT_EQ(SelText(), "hel");
}

// The lines are 12 pixels high in the control's default font: a point's
// line is y / 12; past a line's end the click lands at its end, below the
// text on the last line.
TEST_F(UserInputTest, AClickPlacesTheCursorWhereItLands) {
    SetText("alpha beta\r\ngamma delta\r\nthird line");
    struct Case {
        POINT at;
        LONG selStart;
    };
    const Case cases[] = {{{0, 5}, 0}, {{110, 5}, 10}, {{2, 18}, 12}, {{110, 18}, 23}, {{1, 30}, 25}, {{2, 150}, 35}};
    for (const Case& c : cases) {
        user_input::Click(Ctl(), c.at);
        EXPECT_EQ(SelStart(), c.selStart) << c.at.x << "," << c.at.y;
        EXPECT_EQ(SelLength(), 0) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(::GetFocus(), Ctl()) << "the click took the focus";
}

TEST_F(UserInputTest, ADoubleClickSelectsTheWordAndATripleClickTheParagraph) {
    SetText("alpha beta\r\ngamma delta");
    const POINT onBeta{40, 5};
    user_input::Click(Ctl(), onBeta);
    user_input::Click(Ctl(), onBeta);
    EXPECT_EQ(SelText(), "beta");
    EXPECT_EQ(SelStart(), 6);
    EXPECT_EQ(SelLength(), 4);
    user_input::Click(Ctl(), onBeta);
    EXPECT_EQ(SelText(), "alpha beta") << "the release keeps the paragraph selected";
    EXPECT_EQ(SelStart(), 0);
    EXPECT_EQ(SelLength(), 10);

    // Long after the double click, a click only places the cursor again.
    ::Sleep(::GetDoubleClickTime() + 100);
    user_input::Click(Ctl(), POINT{2, 18});
    EXPECT_EQ(SelStart(), 12);
    EXPECT_EQ(SelLength(), 0);
}

// A press and a drag extend the mouse selection from the press to where the
// mouse went, forwards and backwards.
TEST_F(UserInputTest, DraggingTheMouseSelectsFromThePressToTheRelease) {
    SetText("alpha beta\r\ngamma delta\r\nthird line");
    struct Case {
        POINT from, to;
        LONG selStart, selLength;
        const char* selText;
    };
    const Case cases[] = {
        {{0, 5}, {60, 18}, 0, 23, "alpha beta\r\ngamma delta"},
        {{60, 30}, {0, 18}, 12, 23, "gamma delta\r\nthird line"},
    };
    for (const Case& c : cases) {
        // The cursor is put down away from the last selection first: a press
        // inside a selection would start dragging it instead.
        user_input::Click(Ctl(), POINT{60, 40});
        const POINT middle{(c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2};
        user_input::Press(Ctl(), c.from, {middle, c.to});
        EXPECT_EQ(SelStart(), c.selStart) << c.selText;
        EXPECT_EQ(SelLength(), c.selLength) << c.selText;
        EXPECT_EQ(SelText(), c.selText);
    }
}

// A wheel notch is three line steps of 10 pixels (150 twips each).
TEST_F(UserInputTest, TheWheelScrollsTheViewByLines) {
    SetText(user_input::Lines(200).c_str());
    const POINT inside{50, 50};
    user_input::Click(Ctl(), inside);  // the wheel turns the focus window
    pt::Wheel(Ctl(), inside, -WHEEL_DELTA);
    EXPECT_EQ(ScrollVert(), 450);
    pt::Wheel(Ctl(), inside, -2 * WHEEL_DELTA);
    EXPECT_EQ(ScrollVert(), 1350);
    pt::Wheel(Ctl(), inside, WHEEL_DELTA);
    EXPECT_EQ(ScrollVert(), 900);
    pt::Wheel(Ctl(), inside, 10 * WHEEL_DELTA);
    EXPECT_EQ(ScrollVert(), 0) << "not above the top";
}

// 3000 paragraphs are some 48,000 pixels high: the bar's range is scaled by
// 2 to stay within 32,000, and the bar's messages, as the bar sends them
// (code low, thumb position high), move the view in document pixels.
TEST_F(UserInputTest, TheVerticalBarOfALongDocumentIsScaledAndReachesTheEnd) {
    const std::string text = user_input::Lines(3000);
    SetText(text.c_str());
    user_input::Click(Ctl(), POINT{100, 100});  // the focus
    ASSERT_EQ(Paragraphs(), 3001);
    LONG docHeight = 0;  // twips
    ctl_.InvokeHelper(user_input::kDispDocHeight, DISPATCH_METHOD, VT_I4, &docHeight, nullptr);
    const int docPixels = docHeight / 15;
    ASSERT_GT(docPixels, 32000);
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(Ctl(), SB_VERT, &bar));
    EXPECT_EQ(bar.nMin, 0);
    EXPECT_LT(bar.nMax, 32000);
    EXPECT_NEAR(bar.nMax, docPixels / 2, static_cast<int>(bar.nPage)) << "the range is half the document";

    // The client area in document pixels at the default editing scale of
    // 3/4; half of it stays in view at the bottom, and a page step is 15/16
    // of it.
    RECT client{};
    ::GetClientRect(Ctl(), &client);
    const int clientDoc = ::MulDiv(client.bottom, 4, 3);
    const LONG line = 10 * 15, page = clientDoc / 16 * 15 * 15;
    const LONG bottom = (docPixels - clientDoc / 2) * 15;
    auto send = [this](int code, int pos = 0) {
        ::SendMessageA(Ctl(), WM_VSCROLL, MAKEWPARAM(code, pos), 0);
        pt::PumpUntilIdle();
    };
    struct Step {
        int code, pos;
        LONG scrollVert;  // twips
    };
    const Step steps[] = {
        {SB_LINEDOWN, 0, line},
        {SB_PAGEDOWN, 0, line + page},
        {SB_LINEUP, 0, page},
        {SB_PAGEUP, 0, 0},
        {SB_LINEUP, 0, 0},
        {SB_THUMBPOSITION, 10000, 10000 * 2 * 15},
        {SB_THUMBPOSITION, 0, 0},
        {SB_BOTTOM, 0, bottom},
        {SB_LINEDOWN, 0, bottom},
        {SB_PAGEDOWN, 0, bottom},
        {SB_LINEUP, 0, bottom - line},
        {SB_TOP, 0, 0},
    };
    for (const Step& s : steps) {
        send(s.code, s.pos);
        EXPECT_NEAR(ScrollVert(), s.scrollVert, 15) << "code " << s.code << " at " << s.pos;
        EXPECT_NEAR(::GetScrollPos(Ctl(), SB_VERT), ScrollVert() / 15 / 2, 1) << "the thumb, scaled";
    }

    // At the bottom the last paragraphs are in view: a click at the top of
    // the view lands in them.
    send(SB_BOTTOM);
    user_input::Click(Ctl(), POINT{2, 2});
    EXPECT_GT(SelStart(), static_cast<LONG>(text.size()) - 200);
    EXPECT_EQ(ScrollVert(), bottom) << "the click did not move the view";
}
