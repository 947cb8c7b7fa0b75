// CreateWindowEx and DestroyWindow with the platform's message sequences.
//
// Creation: WH_CBT HCBT_CREATEWND, WM_GETMINMAXINFO (top-level and sizable
// windows), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
// WM_PARENTNOTIFY to the parent, then ShowWindow when WS_VISIBLE was asked
// for (WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, activation, WM_WINDOWPOSCHANGED).
// Destruction: WH_CBT HCBT_DESTROYWND, WM_PARENTNOTIFY, the window hidden,
// owned windows destroyed, then WM_DESTROY from the window down to its
// descendants and WM_NCDESTROY from the deepest descendants up.
#include "ThreadQueue.h"
#include "WindowInternal.h"
#include "WindowTable.h"

#include <platform/user/DisplayBackend.h>

#include <algorithm>

namespace platform::user {
namespace {

// Where CW_USEDEFAULT puts overlapped windows: a cascade from the top-left.
POINT NextCascadePosition() {
    static int next = 0;
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME);
    int n = next++ % 8;
    return POINT{step * n, step * n};
}

void Unlink(Window& w) {
    if (WindowPtr parent = PeekWindowObject(w.parent)) std::erase(parent->children, w.hwnd);
}

void Link(Window& w, bool atBottom) {
    WindowPtr parent = PeekWindowObject(w.parent);
    if (!parent) return;
    if (atBottom) {
        parent->children.push_back(w.hwnd);
        return;
    }
    // New top-level windows go on top of the others, below topmost ones.
    auto it = parent->children.begin();
    if (!(w.exStyle & WS_EX_TOPMOST))
        while (it != parent->children.end()) {
            WindowPtr s = PeekWindowObject(*it);
            if (!s || !(s->exStyle & WS_EX_TOPMOST)) break;
            ++it;
        }
    parent->children.insert(it, w.hwnd);
}

// The last step for each window: forgets it.
void Forget(HWND hwnd) {
    bool topLevel = false;
    DWORD thread = 0;
    {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hwnd);
        if (!w) return;
        topLevel = IsDesktop(w->parent) && !w->messageOnly;
        thread = w->threadId;
    }
    if (topLevel) Backend().TopLevelDestroyed(hwnd);
    KillWindowTimers(hwnd, thread);
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w) return;
    Unlink(*w);
    w->gone = true;
    w->surface.reset();
    w->children.clear();
    RemoveWindow(hwnd);
}

// WM_DESTROY for the window, then its descendants; WM_NCDESTROY after them.
void DestroyTree(HWND hwnd) {
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hwnd);
        if (!w) return;
        children = w->children;
        for (HWND c : children)
            if (WindowPtr cw = PeekWindowObject(c)) cw->destroying = true;
    }
    for (HWND child : children)
        if (IsWindow(child)) DestroyTree(child);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    Forget(hwnd);
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

