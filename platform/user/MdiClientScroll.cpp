// The MDI client's scroll bars.  A client made with WS_HSCROLL or
// WS_VSCROLL shows a bar while its children reach outside its client
// area: the range is the union of the client area and the children's
// rectangles, in client coordinates, with the position 0 standing for the
// current view (so every recalculation keeps the thumb where the view is).
// Scrolling moves the children.  A maximised child fills the client: no
// bars then.
#include "MdiClient.h"

#include <algorithm>

namespace platform::user::mdi {

namespace {

RECT ChildrenUnion(ClientState& s, const RECT& view) {
    RECT u = view;
    if (s.maximized && IsZoomed(s.maximized)) return u;
    for (HWND h : s.children) {
        if (h == s.dying || !IsWindow(h) || !(GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT r{};
        GetWindowRect(h, &r);
        MapWindowPoints(nullptr, s.client, reinterpret_cast<POINT*>(&r), 2);
        UnionRect(&u, &u, &r);
    }
    return u;
}

void SetBar(HWND client, int bar, LONG lo, LONG hi, LONG viewLo, LONG viewHi) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (lo >= viewLo && hi <= viewHi) {
        // Everything is in view: no bar.
        si.nMin = 0;
        si.nMax = 0;
        si.nPage = 0;
    } else {
        si.nMin = lo;
        si.nMax = hi - 1;
        si.nPage = static_cast<UINT>(std::max<LONG>(viewHi - viewLo, 0));
    }
    si.nPos = 0;
    SetScrollInfo(client, bar, &si, TRUE);
}

}  // namespace

void UpdateScrollBars(ClientState& s) {
    if (!s.scrollBars || s.updatingScroll || !IsWindow(s.client)) return;
    s.updatingScroll = true;
    // Twice: showing one bar narrows the view the other one measures.
    for (int pass = 0; pass < 2; ++pass) {
        RECT view{};
        GetClientRect(s.client, &view);
        const RECT u = ChildrenUnion(s, view);
        if (s.scrollBars & WS_HSCROLL) SetBar(s.client, SB_HORZ, u.left, u.right, view.left, view.right);
        if (s.scrollBars & WS_VSCROLL) SetBar(s.client, SB_VERT, u.top, u.bottom, view.top, view.bottom);
    }
    s.updatingScroll = false;
}

void ScrollClient(ClientState& s, int bar, WORD code) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(s.client, bar, &si)) return;
    const int page = static_cast<int>(si.nPage);
    const int line = std::max(1, GetSystemMetrics(bar == SB_HORZ ? SM_CXVSCROLL : SM_CYHSCROLL));
    int pos = si.nPos;
    switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= std::max(page, 1); break;
    case SB_PAGEDOWN: pos += std::max(page, 1); break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    default: return;  // the children move when the thumb is let go
    }
    const int last = std::max(si.nMin, si.nMax - std::max(page, 1) + 1);
    pos = std::clamp(pos, si.nMin, last);
    const int delta = pos - si.nPos;
    if (delta == 0) return;
    s.updatingScroll = true;
    ScrollWindowEx(s.client, bar == SB_HORZ ? -delta : 0, bar == SB_VERT ? -delta : 0, nullptr, nullptr, nullptr,
                   nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    s.updatingScroll = false;
    UpdateScrollBars(s);
}

}  // namespace platform::user::mdi
