// SetWindowPos and everything that places windows: MoveWindow, deferred
// positioning, z-order, rectangles, coordinate mapping and finding the
// window at a point.
#include "WindowInternal.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace platform::user {
namespace {


RECT ScreenRectOf(const Window& w) {
    POINT o = WindowOriginOnScreen(w);
    return RECT{o.x, o.y, o.x + w.WindowWidth(), o.y + w.WindowHeight()};
}

// Moves `w` in its siblings' z-order as `after` says (under the user lock).
void Reorder(Window& w, HWND after) {
    WindowPtr parent = PeekWindowObject(w.parent);
    if (!parent) return;
    auto& list = parent->children;
    const bool topLevel = IsDesktop(w.parent);
    if (topLevel && after == HWND_TOPMOST) w.exStyle |= WS_EX_TOPMOST;
    if (topLevel && (after == HWND_NOTOPMOST || after == HWND_BOTTOM)) w.exStyle &= ~WS_EX_TOPMOST;
    if (!topLevel && (after == HWND_TOPMOST || after == HWND_NOTOPMOST)) after = HWND_TOP;
    if (after != HWND_TOP && after != HWND_BOTTOM && after != HWND_TOPMOST && after != HWND_NOTOPMOST &&
        std::find(list.begin(), list.end(), after) == list.end())
        return;  // not a sibling: nothing to do
    std::erase(list, w.hwnd);
    auto firstNonTopmost = [&]() {
        auto it = list.begin();
        while (it != list.end()) {
            WindowPtr s = PeekWindowObject(*it);
            if (!s || !(s->exStyle & WS_EX_TOPMOST)) break;
            ++it;
        }
        return it;
    };
    if (after == HWND_BOTTOM) {
        list.push_back(w.hwnd);
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        if (topLevel && !(w.exStyle & WS_EX_TOPMOST))
            list.insert(firstNonTopmost(), w.hwnd);
        else
            list.insert(list.begin(), w.hwnd);
    } else {
        auto it = std::find(list.begin(), list.end(), after);
        list.insert(it == list.end() ? it : it + 1, w.hwnd);
    }
}

// The top-level window that takes activation when `leaving` is hidden:
// its owner when that can take it, otherwise the topmost other visible,
// enabled top-level window of the same thread (a child of the desktop
// never takes it).
HWND NextToActivate(HWND leaving) {
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(leaving);
    if (!w) return nullptr;
    if (WindowPtr o = PeekWindowObject(w->owner); o && o->IsVisibleStyle() && !(o->style & WS_DISABLED))
        return o->hwnd;
    WindowPtr desktop = PeekWindowObject(DesktopHandle());
    if (!desktop) return nullptr;
    for (HWND h : desktop->children) {
        WindowPtr c = PeekWindowObject(h);
        if (!c || h == leaving || c->messageOnly || c->IsChildStyle() || !c->IsVisibleStyle() ||
            (c->style & WS_DISABLED) || c->threadId != w->threadId)
            continue;
        return h;
    }
    return nullptr;
}

// What SetWindowPos without SWP_NOACTIVATE does once the window is in its
// place: a visible, enabled top-level window becomes the active window; a
// visible child window is sent WM_CHILDACTIVATE (an MDI child becomes the
// active child on it when it is moved, sized or brought to the top).
void Activate(HWND hwnd, const Window& w, UINT flags) {
    bool child = false, visible = false, disabled = false, messageOnly = false;
    {
        auto lock = LockUser();
        child = w.IsChildStyle();
        visible = w.IsVisibleStyle();
        disabled = (w.style & WS_DISABLED) != 0;
        messageOnly = w.messageOnly;
    }
    if (messageOnly || !visible || (flags & SWP_HIDEWINDOW)) return;
    if (child) {
        SendMessageA(hwnd, WM_CHILDACTIVATE, 0, 0);
    } else if (!disabled && GetActiveWindow() != hwnd) {
        SetActiveWindow(hwnd);
    }
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

extern "C" BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return FALSE;
    if (IsDesktop(hWnd)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    WINDOWPOS wp{hWnd, hWndInsertAfter, X, Y, std::max(cx, 0), std::max(cy, 0), uFlags};
    RECT oldWindow{}, oldClient{}, oldScreen{};
    bool wasVisible = false;
    auto fixFlags = [&]() {
        auto lock = LockUser();
        if (w->IsVisibleStyle())
            wp.flags &= ~SWP_SHOWWINDOW;
        else
            wp.flags &= ~SWP_HIDEWINDOW;
        if (wp.flags & SWP_NOSIZE) {
            wp.cx = w->WindowWidth();
            wp.cy = w->WindowHeight();
        }
        if (wp.flags & SWP_NOMOVE) {
            wp.x = w->window.left;
            wp.y = w->window.top;
        }
        if (wp.cx == w->WindowWidth() && wp.cy == w->WindowHeight()) wp.flags |= SWP_NOSIZE;
        if (wp.x == w->window.left && wp.y == w->window.top) wp.flags |= SWP_NOMOVE;
        if (wp.hwndInsertAfter == hWnd) wp.flags |= SWP_NOZORDER;
        if (w->IsChildStyle() && !(wp.flags & SWP_NOZORDER)) {
            // A child already where it is asked to go keeps its place.
            WindowPtr parent = PeekWindowObject(w->parent);
            if (parent && !parent->children.empty()) {
                if ((wp.hwndInsertAfter == HWND_TOP && parent->children.front() == hWnd) ||
                    (wp.hwndInsertAfter == HWND_BOTTOM && parent->children.back() == hWnd))
                    wp.flags |= SWP_NOZORDER;
            }
        }
    };
    fixFlags();
    {
        auto lock = LockUser();
        oldWindow = w->window;
        oldClient = w->client;
        oldScreen = ScreenRectOf(*w);
        wasVisible = IsReallyVisible(*w);
    }
    const UINT nothing = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
    if ((wp.flags & nothing) == nothing && !(wp.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED))) {
        if (!(wp.flags & SWP_NOACTIVATE)) Activate(hWnd, *w, wp.flags);
        return TRUE;
    }
    if (!(wp.flags & SWP_NOSENDCHANGING)) {
        SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!IsWindow(hWnd)) return FALSE;
        wp.cx = std::max(wp.cx, 0);
        wp.cy = std::max(wp.cy, 0);
        wp.flags &= ~(SWP_NOSIZE | SWP_NOMOVE) | (uFlags & (SWP_NOSIZE | SWP_NOMOVE));
        fixFlags();
    }
    RECT newWindow{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    RECT newClient = oldClient;
    const bool moved = !EqualRect(&newWindow, &oldWindow);
    if (moved || (wp.flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = newWindow;
        params.rgrc[1] = oldWindow;
        params.rgrc[2] = oldClient;
        params.lppos = &wp;
        SendMessageA(hWnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        if (!IsWindow(hWnd)) return FALSE;
        newClient = params.rgrc[0];
        // A frame change that resizes the client area is a size change.
        if (newClient.right - newClient.left != oldClient.right - oldClient.left ||
            newClient.bottom - newClient.top != oldClient.bottom - oldClient.top)
            wp.flags &= ~SWP_NOSIZE;
    }
    {
        auto lock = LockUser();
        w->window = newWindow;
        w->client = newClient;
        if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)) && !(wp.flags & SWP_STATECHANGED)) w->normal = newWindow;
        if (!(wp.flags & SWP_NOZORDER)) Reorder(*w, wp.hwndInsertAfter);
        if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
        if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    }
    PaintAfterWindowPos(hWnd, oldScreen, wasVisible, wp.flags);
    if ((wp.flags & SWP_HIDEWINDOW) && !w->IsChildStyle() && !w->messageOnly) {
        if (GetActiveWindow() == hWnd) SetActiveWindow(NextToActivate(hWnd));
    } else if (!(wp.flags & SWP_NOACTIVATE)) {
        Activate(hWnd, *w, wp.flags);
    }
    WINDOWPOS done = wp;
    done.flags &= ~SWP_STATECHANGED;
    SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    return TRUE;
}

