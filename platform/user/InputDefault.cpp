// DefWindowProc's handling of input messages (DefInputMessage) and what
// happens to focus, activation, capture, mouse tracking and the caret when
// a window is destroyed (InputWindowDestroyed).
#include "Activation.h"
#include "Caret.h"
#include "HitTest.h"
#include "InputState.h"
#include "MouseTrack.h"
#include "MoveSize.h"

#include <platform/user/WindowObject.h>

namespace platform::user {
namespace {

LPARAM ScreenLParam(POINT p) { return MAKELPARAM(static_cast<SHORT>(p.x), static_cast<SHORT>(p.y)); }
POINT PointOf(LPARAM l) { return POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

// WM_SETCURSOR: the parent first; then the window sets the cursor for its
// own area (a window leaves the client areas of its children to them).
LRESULT SetCursorDefault(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (HWND parent = input::ParentOf(hwnd))
        if (SendMessageA(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    const int hit = static_cast<SHORT>(LOWORD(lParam));
    const UINT mouse = HIWORD(lParam);
    if (hit == HTERROR) {
        switch (mouse) {
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
            case WM_XBUTTONDOWN:
            case WM_NCLBUTTONDOWN:
            case WM_NCRBUTTONDOWN:
            case WM_NCMBUTTONDOWN:
            case WM_NCXBUTTONDOWN: MessageBeep(0); break;
            default: break;
        }
        return FALSE;
    }
    if (reinterpret_cast<HWND>(wParam) != hwnd) return FALSE;
    LPCSTR shape = IDC_ARROW;
    switch (hit) {
        case HTCLIENT: {
            HCURSOR cursor = nullptr;
            {
                auto lock = LockUser();
                WindowPtr w = PeekWindowObject(hwnd);
                if (w && w->cls) cursor = w->cls->cursor;
            }
            if (!cursor) return FALSE;  // no class cursor: the window sets its own
            SetCursor(cursor);
            return TRUE;
        }
        case HTLEFT:
        case HTRIGHT: shape = IDC_SIZEWE; break;
        case HTTOP:
        case HTBOTTOM: shape = IDC_SIZENS; break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
        case HTGROWBOX: shape = IDC_SIZENWSE; break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
        default: break;
    }
    SetCursor(LoadCursorA(nullptr, shape));
    return TRUE;
}

bool NonClientButtonDown(HWND hwnd, WPARAM hit, LPARAM lParam) {
    const POINT pt = PointOf(lParam);
    const DWORD style = input::StyleOf(hwnd);
    switch (static_cast<int>(hit)) {
        case HTCAPTION:
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
            return true;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOM:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            if (style & WS_THICKFRAME)
                SendMessageA(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + WMSZ_LEFT), lParam);
            return true;
        case HTGROWBOX:
            // The size box sizes the window it belongs to when that can be sized.
            if ((style & WS_THICKFRAME) && !(style & (WS_MAXIMIZE | WS_MINIMIZE)))
                SendMessageA(hwnd, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, lParam);
            return true;
        case HTMINBUTTON:
        case HTMAXBUTTON:
        case HTCLOSE: input::CaptionButtonLoop(hwnd, static_cast<int>(hit), pt); return true;
        default: return false;
    }
}

}  // namespace

bool DefInputMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
        case WM_ACTIVATE:
            // Activated and not minimized: the window takes the focus.
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) SetFocus(hwnd);
            result = 0;
            return true;
        case WM_MOUSEACTIVATE: {
            // The parent decides first; a nonzero answer is final.
            if (HWND parent = input::ParentOf(hwnd)) {
                const LRESULT answer = SendMessageA(parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (answer != 0) {
                    result = answer;
                    return true;
                }
            }
            result = MA_ACTIVATE;
            return true;
        }
        case WM_SETCURSOR: result = SetCursorDefault(hwnd, wParam, lParam); return true;
        case WM_CANCELMODE: {
            const HWND capture = GetCapture();
            if (capture && input::IsInTree(hwnd, capture)) ReleaseCapture();
            result = 0;
            return true;
        }
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            // Passed up the chain of parents until one handles it.
            result = 0;
            if (HWND parent = input::ParentOf(hwnd)) result = SendMessageA(parent, msg, wParam, lParam);
            return true;
        case WM_RBUTTONUP: {
            const POINT screen = input::ToScreen(hwnd, PointOf(lParam));
            SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), ScreenLParam(screen));
            result = 0;
            return true;
        }
        case WM_NCRBUTTONUP:
            SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
            result = 0;
            return true;
        case WM_CONTEXTMENU:
            result = 0;
            if (HWND parent = input::ParentOf(hwnd)) SendMessageA(parent, WM_CONTEXTMENU, wParam, lParam);
            return true;
        case WM_KEYUP:
            if (wParam == VK_APPS) {
                SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
                result = 0;
                return true;
            }
            return false;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (lParam & (1 << 29))) {
                // Alt+F4 closes the top-level window.
                if (HWND top = input::RootOf(hwnd)) SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
                result = 0;
                return true;
            }
            if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
                SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
                result = 0;
                return true;
            }
            return false;
        case WM_NCLBUTTONDOWN:
            if (NonClientButtonDown(hwnd, wParam, lParam)) {
                result = 0;
                return true;
            }
            return false;
        case WM_NCLBUTTONDBLCLK:
            if (wParam == HTCAPTION) {
                const DWORD style = input::StyleOf(hwnd);
                if (style & WS_MAXIMIZEBOX)
                    SendMessageA(hwnd, WM_SYSCOMMAND, (style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE,
                                 lParam);
                result = 0;
                return true;
            }
            if (wParam == HTSYSMENU) {
                // A double click on the window menu's icon closes the window.
                SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
                result = 0;
                return true;
            }
            return false;
        case WM_SYSCOMMAND: {
            const WPARAM command = wParam & 0xFFF0;
            if (command == SC_MOVE || command == SC_SIZE) {
                input::MoveSizeLoop(hwnd, wParam, PointOf(lParam));
                result = 0;
                return true;
            }
            return false;
        }
        default: return false;
    }
}

