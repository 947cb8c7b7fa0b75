// Curve helpers of the figure code: one-pixel boundaries of shapes, pixels
// ordered along a curve, and points of ellipses and elliptic arcs.
#include "DrawSupport.h"

#include <cmath>

namespace platform::gdi::draw {

namespace {

Region Shifted(const Region& r, LONG dx, LONG dy) {
    Region copy = r;
    if (!copy.Offset(dx, dy)) return Region();
    return copy;
}
}  // namespace

Region ShapeBoundary(const Region& shape) {
    Region interior = shape;
    interior &= Shifted(shape, 1, 0);
    interior &= Shifted(shape, -1, 0);
    interior &= Shifted(shape, 0, 1);
    interior &= Shifted(shape, 0, -1);
    return Region::Combine(shape, interior, RegionOp::Diff);
}

std::vector<POINT> RegionPixels(const Region& region, const RECT& limit) {
    std::vector<POINT> out;
    std::vector<RECT> clipped;
    region.ClipRect(limit, clipped);
    for (const RECT& r : clipped)
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x) out.push_back(POINT{x, y});
    return out;
}

void OrderByAngle(std::vector<POINT>& pixels, double cx, double cy, double startAngle, double sweep) {
    const bool full = std::abs(sweep) >= kTwoPi - 1e-12;
    const bool ccw = sweep >= 0;
    // Each pixel's turn from the start in the direction of travel, [0, 2pi).
    std::vector<std::pair<double, POINT>> keyed;
    keyed.reserve(pixels.size());
    for (const POINT& p : pixels) {
        const double a = std::atan2(-(p.y - cy), p.x - cx);
        double turn = ccw ? a - startAngle : startAngle - a;
        turn = std::fmod(turn, kTwoPi);
        if (turn < 0) turn += kTwoPi;
        // Pixels just behind the start (rounding) count as at the start.
        if (turn > kTwoPi - 1e-9) turn = 0;
        if (!full && turn > std::abs(sweep) + 1e-9) continue;
        keyed.emplace_back(turn, p);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    pixels.clear();
    for (const auto& k : keyed) pixels.push_back(k.second);
}

DPoint EllipsePointAt(DPoint c, double rx, double ry, double angle) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    if (rx <= 0 || ry <= 0) return DPoint{c.x + (rx > 0 ? rx * cs : 0), c.y - (ry > 0 ? ry * sn : 0)};
    const double t = 1.0 / std::sqrt((cs / rx) * (cs / rx) + (sn / ry) * (sn / ry));
    return DPoint{c.x + t * cs, c.y - t * sn};
}

void EllipseArcPoints(DPoint c, double rx, double ry, double startAngle, double sweep, std::vector<DPoint>& out) {
    // About one point per pixel of the circumference.
    const double perimeter = kPi * (std::abs(rx) + std::abs(ry));
    const int steps = static_cast<int>(std::clamp(perimeter * std::abs(sweep) / kTwoPi / 2 + 4, 4.0, 65536.0));
    // Stepping the ellipse's own parameter spreads the points evenly along
    // it; the end points sit exactly on the rays.
    const auto parameterOf = [&](double angle) {
        return std::atan2(std::sin(angle) * (rx > 0 ? rx : 1), std::cos(angle) * (ry > 0 ? ry : 1));
    };
    const double p0 = parameterOf(startAngle);
    double p1 = parameterOf(startAngle + sweep);
    if (sweep >= 0) {
        while (p1 <= p0) p1 += kTwoPi;
        if (sweep >= kTwoPi - 1e-12) p1 = p0 + kTwoPi;
    } else {
        while (p1 >= p0) p1 -= kTwoPi;
        if (sweep <= -kTwoPi + 1e-12) p1 = p0 - kTwoPi;
    }
    for (int i = 0; i <= steps; ++i) {
        const double p = p0 + (p1 - p0) * i / steps;
        out.push_back(DPoint{c.x + rx * std::cos(p), c.y - ry * std::sin(p)});
    }
}

bool FarLarger(const RECT& b, const RECT& limit) {
    const long long slack = 1 << 14;
    return static_cast<long long>(b.left) < limit.left - slack || static_cast<long long>(b.top) < limit.top - slack ||
           static_cast<long long>(b.right) > limit.right + slack ||
           static_cast<long long>(b.bottom) > limit.bottom + slack;
}

Region EllipseShape(const RECT& bounds, const RECT& limit) {
    if (!FarLarger(bounds, limit)) return Region::Ellipse(bounds);
    const double cx = (static_cast<double>(bounds.left) + bounds.right) / 2;
    const double cy = (static_cast<double>(bounds.top) + bounds.bottom) / 2;
    const double rx = (static_cast<double>(bounds.right) - bounds.left) / 2;
    const double ry = (static_cast<double>(bounds.bottom) - bounds.top) / 2;
    Region::Builder builder;
    if (rx <= 0 || ry <= 0) return builder.Finish();
    const LONG top = std::max(limit.top, bounds.top), bottom = std::min(limit.bottom, bounds.bottom);
    for (LONG y = top; y < bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1) continue;
        const double hw = rx * std::sqrt(1 - dy * dy);
        const double l = std::max<double>(std::ceil(cx - hw - 0.5), limit.left);
        const double r = std::min<double>(std::floor(cx + hw - 0.5) + 1, limit.right);
        if (l < r) {
            const Span span{static_cast<LONG>(l), static_cast<LONG>(r)};
            builder.AddBand(y, y + 1, &span, 1);
        }
    }
    return builder.Finish();
}

void CairoEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kTwoPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

}  // namespace platform::gdi::draw
