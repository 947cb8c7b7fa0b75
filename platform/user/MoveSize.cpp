// The move and size loops of DefWindowProc (WM_SYSCOMMAND SC_MOVE and
// SC_SIZE) and the caption buttons' press-and-release.
//
// The loop holds the capture, sends WM_ENTERSIZEMOVE, then for each mouse
// move WM_MOVING or WM_SIZING with the proposed rectangle (in screen
// coordinates; the window may change it) and moves the window there at
// once (full-window dragging), and WM_EXITSIZEMOVE at the end.  Escape puts
// the window back where it was; Enter or the button's release keeps it.
// Started without the left button down (from the window menu), the arrow
// keys move the window or its edges by 8 pixels.
#include "MoveSize.h"

#include "InputModal.h"
#include "InputState.h"
#include "KeyState.h"

#include <platform/user/WindowObject.h>

#include <algorithm>
#include <atomic>

namespace platform::user::input {
namespace {

std::atomic<HWND> gMoving{nullptr};

constexpr int kKeyboardStep = 8;


bool MovesLeft(int edge) { return edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT; }
bool MovesRight(int edge) { return edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT; }
bool MovesTop(int edge) { return edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT; }
bool MovesBottom(int edge) { return edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT; }

// Places the window at a rectangle given in screen coordinates.
void Place(HWND hwnd, const RECT& screen, bool sizing) {
    POINT topLeft{screen.left, screen.top};
    if (HWND parent = ParentOf(hwnd)) ScreenToClient(parent, &topLeft);
    SetWindowPos(hwnd, nullptr, topLeft.x, topLeft.y, screen.right - screen.left, screen.bottom - screen.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (sizing ? 0 : SWP_NOSIZE));
}

MINMAXINFO TrackLimits(HWND hwnd) {
    MINMAXINFO mmi{};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

}  // namespace

HWND MoveSizeWindow() { return gMoving.load(); }

void MoveSizeLoop(HWND hwnd, WPARAM command, POINT screen) {
    const bool sizing = (command & 0xFFF0) == SC_SIZE;
    int edge = sizing ? static_cast<int>(command & 0x0F) : 0;
    const DWORD style = StyleOf(hwnd);
    if (!IsAlive(hwnd) || (style & WS_MINIMIZE)) return;
    if (style & WS_MAXIMIZE) return;  // a maximized window stays where it is
    if (sizing && !(style & WS_THICKFRAME)) return;
    if (edge > WMSZ_BOTTOMRIGHT) edge = 0;

    RECT start{};
    GetWindowRect(hwnd, &start);
    // Started by a press on the caption or the frame (the low bits name the
    // part), the mouse drives the loop; from the window menu, the keyboard.
    const bool byMouse = (command & 0x0F) != 0;
    POINT origin = byMouse ? screen : CursorPosition();
    const MINMAXINFO limits = sizing ? TrackLimits(hwnd) : MINMAXINFO{};
    RECT current = start;
    // The offset of the keyboard's moves.
    POINT keyOffset{0, 0};

    POINT last = origin;
    auto track = [&](POINT pt) {
        if (pt.x == last.x && pt.y == last.y) return;
        last = pt;
        const int dx = pt.x - origin.x;
        const int dy = pt.y - origin.y;
        RECT r = start;
        if (!sizing) {
            r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
            SendMessageA(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        } else {
            if (MovesLeft(edge)) r.left = std::clamp<LONG>(start.left + dx, r.right - limits.ptMaxTrackSize.x,
                                                           r.right - limits.ptMinTrackSize.x);
            if (MovesRight(edge)) r.right = std::clamp<LONG>(start.right + dx, r.left + limits.ptMinTrackSize.x,
                                                             r.left + limits.ptMaxTrackSize.x);
            if (MovesTop(edge)) r.top = std::clamp<LONG>(start.top + dy, r.bottom - limits.ptMaxTrackSize.y,
                                                         r.bottom - limits.ptMinTrackSize.y);
            if (MovesBottom(edge)) r.bottom = std::clamp<LONG>(start.bottom + dy, r.top + limits.ptMinTrackSize.y,
                                                               r.top + limits.ptMaxTrackSize.y);
            SendMessageA(hwnd, WM_SIZING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&r));
        }
        if (!EqualRect(&r, &current)) {
            current = r;
            Place(hwnd, r, sizing);
        }
    };

    SetCapture(hwnd);
    gMoving = hwnd;
    SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    bool cancel = false;
    for (;;) {
        if (!IsAlive(hwnd) || GetCapture() != hwnd) break;
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (WaitForInput() == Wait::Idle) break;
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        bool done = false;
        switch (m.message) {
            case WM_MOUSEMOVE:
            case WM_NCMOUSEMOVE: track(m.pt); break;
            case WM_LBUTTONUP:
            case WM_NCLBUTTONUP:
                track(m.pt);
                done = true;
                break;
            case WM_RBUTTONDOWN:
            case WM_NCRBUTTONDOWN:
                cancel = true;
                done = true;
                break;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                switch (m.wParam) {
                    case VK_ESCAPE:
                        cancel = true;
                        done = true;
                        break;
                    case VK_RETURN: done = true; break;
                    case VK_LEFT:
                    case VK_RIGHT:
                    case VK_UP:
                    case VK_DOWN: {
                        if (sizing && edge == 0)
                            edge = m.wParam == VK_LEFT ? WMSZ_LEFT
                                   : m.wParam == VK_RIGHT ? WMSZ_RIGHT
                                   : m.wParam == VK_UP    ? WMSZ_TOP
                                                          : WMSZ_BOTTOM;
                        if (m.wParam == VK_LEFT) keyOffset.x -= kKeyboardStep;
                        if (m.wParam == VK_RIGHT) keyOffset.x += kKeyboardStep;
                        if (m.wParam == VK_UP) keyOffset.y -= kKeyboardStep;
                        if (m.wParam == VK_DOWN) keyOffset.y += kKeyboardStep;
                        track(POINT{origin.x + keyOffset.x, origin.y + keyOffset.y});
                        break;
                    }
                    default: break;
                }
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
            case WM_CHAR:
            case WM_SYSCHAR:
            case WM_LBUTTONDOWN:
            case WM_NCLBUTTONDOWN:
            case WM_RBUTTONUP:
            case WM_NCRBUTTONUP: break;  // the loop owns the keyboard and mouse
            default:
                TranslateMessage(&m);
                DispatchMessageA(&m);
                break;
        }
        if (done) break;
    }
    if (cancel && IsAlive(hwnd) && !EqualRect(&current, &start)) Place(hwnd, start, sizing);
    gMoving = nullptr;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (IsAlive(hwnd)) SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

void CaptionButtonLoop(HWND hwnd, int hit, POINT) {
    SetCapture(hwnd);
    bool released = false;
    POINT where{};
    for (;;) {
        if (!IsAlive(hwnd) || GetCapture() != hwnd) break;
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (WaitForInput() == Wait::Idle) break;
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
            released = true;
            where = m.pt;
            break;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
        if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
            (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCXBUTTONDBLCLK))
            continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!released || !IsAlive(hwnd)) return;
    // Released on the button it was pressed on: the button's command.
    const LRESULT over = SendMessageA(hwnd, WM_NCHITTEST, 0,
                                      MAKELPARAM(static_cast<SHORT>(where.x), static_cast<SHORT>(where.y)));
    if (over != hit) return;
    WPARAM command = SC_CLOSE;
    if (hit == HTMINBUTTON) command = SC_MINIMIZE;
    if (hit == HTMAXBUTTON) command = (StyleOf(hwnd) & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
    SendMessageA(hwnd, WM_SYSCOMMAND, command, MAKELPARAM(static_cast<SHORT>(where.x), static_cast<SHORT>(where.y)));
}

}  // namespace platform::user::input
