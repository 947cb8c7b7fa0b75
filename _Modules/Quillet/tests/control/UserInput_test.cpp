// The control as a user drives it: made by CLSID in a top-level window,
// given its text through the dispatch, then typed into, clicked, dragged and
// scrolled only through the window layer's input, and read back through the
// dispatch properties.
#include "tests/control/ControlTestSupport.h"

#include <platform/user/WindowObject.h>

#include <cstdio>

using namespace qlt_control_test;
namespace pt = platform::testing;

namespace user_input {

constexpr DISPID kDispScrollVert = 78;
constexpr DISPID kDispSelLength = 79;
constexpr DISPID kDispSelStart = 80;
constexpr DISPID kDispSelText = 81;
constexpr DISPID kDispNumParagraphs = 122;

// The mouse as a hand gives it.  A press on the control starts its drag loop
// (a loop of its own that takes the input until the button is released), so
// the moves and the release that follow a press cannot wait for the press to
// be handled: a thread timer injects them one per tick, inside the loop or,
// when the press started none, inside the pump.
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

TEST_F(UserInputTest, Probe) {
    SetText("hello world");
    std::printf("text=[%s] n=%ld start=%ld len=%ld sv=%ld\n", Text().c_str(), (long)Paragraphs(), (long)SelStart(), (long)SelLength(), (long)ScrollVert());
    user_input::Click(Ctl(), POINT{5, 5});
    std::printf("focus=%d start=%ld\n", ::GetFocus() == Ctl(), (long)SelStart());
    pt::TypeText("abc");
    pt::PressKey(VK_RETURN);
    pt::TypeText("x");
    pt::PressKey(VK_RETURN, {VK_SHIFT});
    pt::TypeText("y");
    std::string t = Text();
    for (char c : t) std::printf("%02x ", (unsigned char)c);
    std::printf("\ntext=[%s] n=%ld start=%ld len=%ld\n", t.c_str(), (long)Paragraphs(), (long)SelStart(), (long)SelLength());
}
