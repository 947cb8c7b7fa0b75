// Activation: SetActiveWindow, GetActiveWindow, SetForegroundWindow,
// GetForegroundWindow, and the activation the mouse and focus changes make.
//
// The order of messages is the platform's: the incoming window comes to the
// top of the z-order; the outgoing window gets WM_NCACTIVATE FALSE and
// WM_ACTIVATE WA_INACTIVE; when the activation moves between threads, the
// top-level windows of the thread losing it get WM_ACTIVATEAPP FALSE and
// those of the thread gaining it WM_ACTIVATEAPP TRUE; then the incoming
// window gets WM_NCACTIVATE TRUE and WM_ACTIVATE, whose default handling
// gives it the focus.
#include "Activation.h"

#include "HookChain.h"
#include "InputState.h"

#include <platform/user/DisplayBackend.h>
#include <platform/user/WindowObject.h>

namespace platform::user::input {

std::vector<HWND> TopLevelWindows(DWORD threadId) {
    std::vector<HWND> result;
    auto lock = LockUser();
    for (HWND h : AllWindows(threadId)) {
        WindowPtr w = PeekWindowObject(h);
        if (w && !w->gone && !w->messageOnly && IsDesktop(w->parent) && !IsDesktop(h)) result.push_back(h);
    }
    return result;
}

HWND EnabledPopupOf(HWND top) {
    auto lock = LockUser();
    WindowPtr desktop = PeekWindowObject(DesktopHandle());
    if (!desktop) return nullptr;
    for (int depth = 0; top != nullptr && depth < 64; ++depth) {
        HWND disabled = nullptr;
        for (HWND h : desktop->children) {
            WindowPtr p = PeekWindowObject(h);
            if (!p || p->gone || p->owner != top || !p->IsVisibleStyle()) continue;
            if (!(p->style & WS_DISABLED)) return h;
            if (!disabled) disabled = h;
        }
        top = disabled;
    }
    return nullptr;
}

namespace {

bool IsTopOfZOrder(HWND top) {
    auto lock = LockUser();
    WindowPtr desktop = PeekWindowObject(DesktopHandle());
    WindowPtr w = PeekWindowObject(top);
    if (!desktop || !w) return true;
    for (HWND h : desktop->children) {
        WindowPtr c = PeekWindowObject(h);
        if (!c || c->gone || c->messageOnly || !c->IsVisibleStyle()) continue;
        // Topmost windows stay above the others.
        if ((c->exStyle & WS_EX_TOPMOST) && !(w->exStyle & WS_EX_TOPMOST)) continue;
        return h == top;
    }
    return true;
}

void TellBackend(HWND hwnd) {
    if (IsAlive(hwnd)) Backend().TopLevelChanged(hwnd);
}

}  // namespace

bool MoveFocus(HWND to) {
    const HWND old = Current().focus;
    if (old == to) return true;
    const DWORD thread = to ? ThreadOf(to) : GetCurrentThreadId();
    if (HooksInstalledFor(thread, WH_CBT) &&
        CallHookChainOf(thread, WH_CBT, HCBT_SETFOCUS, reinterpret_cast<WPARAM>(to), reinterpret_cast<LPARAM>(old)))
        return false;
    // The focus is the new window's while the old one handles WM_KILLFOCUS.
    SetFocusWindow(to);
    if (old && IsAlive(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    if (to == nullptr || Current().focus != to) return true;
    if (!IsAlive(to)) {
        SetFocusWindow(nullptr);
        return true;
    }
    SendMessageA(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return true;
}

bool ActivateWindow(HWND top, UINT how, bool mouse) {
    if (top && !IsAlive(top)) return false;
    const HWND old = Current().active;
    if (old == top) return true;
    const DWORD thread = top ? ThreadOf(top) : GetCurrentThreadId();
    if (top && HooksInstalledFor(thread, WH_CBT)) {
        CBTACTIVATESTRUCT cbt{mouse ? TRUE : FALSE, old};
        if (CallHookChainOf(thread, WH_CBT, HCBT_ACTIVATE, reinterpret_cast<WPARAM>(top),
                            reinterpret_cast<LPARAM>(&cbt)))
            return false;
    }
    const DWORD oldThread = old ? ThreadOf(old) : 0;
    SetActive(top);
    if (top && !IsTopOfZOrder(top))
        SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    if (old && IsAlive(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsMinimizedWindow(old) ? 1 : 0),
                     reinterpret_cast<LPARAM>(top));
        TellBackend(old);
    }
    const DWORD newThread = top ? thread : 0;
    if (oldThread != newThread) {
        if (oldThread != 0) {
            for (HWND h : TopLevelWindows(oldThread))
                if (IsAlive(h)) SendMessageA(h, WM_ACTIVATEAPP, FALSE, static_cast<LPARAM>(newThread));
            // The thread losing the activation loses its focus too.
            const HWND focus = Current().focus;
            if (focus && ThreadOf(focus) == oldThread) {
                SetFocusWindow(nullptr);
                SendMessageA(focus, WM_KILLFOCUS, 0, 0);
            }
        }
        if (newThread != 0)
            for (HWND h : TopLevelWindows(newThread))
                if (IsAlive(h)) SendMessageA(h, WM_ACTIVATEAPP, TRUE, static_cast<LPARAM>(oldThread));
    }
    if (top == nullptr) {
        if (Current().focus) MoveFocus(nullptr);
        return true;
    }
    if (Current().active != top || !IsAlive(top)) return true;  // changed while the messages ran
    SendMessageA(top, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(top, WM_ACTIVATE, MAKEWPARAM(how, IsMinimizedWindow(top) ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
    TellBackend(top);
    // The focus is always the active window or one of its descendants: a
    // focus left in the window that lost the activation goes.
    const FocusState now = Current();
    if (now.active == top && now.focus && !IsInTree(top, now.focus)) MoveFocus(nullptr);
    return true;
}

}  // namespace platform::user::input

using namespace platform::user;
using namespace platform::user::input;

extern "C" HWND WINAPI SetActiveWindow(HWND hWnd) {
    const HWND active = Current().active;
    const HWND previous = active && ThreadOf(active) == GetCurrentThreadId() ? active : nullptr;
    if (hWnd == nullptr) {
        // Deactivates the calling thread's active window.
        if (previous) ActivateWindow(nullptr, WA_INACTIVE, false);
        return previous;
    }
    if (!GetWindowObject(hWnd)) return nullptr;
    if (ThreadOf(hWnd) != GetCurrentThreadId()) {
        // Only windows of the calling thread's queue can be activated by it.
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const HWND top = RootOf(hWnd);
    if (!ActivateWindow(top, WA_ACTIVE, false)) return nullptr;
    return previous;
}

extern "C" HWND WINAPI GetActiveWindow(void) {
    const HWND active = Current().active;
    return active && ThreadOf(active) == GetCurrentThreadId() ? active : nullptr;
}

extern "C" BOOL WINAPI SetForegroundWindow(HWND hWnd) {
    if (!GetWindowObject(hWnd)) return FALSE;
    const HWND top = RootOf(hWnd);
    if (Current().active == top) return TRUE;
    return ActivateWindow(top, WA_ACTIVE, false) ? TRUE : FALSE;
}

extern "C" HWND WINAPI GetForegroundWindow(void) {
    const HWND active = Current().active;
    return IsAlive(active) ? active : nullptr;
}
