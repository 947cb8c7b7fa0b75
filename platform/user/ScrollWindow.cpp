// ScrollWindow, ScrollWindowEx and ScrollDC.
//
// The pixels of the scroll rectangle move by (dx, dy) on the window's
// surface, as far as they are visible and land inside the clip rectangle;
// what the move leaves without valid pixels is the update region it
// reports (and, with SW_INVALIDATE, invalidates, erased with SW_ERASE).
// The window's own pending update region inside the scroll rectangle
// moves along.  Child windows keep their places and pixels unless
// SW_SCROLLCHILDREN moves them (they are then repainted whole).
#include "PaintInternal.h"
#include "ScrollWindowPixels.h"

#include <platform/gdi/DeviceContext.h>
#include <platform/user/DisplayBackend.h>

namespace platform::user::paint {

namespace {

using gdi::Region;
using gdi::RegionOp;

void ReportUpdate(const Region& update, HRGN hrgnUpdate, LPRECT prcUpdate) {
    if (hrgnUpdate)
        if (auto target = gdi::LookupRegion(hrgnUpdate)) target->region = update;
    if (prcUpdate) *prcUpdate = update.IsEmpty() ? RECT{0, 0, 0, 0} : update.Bounds();
}

}  // namespace

}  // namespace platform::user::paint

using namespace platform::user;
using platform::gdi::Region;
using platform::gdi::RegionOp;

extern "C" int WINAPI ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                                     HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags) {
    WindowPtr w = GetWindowObject(hWnd);
    if (!w) return ERROR;
    if (hrgnUpdate && !platform::gdi::LookupRegion(hrgnUpdate)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    Region uncovered;
    std::vector<std::pair<HWND, POINT>> childMoves;
    HWND topLevel = nullptr;
    std::optional<RECT> changed;
    {
        auto lock = LockUser();
        const RECT box = paint::ClientBox(*w);
        Region scroll(box), clip(box);
        if (prcScroll) scroll &= Region(*prcScroll);
        if (prcClip) clip &= Region(*prcClip);

        // In surface coordinates for the pixels.
        const POINT origin = ClientOriginOnSurface(*w);
        Region copyArea = paint::VisibleRegion(*w, false, DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS);
        Region shown = paint::VisibleRegion(*w, false, DCX_CLIPSIBLINGS);
        Region scrollOnSurface = scroll, clipOnSurface = clip;
        scrollOnSurface.Offset(origin.x, origin.y);
        clipOnSurface.Offset(origin.x, origin.y);

        Region moved;
        WindowPtr top = TopLevelOf(*w);
        if (top && top->surface && !copyArea.IsEmpty()) {
            moved = paint::ScrollPixels(top->surface->Pixels(), scrollOnSurface, clipOnSurface, copyArea, dx, dy);
            if (!moved.IsEmpty()) {
                changed = moved.Bounds();
                topLevel = top->hwnd;
            }
        }
        uncovered = Region::Combine(scrollOnSurface, clipOnSurface, RegionOp::And);
        uncovered &= shown;
        uncovered -= moved;
        uncovered.Offset(-origin.x, -origin.y);

        // The pending update region inside the scroll rectangle moves too.
        if (!w->update.IsEmpty()) {
            Region inside = Region::Combine(w->update, scroll, RegionOp::And);
            if (!inside.IsEmpty()) {
                w->update -= inside;
                inside.Offset(dx, dy);
                inside &= clip;
                w->update |= inside;
            }
        }

        if (flags & SW_SCROLLCHILDREN) {
            for (HWND child : w->children) {
                WindowPtr c = PeekWindowObject(child);
                if (!c) continue;
                if (prcScroll && !Region(*prcScroll).Intersects(c->window)) continue;
                childMoves.emplace_back(child, POINT{c->window.left + dx, c->window.top + dy});
            }
        }
    }
    if (changed && topLevel) {
        if (WindowPtr top = PeekWindowObject(topLevel); top && top->surface) top->surface->MarkChanged(*changed);
        Backend().SurfaceChanged(topLevel);
    }
    for (const auto& [child, at] : childMoves) {
        SetWindowPos(child, nullptr, at.x, at.y, 0, 0,
                     SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS);
        RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if ((flags & SW_INVALIDATE) && !uncovered.IsEmpty())
        paint::ApplyRedraw(hWnd, &uncovered, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0));
    paint::ReportUpdate(uncovered, hrgnUpdate, prcUpdate);
    return uncovered.Kind();
}

// ScrollWindow invalidates and erases what it uncovers; with no scroll
// rectangle the children move along, as documented.
extern "C" BOOL WINAPI ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect,
                                    const RECT* lpClipRect) {
    const UINT flags = SW_INVALIDATE | SW_ERASE | (lpRect ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, nullptr, nullptr, flags) != ERROR;
}

// ScrollDC moves the DC's pixels within what the DC may draw on.  The
// rectangles are logical coordinates; the update region and rectangle come
// back in the DC's device coordinates (a window DC's client coordinates).
extern "C" BOOL WINAPI ScrollDC(HDC hDC, int dx, int dy, const RECT* lprcScroll, const RECT* lprcClip,
                                HRGN hrgnUpdate, LPRECT lprcUpdate) {
    auto dc = platform::gdi::LookupDC(hDC);
    if (!dc) return FALSE;
    if (hrgnUpdate && !platform::gdi::LookupRegion(hrgnUpdate)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const Region drawable = dc->DrawableRegion();
    auto toSurface = [&](const RECT& logical) {
        POINT a = dc->ToSurface(dc->ToDevice(logical.left, logical.top));
        POINT b = dc->ToSurface(dc->ToDevice(logical.right, logical.bottom));
        return Region(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    };
    const POINT zero = dc->ToDevice(0, 0), shifted = dc->ToDevice(dx, dy);
    const LONG ddx = shifted.x - zero.x, ddy = shifted.y - zero.y;
    Region scroll = lprcScroll ? toSurface(*lprcScroll) : drawable;
    Region clip = lprcClip ? toSurface(*lprcClip) : drawable;

    Region moved;
    platform::gdi::PixelBuffer* pixels = dc->surface ? dc->surface->Pixels() : nullptr;
    if (pixels && pixels->IsValid()) moved = platform::user::paint::ScrollPixels(*pixels, scroll, clip, drawable, ddx, ddy);
    if (!moved.IsEmpty()) dc->Changed(moved.Bounds());

    Region uncovered = Region::Combine(scroll, clip, RegionOp::And);
    uncovered &= drawable;
    uncovered -= moved;
    uncovered.Offset(-dc->origin.x, -dc->origin.y);
    platform::user::paint::ReportUpdate(uncovered, hrgnUpdate, lprcUpdate);
    return TRUE;
}
