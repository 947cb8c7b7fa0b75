// WM_NCHITTEST's default answer: which part of the window a screen point
// is on.
//
// A sizing frame answers the edge or corner; the corner zones reach
// SM_CXSIZE / SM_CYSIZE beyond the frame along each edge.  Other frames
// and the client edge answer HTBORDER.  A minimised window is all caption.
// HTTRANSPARENT and HTERROR are answers of window procedures, never of
// the default.
#include "NonClientLayout.h"

#include <platform/user/metrics.h>
#include <platform/user/nonclient.h>

namespace platform::user::paint {

namespace {

LRESULT SizingEdge(const FrameLayout& l, POINT p) {
    const LONG w = l.window.right, h = l.window.bottom;
    const int cornerX = GetSystemMetrics(SM_CXSIZE) + l.frameX;
    const int cornerY = GetSystemMetrics(SM_CYSIZE) + l.frameY;
    const bool left = p.x < l.frameX, right = p.x >= w - l.frameX;
    const bool top = p.y < l.frameY, bottom = p.y >= h - l.frameY;
    if (top || bottom) {
        if (p.x < cornerX) return top ? HTTOPLEFT : HTBOTTOMLEFT;
        if (p.x >= w - cornerX) return top ? HTTOPRIGHT : HTBOTTOMRIGHT;
        return top ? HTTOP : HTBOTTOM;
    }
    if (left || right) {
        if (p.y < cornerY) return left ? HTTOPLEFT : HTTOPRIGHT;
        if (p.y >= h - cornerY) return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
        return left ? HTLEFT : HTRIGHT;
    }
    return HTNOWHERE;
}

}  // namespace

LRESULT HitTest(const FrameLayout& l, const FrameInput& in, POINT p) {
    if (!PtInRect(&l.window, p)) return HTNOWHERE;
    if (in.style & WS_MINIMIZE) return HTCAPTION;
    if (PtInRect(&l.client, p)) return HTCLIENT;
    const RECT inner{l.frameX, l.frameY, l.window.right - l.frameX, l.window.bottom - l.frameY};
    if (!PtInRect(&inner, p)) {
        if (l.frame == FrameKind::Sizing && !(in.style & WS_MAXIMIZE)) return SizingEdge(l, p);
        return HTBORDER;
    }
    if (!IsEmptyRect(l.caption) && p.y < l.caption.bottom + 1 && p.y >= l.caption.top) {
        if (PtInRect(&l.closeButton, p)) return HTCLOSE;
        if (PtInRect(&l.maxButton, p)) return HTMAXBUTTON;
        if (PtInRect(&l.minButton, p)) return HTMINBUTTON;
        if (PtInRect(&l.helpButton, p)) return HTHELP;
        // The system menu takes the caption's left square.
        if (!IsEmptyRect(l.sysIcon) && p.x < l.sysIcon.right + 1) return HTSYSMENU;
        return HTCAPTION;
    }
    if (PtInRect(&l.menu, p)) return HTMENU;
    if (PtInRect(&l.vscroll, p)) return HTVSCROLL;
    if (PtInRect(&l.hscroll, p)) return HTHSCROLL;
    if (PtInRect(&l.sizeBox, p)) return HTGROWBOX;
    return HTBORDER;
}

}  // namespace platform::user::paint
