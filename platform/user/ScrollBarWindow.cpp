// A window's own scroll bars (WS_HSCROLL, WS_VSCROLL): where they are in
// the non-client area, drawing them, and DefWindowProc's part for them (a
// press on a bar starts the tracking through WM_SYSCOMMAND SC_HSCROLL /
// SC_VSCROLL, as the platform routes it).
#include "ScrollBarInternal.h"

namespace platform::user {

using namespace scrollbar;

bool WindowScrollBarRect(HWND hwnd, int bar, RECT& out) {
    if (bar != SB_HORZ && bar != SB_VERT)
        return false;
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w)
        return false;
    DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    if (!(w->style & bit))
        return false;
    // The client rectangle in window coordinates; the bars lie against it.
    RECT c = w->client;
    ShiftRect(c, -w->window.left, -w->window.top);
    bool leftBar = (w->exStyle & WS_EX_LEFTSCROLLBAR) != 0;
    if (bar == SB_VERT) {
        int width = GetSystemMetrics(SM_CXVSCROLL);
        out = leftBar ? RECT{c.left - width, c.top, c.left, c.bottom} : RECT{c.right, c.top, c.right + width, c.bottom};
    } else {
        out = RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    }
    // A window too small for the bar has none (the frame left it out).
    return out.left >= 0 && out.top >= 0 && out.right <= w->WindowWidth() && out.bottom <= w->WindowHeight();
}

void DrawWindowScrollBars(HWND hwnd, HDC windowDC) {
    if (!windowDC)
        return;
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    RECT bars[2]{};
    bool shown[2]{};
    for (int bar : {SB_HORZ, SB_VERT}) {
        shown[bar] = WindowScrollBarRect(hwnd, bar, bars[bar]);
        if (!shown[bar])
            continue;
        ScrollBarState state;
        {
            auto lock = LockUser();
            WindowPtr w = PeekWindowObject(hwnd);
            if (!w)
                return;
            state = bar == SB_HORZ ? w->hscroll : w->vscroll;
        }
        Layout l = ComputeLayout(bars[bar], bar == SB_VERT, state);
        DrawState d;
        d.pressed = PressedPart(hwnd, bar);
        d.windowDisabled = !enabled;
        DrawBar(windowDC, l, state, d);
    }
    if (shown[SB_HORZ] && shown[SB_VERT]) {
        // The size box: the square where the two bars meet, with the grip
        // of a sizable window that is not maximised.
        const RECT& v = bars[SB_VERT];
        const RECT& h = bars[SB_HORZ];
        RECT box{v.left, h.top, v.right, h.bottom};
        FillRect(windowDC, &box, GetSysColorBrush(COLOR_3DFACE));
        LONG style = GetWindowLongA(hwnd, GWL_STYLE);
        bool leftBar = (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
        if ((style & WS_THICKFRAME) && !(style & WS_MAXIMIZE) && !leftBar && !(style & WS_CHILD))
            DrawFrameControl(windowDC, &box, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
}

bool DefScrollBarMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (wParam != HTHSCROLL && wParam != HTVSCROLL)
            return false;
        // The platform turns the press into a system command; the command's
        // default handling tracks the bar.
        SendMessageA(hwnd, WM_SYSCOMMAND, (wParam == HTHSCROLL ? SC_HSCROLL : SC_VSCROLL) | wParam, lParam);
        result = 0;
        return true;
    case WM_SYSCOMMAND: {
        UINT command = static_cast<UINT>(wParam) & 0xFFF0;
        if (command != SC_HSCROLL && command != SC_VSCROLL)
            return false;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        TrackBar(hwnd, command == SC_HSCROLL ? SB_HORZ : SB_VERT, pt);
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

}  // namespace platform::user

namespace platform::user::scrollbar {

bool ReadBar(HWND hwnd, int bar, BarView& out) {
    if (bar == SB_HORZ || bar == SB_VERT) {
        RECT r;
        if (!WindowScrollBarRect(hwnd, bar, r))
            return false;
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hwnd);
        if (!w)
            return false;
        POINT origin = WindowOriginOnScreen(*w);
        ShiftRect(r, origin.x, origin.y);
        out.screen = r;
        out.vertical = bar == SB_VERT;
        out.state = bar == SB_HORZ ? w->hscroll : w->vscroll;
        out.windowEnabled = !(w->style & WS_DISABLED);
        return true;
    }
    if (bar != SB_CTL)
        return false;
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w || !IsControl(*w) || (w->style & (SBS_SIZEBOX | SBS_SIZEGRIP)))
        return false;
    POINT origin = ClientOriginOnScreen(*w);
    out.screen = RECT{origin.x, origin.y, origin.x + (w->client.right - w->client.left),
                      origin.y + (w->client.bottom - w->client.top)};
    out.vertical = (w->style & SBS_VERT) != 0;
    out.state = w->hscroll;
    out.windowEnabled = !(w->style & WS_DISABLED);
    return true;
}

void RedrawBar(HWND hwnd, int bar) {
    if (bar == SB_CTL) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        return;
    }
    if (!IsWindowVisible(hwnd))
        return;
    if (HDC dc = GetWindowDC(hwnd)) {
        DrawWindowScrollBars(hwnd, dc);
        ReleaseDC(hwnd, dc);
    }
}

}  // namespace platform::user::scrollbar
