// RedrawWindow and UpdateWindow: invalidation with every RDW_ flag, and
// painting what is owed now.
#include "PaintInternal.h"

namespace platform::user::paint {

bool EraseWithDC(HWND hwnd, HDC hdc) {
    return SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
}

namespace {

struct Owed {
    bool visible = false;
    bool frame = false;
    bool erase = false;
    bool paint = false;
    bool clipChildren = false;
    std::vector<HWND> children;
};

Owed WhatIsOwed(HWND hwnd) {
    Owed o;
    auto lock = LockUser();
    WindowPtr w = PeekWindowObject(hwnd);
    if (!w) return o;
    o.visible = IsReallyVisible(*w);
    o.frame = w->frameNeeded;
    o.erase = w->eraseNeeded && !w->update.IsEmpty();
    o.paint = NeedsPaint(*w);
    o.clipChildren = (w->style & WS_CLIPCHILDREN) != 0;
    o.children = w->children;
    return o;
}

}  // namespace

void UpdateNow(HWND hwnd, UINT flags, bool eraseOnly) {
    const Owed owed = WhatIsOwed(hwnd);
    if (!owed.visible) return;
    if (eraseOnly) {
        if (owed.frame) {
            {
                auto lock = LockUser();
                if (WindowPtr w = PeekWindowObject(hwnd)) w->frameNeeded = false;
            }
            SendMessageA(hwnd, WM_NCPAINT, 1, 0);
        }
        if (owed.erase) {
            gdi::Region update;
            {
                auto lock = LockUser();
                WindowPtr w = PeekWindowObject(hwnd);
                if (!w) return;
                update = w->update;
                w->eraseNeeded = false;
            }
            HDC hdc = AcquireWindowDC(hwnd, nullptr, DCX_CACHE, &update);
            if (hdc) {
                EraseWithDC(hwnd, hdc);
                ReleaseDC(hwnd, hdc);
            }
        }
    } else if (owed.paint) {
        SendMessageA(hwnd, WM_PAINT, 0, 0);
    }
    const bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !owed.clipChildren);
    // Children the parent clips out paint on their own queue turn unless
    // RDW_ALLCHILDREN asks; UpdateWindow always takes them along.
    if (!children) return;
    for (HWND child : owed.children) UpdateNow(child, flags, eraseOnly);
}

}  // namespace platform::user::paint

using namespace platform::user;
using platform::gdi::Region;

// RDW_UPDATENOW and RDW_ERASENOW act after the invalidation or validation
// the other flags ask for, on the window and the children those flags
// take along.
extern "C" BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
    if (hWnd != nullptr && !GetWindowObject(hWnd)) return FALSE;
    std::optional<Region> area;
    if (hrgnUpdate) {
        auto object = platform::gdi::LookupRegion(hrgnUpdate);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        area = object->region;
    } else if (lprcUpdate) {
        area = Region(*lprcUpdate);
    }
    if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT | RDW_NOERASE |
                 RDW_NOFRAME))
        paint::ApplyRedraw(hWnd, area ? &*area : nullptr, flags);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        std::vector<HWND> targets;
        if (hWnd == nullptr || IsDesktop(hWnd)) {
            auto lock = LockUser();
            if (WindowPtr desktop = PeekWindowObject(DesktopHandle())) targets = desktop->children;
        } else {
            targets.push_back(hWnd);
        }
        for (HWND target : targets) paint::UpdateNow(target, flags, (flags & RDW_UPDATENOW) == 0);
    }
    return TRUE;
}

// UpdateWindow sends WM_PAINT to the window when its update region is not
// empty, and then does the same for its children.
extern "C" BOOL WINAPI UpdateWindow(HWND hWnd) {
    if (!GetWindowObject(hWnd)) return FALSE;
    paint::UpdateNow(hWnd, RDW_ALLCHILDREN, false);
    return TRUE;
}
