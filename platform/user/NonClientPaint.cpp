// Painting the non-client area in the classic look: the frame's 3D edges,
// the caption with its icon, text and buttons, the menu bar, the client
// edge and the window scroll bars with their size box.
#include "NonClientLayout.h"
#include "PaintInternal.h"

#include <platform/gdi/syscolors.h>
#include <platform/gdi/user_drawing.h>
#include <platform/user/metrics.h>
#include <platform/user/nonclient.h>

#include <algorithm>

namespace platform::user::paint {

namespace {

// Fills the ring between `outer` and `outer` inset by (dx, dy).
void FillRing(HDC hdc, const RECT& outer, int dx, int dy, HBRUSH brush) {
    if (dx <= 0 && dy <= 0) return;
    const RECT top{outer.left, outer.top, outer.right, outer.top + dy};
    const RECT bottom{outer.left, outer.bottom - dy, outer.right, outer.bottom};
    const RECT left{outer.left, outer.top + dy, outer.left + dx, outer.bottom - dy};
    const RECT right{outer.right - dx, outer.top + dy, outer.right, outer.bottom - dy};
    for (const RECT& r : {top, bottom, left, right})
        if (!IsEmptyRect(r)) FillRect(hdc, &r, brush);
}

void PaintFrame(HDC hdc, const FrameLayout& l, bool active) {
    RECT r = l.window;
    switch (l.frame) {
    case FrameKind::None: return;
    case FrameKind::Border: FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case FrameKind::Edge: DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT); return;
    case FrameKind::Dialog:
    case FrameKind::Sizing: {
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        const int edgeX = r.left - l.window.left, edgeY = r.top - l.window.top;
        const int color = l.frame == FrameKind::Dialog ? COLOR_3DFACE
                          : active                     ? COLOR_ACTIVEBORDER
                                                       : COLOR_INACTIVEBORDER;
        FillRing(hdc, r, l.frameX - edgeX, l.frameY - edgeY, GetSysColorBrush(color));
        return;
    }
    }
}

void PaintCaptionButtons(HDC hdc, const FrameLayout& l, DWORD style, UINT classStyle) {
    RECT r;
    if (!IsEmptyRect(l.closeButton)) {
        r = l.closeButton;
        DrawFrameControl(hdc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | ((classStyle & CS_NOCLOSE) ? DFCS_INACTIVE : 0));
    }
    if (!IsEmptyRect(l.maxButton)) {
        r = l.maxButton;
        const UINT kind = (style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX;
        DrawFrameControl(hdc, &r, DFC_CAPTION, kind | ((style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
    }
    if (!IsEmptyRect(l.minButton)) {
        r = l.minButton;
        const UINT kind = (style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN;
        DrawFrameControl(hdc, &r, DFC_CAPTION, kind | ((style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
    }
    if (!IsEmptyRect(l.helpButton)) {
        r = l.helpButton;
        DrawFrameControl(hdc, &r, DFC_CAPTION, DFCS_CAPTIONHELP);
    }
}

}  // namespace

void PaintNonClient(HWND hwnd, HDC hdc, bool active) {
    FrameInput in;
    {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hwnd);
        if (!w) return;
        in = FrameInputOf(*w);
    }
    const FrameLayout l = ComputeFrame(in);
    const int saved = SaveDC(hdc);
    // The client area is the window's own to paint.
    ExcludeClipRect(hdc, l.client.left, l.client.top, l.client.right, l.client.bottom);

    PaintFrame(hdc, l, active);
    if (!IsEmptyRect(l.caption)) {
        UINT flags = DC_TEXT | DC_GRADIENT | (active ? DC_ACTIVE : 0);
        if (l.smallCaption) flags |= DC_SMALLCAP;
        if (!IsEmptyRect(l.sysIcon)) flags |= DC_ICON;
        RECT bar = l.caption;
        // The text stops before the buttons.
        LONG buttonsLeft = bar.right;
        for (const RECT& b : {l.closeButton, l.maxButton, l.minButton, l.helpButton})
            if (!IsEmptyRect(b)) buttonsLeft = std::min(buttonsLeft, b.left);
        PaintCaption(hwnd, hdc, bar, flags, buttonsLeft - 2);
        const RECT line{bar.left, bar.bottom, bar.right, bar.bottom + 1};
        FillRect(hdc, &line, GetSysColorBrush(COLOR_3DFACE));
        PaintCaptionButtons(hdc, l, in.style, in.classStyle);
    }
    if (!IsEmptyRect(l.menu)) DrawMenuBarInto(hwnd, hdc, l.menu);
    if (l.clientEdge || l.staticEdge) {
        RECT edge = l.edge;
        if (l.clientEdge) DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        if (l.staticEdge) DrawEdge(hdc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    if (!IsEmptyRect(l.vscroll) || !IsEmptyRect(l.hscroll)) {
        DrawWindowScrollBars(hwnd, hdc);
        // The size box where both bars meet is plain face colour, as in
        // the classic look.
        if (!IsEmptyRect(l.sizeBox)) FillRect(hdc, &l.sizeBox, GetSysColorBrush(COLOR_3DFACE));
    }
    RestoreDC(hdc, saved);
}

}  // namespace platform::user::paint
