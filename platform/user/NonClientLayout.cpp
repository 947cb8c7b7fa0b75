// The classic non-client layout (see NonClientLayout.h).
//
// From the outside in: the frame (WS_THICKFRAME: a sizing frame of
// SM_CXFRAME; WS_DLGFRAME, which WS_CAPTION contains, or
// WS_EX_DLGMODALFRAME: a dialog frame of SM_CXDLGFRAME; WS_BORDER alone: a
// line of SM_CXBORDER; WS_EX_WINDOWEDGE alone: a raised edge of
// SM_CXEDGE), the caption (WS_CAPTION: SM_CYCAPTION, or SM_CYSMCAPTION for
// WS_EX_TOOLWINDOW, the last row being the line under the bar), the menu
// bar of a window that is not a child, the client edge (WS_EX_CLIENTEDGE:
// SM_CXEDGE; WS_EX_STATICEDGE: SM_CXBORDER), the scroll bars (SM_CXVSCROLL
// wide, SM_CYHSCROLL high, the size box where both meet) and the client
// area.
#include "NonClientLayout.h"
#include "PaintInternal.h"

#include <platform/user/metrics.h>

#include <algorithm>

namespace platform::user::paint {

namespace {

RECT Inset(const RECT& r, int dx, int dy) {
    RECT out{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
    out.right = std::max(out.right, out.left);
    out.bottom = std::max(out.bottom, out.top);
    return out;
}

}  // namespace

FrameLayout ComputeFrame(const FrameInput& in) {
    FrameLayout l;
    l.window = RECT{0, 0, std::max(in.width, 0), std::max(in.height, 0)};
    const DWORD style = in.style, ex = in.exStyle;

    if (style & WS_THICKFRAME) {
        l.frame = FrameKind::Sizing;
        l.frameX = GetSystemMetrics(SM_CXFRAME);
        l.frameY = GetSystemMetrics(SM_CYFRAME);
    } else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
        l.frame = FrameKind::Dialog;
        l.frameX = GetSystemMetrics(SM_CXDLGFRAME);
        l.frameY = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (style & WS_BORDER) {
        l.frame = FrameKind::Border;
        l.frameX = GetSystemMetrics(SM_CXBORDER);
        l.frameY = GetSystemMetrics(SM_CYBORDER);
    } else if (ex & WS_EX_WINDOWEDGE) {
        l.frame = FrameKind::Edge;
        l.frameX = GetSystemMetrics(SM_CXEDGE);
        l.frameY = GetSystemMetrics(SM_CYEDGE);
    }
    RECT r = Inset(l.window, l.frameX, l.frameY);

    if ((style & WS_CAPTION) == WS_CAPTION) {
        l.smallCaption = (ex & WS_EX_TOOLWINDOW) != 0;
        const int height = GetSystemMetrics(l.smallCaption ? SM_CYSMCAPTION : SM_CYCAPTION);
        l.caption = RECT{r.left, r.top, r.right, std::min<LONG>(r.top + height - 1, r.bottom)};
        r.top = std::min<LONG>(r.top + height, r.bottom);

        const RECT& c = l.caption;
        const int barHeight = c.bottom - c.top;
        const int buttonWidth = GetSystemMetrics(l.smallCaption ? SM_CXSMSIZE : SM_CXSIZE) - 2;
        const int buttonHeight = std::max(barHeight - 4, 0);
        const LONG top = c.top + 2;
        auto button = [&](LONG right) { return RECT{right - buttonWidth, top, right, top + buttonHeight}; };
        if (style & WS_SYSMENU) {
            l.closeButton = button(c.right - 2);
            if (!l.smallCaption && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
                l.maxButton = button(l.closeButton.left - 2);
                l.minButton = button(l.maxButton.left);
            } else if (!l.smallCaption && (ex & WS_EX_CONTEXTHELP)) {
                l.helpButton = button(l.closeButton.left - 2);
            }
            if (!l.smallCaption) {
                const int iconWidth = GetSystemMetrics(SM_CXSMICON), iconHeight = GetSystemMetrics(SM_CYSMICON);
                const LONG iconTop = c.top + (barHeight - iconHeight) / 2;
                l.sysIcon = RECT{c.left + 2, iconTop, c.left + 2 + iconWidth, iconTop + iconHeight};
            }
        }
    }

    if (in.hasMenu && !(style & WS_CHILD)) {
        int height = in.hwnd ? MenuBarHeight(in.hwnd, r.right - r.left)
                             : in.menuRows * GetSystemMetrics(SM_CYMENU);
        height = std::clamp<int>(height, 0, r.bottom - r.top);
        l.menu = RECT{r.left, r.top, r.right, r.top + height};
        r.top += height;
    }

    l.edge = r;
    if (ex & WS_EX_CLIENTEDGE) {
        l.clientEdge = GetSystemMetrics(SM_CXEDGE);
        r = Inset(r, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
    }
    if (ex & WS_EX_STATICEDGE) {
        l.staticEdge = GetSystemMetrics(SM_CXBORDER);
        r = Inset(r, GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    }

    if (in.vscroll) {
        const int w = GetSystemMetrics(SM_CXVSCROLL);
        if (r.right - r.left >= w) {
            if (ex & WS_EX_LEFTSCROLLBAR) {
                l.vscroll = RECT{r.left, r.top, r.left + w, r.bottom};
                r.left += w;
            } else {
                l.vscroll = RECT{r.right - w, r.top, r.right, r.bottom};
                r.right -= w;
            }
        }
    }
    if (in.hscroll) {
        const int h = GetSystemMetrics(SM_CYHSCROLL);
        if (r.bottom - r.top >= h) {
            l.hscroll = RECT{r.left, r.bottom - h, r.right, r.bottom};
            r.bottom -= h;
            if (!IsEmptyRect(l.vscroll)) {
                l.vscroll.bottom = r.bottom;
                l.sizeBox = RECT{l.vscroll.left, r.bottom, l.vscroll.right, r.bottom + h};
            }
        }
    }
    l.client = r;
    return l;
}

FrameInput FrameInputOf(const Window& w) {
    FrameInput in;
    in.style = w.style;
    in.exStyle = w.exStyle;
    in.classStyle = w.cls ? w.cls->style : 0;
    in.width = w.WindowWidth();
    in.height = w.WindowHeight();
    in.hwnd = w.hwnd;
    in.hasMenu = w.menu != nullptr && !w.IsChildStyle();
    in.vscroll = w.vscrollShown || (w.style & WS_VSCROLL);
    in.hscroll = w.hscrollShown || (w.style & WS_HSCROLL);
    return in;
}

bool LayoutOf(HWND hwnd, FrameLayout& out) {
    FrameInput in;
    {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hwnd);
        if (!w) return false;
        in = FrameInputOf(*w);
    }
    // MenuBarHeight takes the lock itself; the layout is made outside it.
    out = ComputeFrame(in);
    return true;
}

}  // namespace platform::user::paint
