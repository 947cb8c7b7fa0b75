// The MDI client window ("MDIClient"): created as a child of the frame
// with a CLIENTCREATESTRUCT, it holds the MDI children and answers the
// WM_MDI* messages.  It draws the application workspace colour with a
// client edge, and gives the focus to its active child.
#include "MdiClient.h"

#include <platform/user/WindowObject.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace platform::user::mdi {

namespace {

std::mutex statesLock;
std::map<HWND, StatePtr>& States() {
    static std::map<HWND, StatePtr> states;
    return states;
}

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
const ATOM registered = RegisterControlClass("MDIClient", MdiClientProc, CS_DBLCLKS, 0);

// Where a CW_USEDEFAULT child goes, and its size: children cascade from
// the top-left corner one caption (and frame) apart, three quarters of
// the client's size, starting over when the next would leave the client.
void DefaultPlacement(ClientState& s, int& x, int& y, int& cx, int& cy) {
    RECT area{};
    GetClientRect(s.client, &area);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME);
    if (cx == CW_USEDEFAULT) {
        cx = std::max(width * 3 / 4, GetSystemMetrics(SM_CXMINTRACK));
        cy = std::max(height * 3 / 4, GetSystemMetrics(SM_CYMINTRACK));
    }
    if (x == CW_USEDEFAULT) {
        int k = s.nextCascade;
        if (k * step + cx > width || k * step + cy > height) k = 0;
        s.nextCascade = k + 1;
        x = k * step;
        y = k * step;
    }
}

HWND CreateChild(ClientState& s, const MDICREATESTRUCTA* mcs) {
    if (!mcs) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const DWORD clientStyle = static_cast<DWORD>(GetWindowLongA(s.client, GWL_STYLE));
    DWORD style = 0;
    if (clientStyle & MDIS_ALLCHILDSTYLES) {
        // The child has exactly the styles it asks for (hidden without WS_VISIBLE).
        style = (mcs->style & ~WS_POPUP) | WS_CHILD;
    } else {
        style = WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                WS_MAXIMIZEBOX | WS_VISIBLE | (mcs->style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL));
    }
    const bool show = (style & WS_VISIBLE) != 0;
    const bool activeMaximized = s.active && IsZoomed(s.active);
    const bool maximize = show && ((style & WS_MAXIMIZE) || activeMaximized);
    const bool minimize = show && !maximize && (style & WS_MINIMIZE);
    int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
    DefaultPlacement(s, x, y, cx, cy);
    IsClientChild(s, nullptr);  // forgets children that went without a word
    const UINT id = s.idFirst + static_cast<UINT>(s.children.size());
    const bool wasCreating = s.creating;
    s.creating = true;
    HWND child = CreateWindowExA(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle,
                                 style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE), x, y, cx, cy, s.client,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                 static_cast<HINSTANCE>(mcs->hOwner), const_cast<MDICREATESTRUCTA*>(mcs));
    s.creating = wasCreating;
    if (!child) return nullptr;
    s.children.push_back(child);
    if (style & WS_SYSMENU) PrepareChildSystemMenu(child);
    if (show) {
        // The activation below passes a maximised state on.
        s.switching = activeMaximized;
        ShowWindow(child, maximize ? SW_SHOWMAXIMIZED : minimize ? SW_SHOWMINNOACTIVE : SW_SHOW);
        s.switching = false;
        if (IsWindow(child)) ActivateChild(s, child);
    }
    RefreshWindowMenu(s);
    UpdateScrollBars(s);
    return IsWindow(child) ? child : nullptr;
}

// A window made by CreateWindowEx with WS_EX_MDICHILD as a child of the
// client becomes an MDI child like one made by WM_MDICREATE: the next id,
// the MDI system menu, the activation and the window menu.
void AdoptChild(ClientState& s, HWND child) {
    if (s.creating || !IsWindow(child) || GetParent(child) != s.client) return;
    if (!(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_MDICHILD) || IsClientChild(s, child)) return;
    SetWindowLongPtrA(child, GWLP_ID, static_cast<LONG_PTR>(s.idFirst + s.children.size()));
    s.children.push_back(child);
    if (GetWindowLongA(child, GWL_STYLE) & WS_SYSMENU) PrepareChildSystemMenu(child);
    ActivateChild(s, child);
    RefreshWindowMenu(s);
    UpdateScrollBars(s);
}

