// Closed figures: Rectangle, RoundRect, Ellipse, Polygon, PolyPolygon.
//
// The bounding rectangle excludes its right and bottom edges (GM_COMPATIBLE).
// With a pen, the figure covers exactly the pixels of the rectangle (and of
// CreateEllipticRgn / CreateRoundRectRgn of the same corners for the
// curved figures): the pen's one-pixel outline is the figure's boundary
// and the brush fills the rest.  With a null pen the filled area is one
// pixel smaller in width and height, as the platform draws it.
// PS_INSIDEFRAME keeps a wide pen inside the bounding rectangle.  Polygons
// fill the pixels of Region::PolyPolygon (the same as FillRgn of
// CreatePolygonRgn) and outline through their vertices.  Under a rotating
// world transform rectangles and ellipses are drawn as polygons.
#include "DrawSupport.h"

#include <wingdi.h>
#include <winbase.h>

#include <cmath>

namespace platform::gdi::draw {
namespace {

// How far a wide PS_INSIDEFRAME pen's path moves inwards.
double InsideInset(const PenSpec& pen, const RECT& r) {
    if (pen.null || pen.cosmetic || !pen.insideFrame) return 0;
    const double most = std::min(double(r.right) - r.left - 1, double(r.bottom) - r.top - 1) / 2.0;
    return std::clamp((pen.width - 1) / 2, 0.0, std::max(most, 0.0));
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A polygon of device points (rotated figures).
Figure PolygonFigure(const DeviceContext& dc, const std::vector<DPoint>& pts) {
    Figure f;
    std::vector<DPoint> shifted;
    for (const DPoint& p : pts) shifted.push_back(DPoint{p.x + 0.5, p.y + 0.5});
    f.fill = FillPolygons({shifted}, true, DrawLimit(dc, 1));
    f.fillPath = [shifted](cairo_t* cr) {
        for (size_t i = 0; i < shifted.size(); ++i)
            i ? cairo_line_to(cr, shifted[i].x, shifted[i].y) : cairo_move_to(cr, shifted[i].x, shifted[i].y);
        cairo_close_path(cr);
    };
    f.windingFill = true;
    f.outlines.push_back(Outline{pts, true});
    return f;
}

// A logical ellipse's points mapped through a rotating transform.
std::vector<DPoint> MappedEllipse(const DeviceContext& dc, double l, double t, double r, double b) {
    std::vector<DPoint> logical, out;
    EllipseArcPoints(DPoint{(l + r) / 2, (t + b) / 2}, (r - l) / 2, (b - t) / 2, 0, 2 * kPi, logical);
    logical.pop_back();
    for (const DPoint& p : logical) out.push_back(DevicePointD(dc, p.x, p.y));
    return out;
}

Figure RectangleFigure(const RECT& d, const PenSpec& pen) {
    Figure f;
    if (pen.null) {
        const RECT in{d.left, d.top, d.right - 1, d.bottom - 1};
        f.stroke = false;
        if (Empty(in)) return f;
        f.fill = Region(in);
        f.fillPath = [in](cairo_t* cr) {
            cairo_rectangle(cr, in.left, in.top, in.right - in.left, in.bottom - in.top);
        };
        return f;
    }
    f.fill = Region(d);
    const double i = InsideInset(pen, d);
    const double l = d.left + i, t = d.top + i, r = d.right - 1 - i, b = d.bottom - 1 - i;
    f.outlines.push_back(Outline{{{l, t}, {r, t}, {r, b}, {l, b}}, true});
    f.fillPath = [l, t, r, b](cairo_t* cr) { cairo_rectangle(cr, l + 0.5, t + 0.5, r - l, b - t); };
    return f;
}

// The figures whose shape is a region (ellipses, rounded rectangles):
// `shape` is the whole figure, `path` its outline through the boundary
// pixels' centres.
Figure CurvedFigure(const DeviceContext& dc, const PenSpec& pen, Region shape, std::vector<DPoint> path, DPoint centre) {
    Figure f;
    f.outlines.push_back(Outline{path, true});
    std::vector<DPoint> fillPts;
    for (const DPoint& p : path) fillPts.push_back(DPoint{p.x + 0.5, p.y + 0.5});
    f.fillPath = [fillPts](cairo_t* cr) {
        for (size_t i = 0; i < fillPts.size(); ++i)
            i ? cairo_line_to(cr, fillPts[i].x, fillPts[i].y) : cairo_move_to(cr, fillPts[i].x, fillPts[i].y);
        cairo_close_path(cr);
    };
    if (!pen.null && pen.cosmetic) {
        f.hasPixelOutline = true;
        f.outlinePixels = RegionPixels(ShapeBoundary(shape), DrawLimit(dc, 1));
        OrderByAngle(f.outlinePixels, centre.x, centre.y, 0, 2 * kPi);
    }
    f.fill = std::move(shape);
    f.stroke = !pen.null;
    return f;
}

// The outline of a rounded rectangle through pixel centres.
std::vector<DPoint> RoundRectPath(double l, double t, double r, double b, double a, double c) {
    std::vector<DPoint> pts;
    const auto corner = [&](double cx, double cy, double from) {
        EllipseArcPoints(DPoint{cx, cy}, a, c, from, kPi / 2, pts);
    };
    corner(r - a, t + c, 0);
    corner(l + a, t + c, kPi / 2);
    corner(l + a, b - c, kPi);
    corner(r - a, b - c, 3 * kPi / 2);
    return pts;
}

}  // namespace
}  // namespace platform::gdi::draw

using namespace platform::gdi;
using namespace platform::gdi::draw;

extern "C" {

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) try {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (dc->sink) return dc->sink->Rectangle(left, top, right, bottom) ? TRUE : FALSE;
    if (!dc->surface) return TRUE;
    RECT d;
    if (!DeviceRect(*dc, left, top, right, bottom, d)) {
        DrawFigure(*dc, PolygonFigure(*dc, {ToD(DevicePoint(*dc, left, top)), ToD(DevicePoint(*dc, right, top)),
                                       ToD(DevicePoint(*dc, right, bottom)), ToD(DevicePoint(*dc, left, bottom))}));
        return TRUE;
    }
    if (Empty(d)) return TRUE;
    DrawFigure(*dc, RectangleFigure(d, MakePen(*dc)));
    return TRUE;
} catch (const std::bad_alloc&) {
    return ShapeTooLarge(FALSE);
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) try {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (dc->sink) return dc->sink->Ellipse(left, top, right, bottom) ? TRUE : FALSE;
    if (!dc->surface) return TRUE;
    RECT d;
    if (!DeviceRect(*dc, left, top, right, bottom, d)) {
        DrawFigure(*dc, PolygonFigure(*dc, MappedEllipse(*dc, left, top, right, bottom)));
        return TRUE;
    }
    const PenSpec pen = MakePen(*dc);
    if (pen.null) {
        --d.right;
        --d.bottom;
    }
    if (Empty(d)) return TRUE;
    // Device coordinates can reach the ends of the int range; the sums are taken in double.
    const double l = d.left, t = d.top, r = d.right, b = d.bottom;
    const DPoint c{(l + r - 1) / 2.0, (t + b - 1) / 2.0};
    const double inset = InsideInset(pen, d);
    std::vector<DPoint> path;
    EllipseArcPoints(c, (r - l - 1) / 2.0 - inset, (b - t - 1) / 2.0 - inset, 0, 2 * kPi, path);
    path.pop_back();
    Figure f = CurvedFigure(*dc, pen, EllipseShape(d, DrawLimit(*dc, 2)), std::move(path), c);
    if (pen.null) {
        // The fill is the ellipse inscribed in the (smaller) rectangle.
        f.fillPath = [l, t, r, b](cairo_t* cr) { CairoEllipse(cr, (l + r) / 2.0, (t + b) / 2.0, (r - l) / 2.0, (b - t) / 2.0); };
    }
    DrawFigure(*dc, f);
    return TRUE;
} catch (const std::bad_alloc&) {
    return ShapeTooLarge(FALSE);
}

BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) try {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (dc->sink) return dc->sink->RoundRect(left, top, right, bottom, width, height) ? TRUE : FALSE;
    if (!dc->surface) return TRUE;
    RECT d;
    if (!DeviceRect(*dc, left, top, right, bottom, d)) {
        DrawFigure(*dc, PolygonFigure(*dc, {ToD(DevicePoint(*dc, left, top)), ToD(DevicePoint(*dc, right, top)),
                                       ToD(DevicePoint(*dc, right, bottom)), ToD(DevicePoint(*dc, left, bottom))}));
        return TRUE;
    }
    const PenSpec pen = MakePen(*dc);
    if (pen.null) {
        --d.right;
        --d.bottom;
    }
    if (Empty(d)) return TRUE;
    const LONG ew = static_cast<LONG>(std::min<long long>(dc->DeviceWidth(std::abs(width)), 0LL + d.right - d.left));
    const LONG eh = static_cast<LONG>(std::min<long long>(dc->DeviceHeight(std::abs(height)), 0LL + d.bottom - d.top));
    const double inset = InsideInset(pen, d);
    const double a = std::max(0.0, (ew - 1) / 2.0 - inset), c = std::max(0.0, (eh - 1) / 2.0 - inset);
    auto path = RoundRectPath(d.left + inset, d.top + inset, d.right - 1 - inset, d.bottom - 1 - inset, a, c);
    const DPoint centre{(double(d.left) + d.right - 1) / 2.0, (double(d.top) + d.bottom - 1) / 2.0};
    DrawFigure(*dc, CurvedFigure(*dc, pen, Region::RoundRect(d, ew, eh), std::move(path), centre));
    return TRUE;
} catch (const std::bad_alloc&) {
    return ShapeTooLarge(FALSE);
}

