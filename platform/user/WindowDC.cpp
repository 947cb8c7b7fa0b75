// Window device contexts: GetDC, GetDCEx, GetWindowDC, ReleaseDC,
// WindowFromDC, and the DCs CS_OWNDC and CS_CLASSDC windows keep.
//
// A window DC is a GDI device context of kind Window drawing into the
// top-level window's WindowSurface at the window's (or its client area's)
// offset, clipped to the window's visible region.  The layer keeps no
// pool: a common DC is made by GetDC and goes with ReleaseDC, fresh each
// time, which is what a DC from the cache looks like to its user (default
// attributes).  A CS_OWNDC window has one DC for its life whose attributes
// stay; a CS_CLASSDC class has one DC that follows the window that last
// asked for it.
#include "PaintInternal.h"

#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Palette.h>
#include <platform/user/DisplayBackend.h>

#include <map>
#include <mutex>

namespace platform::user::paint {

namespace {

// Draws into a top-level window's surface and tells the backend what changed.
class WindowDcSurface final : public gdi::Surface {
public:
    WindowDcSurface(std::shared_ptr<WindowSurface> surface, HWND topLevel)
        : surface_(std::move(surface)), topLevel_(topLevel) {}
    SIZE Size() const override { return surface_ ? surface_->Size() : SIZE{0, 0}; }
    gdi::PixelBuffer* Pixels() override { return surface_ ? &surface_->Pixels() : nullptr; }
    void Changed(const RECT& bounds) override {
        if (!surface_) return;
        surface_->MarkChanged(bounds);
        Backend().SurfaceChanged(topLevel_);
    }
    const WindowSurface* Target() const { return surface_.get(); }

private:
    std::shared_ptr<WindowSurface> surface_;
    HWND topLevel_;
};

// GetDC(NULL): the screen.  Its picture is made on first drawing and
// shared by every screen DC; nothing shows it.
class ScreenSurface final : public gdi::Surface {
public:
    SIZE Size() const override {
        const gdi::DeviceCaps caps = gdi::DisplayCaps();
        return SIZE{caps.horzRes, caps.vertRes};
    }
    gdi::PixelBuffer* Pixels() override {
        static std::mutex lock;
        static gdi::OwnedPixels pixels;
        std::lock_guard<std::mutex> guard(lock);
        const SIZE size = Size();
        if (pixels.View().Width() != size.cx || pixels.View().Height() != size.cy)
            pixels = gdi::OwnedPixels(size.cx, size.cy, 32);
        return &pixels.View();
    }
};

enum class DcOwner { Common, Own, Class, Screen };

struct DcEntry {
    HWND hwnd = nullptr;
    DWORD flags = 0;
    HRGN clip = nullptr;  // DCX_EXCLUDERGN / DCX_INTERSECTRGN: ours, deleted on release
    std::optional<gdi::Region> paint;  // BeginPaint: the update region, client coordinates
    DcOwner owner = DcOwner::Common;
    std::shared_ptr<gdi::DeviceContext> dc;
};

// Guarded by the user lock.
std::map<HDC, DcEntry>& Table() {
    static std::map<HDC, DcEntry> table;
    return table;
}

void SelectDefaults(gdi::DeviceContext& dc) {
    auto pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    auto brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    auto font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    auto palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    dc.SelectPen(pen, gdi::LookupPen(pen));
    dc.SelectBrush(brush, gdi::LookupBrush(brush));
    dc.SelectFont(font, gdi::LookupGdiObjectAs<gdi::FontObject>(font));
    auto paletteObject = gdi::LookupGdiObjectAs<gdi::PaletteObject>(palette);
    dc.SelectPalette(palette, paletteObject ? paletteObject : gdi::DefaultPalette());
}

gdi::Region RegionOf(HRGN rgn) {
    auto object = gdi::LookupRegion(rgn);
    return object ? object->region : gdi::Region();
}

// Points the DC at the window as it is now (under the user lock).
void Target(DcEntry& e) {
    gdi::DeviceContext& dc = *e.dc;
    if (e.owner == DcOwner::Screen) return;
    WindowPtr w = PeekWindowObject(e.hwnd);
    if (!w) {
        dc.visible = gdi::Region();
        return;
    }
    WindowPtr top = TopLevelOf(*w);
    std::shared_ptr<WindowSurface> surface = top ? top->surface : nullptr;
    auto* current = dynamic_cast<WindowDcSurface*>(dc.surface.get());
    if (!current || current->Target() != surface.get())
        dc.surface = std::make_unique<WindowDcSurface>(surface, top ? top->hwnd : nullptr);

    const bool windowArea = (e.flags & DCX_WINDOW) != 0;
    dc.origin = windowArea ? WindowOriginOnSurface(*w) : ClientOriginOnSurface(*w);
    gdi::Region visible = VisibleRegion(*w, windowArea, e.flags);
    const POINT client = ClientOriginOnSurface(*w);
    if (e.paint) {
        gdi::Region paint = *e.paint;
        paint.Offset(client.x, client.y);
        visible &= paint;
    }
    if (e.flags & (DCX_INTERSECTUPDATE | DCX_EXCLUDEUPDATE)) {
        gdi::Region update = w->update;
        update.Offset(client.x, client.y);
        if (e.flags & DCX_INTERSECTUPDATE) visible &= update;
        else visible -= update;
    }
    if (e.clip && (e.flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) && top) {
        // The region is in screen coordinates.
        gdi::Region clip = RegionOf(e.clip);
        const POINT topOrigin = WindowOriginOnScreen(*top);
        clip.Offset(-topOrigin.x, -topOrigin.y);
        if (e.flags & DCX_INTERSECTRGN) visible &= clip;
        else visible -= clip;
    }
    dc.visible = std::move(visible);
}

void Dispose(DcEntry& e, HDC hdc) {
    if (e.clip) DeleteObject(e.clip);
    e.clip = nullptr;
    e.dc->saved.clear();
    e.dc->ReplaceState(gdi::DcState{});
    gdi::RemoveGdiObject(hdc);
}

HDC MakeDC(DcEntry entry) {
    auto dc = std::make_shared<gdi::DeviceContext>(gdi::DcKind::Window, gdi::DisplayCaps());
    SelectDefaults(*dc);
    entry.dc = dc;
    const HDC hdc = gdi::InsertDC(dc);
    if (!hdc) return nullptr;
    if (entry.owner == DcOwner::Screen) {
        dc->surface = std::make_unique<ScreenSurface>();
    } else {
        Target(entry);
    }
    Table()[hdc] = std::move(entry);
    return hdc;
}

}  // namespace

HDC AcquireWindowDC(HWND hwnd, HRGN clip, DWORD flags, const gdi::Region* paintRegion) {
    auto lock = LockUser();
    if (hwnd == nullptr || IsDesktop(hwnd)) {
        // The screen: a DC whose every attribute is a display DC's.
        if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) DeleteObject(clip);
        DcEntry e;
        e.hwnd = DesktopHandle();
        e.owner = DcOwner::Screen;
        return MakeDC(std::move(e));
    }
    WindowPtr w = GetWindowObject(hwnd);
    if (!w) return nullptr;
    if (clip == reinterpret_cast<HRGN>(1)) clip = nullptr;  // "the whole window", as WM_NCPAINT passes it
    if (!(flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) clip = nullptr;

    DWORD effective = flags | StyleClipFlags(*w);
    if (flags & DCX_PARENTCLIP) effective &= ~DWORD(DCX_CLIPCHILDREN);

    // CS_OWNDC and CS_CLASSDC DCs serve the client area unless the caller
    // asks for the cache or the whole window.
    const UINT classStyle = w->cls ? w->cls->style : 0;
    const bool common = (flags & (DCX_CACHE | DCX_WINDOW)) != 0 || !(classStyle & (CS_OWNDC | CS_CLASSDC));
    if (!common) {
        HDC existing = (classStyle & CS_OWNDC) ? w->ownDC : w->cls->classDC;
        auto it = existing ? Table().find(existing) : Table().end();
        if (it == Table().end()) {
            DcEntry e;
            e.hwnd = hwnd;
            e.owner = (classStyle & CS_OWNDC) ? DcOwner::Own : DcOwner::Class;
            e.flags = effective;
            e.clip = clip;
            if (paintRegion) e.paint = *paintRegion;
            existing = MakeDC(std::move(e));
            if (!existing) return nullptr;
            if (classStyle & CS_OWNDC) w->ownDC = existing;
            else w->cls->classDC = existing;
        } else {
            DcEntry& e = it->second;
            if (e.clip && e.clip != clip) DeleteObject(e.clip);
            e.hwnd = hwnd;
            e.flags = effective;
            e.clip = clip;
            e.paint.reset();
            if (paintRegion) e.paint = *paintRegion;
            Target(e);
        }
        return existing;
    }
    DcEntry e;
    e.hwnd = hwnd;
    e.flags = effective;
    e.clip = clip;
    if (paintRegion) e.paint = *paintRegion;
    HDC hdc = MakeDC(std::move(e));
    if (hdc && (flags & DCX_VALIDATE) && (flags & DCX_INTERSECTUPDATE)) {
        w->update = gdi::Region();
        w->eraseNeeded = false;
    }
    return hdc;
}

void RefreshWindowDCs() {
    auto lock = LockUser();
    for (auto& [hdc, e] : Table()) Target(e);
}

void ReleaseWindowDCs(HWND hwnd) {
    auto lock = LockUser();
    for (auto it = Table().begin(); it != Table().end();) {
        DcEntry& e = it->second;
        bool drop = e.hwnd == hwnd && e.owner != DcOwner::Class;
        if (e.owner == DcOwner::Class && e.hwnd == hwnd) {
            // The class keeps its DC; it just no longer shows this window.
            e.hwnd = nullptr;
            e.dc->visible = gdi::Region();
        }
        if (!drop) {
            ++it;
            continue;
        }
        Dispose(e, it->first);
        it = Table().erase(it);
    }
}

namespace {

// Takes a common DC back; own and class DCs stay (their paint restriction
// ends).  Returns 1 when the DC belongs to the window (ReleaseDC's answer).
int Release(HWND hwnd, HDC hdc) {
    auto lock = LockUser();
    auto it = Table().find(hdc);
    if (it == Table().end()) return 0;
    DcEntry& e = it->second;
    if (e.owner == DcOwner::Screen) {
        if (hwnd != nullptr && !IsDesktop(hwnd)) return 0;
    } else if (hwnd != nullptr && e.hwnd != hwnd && e.owner != DcOwner::Class) {
        return 0;
    }
    if (e.owner == DcOwner::Own || e.owner == DcOwner::Class) {
        if (e.paint || e.clip) {
            if (e.clip) DeleteObject(e.clip);
            e.clip = nullptr;
            e.paint.reset();
            e.flags &= ~DWORD(DCX_INTERSECTRGN | DCX_EXCLUDERGN);
            Target(e);
        }
        return 1;
    }
    Dispose(e, hdc);
    Table().erase(it);
    return 1;
}

}  // namespace

}  // namespace platform::user::paint

using namespace platform::user;

extern "C" HDC WINAPI GetDC(HWND hWnd) { return paint::AcquireWindowDC(hWnd, nullptr, 0); }

extern "C" HDC WINAPI GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags) {
    return paint::AcquireWindowDC(hWnd, hrgnClip, flags);
}

extern "C" HDC WINAPI GetWindowDC(HWND hWnd) {
    return paint::AcquireWindowDC(hWnd, nullptr, (hWnd == nullptr) ? 0 : DCX_WINDOW);
}

extern "C" int WINAPI ReleaseDC(HWND hWnd, HDC hDC) { return paint::Release(hWnd, hDC); }

extern "C" HWND WINAPI WindowFromDC(HDC hDC) {
    auto lock = LockUser();
    auto it = paint::Table().find(hDC);
    if (it == paint::Table().end()) return nullptr;
    return it->second.hwnd;
}
