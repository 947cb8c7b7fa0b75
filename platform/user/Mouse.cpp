// Mouse input as the hardware gives it: InjectMouseMove, InjectMouseButton
// and InjectMouseWheel find the window (capture first, then the hit test),
// send WM_NCHITTEST, WM_MOUSEACTIVATE, WM_SETCURSOR and WM_PARENTNOTIFY as
// the platform does, make double clicks, call the WH_MOUSE hooks and queue
// the client or non-client mouse message for the window's thread.
//
// The routing happens when the input arrives, on the thread that injects
// it (the display backend's thread, which is the application's first
// window thread, or a test).
#include "Activation.h"
#include "HitTest.h"
#include "HookChain.h"
#include "InputState.h"
#include "KeyState.h"
#include "MouseTrack.h"

#include <platform/user/WindowObject.h>

#include <cstdlib>
#include <mutex>

namespace platform::user {
namespace {

struct LastClick {
    bool valid = false;
    UINT button = 0;
    HWND hwnd = nullptr;
    bool nonClient = false;
    DWORD time = 0;
    POINT pt{};
};

std::mutex& ClickLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
LastClick& Last() {
    static LastClick last;
    return last;
}

// The window a held button was pressed on.  Input that falls outside every
// window while a button is held goes to it, as the desktop's pointer grab
// delivers it: a drag that leaves the window before the window has taken
// the capture (the press and the moves arrive together) keeps its moves.
HWND& PressWindow() {
    static HWND window = nullptr;
    return window;
}

// The client message of a button (down; up is +1, double click +2).
UINT DownMessageOf(UINT button) {
    switch (button) {
        case VK_LBUTTON: return WM_LBUTTONDOWN;
        case VK_RBUTTON: return WM_RBUTTONDOWN;
        case VK_MBUTTON: return WM_MBUTTONDOWN;
        case VK_XBUTTON1:
        case VK_XBUTTON2: return WM_XBUTTONDOWN;
        default: return 0;
    }
}

bool HasDoubleClicks(HWND hwnd) {
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    return w && w->cls && (w->cls->style & CS_DBLCLKS) != 0;
}

// Whether this press makes a double click with the one before.
bool IsDoubleClick(UINT button, HWND hwnd, bool nonClient, DWORD time, POINT pt) {
    const DWORD limit = GetDoubleClickTime();
    const int cx = GetSystemMetrics(SM_CXDOUBLECLK);
    const int cy = GetSystemMetrics(SM_CYDOUBLECLK);
    std::lock_guard<std::mutex> guard(ClickLock());
    LastClick& last = Last();
    const bool dbl = last.valid && last.button == button && last.hwnd == hwnd && last.nonClient == nonClient &&
                     time - last.time <= limit && std::abs(pt.x - last.pt.x) <= cx / 2 &&
                     std::abs(pt.y - last.pt.y) <= cy / 2;
    if (dbl) {
        last.valid = false;  // a third press starts again
    } else {
        last = LastClick{true, button, hwnd, nonClient, time, pt};
    }
    return dbl;
}

// WM_PARENTNOTIFY for a button press on a child window: to each ancestor
// in turn, until a window with WS_EX_NOPARENTNOTIFY or a top-level window.
void NotifyParents(HWND hwnd, UINT downMessage, WORD xbutton, POINT screen) {
    HWND child = hwnd;
    for (int depth = 0; depth < 256; ++depth) {
        if (input::ExStyleOf(child) & WS_EX_NOPARENTNOTIFY) return;
        HWND parent = input::ParentOf(child);
        if (!parent) return;
        const POINT p = input::ToClient(parent, screen);
        SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(downMessage, xbutton),
                     MAKELPARAM(static_cast<SHORT>(p.x), static_cast<SHORT>(p.y)));
        child = parent;
    }
}

// Routes one mouse event: `clientMessage` is WM_MOUSEMOVE or a button's
// down or up message.
void RouteMouse(UINT clientMessage, UINT button, bool down, POINT pt, std::vector<std::pair<BYTE, bool>> changes) {
    const WORD xbutton = button == VK_XBUTTON1 ? XBUTTON1 : button == VK_XBUTTON2 ? XBUTTON2 : 0;
    const HWND capture = input::Current().capture;
    const bool captured = capture && input::IsAlive(capture);
    HWND hwnd = nullptr;
    int hit = HTNOWHERE;
    if (captured) {
        hwnd = capture;
        hit = HTCLIENT;
        const HWND under = input::WindowUnder(pt);
        input::TrackMouseMoved(pt, under, under && input::InClientArea(under, pt));
    } else {
        input::Hit h = input::HitTestScreen(pt);
        HWND pressed;
        {
            std::lock_guard<std::mutex> guard(ClickLock());
            pressed = PressWindow();
        }
        const bool held =
            (keys::MouseKeyFlags() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2)) != 0;
        if (!h.hwnd && pressed && input::IsAlive(pressed) && (held || (!down && button != 0))) {
            h.hwnd = pressed;
            h.code = static_cast<int>(SendMessageA(
                pressed, WM_NCHITTEST, 0, MAKELPARAM(static_cast<SHORT>(pt.x), static_cast<SHORT>(pt.y))));
            if (h.code == HTTRANSPARENT || h.code == HTERROR) h.code = HTNOWHERE;
        }
        hwnd = h.hwnd;
        hit = h.code;
        input::TrackMouseMoved(pt, hit == HTERROR ? nullptr : hwnd, hit == HTCLIENT);
    }
    const bool isPress = down && button != 0;
    {
        std::lock_guard<std::mutex> guard(ClickLock());
        const WPARAM held = keys::MouseKeyFlags() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2);
        if (isPress) PressWindow() = hit == HTERROR ? nullptr : hwnd;
        if (!down && button != 0 && held == 0) PressWindow() = nullptr;
    }
    const DWORD thread = input::ThreadOf(hwnd);
    if (thread == 0) return;
    if (hit == HTERROR) {
        // A disabled window gets no mouse message; its default WM_SETCURSOR
        // handling beeps for a press, and the press brings its modal
        // dialog forward, which keeps the input.
        SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTERROR, clientMessage));
        if (isPress) {
            const HWND popup = input::EnabledPopupOf(hwnd);
            if (popup && input::Current().active != popup) input::ActivateWindow(popup, WA_ACTIVE, false);
        }
        keys::QueueChanges(thread, MSG{}, std::move(changes));
        return;
    }
    const bool nonClient = hit != HTCLIENT;
    const DWORD time = input::InputTime();
    UINT message = clientMessage;
    if (isPress && IsDoubleClick(button, hwnd, nonClient, time, pt) && (nonClient || HasDoubleClicks(hwnd)))
        message = clientMessage + 2;  // WM_xBUTTONDBLCLK
    if (nonClient) message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;

    if (HooksInstalledFor(thread, WH_MOUSE)) {
        MOUSEHOOKSTRUCT mh{pt, hwnd, static_cast<UINT>(hit), 0};
        if (CallHookChainOf(thread, WH_MOUSE, HC_ACTION, message, reinterpret_cast<LPARAM>(&mh)) != 0) {
            if (HooksInstalledFor(thread, WH_CBT))
                CallHookChainOf(thread, WH_CBT, HCBT_CLICKSKIPPED, message, reinterpret_cast<LPARAM>(&mh));
            keys::QueueChanges(thread, MSG{}, std::move(changes));
            return;
        }
    }

    // A press in any window but the active one itself asks it first: a
    // child of the active window too, so that a child (an MDI child's view,
    // say) can activate what it belongs to or eat the click.  The answer
    // activates the top-level window when it is not active yet (unless it
    // was made with WS_EX_NOACTIVATE) and may discard the press.
    bool eat = false;
    if (isPress && !captured) {
        const HWND top = input::RootOf(hwnd);
        const HWND active = input::Current().active;
        if (top && hwnd != active) {
            const LRESULT answer = SendMessageA(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                                MAKELPARAM(static_cast<WORD>(hit), message));
            const bool activate = answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT;
            if (activate && input::IsAlive(top) && input::Current().active != top &&
                !(input::ExStyleOf(top) & WS_EX_NOACTIVATE))
                input::ActivateWindow(top, WA_CLICKACTIVE, true);
            eat = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
        }
    }
    if (!captured && input::IsAlive(hwnd))
        SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(static_cast<WORD>(hit), message));
    if (eat || !input::IsAlive(hwnd)) {
        keys::QueueChanges(thread, MSG{}, std::move(changes));
        return;
    }
    if (isPress && input::IsChildWindow(hwnd)) NotifyParents(hwnd, DownMessageOf(button), xbutton, pt);

    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.time = time;
    msg.pt = pt;
    const WPARAM extra = xbutton ? static_cast<WPARAM>(xbutton) << 16 : 0;
    if (nonClient) {
        msg.wParam = static_cast<WPARAM>(static_cast<WORD>(hit)) | extra;
        msg.lParam = MAKELPARAM(static_cast<SHORT>(pt.x), static_cast<SHORT>(pt.y));
    } else {
        const POINT c = input::ToClient(hwnd, pt);
        msg.wParam = keys::MouseKeyFlags() | extra;
        msg.lParam = MAKELPARAM(static_cast<SHORT>(c.x), static_cast<SHORT>(c.y));
    }
    keys::QueueChanges(thread, msg, std::move(changes));
    QueueInputMessage(msg);
}

}  // namespace