extern "C" BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

extern "C" BOOL WINAPI BringWindowToTop(HWND hWnd) {
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ---------------------------------------------------------------------------
// Deferred positioning: the changes are collected and made one after the
// other at EndDeferWindowPos.

namespace {

struct DeferList {
    std::vector<WINDOWPOS> moves;
};

struct DeferTable {
    std::mutex lock;
    std::set<DeferList*> live;
};

DeferTable& Defers() {
    static auto* table = new DeferTable;
    return *table;
}

DeferList* LookupDefer(HDWP h) {
    auto* list = reinterpret_cast<DeferList*>(h);
    std::lock_guard<std::mutex> guard(Defers().lock);
    return Defers().live.count(list) ? list : nullptr;
}

}  // namespace

extern "C" HDWP WINAPI BeginDeferWindowPos(int nNumWindows) {
    if (nNumWindows < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* list = new DeferList;
    list->moves.reserve(static_cast<size_t>(nNumWindows));
    std::lock_guard<std::mutex> guard(Defers().lock);
    Defers().live.insert(list);
    return reinterpret_cast<HDWP>(list);
}

extern "C" HDWP WINAPI DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx,
                                      int cy, UINT uFlags) {
    DeferList* list = LookupDefer(hWinPosInfo);
    if (!list) {
        SetLastError(ERROR_INVALID_DWP_HANDLE);
        return nullptr;
    }
    if (!GetWindowObject(hWnd)) {
        // The platform drops the whole set when a window is invalid.
        std::lock_guard<std::mutex> guard(Defers().lock);
        Defers().live.erase(list);
        delete list;
        return nullptr;
    }
    // A later change of the same window replaces the earlier one.
    for (WINDOWPOS& m : list->moves)
        if (m.hwnd == hWnd) {
            m = WINDOWPOS{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags};
            return hWinPosInfo;
        }
    list->moves.push_back(WINDOWPOS{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags});
    return hWinPosInfo;
}

extern "C" BOOL WINAPI EndDeferWindowPos(HDWP hWinPosInfo) {
    DeferList* list = LookupDefer(hWinPosInfo);
    if (!list) {
        SetLastError(ERROR_INVALID_DWP_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> guard(Defers().lock);
        Defers().live.erase(list);
    }
    BOOL ok = TRUE;
    for (const WINDOWPOS& m : list->moves)
        if (IsWindow(m.hwnd) && !SetWindowPos(m.hwnd, m.hwndInsertAfter, m.x, m.y, m.cx, m.cy, m.flags)) ok = FALSE;
    delete list;
    return ok;
}

// ---------------------------------------------------------------------------
// Rectangles and coordinates

extern "C" BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    if (!lpRect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = LockUser();
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return FALSE;
    *lpRect = ScreenRectOf(*w);
    return TRUE;
}

extern "C" BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    if (!lpRect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = LockUser();
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return FALSE;
    *lpRect = RECT{0, 0, std::max<LONG>(w->client.right - w->client.left, 0),
                   std::max<LONG>(w->client.bottom - w->client.top, 0)};
    return TRUE;
}

static bool ClientOrigin(HWND hwnd, POINT& out) {
    if (!hwnd || IsDesktop(hwnd)) {
        out = POINT{0, 0};
        return true;
    }
    WindowPtr w = GetWindowObject(hwnd);
    if (!w) return false;
    out = ClientOriginOnScreen(*w);
    return true;
}

extern "C" BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    POINT o{};
    if (!lpPoint || !GetWindowObject(hWnd) || !ClientOrigin(hWnd, o)) return FALSE;
    lpPoint->x += o.x;
    lpPoint->y += o.y;
    return TRUE;
}

extern "C" BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    POINT o{};
    if (!lpPoint || !GetWindowObject(hWnd) || !ClientOrigin(hWnd, o)) return FALSE;
    lpPoint->x -= o.x;
    lpPoint->y -= o.y;
    return TRUE;
}