void InputWindowDestroyed(HWND hwnd) {
    input::TrackWindowGone(hwnd);
    input::CaretWindowGone(hwnd);
    input::FocusState state = input::Current();
    if (state.capture && input::IsInTree(hwnd, state.capture)) {
        input::SetCaptureWindow(nullptr);
        SendMessageA(state.capture, WM_CAPTURECHANGED, 0, 0);
    }
    state = input::Current();
    if (state.focus && input::IsInTree(hwnd, state.focus)) {
        // The focus goes to the parent of a destroyed child, else nowhere.
        HWND parent = input::ParentOf(hwnd);
        if (parent && input::ThreadOf(parent) == input::ThreadOf(state.focus) && input::IsEnabledWindow(parent))
            input::MoveFocus(parent);
        else
            input::MoveFocus(nullptr);
    }
    state = input::Current();
    if (state.active == hwnd) {
        // The activation passes to the owner, else to the next window of
        // the thread in z-order.
        HWND next = nullptr;
        const DWORD thread = input::ThreadOf(hwnd);
        HWND owner = nullptr;
        {
            auto lock = LockUser();
            if (WindowPtr w = PeekWindowObject(hwnd)) owner = w->owner;
        }
        if (owner && input::IsVisibleWindow(owner) && input::IsEnabledWindow(owner)) next = owner;
        if (!next)
            for (HWND h : input::TopLevelWindows(thread))
                if (h != hwnd && input::IsVisibleWindow(h) && input::IsEnabledWindow(h)) {
                    next = h;
                    break;
                }
        input::ActivateWindow(next, WA_ACTIVE, false);
    }
}

}  // namespace platform::user
