// ShowWindow, minimise / maximise / restore, enabling, and the size and
// move messages that follow a change of state.
#include "WindowInternal.h"

#include <algorithm>

namespace platform::user {

MINMAXINFO DefaultMinMaxInfo(const Window& w) {
    MINMAXINFO mmi{};
    RECT area{0, 0, 0, 0};
    {
        auto lock = LockUser();
        WindowPtr parent = PeekWindowObject(w.parent);
        if (parent) area = RECT{0, 0, parent->client.right - parent->client.left, parent->client.bottom - parent->client.top};
    }
    if (IsDesktop(w.parent)) {
        RECT work{};
        if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) area = work;
    }
    // The side frame lies outside the area when maximised (the caption
    // stays inside); the top frame is as thick as the side frame.
    RECT frame = area;
    AdjustWindowRectEx(&frame, w.style & ~(WS_VSCROLL | WS_HSCROLL), FALSE, w.exStyle);
    LONG f = area.left - frame.left;
    mmi.ptMaxSize = POINT{area.right - area.left + 2 * f, area.bottom - area.top + 2 * f};
    mmi.ptMaxPosition = POINT{area.left - f, area.top - f};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    return mmi;
}

bool SizeAndMoveParameters(HWND hwnd, WPARAM& kind, LPARAM& size, LPARAM& pos) {
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w) return false;
    kind = SIZE_RESTORED;
    if (w->style & WS_MINIMIZE) kind = SIZE_MINIMIZED;
    else if (w->style & WS_MAXIMIZE) kind = SIZE_MAXIMIZED;
    size = MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top);
    pos = MAKELPARAM(w->client.left, w->client.top);
    return true;
}

void SendSizeAndMove(HWND hwnd) {
    WPARAM kind = SIZE_RESTORED;
    LPARAM size = 0, pos = 0;
    if (!SizeAndMoveParameters(hwnd, kind, size, pos)) return;
    SendMessageA(hwnd, WM_SIZE, kind, size);
    SendMessageA(hwnd, WM_MOVE, 0, pos);
}

bool ChangeMinMaxState(HWND hwnd, int cmd, RECT& out, UINT& flags) {
    WindowPtr w = GetWindowObject(hwnd);
    if (!w) return false;
    if (HooksInstalled(WH_CBT) &&
        CallHookChain(WH_CBT, HCBT_MINMAX, reinterpret_cast<WPARAM>(hwnd), static_cast<LPARAM>(cmd)))
        return false;
    flags = SWP_FRAMECHANGED | SWP_STATECHANGED;
    if (cmd == SW_MAXIMIZE) {
        MINMAXINFO mmi = DefaultMinMaxInfo(*w);
        {
            auto lock = LockUser();
            if (w->maxPosition.x != -1 || w->maxPosition.y != -1) mmi.ptMaxPosition = w->maxPosition;
        }
        SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        auto lock = LockUser();
        if (w->style & WS_MAXIMIZE) return false;
        if (!(w->style & WS_MINIMIZE)) w->normal = w->window;
        w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
        out = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                   mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
        return true;
    }
    auto lock = LockUser();
    if (cmd == SW_MINIMIZE) {
        if (w->style & WS_MINIMIZE) return false;
        if (w->style & WS_MAXIMIZE)
            w->restoreToMaximized = true;
        else {
            w->restoreToMaximized = false;
            w->normal = w->window;
        }
        w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
        LONG cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
        POINT at = w->minPosition;
        if (at.x == -1 && at.y == -1) {
            // Minimised windows line up along the bottom of their parent.
            WindowPtr parent = PeekWindowObject(w->parent);
            LONG bottom = parent ? parent->client.bottom - parent->client.top : 0;
            if (IsDesktop(w->parent)) {
                RECT work{};
                if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) bottom = work.bottom;
            }
            at = POINT{0, bottom - cy};
        }
        out = RECT{at.x, at.y, at.x + cx, at.y + cy};
        return true;
    }
    // Restore.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return false;
    if ((w->style & WS_MINIMIZE) && w->restoreToMaximized) {
        lock.unlock();
        {
            auto relock = LockUser();
            w->style &= ~WS_MINIMIZE;
        }
        return ChangeMinMaxState(hwnd, SW_MAXIMIZE, out, flags);
    }
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    w->restoreToMaximized = false;
    out = w->normal;
    return true;
}

}  // namespace platform::user

using namespace platform::user;