extern "C" HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                                       int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                       HINSTANCE hInstance, LPVOID lpParam) {
    // A thread that makes a window has a message queue from then on.
    CurrentQueue();
    ClassPtr cls = FindWindowClass(lpClassName, hInstance);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    const bool messageOnly = hWndParent == HWND_MESSAGE;
    HWND parent = DesktopHandle();
    HWND owner = nullptr;
    if (messageOnly) {
        dwStyle &= ~WS_CHILD;
    } else if (child) {
        if (!hWndParent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (!GetWindowObject(hWndParent)) return nullptr;
        parent = hWndParent;
    } else if (hWndParent) {
        WindowPtr o = GetWindowObject(hWndParent);
        if (!o) return nullptr;
        WindowPtr top = TopLevelOf(*o);
        owner = top ? top->hwnd : hWndParent;
    }

    // A child of the desktop window (a combo box's drop-down list) is a
    // child by its style (an id, no menu) but a top-level window by its
    // place: its own surface and native window, on top of the others.
    const bool topLevel = !child || IsDesktop(parent);
    const bool overlapped = !child && !(dwStyle & WS_POPUP) && !messageOnly;
    if (!child) dwStyle |= WS_CLIPSIBLINGS;
    if (overlapped) dwStyle |= WS_CAPTION;
    if ((dwExStyle & WS_EX_DLGMODALFRAME) || (dwStyle & (WS_DLGFRAME | WS_THICKFRAME)))
        dwExStyle |= WS_EX_WINDOWEDGE;

    // CW_USEDEFAULT: overlapped windows cascade and take three quarters of
    // the screen; others get 0.
    if (X == CW_USEDEFAULT) {
        if (overlapped) {
            POINT p = NextCascadePosition();
            X = p.x;
            Y = p.y;
        } else {
            X = Y = 0;
        }
    }
    if (nWidth == CW_USEDEFAULT) {
        if (overlapped) {
            SIZE screen = Backend().ScreenSize();
            nWidth = screen.cx * 3 / 4;
            nHeight = screen.cy * 3 / 4;
        } else {
            nWidth = nHeight = 0;
        }
    }
    nWidth = std::max(nWidth, 0);
    nHeight = std::max(nHeight, 0);

    auto w = std::make_shared<Window>();
    w->cls = cls;
    w->threadId = GetCurrentThreadId();
    w->style = dwStyle & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->exStyle = dwExStyle;
    w->instance = hInstance;
    w->proc = cls->proc;
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    w->parent = parent;
    w->owner = owner;
    w->messageOnly = messageOnly;
    if (child)
        w->id = reinterpret_cast<UINT_PTR>(hMenu);
    else
        w->menu = hMenu;
    w->window = RECT{X, Y, X + nWidth, Y + nHeight};
    w->client = w->window;
    w->normal = w->window;
    if (topLevel) w->surface = std::make_shared<WindowSurface>(nWidth, nHeight);
    HWND hwnd = InsertWindow(w);
    {
        auto lock = LockUser();
        Link(*w, !topLevel);
    }
    // A top-level window without a menu of its own takes its class's menu.
    if (!child && !hMenu && !cls->menuName.empty() && !messageOnly) {
        LPCSTR name = cls->menuName[0] == '#' ? MAKEINTRESOURCEA(std::atoi(cls->menuName.c_str() + 1))
                                              : cls->menuName.c_str();
        HMENU menu = LoadMenuA(cls->instance, name);
        auto lock = LockUser();
        w->menu = menu;
    }

    CREATESTRUCTA cs{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X,
                     static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
    auto fail = [&]() -> HWND {
        auto lock = LockUser();
        Unlink(*w);
        w->gone = true;
        RemoveWindow(hwnd);
        return nullptr;
    };
    if (HooksInstalled(WH_CBT)) {
        CBT_CREATEWNDA cbt{&cs, topLevel ? HWND_TOP : HWND_BOTTOM};
        if (CallHookChain(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)))
            return fail();
        auto lock = LockUser();
        w->window = RECT{cs.x, cs.y, cs.x + std::max(cs.cx, 0), cs.y + std::max(cs.cy, 0)};
    }

    if (!child || (dwStyle & WS_THICKFRAME)) {
        MINMAXINFO mmi = DefaultMinMaxInfo(*w);
        SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        auto lock = LockUser();
        LONG cx = std::clamp<LONG>(w->WindowWidth(), std::min(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x),
                                   mmi.ptMaxTrackSize.x);
        LONG cy = std::clamp<LONG>(w->WindowHeight(), std::min(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y),
                                   mmi.ptMaxTrackSize.y);
        // Only sizable and captioned windows are held to the tracking size.
        if (dwStyle & (WS_THICKFRAME | WS_CAPTION)) {
            w->window.right = w->window.left + cx;
            w->window.bottom = w->window.top + cy;
        }
    }
    {
        auto lock = LockUser();
        w->client = w->window;
        w->normal = w->window;
        if (w->surface) w->surface->Resize(w->WindowWidth(), w->WindowHeight());
    }

    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
        return fail();
    }
    {
        auto lock = LockUser();
        if (w->gone) return nullptr;
        w->created = true;
    }
    RECT rc = w->window;
    SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    {
        auto lock = LockUser();
        if (w->gone) return nullptr;
        w->client = rc;
    }
    if (!messageOnly && topLevel) Backend().TopLevelCreated(hwnd);
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) return nullptr;
    SendSizeAndMove(hwnd);
    if (!topLevel && !(dwExStyle & WS_EX_NOPARENTNOTIFY))
        SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(w->id)),
                     reinterpret_cast<LPARAM>(hwnd));
    if (!IsWindow(hwnd)) return nullptr;

    if (messageOnly) return hwnd;
    if (dwStyle & (WS_MINIMIZE | WS_MAXIMIZE)) {
        RECT r{};
        UINT flags = 0;
        int cmd = (dwStyle & WS_MINIMIZE) ? SW_MINIMIZE : SW_MAXIMIZE;
        if (ChangeMinMaxState(hwnd, cmd, r, flags)) {
            if (!(dwStyle & WS_VISIBLE)) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
            SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
        }
    }
    if (dwStyle & WS_VISIBLE) {
        int show = SW_SHOW;
        if (dwStyle & WS_MAXIMIZE) show = SW_SHOWMAXIMIZED;
        if (dwStyle & WS_MINIMIZE) show = SW_SHOWMINIMIZED;
        ShowWindow(hwnd, show);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

extern "C" BOOL WINAPI DestroyWindow(HWND hWnd) {
    WindowPtr w = GetWindowObject(hWnd);
    if (!w || IsDesktop(hWnd)) {
        if (w) SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (w->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    {
        auto lock = LockUser();
        if (w->destroying) return TRUE;
    }
    if (HooksInstalled(WH_CBT) && CallHookChain(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hWnd), 0))
        return FALSE;
    HWND parent = nullptr;
    bool notifyParent = false;
    std::vector<HWND> owned;
    {
        auto lock = LockUser();
        w->destroying = true;
        if (w->IsChildStyle() && !IsDesktop(w->parent) && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
            parent = w->parent;
            notifyParent = true;
        }
        if (!w->IsChildStyle())
            for (HWND h : AllWindows())
                if (WindowPtr o = PeekWindowObject(h); o && o->owner == hWnd && !o->IsChildStyle())
                    owned.push_back(h);
    }
    if (notifyParent)
        SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(w->id)),
                     reinterpret_cast<LPARAM>(hWnd));
    if (w->IsVisibleStyle())
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    for (HWND h : owned)
        if (IsWindow(h)) DestroyWindow(h);
    InputWindowDestroyed(hWnd);
    MenuWindowDestroyed(hWnd);
    ClipboardWindowDestroyed(hWnd);
    PaintWindowDestroyed(hWnd);
    DestroyTree(hWnd);
    return TRUE;
}
