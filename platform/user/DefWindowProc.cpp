// DefWindowProc: the layer's components answer first (scroll bars, menus,
// input, painting and the non-client area); what none of them handles is
// answered here: text, closing, system commands, position changes, icons
// and the messages whose default answer is a constant.
#include "WindowInternal.h"

#include <platform/user/DisplayBackend.h>

#include <algorithm>
#include <cstring>

namespace platform::user {
namespace {

bool IsResourceOrdinalName(LPCSTR name) {
    // A dialog template's control text may be an ordinal (0xFFFF, id) naming
    // a resource: it is not window text.
    return name && static_cast<unsigned char>(name[0]) == 0xFF;
}

void SetText(HWND hwnd, LPCSTR text) {
    bool topLevel = false;
    {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hwnd);
        if (!w) return;
        w->text = text && !IsResourceOrdinalName(text) ? text : "";
        topLevel = IsDesktop(w->parent) && !w->messageOnly;
    }
    if (topLevel) Backend().TopLevelChanged(hwnd);
}

LRESULT SysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    switch (wParam & 0xFFF0) {
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        return 0;
    case SC_CLOSE: {
        WindowPtr w = PeekWindowObject(hwnd);
        if (w && w->cls && (w->cls->style & CS_NOCLOSE)) return 0;
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    }
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW: {
        // Cycles activation through the visible top-level windows.
        std::vector<HWND> tops;
        {
            auto lock = LockUser();
            WindowPtr desktop = PeekWindowObject(DesktopHandle());
            if (desktop)
                for (HWND h : desktop->children) {
                    WindowPtr c = PeekWindowObject(h);
                    if (c && !c->messageOnly && !c->IsChildStyle() && c->IsVisibleStyle() &&
                        !(c->style & WS_DISABLED))
                        tops.push_back(h);
                }
        }
        if (tops.size() < 2) return 0;
        HWND target = (wParam & 0xFFF0) == SC_NEXTWINDOW ? tops.back() : tops[1];
        SetWindowPos(target, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return 0;
    }
    default:
        (void)lParam;
        return 0;
    }
}

void PositionChanged(HWND hwnd, const WINDOWPOS* wp) {
    if (!wp) return;
    WPARAM kind = SIZE_RESTORED;
    LPARAM size = 0, pos = 0;
    if (!SizeAndMoveParameters(hwnd, kind, size, pos)) return;
    if (!(wp->flags & SWP_NOMOVE)) SendMessageA(hwnd, WM_MOVE, 0, pos);
    if (!(wp->flags & SWP_NOSIZE)) SendMessageA(hwnd, WM_SIZE, kind, size);
}

// Holds a size change to the window's tracking size, as the platform does
// for windows that can be sized or have a caption.
void PositionChanging(HWND hwnd, WINDOWPOS* wp) {
    if (!wp || (wp->flags & SWP_NOSIZE)) return;
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w || (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
    if (!(w->style & (WS_THICKFRAME | WS_CAPTION)) || (w->IsChildStyle() && !(w->style & WS_THICKFRAME))) return;
    MINMAXINFO mmi = DefaultMinMaxInfo(*w);
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    wp->cx = std::clamp<int>(wp->cx, std::min(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x), mmi.ptMaxTrackSize.x);
    wp->cy = std::clamp<int>(wp->cy, std::min(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y), mmi.ptMaxTrackSize.y);
}

}  // namespace
}  // namespace platform::user

using namespace platform::user;

extern "C" LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (DefScrollBarMessage(hWnd, Msg, wParam, lParam, result)) return result;
    if (DefMenuMessage(hWnd, Msg, wParam, lParam, result)) return result;
    if (DefInputMessage(hWnd, Msg, wParam, lParam, result)) return result;
    if (DefPaintMessage(hWnd, Msg, wParam, lParam, result)) return result;

    switch (Msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs) SetText(hWnd, cs->lpszName);
        auto lock = LockUser();
        if (WindowPtr w = PeekWindowObject(hWnd)) {
            w->hscrollShown = (w->style & WS_HSCROLL) != 0;
            w->vscrollShown = (w->style & WS_VSCROLL) != 0;
        }
        return TRUE;
    }
    case WM_NCCALCSIZE:
        // Without the non-client code's answer the client area is the window.
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SETTEXT: {
        SetText(hWnd, reinterpret_cast<LPCSTR>(lParam));
        // The caption shows the text: repaint the frame above the client area.
        WindowPtr w = PeekWindowObject(hWnd);
        if (w && (w->style & WS_CAPTION) == WS_CAPTION) {
            RECT above{-0x4000, -0x4000, 0x4000, 0};
            RedrawWindow(hWnd, &above, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hWnd);
        auto* out = reinterpret_cast<char*>(lParam);
        if (!w) {
            out[0] = '\0';
            return 0;
        }
        size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(out, w->text.data(), n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hWnd);
        return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_SYSCOMMAND:
        return SysCommand(hWnd, wParam, lParam);
    case WM_WINDOWPOSCHANGING:
        PositionChanging(hWnd, reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED:
        PositionChanged(hWnd, reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_NOTIFYFORMAT:
        return NFR_ANSI;
    case WM_GETICON: {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hWnd);
        if (!w) return 0;
        if (wParam == ICON_BIG) return reinterpret_cast<LRESULT>(w->iconBig);
        if (wParam == ICON_SMALL) return reinterpret_cast<LRESULT>(w->iconSmall);
        if (wParam == ICON_SMALL2) {
            HICON icon = w->iconSmall ? w->iconSmall : w->cls ? w->cls->iconSmall : nullptr;
            return reinterpret_cast<LRESULT>(icon ? icon : w->iconBig);
        }
        return 0;
    }
    case WM_SETICON: {
        HICON previous = nullptr;
        {
            auto lock = LockUser();
            WindowPtr w = PeekWindowObject(hWnd);
            if (!w) return 0;
            HICON& slot = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
            previous = slot;
            slot = reinterpret_cast<HICON>(lParam);
        }
        RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_QUERYDRAGICON: {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hWnd);
        return w && w->cls ? reinterpret_cast<LRESULT>(w->cls->icon) : 0;
    }
    case WM_HELP:
    case WM_APPCOMMAND: {
        // Children pass these on to their parent.
        HWND parent = GetParent(hWnd);
        WindowPtr w = PeekWindowObject(hWnd);
        if (w && w->IsChildStyle() && parent) return SendMessageA(parent, Msg, wParam, lParam);
        return 0;
    }
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return -1;
    default:
        return 0;
    }
}