extern "C" BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return FALSE;
    if (nCmdShow < 0 || nCmdShow > SW_MAX) {
        SetLastError(ERROR_INVALID_SHOWWIN_COMMAND);
        return FALSE;
    }
    bool wasVisible = false, child = false, minimized = false, maximized = false;
    {
        auto lock = LockUser();
        wasVisible = w->IsVisibleStyle();
        child = w->IsChildStyle();
        minimized = (w->style & WS_MINIMIZE) != 0;
        maximized = (w->style & WS_MAXIMIZE) != 0;
    }
    UINT flags = SWP_NOSIZE | SWP_NOMOVE;
    RECT r{};
    bool show = true;
    int stateCmd = -1;
    switch (nCmdShow) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        show = false;
        flags |= SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
        [[fallthrough]];
    case SW_SHOWMINIMIZED:
        flags |= SWP_SHOWWINDOW;
        if (!minimized) stateCmd = SW_MINIMIZE;
        break;
    case SW_SHOWMAXIMIZED:
        flags |= SWP_SHOWWINDOW;
        if (!maximized) stateCmd = SW_MAXIMIZE;
        break;
    case SW_SHOWNA:
        flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOW:
        flags |= SWP_SHOWWINDOW;
        break;
    case SW_SHOWNOACTIVATE:
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
        [[fallthrough]];
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        flags |= SWP_SHOWWINDOW;
        if (minimized || maximized) stateCmd = SW_RESTORE;
        break;
    default:
        break;
    }
    if (child) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    if (stateCmd != -1) {
        UINT stateFlags = 0;
        if (ChangeMinMaxState(hWnd, stateCmd, r, stateFlags)) {
            flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
            flags |= stateFlags;
        }
    }
    if (show != wasVisible) {
        SendMessageA(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!IsWindow(hWnd)) return wasVisible;
    }
    if (flags & SWP_NOSIZE) {
        SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, flags);
    } else {
        SetWindowPos(hWnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
    }
    // Hiding or minimising the focus window's top-level window takes the focus away.
    if ((!show || nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINNOACTIVE || nCmdShow == SW_FORCEMINIMIZE) &&
        IsWindow(hWnd)) {
        HWND focus = GetFocus();
        if (focus && (focus == hWnd || IsChild(hWnd, focus))) SetFocus(child ? GetParent(hWnd) : nullptr);
    }
    return wasVisible ? TRUE : FALSE;
}

extern "C" BOOL WINAPI ShowWindowAsync(HWND hWnd, int nCmdShow) {
    // The layer's windows answer at once; the asynchronous form is the same
    // call (the window's thread, if another, receives it as a sent message).
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return FALSE;
    return ShowWindow(hWnd, nCmdShow);
}

extern "C" BOOL WINAPI ShowOwnedPopups(HWND hWnd, BOOL fShow) {
    if (!GetWindowObject(hWnd)) return FALSE;
    std::vector<HWND> popups;
    {
        auto lock = LockUser();
        for (HWND h : AllWindows()) {
            WindowPtr p = PeekWindowObject(h);
            if (p && p->owner == hWnd && (p->style & WS_POPUP)) popups.push_back(h);
        }
    }
    for (HWND h : popups) {
        if (fShow && !IsWindowVisible(h)) {
            SendMessageA(h, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
            SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else if (!fShow && IsWindowVisible(h)) {
            SendMessageA(h, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
            SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        }
    }
    return TRUE;
}

extern "C" BOOL WINAPI IsWindowVisible(HWND hWnd) {
    WindowPtr w = PeekWindowObject(hWnd);
    return w && IsReallyVisible(*w) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI IsIconic(HWND hWnd) {
    WindowPtr w = PeekWindowObject(hWnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI IsZoomed(HWND hWnd) {
    WindowPtr w = PeekWindowObject(hWnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI OpenIcon(HWND hWnd) {
    if (!GetWindowObject(hWnd)) return FALSE;
    if (IsIconic(hWnd)) ShowWindow(hWnd, SW_RESTORE);
    return TRUE;
}

extern "C" BOOL WINAPI CloseWindow(HWND hWnd) {
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return FALSE;
    if (w->IsChildStyle()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    ShowWindow(hWnd, SW_MINIMIZE);
    return TRUE;
}

extern "C" BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return FALSE;
    bool wasDisabled = false;
    {
        auto lock = LockUser();
        wasDisabled = (w->style & WS_DISABLED) != 0;
    }
    const bool disable = !bEnable;
    if (disable == wasDisabled) return wasDisabled ? TRUE : FALSE;
    if (disable) SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
    {
        auto lock = LockUser();
        if (disable)
            w->style |= WS_DISABLED;
        else
            w->style &= ~WS_DISABLED;
    }
    if (disable) {
        HWND focus = GetFocus();
        if (focus && (focus == hWnd || IsChild(hWnd, focus))) SetFocus(nullptr);
    }
    SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

extern "C" BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    WindowPtr w = PeekWindowObject(hWnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
