// Pens as the rasteriser draws them: the selected pen mapped to device
// units, the outline of a wide (geometric) pen as polygons, and the
// scan-line filler that turns polygons into pixels.
#include "DrawSupport.h"

#include <winerror.h>
#include <winbase.h>

#include <climits>
#include <cmath>

namespace platform::gdi::draw {

namespace {

// The platform's default miter limit (SetMiterLimit): a miter longer than
// ten times half the pen width becomes a bevel.
constexpr double kMiterLimit = 10.0;

// Cosmetic style lengths in pixels, as a raster display draws them.
const std::vector<double>& CosmeticDashes(UINT style) {
    static const std::vector<double> none;
    static const std::vector<double> dash{18, 6};
    static const std::vector<double> dot{3, 3};
    static const std::vector<double> dashDot{9, 6, 3, 6};
    static const std::vector<double> dashDotDot{9, 3, 3, 3, 3, 3};
    static const std::vector<double> alternate{1, 1};
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    case PS_ALTERNATE: return alternate;
    default: return none;
    }
}

// Geometric style lengths in units of the pen width.
std::vector<double> GeometricDashes(UINT style, double width) {
    std::vector<double> units;
    switch (style) {
    case PS_DASH: units = {3, 1}; break;
    case PS_DOT: units = {1, 1}; break;
    case PS_DASHDOT: units = {3, 1, 1, 1}; break;
    case PS_DASHDOTDOT: units = {3, 1, 1, 1, 1, 1}; break;
    default: break;
    }
    for (double& u : units) u *= width;
    return units;
}

}  // namespace

PenSpec MakePen(const DeviceContext& dc) {
    PenSpec spec;
    const PenObject pen = dc.EffectivePen();
    const UINT style = pen.BaseStyle();
    if (!dc.state.pen || style == PS_NULL) return spec;
    spec.null = false;
    spec.color = dc.ResolveColor(pen.extended ? pen.brush.lbColor : pen.color);
    spec.insideFrame = style == PS_INSIDEFRAME;
    const bool geometricType = pen.extended && pen.IsGeometric();
    int device = pen.width > 0 ? dc.DeviceWidth(pen.width) : 1;
    if (pen.extended && !pen.IsGeometric()) device = 1;  // extended cosmetic pens are one pixel
    if (device < 1) device = 1;
    spec.cosmetic = device <= 1 && !geometricType;
    spec.width = device;
    if (geometricType) {
        spec.cap = pen.EndCap();
        spec.join = pen.Join();
        if (pen.brush.lbStyle == BS_HATCHED) spec.brush = pen.brush;
    }
    if (style == PS_USERSTYLE) {
        for (DWORD entry : pen.styleEntries) {
            double length = entry;
            if (geometricType) length = dc.DeviceWidth(static_cast<int>(entry));
            spec.dashes.push_back(length);
        }
        if (spec.dashes.size() % 2) spec.dashes.push_back(spec.dashes.back());
        bool any = false;
        for (double d : spec.dashes) any = any || d > 0;
        if (!any) spec.dashes.clear();
    } else if (spec.cosmetic) {
        spec.dashes = CosmeticDashes(style);
    } else if (geometricType) {
        // PS_ALTERNATE exists for cosmetic pens only.
        spec.dashes = GeometricDashes(style, spec.width);
    }
    // Pens made by CreatePen that are wider than a pixel keep no dashes:
    // the platform styles only its one-pixel pens.
    return spec;
}

RECT DrawLimit(const DeviceContext& dc, int margin) {
    RECT bounds = dc.DrawableRegion().Bounds();
    bounds.left -= dc.origin.x + margin;
    bounds.right -= dc.origin.x - margin;
    bounds.top -= dc.origin.y + margin;
    bounds.bottom -= dc.origin.y - margin;
    return bounds;
}

POINT DevicePoint(const DeviceContext& dc, LONG x, LONG y) { return dc.ToDevice(x, y); }

DPoint DevicePointD(const DeviceContext& dc, double x, double y) {
    dc.ToDevice(x, y);
    return DPoint{x, y};
}

bool DeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom, RECT& out) {
    const Matrix m = dc.LogicalToDevice();
    const POINT a = dc.ToDevice(left, top);
    const POINT b = dc.ToDevice(right, bottom);
    out.left = std::min(a.x, b.x);
    out.right = std::max(a.x, b.x);
    out.top = std::min(a.y, b.y);
    out.bottom = std::max(a.y, b.y);
    if (dc.state.graphicsMode == GM_ADVANCED) {
        // Inclusive of the far corner; at the edge of the plane there is no
        // further pixel to take.
        out.right = out.right == INT_MAX ? out.right : out.right + 1;
        out.bottom = out.bottom == INT_MAX ? out.bottom : out.bottom + 1;
    }
    return m.AxisAligned();
}

