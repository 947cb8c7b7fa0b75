// What painting does when a window moves, changes size, is shown or
// hidden, changes z-order or is destroyed.
//
// A top-level window's surface follows its window rectangle's size.  What
// a change exposes is invalidated (and erased): the whole window when it
// is shown; the client area with CS_HREDRAW / CS_VREDRAW when its width /
// height changed, else only the part a larger client area adds; the frame
// whenever the size changed or SWP_FRAMECHANGED says so; the parent's area
// a child left when it moved, shrank or was hidden.  A child that moves is
// repainted whole (its pixels are not carried along on the shared
// surface, as with SWP_NOCOPYBITS).  SWP_NOREDRAW invalidates nothing.
#include "PaintInternal.h"

#include <platform/user/DisplayBackend.h>

namespace platform::user {

namespace {

using gdi::Region;

struct Change {
    bool found = false;
    bool topLevel = false;
    bool visible = false;
    bool sized = false;
    bool widthChanged = false;
    bool heightChanged = false;
    bool moved = false;
    bool overlapsSibling = false;
    UINT classStyle = 0;
    HWND parent = nullptr;
    RECT oldInParent{};   // the old window rectangle, parent client coordinates
    RECT newInParent{};
    Region addedClient;   // client coordinates: what a larger client area adds
    DWORD threadId = 0;
};

Change Describe(HWND hwnd, const RECT& oldWindow) {
    Change c;
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w || w->gone) return c;
    c.found = true;
    WindowPtr top = TopLevelOf(*w);
    c.topLevel = top && top->hwnd == hwnd;
    if (c.topLevel) {
        if (!w->surface) w->surface = std::make_shared<WindowSurface>(w->WindowWidth(), w->WindowHeight());
        const SIZE size = w->surface->Size();
        if (size.cx != std::max<LONG>(w->WindowWidth(), 1) || size.cy != std::max<LONG>(w->WindowHeight(), 1))
            w->surface->Resize(w->WindowWidth(), w->WindowHeight());
    }
    c.visible = IsReallyVisible(*w);
    c.classStyle = w->cls ? w->cls->style : 0;
    c.parent = w->parent;
    c.threadId = w->threadId;
    c.newInParent = w->window;

    // The old rectangle in the parent's client coordinates.
    POINT parentOrigin{0, 0};
    if (WindowPtr parent = PeekWindowObject(w->parent); parent && !IsDesktop(parent->hwnd))
        parentOrigin = ClientOriginOnScreen(*parent);
    c.oldInParent = RECT{oldWindow.left - parentOrigin.x, oldWindow.top - parentOrigin.y,
                         oldWindow.right - parentOrigin.x, oldWindow.bottom - parentOrigin.y};

    const LONG oldWidth = oldWindow.right - oldWindow.left, oldHeight = oldWindow.bottom - oldWindow.top;
    c.widthChanged = oldWidth != w->WindowWidth();
    c.heightChanged = oldHeight != w->WindowHeight();
    c.sized = c.widthChanged || c.heightChanged;
    c.moved = c.oldInParent.left != w->window.left || c.oldInParent.top != w->window.top;

    // The frame is assumed to keep its thickness: the old client area is
    // the old window less today's frame.
    const RECT client = paint::ClientBox(*w);
    const LONG oldClientWidth = client.right - (w->WindowWidth() - oldWidth);
    const LONG oldClientHeight = client.bottom - (w->WindowHeight() - oldHeight);
    c.addedClient = Region(client);
    c.addedClient -= Region(0, 0, std::max<LONG>(oldClientWidth, 0), std::max<LONG>(oldClientHeight, 0));

    if (!c.topLevel) {
        if (WindowPtr parent = PeekWindowObject(w->parent)) {
            for (HWND sibling : parent->children) {
                if (sibling == hwnd) continue;
                WindowPtr s = PeekWindowObject(sibling);
                if (s && s->IsVisibleStyle() && Region(s->window).Intersects(w->window)) {
                    c.overlapsSibling = true;
                    break;
                }
            }
        }
    }
    return c;
}

void OweFrame(HWND hwnd) {
    DWORD thread = 0;
    {
        auto lock = LockUser();
        WindowPtr w = PeekWindowObject(hwnd);
        if (!w || !IsReallyVisible(*w) || w->redrawOff) return;
        w->frameNeeded = true;
        thread = w->threadId;
    }
    WakeThread(thread);
}

}  // namespace

void PaintAfterWindowPos(HWND hwnd, const RECT& oldWindow, bool wasVisible, UINT flags) {
    const Change c = Describe(hwnd, oldWindow);
    if (!c.found) return;
    paint::RefreshWindowDCs();
    if (c.topLevel) Backend().TopLevelChanged(hwnd);
    if (flags & SWP_NOREDRAW) return;

    const UINT whole = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
    if (c.visible) {
        const bool zOrder = !(flags & SWP_NOZORDER) && c.overlapsSibling;
        const bool redrawClass = (c.widthChanged && (c.classStyle & CS_HREDRAW)) ||
                                 (c.heightChanged && (c.classStyle & CS_VREDRAW));
        if (!wasVisible || (!c.topLevel && (c.moved || zOrder)) || ((flags & SWP_NOCOPYBITS) && (c.sized || c.moved))) {
            paint::ApplyRedraw(hwnd, nullptr, whole);
        } else {
            if (redrawClass) {
                paint::ApplyRedraw(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE);
            } else if (!c.addedClient.IsEmpty()) {
                paint::ApplyRedraw(hwnd, &c.addedClient, RDW_INVALIDATE | RDW_ERASE);
            }
            if (c.sized || (flags & SWP_FRAMECHANGED)) OweFrame(hwnd);
        }
    }
    // What a child left behind in its parent: the old rectangle less what
    // it covers now.
    if (!c.topLevel && wasVisible && (c.moved || c.sized || !c.visible)) {
        Region exposed(c.oldInParent);
        if (c.visible) exposed -= Region(c.newInParent);
        if (!exposed.IsEmpty()) paint::ApplyRedraw(c.parent, &exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void PaintWindowDestroyed(HWND hwnd) {
    // The window and every descendant lose their DCs.
    std::vector<HWND> gone{hwnd};
    {
        auto lock = LockUser();
        for (size_t i = 0; i < gone.size(); ++i)
            if (WindowPtr w = PeekWindowObject(gone[i]))
                for (HWND child : w->children) gone.push_back(child);
    }
    for (HWND w : gone) {
        paint::ReleaseWindowDCs(w);
        paint::ForgetCaptionState(w);
    }
    {
        auto lock = LockUser();
        for (HWND h : gone)
            if (WindowPtr w = PeekWindowObject(h)) w->ownDC = nullptr;
    }
    if (paint::LockedWindow() != nullptr)
        for (HWND w : gone)
            if (paint::LockedWindow() == w) LockWindowUpdate(nullptr);
}

}  // namespace platform::user
