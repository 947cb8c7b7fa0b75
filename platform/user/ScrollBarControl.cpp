// The "ScrollBar" window class: horizontal and vertical scroll-bar
// controls, size boxes and size grips.
//
// The control keeps its range, page and position in its window object's
// scroll state (the range is empty until the program sets one, as the
// platform documents for controls), answers the SBM_ messages, tracks the
// mouse like a window's own bars, and takes the arrow, page and Home/End
// keys when it has the focus.  Its requests go to the parent as
// WM_HSCROLL / WM_VSCROLL with the control's handle in lParam; the parent's
// WM_CTLCOLORSCROLLBAR answer paints its track.
#include "ScrollBarInternal.h"

namespace platform::user::scrollbar {
namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

bool IsSizeBox(DWORD style) { return (style & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }

// Reads or changes the control's state under the user lock.
template <typename F>
auto WithState(HWND hwnd, F&& f) {
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    ScrollBarState gone;
    ScrollBarState& s = (w && IsControl(*w)) ? w->hscroll : gone;
    return f(s);
}

void Redraw(HWND hwnd) {
    if (IsWindowVisible(hwnd))
        RedrawBar(hwnd, SB_CTL);
}

// The size and place the alignment styles give the control, from the
// rectangle it was created with (parent client coordinates).
bool AlignedRect(DWORD style, RECT& r) {
    int cx = GetSystemMetrics(SM_CXVSCROLL);
    int cy = GetSystemMetrics(SM_CYHSCROLL);
    if (IsSizeBox(style)) {
        if (style & SBS_SIZEBOXTOPLEFTALIGN) {
            r.right = r.left + cx;
            r.bottom = r.top + cy;
            return true;
        }
        if (style & SBS_SIZEBOXBOTTOMRIGHTALIGN) {
            r.left = r.right - cx;
            r.top = r.bottom - cy;
            return true;
        }
        return false;
    }
    if (style & SBS_VERT) {
        if (style & SBS_LEFTALIGN) {
            r.right = r.left + cx;
            return true;
        }
        if (style & SBS_RIGHTALIGN) {
            r.left = r.right - cx;
            return true;
        }
        return false;
    }
    if (style & SBS_TOPALIGN) {
        r.bottom = r.top + cy;
        return true;
    }
    if (style & SBS_BOTTOMALIGN) {
        r.top = r.bottom - cy;
        return true;
    }
    return false;
}

void Paint(HWND hwnd, HDC dc) {
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD style = StyleOf(hwnd);
    if (IsSizeBox(style)) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
        DrawFrameControl(dc, &client, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        return;
    }
    HBRUSH track = nullptr;
    if (HWND parent = GetParent(hwnd))
        track = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    ScrollBarState state = WithState(hwnd, [](ScrollBarState& s) { return s; });
    Layout l = ComputeLayout(client, (style & SBS_VERT) != 0, state);
    DrawState d;
    d.pressed = PressedPart(hwnd, SB_CTL);
    d.windowDisabled = (style & WS_DISABLED) != 0;
    d.trackBrush = track;
    DrawBar(dc, l, state, d);
}

// The classic control shows the focus by making its thumb blink: the
// caret, over the thumb.  Placed again whenever the control is painted.
void PlaceFocusCaret(HWND hwnd) {
    if (GetFocus() != hwnd || IsSizeBox(StyleOf(hwnd)))
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    ScrollBarState state = WithState(hwnd, [](ScrollBarState& s) { return s; });
    Layout l = ComputeLayout(client, (StyleOf(hwnd) & SBS_VERT) != 0, state);
    DestroyCaret();
    if (!l.hasThumb)
        return;
    RECT thumb = PartRect(l, Part::Thumb);
    // Inside the thumb's raised edge.
    if (thumb.right - thumb.left <= 4 || thumb.bottom - thumb.top <= 4)
        return;
    CreateCaret(hwnd, nullptr, thumb.right - thumb.left - 4, thumb.bottom - thumb.top - 4);
    SetCaretPos(thumb.left + 2, thumb.top + 2);
    ShowCaret(hwnd);
}

// SBM_SETSCROLLINFO: with SIF_DISABLENOSCROLL a control with nothing to
// scroll is disabled, and enabled again once it has something.
int SetInfo(HWND hwnd, const SCROLLINFO* si, BOOL redraw) {
    if (!si || !ValidScrollInfoSize(si->cbSize) || (si->fMask & ~(SIF_ALL | SIF_DISABLENOSCROLL))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int pos = WithState(hwnd, [&](ScrollBarState& s) {
        int p = ApplyScrollInfo(s, *si);
        if (si->fMask & SIF_DISABLENOSCROLL)
            s.disabled = IsScrollable(s) ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
        return p;
    });
    if (redraw)
        Redraw(hwnd);
    return pos;
}

// SBM_SETRANGE / SBM_SETRANGEREDRAW: the previous position when the range
// moved it, else 0.
LRESULT SetRange(HWND hwnd, int min, int max, bool redraw) {
    int previous = WithState(hwnd, [](ScrollBarState& s) { return s.pos; });
    SCROLLINFO si{sizeof(si), SIF_RANGE, min, max, 0, 0, 0};
    int now = SetInfo(hwnd, &si, redraw);
    return now != previous ? previous : 0;
}

UINT KeyRequest(UINT vk) {
    switch (vk) {
    case VK_UP:
    case VK_LEFT: return SB_LINEUP;
    case VK_DOWN:
    case VK_RIGHT: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return UINT(-1);
    }
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE:
        // A control's range is empty until it is given one.
        MarkControl(hwnd, true);
        WithState(hwnd, [](ScrollBarState& s) {
            s = ScrollBarState{};
            s.max = 0;
            return 0;
        });
        break;
    case WM_NCDESTROY:
        MarkControl(hwnd, false);
        break;
    case WM_CREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        RECT r{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
        if (AlignedRect(static_cast<DWORD>(cs->style), r))
            MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc)
            Paint(hwnd, dc);
        EndPaint(hwnd, &ps);
        PlaceFocusCaret(hwnd);
        return 0;
    }
    case WM_PRINTCLIENT:
        if (wParam)
            Paint(hwnd, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the painting covers every pixel
    case WM_ENABLE:
        Redraw(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        DWORD style = StyleOf(hwnd);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &pt);
        if (IsSizeBox(style)) {
            // A size box at the corner sizes the window it belongs to.
            HWND top = GetAncestor(hwnd, GA_ROOT);
            if (top && (GetWindowLongA(top, GWL_STYLE) & WS_THICKFRAME))
                SendMessageA(top, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, MAKELPARAM(pt.x, pt.y));
            return 0;
        }
        if (style & WS_TABSTOP)
            SetFocus(hwnd);
        TrackBar(hwnd, SB_CTL, pt);
        return 0;
    }
    case WM_KEYDOWN: {
        UINT code = KeyRequest(static_cast<UINT>(wParam));
        if (code == UINT(-1) || IsSizeBox(StyleOf(hwnd)))
            break;
        SendScrollRequest(hwnd, SB_CTL, code, 0);
        return 0;
    }
    case WM_KEYUP:
        // The end of a key's requests.
        if (KeyRequest(static_cast<UINT>(wParam)) != UINT(-1) && !IsSizeBox(StyleOf(hwnd))) {
            SendScrollRequest(hwnd, SB_CTL, SB_ENDSCROLL, 0);
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
        PlaceFocusCaret(hwnd);
        return 0;
    case WM_KILLFOCUS:
        if (!IsSizeBox(StyleOf(hwnd)))
            DestroyCaret();
        return 0;

    case SBM_SETPOS: {
        int previous = WithState(hwnd, [](ScrollBarState& s) { return s.pos; });
        SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
        SetInfo(hwnd, &si, static_cast<BOOL>(lParam));
        return previous;
    }
    case SBM_GETPOS:
        return WithState(hwnd, [](ScrollBarState& s) { return s.pos; });
    case SBM_SETRANGE:
        return SetRange(hwnd, static_cast<int>(wParam), static_cast<int>(lParam), false);
    case SBM_SETRANGEREDRAW:
        return SetRange(hwnd, static_cast<int>(wParam), static_cast<int>(lParam), true);
    case SBM_GETRANGE: {
        auto range = WithState(hwnd, [](ScrollBarState& s) { return std::pair<int, int>(s.min, s.max); });
        if (wParam)
            *reinterpret_cast<LPINT>(wParam) = range.first;
        if (lParam)
            *reinterpret_cast<LPINT>(lParam) = range.second;
        return 0;
    }
    case SBM_ENABLE_ARROWS: {
        UINT arrows = static_cast<UINT>(wParam);
        if (arrows > ESB_DISABLE_BOTH)
            return FALSE;
        bool changed = WithState(hwnd, [&](ScrollBarState& s) {
            if (s.disabled == arrows)
                return false;
            s.disabled = arrows;
            return true;
        });
        if (changed)
            Redraw(hwnd);
        return changed ? TRUE : FALSE;
    }
    case SBM_SETSCROLLINFO:
        return SetInfo(hwnd, reinterpret_cast<const SCROLLINFO*>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!si || !ValidScrollInfoSize(si->cbSize))
            return FALSE;
        return WithState(hwnd, [&](ScrollBarState& s) { return ReadScrollInfo(s, *si); }) ? TRUE : FALSE;
    }
    case SBM_GETSCROLLBARINFO: {
        auto* info = reinterpret_cast<SCROLLBARINFO*>(lParam);
        if (!info || info->cbSize != sizeof(SCROLLBARINFO))
            return FALSE;
        return FillScrollBarInfo(hwnd, SB_CTL, *info) ? TRUE : FALSE;
    }
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

const ATOM registered = RegisterControlClass(kControlClass, ScrollBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0);

}  // namespace
}  // namespace platform::user::scrollbar