void FlattenBezier(DPoint p0, DPoint p1, DPoint p2, DPoint p3, std::vector<DPoint>& out) {
    // Enough steps that each chord is about two pixels at most.
    const double length = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                          std::hypot(p3.x - p2.x, p3.y - p2.y);
    const int steps = static_cast<int>(std::clamp(length / 2.0 + 1, 1.0, 1024.0));
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back(DPoint{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

// ---------------------------------------------------------------------------
// The scan-line filler

Region FillPolygons(const std::vector<std::vector<DPoint>>& polygons, bool winding, const RECT& limit) {
    struct Edge {
        double top, bottom;  // y range [top, bottom)
        double x0, y0, slope;
        int dir;
    };
    std::vector<Edge> edges;
    double minY = 1e300, maxY = -1e300;
    for (const auto& poly : polygons) {
        const size_t n = poly.size();
        if (n < 2) continue;
        for (size_t i = 0; i < n; ++i) {
            const DPoint& p = poly[i];
            const DPoint& q = poly[(i + 1) % n];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y)) continue;
            if (p.y == q.y) continue;
            Edge e;
            e.dir = q.y > p.y ? 1 : -1;
            e.top = std::min(p.y, q.y);
            e.bottom = std::max(p.y, q.y);
            e.x0 = p.x;
            e.y0 = p.y;
            e.slope = (q.x - p.x) / (q.y - p.y);
            edges.push_back(e);
            minY = std::min(minY, e.top);
            maxY = std::max(maxY, e.bottom);
        }
    }
    Region::Builder builder;
    if (edges.empty()) return builder.Finish();
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
    // Rows whose centres the polygons may contain, within the limit.
    const double firstRow = std::max<double>(limit.top, std::floor(minY - 0.5));
    const double lastRow = std::min<double>(limit.bottom, std::ceil(maxY + 0.5));
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> crossings;
    std::vector<Span> spans;
    size_t next = 0;
    for (double row = firstRow; row < lastRow; ++row) {
        const double yc = row + 0.5;
        while (next < edges.size() && edges[next].top <= yc) active.push_back(&edges[next++]);
        crossings.clear();
        size_t keep = 0;
        for (const Edge* e : active) {
            if (e->bottom <= yc) continue;
            active[keep++] = e;
            if (e->top <= yc) crossings.emplace_back(e->x0 + (yc - e->y0) * e->slope, e->dir);
        }
        active.resize(keep);
        if (crossings.empty()) continue;
        std::sort(crossings.begin(), crossings.end());
        spans.clear();
        int count = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += winding ? crossings[i].second : 1;
            const bool inside = winding ? count != 0 : (count & 1) != 0;
            if (!inside) continue;
            // Centres x + 0.5 in [xa, xb): left edges inclusive, right exclusive.
            const double xa = std::max(std::ceil(crossings[i].first - 0.5), static_cast<double>(limit.left));
            const double xb = std::min(std::ceil(crossings[i + 1].first - 0.5), static_cast<double>(limit.right));
            if (xa >= xb) continue;
            const LONG left = static_cast<LONG>(xa), right = static_cast<LONG>(xb);
            if (!spans.empty() && spans.back().right >= left)
                spans.back().right = std::max(spans.back().right, right);
            else
                spans.push_back(Span{left, right});
        }
        if (!spans.empty()) builder.AddBand(static_cast<LONG>(row), static_cast<LONG>(row) + 1, spans);
    }
    return builder.Finish();
}

// ---------------------------------------------------------------------------
// Wide pens

namespace {

using PenPolygon = std::vector<DPoint>;

void AddOriented(std::vector<PenPolygon>& out, PenPolygon poly) {
    double area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const DPoint& p = poly[i];
        const DPoint& q = poly[(i + 1) % poly.size()];
        area += p.x * q.y - q.x * p.y;
    }
    if (area == 0) return;
    if (area < 0) std::reverse(poly.begin(), poly.end());
    out.push_back(std::move(poly));
}