BOOL WINAPI PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz) try {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (!apt || !asz || csz <= 0) return Invalid();
    size_t total = 0;
    for (int i = 0; i < csz; ++i) {
        if (asz[i] < 2) return Invalid();
        total += static_cast<size_t>(asz[i]);
    }
    if (dc->sink) return dc->sink->PolyPolygon(apt, asz, csz) ? TRUE : FALSE;
    if (!dc->surface) return TRUE;
    std::vector<POINT> device(total);
    for (size_t i = 0; i < total; ++i) device[i] = DevicePoint(*dc, apt[i].x, apt[i].y);
    const bool winding = dc->state.polyFillMode == WINDING;
    Figure f;
    RECT box{device[0].x, device[0].y, device[0].x, device[0].y};
    for (const POINT& p : device) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    const RECT limit = DrawLimit(*dc, 2);
    if (FarLarger(box, limit)) {
        // The same pixel rule, computed for the drawable rows only.
        std::vector<std::vector<DPoint>> polys;
        size_t k = 0;
        for (int i = 0; i < csz; ++i) {
            polys.emplace_back();
            for (INT n = 0; n < asz[i]; ++n, ++k) polys.back().push_back(ToD(device[k]));
        }
        f.fill = FillPolygons(polys, winding, limit);
    } else {
        f.fill = Region::PolyPolygon(device.data(), asz, static_cast<size_t>(csz),
                                     winding ? FillMode::Winding : FillMode::Alternate);
    }
    f.windingFill = winding;
    f.fillPath = [device, counts = std::vector<INT>(asz, asz + csz)](cairo_t* cr) {
        size_t at = 0;
        for (INT n : counts) {
            for (INT i = 0; i < n; ++i, ++at)
                i ? cairo_line_to(cr, device[at].x, device[at].y) : cairo_move_to(cr, device[at].x, device[at].y);
            cairo_close_path(cr);
        }
    };
    size_t at = 0;
    for (int i = 0; i < csz; ++i) {
        Outline o;
        o.closed = true;
        for (INT k = 0; k < asz[i]; ++k, ++at) o.points.push_back(ToD(device[at]));
        f.outlines.push_back(std::move(o));
    }
    DrawFigure(*dc, f);
    return TRUE;
} catch (const std::bad_alloc&) {
    return ShapeTooLarge(FALSE);
}

BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt) try {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (!apt || cpt < 2) return Invalid();
    if (dc->sink) return dc->sink->Polygon(apt, cpt) ? TRUE : FALSE;
    const INT count = cpt;
    return PolyPolygon(hdc, apt, &count, 1);
} catch (const std::bad_alloc&) {
    return ShapeTooLarge(FALSE);
}

}  // extern "C"
