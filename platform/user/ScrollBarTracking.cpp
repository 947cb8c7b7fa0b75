// Tracking a press on a scroll bar: a modal loop with the mouse captured.
//
// An arrow or a page area sends its request at once, again after about
// 400 ms while the button is held over it, and then every 100 ms; a page
// area stops repeating once the thumb has reached the pointer.  Dragging
// the thumb sends SB_THUMBTRACK with each new tracked position (which
// GetScrollInfo reports as nTrackPos) and SB_THUMBPOSITION at the release.
// SB_ENDSCROLL ends every press.  The bar never changes its position
// itself: the application does, with SetScrollPos or SetScrollInfo.
#include "ScrollBarInternal.h"

#include <platform/user/DisplayBackend.h>

#include <map>
#include <utility>

namespace platform::user::scrollbar {

namespace {

// The timer of the repeat, on the tracked window.  A number of the layer's
// own, far from the small ids programs give their timers.
constexpr UINT_PTR kRepeatTimer = 0xFFFF5C01u;
constexpr UINT kFirstRepeat = 400;
constexpr UINT kRepeat = 100;
// Without native events (headless), input comes only from code of this
// process: a press that no input has followed for this long is taken as
// released, so that a loop waiting for a release nobody will give ends.
constexpr DWORD kHeadlessRelease = 1000;
// A thumb dragged farther than this from the bar goes back to where it was
// (the classic look's rule), and follows again when the pointer comes back.
constexpr int kThumbLeeway = 64;

std::map<std::pair<HWND, int>, Part>& Pressed() {
    static std::map<std::pair<HWND, int>, Part> pressed;
    return pressed;
}

void SetPressed(HWND hwnd, int bar, Part part) {
    auto lock = LockUser();
    if (part == Part::None)
        Pressed().erase({hwnd, bar});
    else
        Pressed()[{hwnd, bar}] = part;
}

UINT RequestFor(Part part) {
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

void WriteTracking(HWND hwnd, int bar, bool tracking, int trackPos) {
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w)
        return;
    if (ScrollBarState* s = BarState(*w, bar)) {
        s->tracking = tracking;
        s->trackPos = trackPos;
    }
}

// The mouse position of a mouse message, on screen.
POINT MessagePoint(const MSG& msg) {
    POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.hwnd)
        ClientToScreen(msg.hwnd, &pt);
    return pt;
}

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}

bool Near(const RECT& r, POINT pt, int leeway) {
    return pt.x >= r.left - leeway && pt.x < r.right + leeway && pt.y >= r.top - leeway && pt.y < r.bottom + leeway;
}

}  // namespace

Part PressedPart(HWND hwnd, int bar) {
    auto lock = LockUser();
    auto it = Pressed().find({hwnd, bar});
    return it == Pressed().end() ? Part::None : it->second;
}

void SendScrollRequest(HWND hwnd, int bar, UINT code, int pos) {
    WPARAM wParam = MAKEWPARAM(code, (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) ? pos : 0);
    if (bar != SB_CTL) {
        SendMessageA(hwnd, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, wParam, 0);
        return;
    }
    // A control tells its parent, naming itself.
    bool vertical = (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0;
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessageA(parent, vertical ? WM_VSCROLL : WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(hwnd));
}

void TrackBar(HWND hwnd, int bar, POINT screen) {
    BarView view;
    if (!ReadBar(hwnd, bar, view) || !view.windowEnabled)
        return;
    Layout layout = ComputeLayout(view.screen, view.vertical, view.state);
    Part part = HitTest(layout, screen);
    if (part == Part::None)
        return;
    // A disabled arrow does nothing; a bar disabled at both ends has no thumb or pages.
    if ((part == Part::LineUp && (view.state.disabled & ESB_DISABLE_LTUP)) ||
        (part == Part::LineDown && (view.state.disabled & ESB_DISABLE_RTDN)))
        return;

    SetCapture(hwnd);
    SetPressed(hwnd, bar, part);
    RedrawBar(hwnd, bar);

    const bool thumb = part == Part::Thumb;
    int grab = 0;            // the pointer's distance from the thumb's leading edge
    int startPos = view.state.pos;
    int trackPos = startPos;
    bool repeatStarted = false;
    if (thumb) {
        grab = (view.vertical ? screen.y : screen.x) - layout.thumbStart;
        WriteTracking(hwnd, bar, true, trackPos);
    } else {
        SendScrollRequest(hwnd, bar, RequestFor(part), 0);
        SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
    }
    POINT pointer = screen;
    const bool native = Backend().HasNativeEvents();
    DWORD lastInput = GetTickCount();

    for (;;) {
        if (GetCapture() != hwnd)
            break;
        if (!native) {
            MSG peek;
            while (!PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
                DWORD quiet = GetTickCount() - lastInput;
                if (quiet >= kHeadlessRelease)
                    break;
                MsgWaitForMultipleObjects(0, nullptr, FALSE, kHeadlessRelease - quiet, QS_ALLINPUT);
            }
            if (GetTickCount() - lastInput >= kHeadlessRelease)
                break;
        }
        MSG msg;
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT: leave it for the application's own loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1)
            break;
        if (IsMouseMessage(msg.message) || (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST))
            lastInput = GetTickCount();
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP)
            break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            pointer = MessagePoint(msg);
            if (!thumb)
                continue;
            int newPos = startPos;
            if (Near(view.screen, pointer, kThumbLeeway)) {
                BarView now;
                if (!ReadBar(hwnd, bar, now))
                    break;
                now.state.tracking = false;
                Layout l = ComputeLayout(now.screen, now.vertical, now.state);
                newPos = PositionForThumb(l, now.state, (now.vertical ? pointer.y : pointer.x) - grab);
            }
            if (newPos != trackPos) {
                trackPos = newPos;
                WriteTracking(hwnd, bar, true, trackPos);
                RedrawBar(hwnd, bar);
                SendScrollRequest(hwnd, bar, SB_THUMBTRACK, trackPos);
            }
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == kRepeatTimer) {
            if (!repeatStarted) {
                repeatStarted = true;
                SetTimer(hwnd, kRepeatTimer, kRepeat, nullptr);
            }
            // Repeat while the pointer is on the part held (a page area ends
            // under the thumb once the thumb has come to the pointer).
            BarView now;
            if (!ReadBar(hwnd, bar, now))
                break;
            Layout l = ComputeLayout(now.screen, now.vertical, now.state);
            Part under = HitTest(l, pointer);
            if (under == part) {
                if (PressedPart(hwnd, bar) != part) {
                    SetPressed(hwnd, bar, part);
                    RedrawBar(hwnd, bar);
                }
                SendScrollRequest(hwnd, bar, RequestFor(part), 0);
            } else if (PressedPart(hwnd, bar) != Part::None) {
                SetPressed(hwnd, bar, Part::None);
                RedrawBar(hwnd, bar);
            }
            continue;
        }
        if (IsMouseMessage(msg.message))
            continue;  // the bar has the mouse until the release
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    if (!thumb)
        KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (thumb) {
        SendScrollRequest(hwnd, bar, SB_THUMBPOSITION, trackPos);
        WriteTracking(hwnd, bar, false, trackPos);
    }
    SendScrollRequest(hwnd, bar, SB_ENDSCROLL, 0);
    SetPressed(hwnd, bar, Part::None);
    if (IsWindow(hwnd))
        RedrawBar(hwnd, bar);
}

}  // namespace platform::user::scrollbar