void AddDisc(std::vector<PenPolygon>& out, DPoint c, double r) {
    // Clamped in doubles: a pen of any width converts (NaN takes the fewest).
    const double sides = std::ceil(r * 4);
    const int n = sides >= 8 ? static_cast<int>(std::min(sides, 256.0)) : 8;
    PenPolygon poly;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        poly.push_back(DPoint{c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    AddOriented(out, std::move(poly));
}

// The polygons of one open or closed run of distinct points (continuous
// coordinates).
void StrokeRun(const std::vector<DPoint>& pts, bool closed, const PenSpec& pen, const RECT& limit,
               std::vector<PenPolygon>& out) {
    const double h = pen.width / 2;
    // Pieces wholly outside the limit (by more than the pen) are skipped.
    const double reach = h * (pen.join == PS_JOIN_MITER ? 10 : 2) + 2;
    const auto outside = [&](const DPoint& a, const DPoint& b) {
        return std::max(a.x, b.x) < limit.left - reach || std::min(a.x, b.x) > limit.right + reach ||
               std::max(a.y, b.y) < limit.top - reach || std::min(a.y, b.y) > limit.bottom + reach;
    };
    const size_t n = pts.size();
    if (n < 2) return;
    const size_t segments = closed ? n : n - 1;
    auto dirOf = [&](size_t i) {
        const DPoint& a = pts[i];
        const DPoint& b = pts[(i + 1) % n];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        return DPoint{(b.x - a.x) / len, (b.y - a.y) / len};
    };
    for (size_t i = 0; i < segments; ++i) {
        DPoint a = pts[i];
        DPoint b = pts[(i + 1) % n];
        if (outside(a, b)) continue;
        const DPoint d = dirOf(i);
        if (!closed && pen.cap == PS_ENDCAP_SQUARE) {
            if (i == 0) a = DPoint{a.x - d.x * h, a.y - d.y * h};
            if (i + 1 == segments) b = DPoint{b.x + d.x * h, b.y + d.y * h};
        }
        const DPoint nrm{-d.y * h, d.x * h};
        AddOriented(out, PenPolygon{{a.x + nrm.x, a.y + nrm.y}, {b.x + nrm.x, b.y + nrm.y},
                                    {b.x - nrm.x, b.y - nrm.y}, {a.x - nrm.x, a.y - nrm.y}});
    }
    // Joins at every inner vertex (every vertex of a closed run).
    for (size_t v = closed ? 0 : 1; v < (closed ? n : n - 1); ++v) {
        const DPoint& p = pts[v];
        if (outside(p, p)) continue;
        if (pen.join == PS_JOIN_ROUND) {
            AddDisc(out, p, h);
            continue;
        }
        const DPoint d1 = dirOf((v + n - 1) % n);
        const DPoint d2 = dirOf(v);
        const double cross = d1.x * d2.y - d1.y * d2.x;
        if (std::abs(cross) < 1e-12) continue;
        const double s = cross > 0 ? -1 : 1;
        const DPoint n1{-d1.y * h * s, d1.x * h * s};
        const DPoint n2{-d2.y * h * s, d2.x * h * s};
        const DPoint a{p.x + n1.x, p.y + n1.y};
        const DPoint b{p.x + n2.x, p.y + n2.y};
        const double dot = (n1.x * n2.x + n1.y * n2.y) / (h * h);
        if (pen.join == PS_JOIN_MITER && 1 + dot > 1e-9 && std::sqrt(2 / (1 + dot)) <= kMiterLimit) {
            const DPoint m{p.x + (n1.x + n2.x) / (1 + dot), p.y + (n1.y + n2.y) / (1 + dot)};
            AddOriented(out, PenPolygon{p, a, m, b});
        } else {
            AddOriented(out, PenPolygon{p, a, b});
        }
    }
    if (!closed && pen.cap == PS_ENDCAP_ROUND) {
        AddDisc(out, pts.front(), h);
        AddDisc(out, pts.back(), h);
    }
}

// Splits a run into its dashes (open runs of distinct points).
void DashRun(const std::vector<DPoint>& pts, bool closed, const std::vector<double>& dashes,
             std::vector<std::vector<DPoint>>& out) {
    size_t index = 0;
    double left = dashes[0];
    bool on = true;
    std::vector<DPoint> current{pts.front()};
    const size_t n = pts.size();
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        DPoint a = pts[i];
        const DPoint b = pts[(i + 1) % n];
        double len = std::hypot(b.x - a.x, b.y - a.y);
        while (len > 0) {
            const double take = std::min(len, left);
            const DPoint p{a.x + (b.x - a.x) * take / len, a.y + (b.y - a.y) * take / len};
            if (on) current.push_back(p);
            a = p;
            len -= take;
            left -= take;
            if (left <= 1e-9) {
                if (on && current.size() >= 2) out.push_back(current);
                current.clear();
                on = !on;
                index = (index + 1) % dashes.size();
                left = dashes[index];
                if (on) current.push_back(a);
            }
        }
    }
    if (on && current.size() >= 2) out.push_back(current);
}

}  // namespace

Region StrokeRegion(const std::vector<Outline>& outlines, const PenSpec& pen, const RECT& limit) {
    std::vector<PenPolygon> polygons;
    for (const Outline& outline : outlines) {
        // Continuous coordinates, repeated points dropped.
        std::vector<DPoint> pts;
        for (const DPoint& p : outline.points) {
            const DPoint c{p.x + 0.5, p.y + 0.5};
            if (pts.empty() || std::hypot(c.x - pts.back().x, c.y - pts.back().y) > 1e-9) pts.push_back(c);
        }
        bool closed = outline.closed;
        if (closed && pts.size() > 2 && std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y) <= 1e-9)
            pts.pop_back();
        if (pts.size() < 2) continue;
        if (pts.size() == 2) closed = false;
        if (pen.dashes.empty()) {
            StrokeRun(pts, closed, pen, limit, polygons);
        } else {
            std::vector<std::vector<DPoint>> dashes;
            DashRun(pts, closed, pen.dashes, dashes);
            for (const auto& d : dashes) StrokeRun(d, false, pen, limit, polygons);
        }
    }
    return FillPolygons(polygons, true, limit);
}

}  // namespace platform::gdi::draw