extern "C" int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    POINT from{}, to{};
    SetLastError(ERROR_SUCCESS);
    if (!ClientOrigin(hWndFrom, from) || !ClientOrigin(hWndTo, to)) return 0;
    LONG dx = from.x - to.x, dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<SHORT>(dx), static_cast<SHORT>(dy)));
}

namespace {


// The deepest visible, enabled descendant of `w` whose window holds the
// screen point (w itself when none does).
HWND DeepestAt(const WindowPtr& w, POINT screen) {
    POINT client = ClientOriginOnScreen(*w);
    RECT clientRect{client.x, client.y, client.x + (w->client.right - w->client.left),
                    client.y + (w->client.bottom - w->client.top)};
    if (!PtInRect(&clientRect, screen)) return w->hwnd;
    POINT local{screen.x - client.x, screen.y - client.y};
    for (HWND h : w->children) {
        WindowPtr c = PeekWindowObject(h);
        if (!c || !c->IsVisibleStyle() || (c->style & WS_DISABLED)) continue;
        RECT r = c->window;
        if (PtInRect(&r, local)) return DeepestAt(c, screen);
    }
    return w->hwnd;
}

}  // namespace

extern "C" HWND WINAPI WindowFromPoint(POINT Point) {
    auto lock = LockUser();
    WindowPtr desktop = PeekWindowObject(DesktopHandle());
    if (!desktop) return nullptr;
    for (HWND h : desktop->children) {
        WindowPtr w = PeekWindowObject(h);
        if (!w || w->messageOnly || !w->IsVisibleStyle()) continue;
        if (!PtInRect(&w->window, Point)) continue;
        if (w->style & WS_DISABLED) return h;
        return DeepestAt(w, Point);
    }
    return nullptr;
}

