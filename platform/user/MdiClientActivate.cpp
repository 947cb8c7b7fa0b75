// Activation among MDI children: the active child, WM_MDINEXT's cycle,
// the maximised state that passes from child to child, and what happens
// when a child goes.
//
// The order of messages when the activation moves from A to B: if A is
// maximised, B is maximised and A restored first; then A gets
// WM_NCACTIVATE FALSE and WM_MDIACTIVATE (A, B); B comes to the top of the
// children and gets WM_NCACTIVATE (TRUE while the frame is active) and
// WM_MDIACTIVATE (A, B); the window menu's check moves; last the keyboard
// focus goes to B (WM_KILLFOCUS, WM_SETFOCUS) when the frame is active.
#include "MdiClient.h"

#include <algorithm>

namespace platform::user::mdi {

namespace {

bool FrameIsActive(ClientState& s) {
    HWND active = GetActiveWindow();
    return active && active == GetAncestor(s.client, GA_ROOT);
}

bool Contains(HWND outer, HWND inner) { return inner && (inner == outer || IsChild(outer, inner)); }

// The visible children topmost first, `from` included even when it is
// hidden or going.
std::vector<HWND> Cycle(ClientState& s, HWND from) {
    IsClientChild(s, nullptr);
    std::vector<HWND> z;
    for (HWND h = GetWindow(s.client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (std::find(s.children.begin(), s.children.end(), h) == s.children.end()) continue;
        if (h == from || (GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE)) z.push_back(h);
    }
    return z;
}

}  // namespace

void ActivateChild(ClientState& s, HWND child) {
    if (child && !IsClientChild(s, child)) return;
    HWND old = s.active;
    if (old && !IsClientChild(s, old)) old = nullptr;
    if (old == child) return;
    const bool frameActive = FrameIsActive(s);
    if (old && child && IsZoomed(old)) {
        // All children are maximised together: the new one takes the state.
        const bool was = s.switching;
        s.switching = true;
        if (!IsZoomed(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
        // (A hidden child stays hidden: it keeps its state until shown.)
        if (old != s.dying && IsWindow(old) && (GetWindowLongA(old, GWL_STYLE) & WS_VISIBLE))
            ShowWindow(old, SW_SHOWNOACTIVATE);
        s.switching = was;
        if (child && !IsWindow(child)) child = nullptr;
    }
    s.active = child;
    if (old && IsWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    const bool gained = child && IsWindow(child) && s.active == child;
    if (gained) {
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessageA(child, WM_NCACTIVATE, frameActive ? TRUE : FALSE, 0);
        SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    RefreshWindowMenu(s);
    if (s.maximized && IsZoomed(s.maximized)) {
        DecorateFrame(s, s.maximized);
        UpdateFrameTitle(s);
    }
    if (!frameActive) return;
    const HWND focus = GetFocus();
    if (gained && s.active == child) {
        if (!Contains(child, focus)) SetFocus(child);
    } else if (!child && old && Contains(old, focus)) {
        SetFocus(s.client);
    }
}

HWND NextChild(ClientState& s, HWND from, bool previous) {
    const std::vector<HWND> z = Cycle(s, from);
    const auto it = std::find(z.begin(), z.end(), from);
    if (it == z.end()) {
        for (HWND h : z)
            if (h != s.dying) return h;
        return nullptr;
    }
    const std::size_t n = z.size();
    const std::size_t i = static_cast<std::size_t>(it - z.begin());
    // Next: the child below, round to the top; previous: the one above,
    // from the top round to the bottom-most.
    for (std::size_t step = 1; step < n; ++step) {
        const std::size_t j = previous ? (i + n - step) % n : (i + step) % n;
        if (z[j] != s.dying) return z[j];
    }
    return nullptr;
}

void ActivateNext(ClientState& s, HWND from, bool previous) {
    if (!from || !IsClientChild(s, from)) return;
    HWND next = NextChild(s, from, previous);
    if (!next || next == from) return;
    const bool wasActive = from == s.active;
    ActivateChild(s, next);
    // Going forward sends the child left behind to the bottom, so that
    // repeated "next" visits every child once before coming back.
    if (!previous && wasActive && IsWindow(from))
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ChildDestroying(ClientState& s, HWND child) {
    if (!IsClientChild(s, child)) return;
    const HWND wasDying = s.dying;
    s.dying = child;
    if (s.active == child) {
        HWND next = NextChild(s, child, false);
        ActivateChild(s, next == child ? nullptr : next);
        if (s.active == child) s.active = nullptr;
    }
    if (s.maximized == child) {
        s.maximized = nullptr;
        UndecorateFrame(s);
        UpdateFrameTitle(s);
    }
    // The child with the highest id takes the place (and the id) of the
    // one going, so that the ids stay idFirstChild, idFirstChild + 1, ...
    auto it = std::find(s.children.begin(), s.children.end(), child);
    if (it != s.children.end()) {
        const std::size_t i = static_cast<std::size_t>(it - s.children.begin());
        HWND last = s.children.back();
        s.children[i] = last;
        s.children.pop_back();
        if (i < s.children.size() && IsWindow(last))
            SetWindowLongPtrA(last, GWLP_ID, static_cast<LONG_PTR>(s.idFirst + i));
    }
    s.dying = wasDying;
    RefreshWindowMenu(s);
    UpdateScrollBars(s);
}

void ChildMaximized(ClientState& s, HWND child) {
    if (!IsClientChild(s, child) || child == s.dying) return;
    const HWND previous = s.maximized;
    s.maximized = child;
    if (!s.switching && previous && previous != child && IsWindow(previous) && IsZoomed(previous) &&
        (GetWindowLongA(previous, GWL_STYLE) & WS_VISIBLE))
        ShowWindow(previous, SW_SHOWNOACTIVATE);
    DecorateFrame(s, child);
    UpdateFrameTitle(s);
    UpdateScrollBars(s);
    if (!s.switching && s.active != child) ActivateChild(s, child);
}

void ChildLeftMaximized(ClientState& s, HWND child) {
    if (s.maximized != child) return;
    s.maximized = nullptr;
    UndecorateFrame(s);
    UpdateFrameTitle(s);
    UpdateScrollBars(s);
}

RECT MaximizedRect(ClientState& s, HWND child) {
    RECT r{};
    GetClientRect(s.client, &r);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)) & ~(WS_MAXIMIZE | WS_MINIMIZE);
    const DWORD ex = static_cast<DWORD>(GetWindowLongA(child, GWL_EXSTYLE));
    AdjustWindowRectEx(&r, style, FALSE, ex);
    return r;
}

}  // namespace platform::user::mdi
