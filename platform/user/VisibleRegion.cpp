// The visible region of window device contexts: what part of the top-level
// window's surface a window may draw on.
#include "PaintInternal.h"

#include <algorithm>

namespace platform::user::paint {

namespace {

gdi::Region RectOnSurface(POINT origin, LONG width, LONG height) {
    return gdi::Region(origin.x, origin.y, origin.x + std::max<LONG>(width, 0), origin.y + std::max<LONG>(height, 0));
}

gdi::Region ClientOnSurface(const Window& w) {
    return RectOnSurface(ClientOriginOnSurface(w), w.client.right - w.client.left, w.client.bottom - w.client.top);
}

gdi::Region WindowOnSurface(const Window& w) {
    return RectOnSurface(WindowOriginOnSurface(w), w.WindowWidth(), w.WindowHeight());
}

// Whether drawing into `w` is off: WM_SETREDRAW FALSE on it or on an
// ancestor, or LockWindowUpdate on it or an ancestor.
bool DrawingSuppressed(const Window& w, bool honourLock) {
    const HWND locked = honourLock ? LockedWindow() : nullptr;
    for (WindowPtr p = PeekWindowObject(w.hwnd); p && !IsDesktop(p->hwnd); p = PeekWindowObject(p->parent)) {
        if (p->redrawOff) return true;
        if (locked != nullptr && p->hwnd == locked) return true;
    }
    return false;
}

// Takes away the visible siblings above `w` (earlier in its parent's list).
void ExcludeSiblingsAbove(const Window& w, gdi::Region& region) {
    WindowPtr parent = PeekWindowObject(w.parent);
    if (!parent) return;
    for (HWND sibling : parent->children) {
        if (sibling == w.hwnd) break;
        WindowPtr s = PeekWindowObject(sibling);
        if (s && s->IsVisibleStyle()) region -= WindowOnSurface(*s);
    }
}

}  // namespace

DWORD StyleClipFlags(const Window& w) {
    DWORD flags = 0;
    if (w.style & WS_CLIPCHILDREN) flags |= DCX_CLIPCHILDREN;
    if (w.style & WS_CLIPSIBLINGS) flags |= DCX_CLIPSIBLINGS;
    if (w.cls && (w.cls->style & CS_PARENTDC) && w.IsChildStyle()) flags |= DCX_PARENTCLIP;
    return flags;
}

gdi::Region VisibleRegion(const Window& w, bool windowArea, DWORD dcxFlags) {
    if (w.gone || !IsReallyVisible(w)) return {};
    WindowPtr top = TopLevelOf(w);
    if (!top || !top->surface) return {};
    if (DrawingSuppressed(w, (dcxFlags & DCX_LOCKWINDOWUPDATE) == 0)) return {};

    // CS_PARENTDC / DCX_PARENTCLIP: the parent's client area, whatever the
    // parent's own clipping styles say.
    if ((dcxFlags & DCX_PARENTCLIP) && w.IsChildStyle()) {
        WindowPtr parent = PeekWindowObject(w.parent);
        if (parent && !IsDesktop(parent->hwnd)) return VisibleRegion(*parent, false, dcxFlags & DCX_LOCKWINDOWUPDATE);
    }

    const SIZE size = top->surface->Size();
    gdi::Region region = windowArea ? WindowOnSurface(w) : ClientOnSurface(w);
    region &= gdi::Region(0, 0, size.cx, size.cy);

    // Every ancestor's client area, and the siblings above each level that
    // clips its siblings.
    if (w.IsChildStyle() && ((dcxFlags & DCX_CLIPSIBLINGS) || (w.style & WS_CLIPSIBLINGS)))
        ExcludeSiblingsAbove(w, region);
    for (WindowPtr p = PeekWindowObject(w.parent); p && !IsDesktop(p->hwnd); p = PeekWindowObject(p->parent)) {
        region &= ClientOnSurface(*p);
        if (p->IsChildStyle() && (p->style & WS_CLIPSIBLINGS)) ExcludeSiblingsAbove(*p, region);
        if (region.IsEmpty()) return region;
    }

    if (dcxFlags & DCX_CLIPCHILDREN) {
        for (HWND child : w.children) {
            WindowPtr c = PeekWindowObject(child);
            if (c && c->IsVisibleStyle()) region -= WindowOnSurface(*c);
        }
    }
    return region;
}

}  // namespace platform::user::paint