extern "C" HWND WINAPI ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags) {
    auto lock = LockUser();
    WindowPtr w = GetWindowObject(hwnd);
    if (!w) return nullptr;
    RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    if (!IsDesktop(hwnd) && !PtInRect(&client, pt)) return nullptr;
    for (HWND h : w->children) {
        WindowPtr c = PeekWindowObject(h);
        if (!c || c->messageOnly) continue;
        if ((flags & CWP_SKIPINVISIBLE) && !c->IsVisibleStyle()) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
        if (PtInRect(&c->window, pt)) return h;
    }
    return hwnd;
}

extern "C" HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
    return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL);
}

// Like ChildWindowFromPointEx(CWP_SKIPINVISIBLE), but passing over child
// windows that answer WM_NCHITTEST with HTTRANSPARENT (group boxes).
extern "C" HWND WINAPI RealChildWindowFromPoint(HWND hwndParent, POINT pt) {
    std::vector<HWND> candidates;
    POINT screen = pt;
    {
        auto lock = LockUser();
        WindowPtr w = GetWindowObject(hwndParent);
        if (!w) return nullptr;
        RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
        if (!IsDesktop(hwndParent) && !PtInRect(&client, pt)) return nullptr;
        POINT o = ClientOriginOnScreen(*w);
        screen = POINT{pt.x + o.x, pt.y + o.y};
        for (HWND h : w->children) {
            WindowPtr c = PeekWindowObject(h);
            if (c && c->IsVisibleStyle() && PtInRect(&c->window, pt)) candidates.push_back(h);
        }
    }
    for (HWND h : candidates) {
        LRESULT hit = SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        if (hit != HTTRANSPARENT) return h;
    }
    return hwndParent;
}

// ---------------------------------------------------------------------------
// Placement

extern "C" BOOL WINAPI GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl) {
    if (!lpwndpl) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = LockUser();
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return FALSE;
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    lpwndpl->flags = w->restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
    if (w->style & WS_MINIMIZE)
        lpwndpl->showCmd = SW_SHOWMINIMIZED;
    else if (w->style & WS_MAXIMIZE)
        lpwndpl->showCmd = SW_SHOWMAXIMIZED;
    else
        lpwndpl->showCmd = w->IsVisibleStyle() ? SW_SHOWNORMAL : SW_HIDE;
    lpwndpl->ptMinPosition = w->minPosition;
    lpwndpl->ptMaxPosition = w->maxPosition;
    lpwndpl->rcNormalPosition = w->normal;
    return TRUE;
}

extern "C" BOOL WINAPI SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl) {
    if (!lpwndpl || lpwndpl->length != sizeof(WINDOWPLACEMENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return FALSE;
    bool normalNow = false;
    {
        auto lock = LockUser();
        w->normal = lpwndpl->rcNormalPosition;
        if (lpwndpl->flags & WPF_SETMINPOSITION) w->minPosition = lpwndpl->ptMinPosition;
        w->maxPosition = lpwndpl->ptMaxPosition;
        w->restoreToMaximized = (lpwndpl->flags & WPF_RESTORETOMAXIMIZED) != 0;
        normalNow = !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
    }
    if (normalNow) {
        const RECT& r = lpwndpl->rcNormalPosition;
        SetWindowPos(hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(hWnd, static_cast<int>(lpwndpl->showCmd));
    return TRUE;
}
