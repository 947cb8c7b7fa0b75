// The clip and meta regions of device contexts and the queries of what a DC
// may draw on.
//
// Regions are held in device coordinates relative to the DC
// (DcState::clip, DcState::metaRgn; nullopt when there is none).  The area a
// DC may draw on is its device area (the surface, or the device's
// resolution for DCs without one, cut to the visible region) intersected
// with the clip and meta regions; the functions that answer a region kind
// answer the kind of that drawable area, as the platform reports the
// complexity of the region that actually clips.
#include "DcMappingSupport.h"

#include <platform/gdi/DeviceContext.h>
#include <winbase.h>

#include <algorithm>
#include <cmath>
#include <new>

using namespace platform::gdi;

namespace {

// The DC's whole device space, DC-relative: what "no clip region" means.
Region DeviceArea(const DeviceContext& dc) {
    const SIZE size = dc.surface ? dc.surface->Size() : SIZE{dc.caps.horzRes, dc.caps.vertRes};
    Region area(0, 0, size.cx, size.cy);
    if (dc.visible) area &= *dc.visible;
    if (dc.origin.x != 0 || dc.origin.y != 0) area.Offset(-dc.origin.x, -dc.origin.y);
    return area;
}

// What drawing may touch, DC-relative.
Region Drawable(const DeviceContext& dc) {
    Region area = DeviceArea(dc);
    if (auto clip = dc.ClipAndMeta()) area &= *clip;
    return area;
}

// The pixels of a logical rectangle in device space.  Axis-aligned
// mappings give a rectangle (ordered, as mirrored mappings turn corners
// round); a rotated or sheared world transform gives the quadrilateral the
// corners map to, filled by the region engine's pixel-centre rule.
Region LogicalRectRegion(const DeviceContext& dc, int left, int top, int right, int bottom) {
    const Matrix m = dc.LogicalToDevice();
    auto map = [&](int x, int y) {
        double dx = x, dy = y;
        m.Apply(dx, dy);
        return POINT{RoundDeviceCoordinate(dx), RoundDeviceCoordinate(dy)};
    };
    if (m.AxisAligned()) {
        const POINT a = map(left, top), b = map(right, bottom);
        return Region(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    }
    const POINT corners[4] = {map(left, top), map(right, top), map(right, bottom), map(left, bottom)};
    return Region::Polygon(corners, 4, FillMode::Winding);
}

// Installs a new clip region and answers the kind of what now clips.
int SetClip(DeviceContext& dc, std::optional<Region> clip) {
    dc.state.clip = std::move(clip);
    return Drawable(dc).Kind();
}

// Runs a region computation, turning exhaustion into the documented
// failure instead of an exception through a C interface.
template <class Body>
int Guarded(int failure, Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return failure;
    }
}

// Copies `region` into the region object `hrgn` names.
bool CopyInto(HRGN hrgn, const Region& region) {
    auto target = LookupRegion(hrgn);
    if (!target) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    target->region = region;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Changing the clip region

extern "C" int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

extern "C" int WINAPI ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
    auto dc = LookupDC(hdc);
    if (!dc) return ERROR;
    if (mode < RGN_MIN || mode > RGN_MAX || (!hrgn && mode != RGN_COPY)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    return Guarded(ERROR, [&] {
        if (!hrgn) {
            // RGN_COPY with no region: back to the default, no clip region.
            if (dc->sink) dc->sink->ExtSelectClipRgn(nullptr, RGN_COPY);
            return SetClip(*dc, std::nullopt);
        }
        auto source = LookupRegion(hrgn);
        if (!source) {
            SetLastError(ERROR_INVALID_HANDLE);
            return ERROR;
        }
        const Region& given = source->region;
        Region next;
        if (mode == RGN_COPY) {
            next = given;
        } else if (mode == RGN_AND) {
            next = dc->state.clip ? Region::Combine(*dc->state.clip, given, RegionOp::And) : given;
        } else {
            // Without a clip region everything is drawable: the current
            // clip counts as the whole device area.
            const Region current = dc->state.clip ? *dc->state.clip : DeviceArea(*dc);
            const RegionOp op = mode == RGN_OR ? RegionOp::Or : mode == RGN_XOR ? RegionOp::Xor : RegionOp::Diff;
            next = Region::Combine(current, given, op);
        }
        if (dc->sink) dc->sink->ExtSelectClipRgn(&given, mode);
        return SetClip(*dc, std::move(next));
    });
}

extern "C" int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = LookupDC(hdc);
    if (!dc) return ERROR;
    return Guarded(ERROR, [&] {
        Region rect = LogicalRectRegion(*dc, left, top, right, bottom);
        if (dc->state.clip) rect = Region::Combine(*dc->state.clip, rect, RegionOp::And);
        if (dc->sink) dc->sink->IntersectClipRect(left, top, right, bottom);
        return SetClip(*dc, std::move(rect));
    });
}

extern "C" int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = LookupDC(hdc);
    if (!dc) return ERROR;
    return Guarded(ERROR, [&] {
        const Region rect = LogicalRectRegion(*dc, left, top, right, bottom);
        const Region current = dc->state.clip ? *dc->state.clip : DeviceArea(*dc);
        Region next = Region::Combine(current, rect, RegionOp::Diff);
        if (dc->sink) dc->sink->ExcludeClipRect(left, top, right, bottom);
        return SetClip(*dc, std::move(next));
    });
}