void DestroyChild(ClientState& s, HWND child) {
    if (!IsClientChild(s, child)) return;
    ChildDestroying(s, child);
    DestroyWindow(child);
}

bool IsMdiMessage(UINT msg) {
    switch (msg) {
    case WM_MDICREATE: case WM_MDIDESTROY: case WM_MDIACTIVATE: case WM_MDIGETACTIVE: case WM_MDINEXT:
    case WM_MDIMAXIMIZE: case WM_MDIRESTORE: case WM_MDICASCADE: case WM_MDITILE: case WM_MDIICONARRANGE:
    case WM_MDISETMENU: case WM_MDIREFRESHMENU:
        return true;
    default:
        return false;
    }
}

void RestoreMaximized(ClientState& s) {
    if (s.maximized && IsZoomed(s.maximized)) ShowWindow(s.maximized, SW_RESTORE);
}

LRESULT MdiMessage(ClientState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND child = reinterpret_cast<HWND>(wParam);
    switch (msg) {
    case WM_MDICREATE:
        return reinterpret_cast<LRESULT>(CreateChild(s, reinterpret_cast<const MDICREATESTRUCTA*>(lParam)));
    case WM_MDIDESTROY:
        DestroyChild(s, child);
        return 0;
    case WM_MDIACTIVATE:
        if (IsClientChild(s, child)) ActivateChild(s, child);
        return 0;
    case WM_MDIGETACTIVE: {
        HWND active = IsClientChild(s, s.active) ? s.active : nullptr;
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = active && IsZoomed(active) ? TRUE : FALSE;
        return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDINEXT:
        ActivateNext(s, child ? child : s.active, lParam != 0);
        return 0;
    case WM_MDIMAXIMIZE:
        if (!IsClientChild(s, child)) return 0;
        if (s.active && s.active != child && IsZoomed(s.active)) {
            ActivateChild(s, child);  // the maximised state moves to it
        } else {
            ShowWindow(child, SW_SHOWMAXIMIZED);
            if (IsWindow(child) && s.active != child) ActivateChild(s, child);
        }
        return 0;
    case WM_MDIRESTORE:
        if (IsClientChild(s, child) && (IsZoomed(child) || IsIconic(child))) ShowWindow(child, SW_RESTORE);
        return 0;
    case WM_MDICASCADE:
    case WM_MDITILE: {
        // Only the MDI children are arranged (not other windows in the client).
        RestoreMaximized(s);
        IsClientChild(s, nullptr);
        const std::vector<HWND> kids = s.children;
        if (kids.empty()) return FALSE;
        const UINT n = static_cast<UINT>(kids.size());
        const WORD done = msg == WM_MDITILE ? TileWindows(s.client, static_cast<UINT>(wParam), nullptr, n, kids.data())
                                            : CascadeWindows(s.client, static_cast<UINT>(wParam), nullptr, n, kids.data());
        return done != 0 ? TRUE : FALSE;
    }
    case WM_MDIICONARRANGE:
        ArrangeIconicWindows(s.client);
        return 0;
    case WM_MDISETMENU: {
        HMENU previous = GetMenu(s.frame);
        HMENU frameMenu = reinterpret_cast<HMENU>(wParam);
        HMENU windowMenu = reinterpret_cast<HMENU>(lParam);
        if (frameMenu && !IsMenu(frameMenu)) return 0;
        if (windowMenu && !IsMenu(windowMenu)) return 0;
        // Our items leave the old menus before the new ones take them.
        RemoveWindowMenuItems(s);
        UndecorateFrame(s);
        if (frameMenu) SetMenu(s.frame, frameMenu);
        if (windowMenu) s.windowMenu = windowMenu;
        if (s.maximized && IsZoomed(s.maximized)) DecorateFrame(s, s.maximized);
        RefreshWindowMenu(s);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_MDIREFRESHMENU:
        RefreshWindowMenu(s);
        if (s.maximized && IsZoomed(s.maximized)) DecorateFrame(s, s.maximized);
        return reinterpret_cast<LRESULT>(GetMenu(s.frame));
    default:
        return 0;
    }
}

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: {
        // The client is sunk into the frame (the classic look adds the edge
        // whatever the creator asked for).
        SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
        NewState(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY: {
        if (StatePtr s = StateOf(hwnd)) UndecorateFrame(*s);
        DropState(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    default:
        break;
    }
    StatePtr s = StateOf(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (IsMdiMessage(msg)) return MdiMessage(*s, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        s->frame = GetParent(hwnd);
        if (cs && cs->lpCreateParams) {
            auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
            s->windowMenu = IsMenu(static_cast<HMENU>(ccs->hWindowMenu)) ? static_cast<HMENU>(ccs->hWindowMenu) : nullptr;
            s->idFirst = ccs->idFirstChild;
        }
        char title[512] = {};
        if (s->frame) GetWindowTextA(s->frame, title, sizeof(title));
        s->frameTitle = title;
        s->frameTitleKnown = true;
        if (cs) s->scrollBars = static_cast<DWORD>(cs->style) & (WS_HSCROLL | WS_VSCROLL);
        UpdateScrollBars(*s);
        return 0;
    }
    case WM_DESTROY:
        RemoveWindowMenuItems(*s);
        return 0;
    case WM_ERASEBKGND: {
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_APPWORKSPACE));
        return 1;
    }
    case WM_SETFOCUS:
        // The keyboard goes on to the active child.
        if (s->active && IsClientChild(*s, s->active) && IsWindowEnabled(s->active)) SetFocus(s->active);
        return 0;
    case WM_SIZE: {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        if (s->maximized && IsZoomed(s->maximized)) {
            const RECT max = MaximizedRect(*s, s->maximized);
            SetWindowPos(s->maximized, nullptr, max.left, max.top, max.right - max.left, max.bottom - max.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        ArrangeIconicWindows(hwnd);
        UpdateScrollBars(*s);
        return r;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        ScrollClient(*s, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
    case WM_PARENTNOTIFY:
        switch (LOWORD(wParam)) {
        case WM_CREATE:
            AdoptChild(*s, reinterpret_cast<HWND>(lParam));
            break;
        case WM_DESTROY:
            if (IsClientChild(*s, reinterpret_cast<HWND>(lParam))) ChildDestroying(*s, reinterpret_cast<HWND>(lParam));
            break;
        default:
            break;
        }
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

StatePtr StateOf(HWND client) {
    if (!client) return nullptr;
    std::lock_guard<std::mutex> guard(statesLock);
    auto it = States().find(client);
    return it == States().end() ? nullptr : it->second;
}

StatePtr StateOfChild(HWND child) {
    if (!child || !IsWindow(child)) return nullptr;
    return StateOf(GetParent(child));
}

StatePtr NewState(HWND client) {
    auto s = std::make_shared<ClientState>();
    s->client = client;
    std::lock_guard<std::mutex> guard(statesLock);
    States()[client] = s;
    (void)registered;
    return s;
}

void DropState(HWND client) {
    std::lock_guard<std::mutex> guard(statesLock);
    States().erase(client);
}

bool IsClientChild(ClientState& s, HWND child) {
    // Children destroyed without the client hearing of it (no parent
    // notification) leave their place to the last one, as WM_MDIDESTROY does.
    for (std::size_t i = 0; i < s.children.size();) {
        HWND h = s.children[i];
        if (IsWindow(h) && GetParent(h) == s.client) {
            ++i;
            continue;
        }
        if (s.active == h) s.active = nullptr;
        if (s.maximized == h) s.maximized = nullptr;
        HWND last = s.children.back();
        s.children[i] = last;
        s.children.pop_back();
        if (i < s.children.size() && IsWindow(last))
            SetWindowLongPtrA(last, GWLP_ID, static_cast<LONG_PTR>(s.idFirst + i));
    }
    if (!child) return false;
    return std::find(s.children.begin(), s.children.end(), child) != s.children.end();
}

std::vector<HWND> ChildrenInZOrder(ClientState& s) {
    IsClientChild(s, nullptr);
    std::vector<HWND> result;
    for (HWND h = GetWindow(s.client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h == s.dying || !(GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE)) continue;
        if (std::find(s.children.begin(), s.children.end(), h) != s.children.end()) result.push_back(h);
    }
    return result;
}

}  // namespace platform::user::mdi