void InjectMouseMove(POINT screen) {
    screen = input::ClampToClip(screen);
    input::SetCursorPosition(screen);
    RouteMouse(WM_MOUSEMOVE, 0, false, screen, {});
}

void InjectMouseButton(UINT button, bool down, POINT screen) {
    const UINT downMessage = DownMessageOf(button);
    if (downMessage == 0) return;
    screen = input::ClampToClip(screen);
    const POINT now = input::CursorPosition();
    if (now.x != screen.x || now.y != screen.y) InjectMouseMove(screen);
    auto changes = keys::HardwareKey(button, down);
    RouteMouse(down ? downMessage : downMessage + 1, button, down, screen, std::move(changes));
}

void InjectMouseWheel(int delta, bool horizontal, POINT screen) {
    const input::FocusState state = input::Current();
    const HWND target = state.focus ? state.focus : state.active;
    const DWORD thread = input::ThreadOf(target);
    if (thread == 0 || !input::TakesInput(target)) return;
    MSG msg{};
    msg.hwnd = target;
    msg.message = horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    msg.wParam = MAKEWPARAM(static_cast<WORD>(keys::MouseKeyFlags()), static_cast<WORD>(static_cast<SHORT>(delta)));
    msg.lParam = MAKELPARAM(static_cast<SHORT>(screen.x), static_cast<SHORT>(screen.y));
    msg.time = input::InputTime();
    msg.pt = screen;
    if (HooksInstalledFor(thread, WH_MOUSE)) {
        MOUSEHOOKSTRUCTEX mh{};
        mh.base = MOUSEHOOKSTRUCT{screen, target, HTCLIENT, 0};
        mh.mouseData = static_cast<DWORD>(HIWORD(msg.wParam)) << 16;
        if (CallHookChainOf(thread, WH_MOUSE, HC_ACTION, msg.message, reinterpret_cast<LPARAM>(&mh)) != 0) {
            if (HooksInstalledFor(thread, WH_CBT))
                CallHookChainOf(thread, WH_CBT, HCBT_CLICKSKIPPED, msg.message, reinterpret_cast<LPARAM>(&mh));
            return;
        }
    }
    QueueInputMessage(msg);
}

}  // namespace platform::user