extern "C" int WINAPI OffsetClipRgn(HDC hdc, int x, int y) {
    auto dc = LookupDC(hdc);
    if (!dc) return ERROR;
    return Guarded(ERROR, [&] {
        // A logical offset is a vector: only the linear part of the mapping
        // applies to it.
        const Matrix m = dc->LogicalToDevice();
        const LONG dx = RoundDeviceCoordinate(x * m.m11 + y * m.m21);
        const LONG dy = RoundDeviceCoordinate(x * m.m12 + y * m.m22);
        if (dc->state.clip) {
            Region moved = *dc->state.clip;
            if (!moved.Offset(dx, dy)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return ERROR;
            }
            dc->state.clip = std::move(moved);
        }
        if (dc->sink) dc->sink->OffsetClipRgn(x, y);
        return Drawable(*dc).Kind();
    });
}

// ---------------------------------------------------------------------------
// The meta region

extern "C" int WINAPI SetMetaRgn(HDC hdc) {
    auto dc = LookupDC(hdc);
    if (!dc) return ERROR;
    // The meta region becomes what clips now (clip and meta region
    // together); the clip region is reset to none.
    if (dc->sink) dc->sink->SetMetaRgn();
    return Guarded(ERROR, [&] {
        dc->state.metaRgn = dc->ClipAndMeta();
        return SetClip(*dc, std::nullopt);
    });
}

extern "C" int WINAPI GetMetaRgn(HDC hdc, HRGN hrgn) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    if (!LookupRegion(hrgn)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!dc->state.metaRgn) return 0;
    return Guarded(0, [&] { return CopyInto(hrgn, *dc->state.metaRgn) ? 1 : 0; });
}

// ---------------------------------------------------------------------------
// Reading the regions

extern "C" int WINAPI GetClipRgn(HDC hdc, HRGN hrgn) { return GetRandomRgn(hdc, hrgn, CLIPRGN); }

extern "C" int WINAPI GetRandomRgn(HDC hdc, HRGN hrgn, INT i) {
    auto dc = LookupDC(hdc);
    if (!dc) return -1;
    if (!LookupRegion(hrgn)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return Guarded(-1, [&] {
        std::optional<Region> wanted;
        switch (i) {
            case CLIPRGN: wanted = dc->state.clip; break;
            case METARGN: wanted = dc->state.metaRgn; break;
            case APIRGN: wanted = dc->ClipAndMeta(); break;
            case SYSRGN: {
                // The visible region in surface coordinates (the platform
                // answers screen coordinates; our surfaces are the screen of
                // the DCs drawn on them).
                const SIZE size = dc->surface ? dc->surface->Size() : SIZE{dc->caps.horzRes, dc->caps.vertRes};
                wanted = dc->visible ? *dc->visible : Region(0, 0, size.cx, size.cy);
                break;
            }
            default: SetLastError(ERROR_INVALID_PARAMETER); return -1;
        }
        if (!wanted) return 0;
        return CopyInto(hrgn, *wanted) ? 1 : -1;
    });
}

extern "C" int WINAPI GetClipBox(HDC hdc, LPRECT lprect) {
    auto dc = LookupDC(hdc);
    if (!dc) return ERROR;
    if (!lprect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    return Guarded(ERROR, [&] {
        const Region area = Drawable(*dc);
        if (area.IsEmpty()) {
            *lprect = RECT{0, 0, 0, 0};
            return NULLREGION;
        }
        Matrix inverse;
        if (!dc->LogicalToDevice().Invert(inverse)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
        }
        const RECT& box = area.Bounds();
        auto map = [&](LONG x, LONG y) {
            double lx = x, ly = y;
            inverse.Apply(lx, ly);
            return POINT{RoundDeviceCoordinate(lx), RoundDeviceCoordinate(ly)};
        };
        if (inverse.AxisAligned()) {
            // The box's device corners in logical units, corner for corner
            // as DPtoLP gives them: in modes where y grows upwards the
            // logical top is the larger y.
            const POINT a = map(box.left, box.top), b = map(box.right, box.bottom);
            *lprect = RECT{a.x, a.y, b.x, b.y};
        } else {
            // A rotated mapping: the logical bounds of the box's corners.
            const POINT c[4] = {map(box.left, box.top), map(box.right, box.top), map(box.right, box.bottom),
                                map(box.left, box.bottom)};
            RECT r{c[0].x, c[0].y, c[0].x, c[0].y};
            for (const POINT& p : c) {
                r.left = std::min(r.left, p.x);
                r.top = std::min(r.top, p.y);
                r.right = std::max(r.right, p.x);
                r.bottom = std::max(r.bottom, p.y);
            }
            *lprect = r;
        }
        return area.Kind();
    });
}

// ---------------------------------------------------------------------------
// Visibility

extern "C" BOOL WINAPI RectVisible(HDC hdc, const RECT* lprect) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (!lprect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Guarded(FALSE, [&] {
        const Region rect = LogicalRectRegion(*dc, lprect->left, lprect->top, lprect->right, lprect->bottom);
        const bool visible = !Region::Combine(Drawable(*dc), rect, RegionOp::And).IsEmpty();
        // Under a rotating world transform the platform answers 2 for a
        // visible rectangle and 1 for one that is not.
        if (!dc->LogicalToDevice().AxisAligned()) return visible ? 2 : 1;
        return visible ? TRUE : FALSE;
    });
}

extern "C" BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
    auto dc = LookupDC(hdc);
    if (!dc) return static_cast<BOOL>(-1);
    return Guarded(static_cast<BOOL>(-1), [&] {
        const POINT p = dc->ToDevice(x, y);
        return Drawable(*dc).Contains(p.x, p.y) ? TRUE : FALSE;
    });
}
