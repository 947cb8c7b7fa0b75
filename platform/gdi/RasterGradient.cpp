// GradientFill on pixels: shaded rectangles and triangles.
#include <platform/gdi/Raster.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "BlitSupport.h"

namespace platform::gdi {
namespace {

// Writes a colour given in 16-bit channels, alpha included on 32-bpp
// pictures that keep an alpha byte.
void Put(PixelBuffer& dst, int x, int y, double r, double g, double b, double a) {
    auto byte = [](double v) { return static_cast<DWORD>(std::clamp(std::lround(v) >> 8, 0L, 255L)); };
    if (dst.IsDefault32())
        dst.SetRaw(x, y, (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b));
    else
        dst.SetColor(x, y, RGB(byte(r), byte(g), byte(b)));
}

void FillGradientRect(PixelBuffer& dst, const TRIVERTEX& v1, const TRIVERTEX& v2, bool horizontal,
                      std::span<const RECT> clip) {
    RECT area{std::min(v1.x, v2.x), std::min(v1.y, v2.y), std::max(v1.x, v2.x), std::max(v1.y, v2.y)};
    // The colour runs from the vertex at the left (top) edge to the other.
    bool firstLeads = horizontal ? v1.x <= v2.x : v1.y <= v2.y;
    const TRIVERTEX& from = firstLeads ? v1 : v2;
    const TRIVERTEX& to = firstLeads ? v2 : v1;
    // In doubles: the vertices may lie at opposite edges of the plane.
    const double span = horizontal ? double(area.right) - area.left : double(area.bottom) - area.top;
    if (span <= 0) return;
    RECT picture{0, 0, dst.Width(), dst.Height()};
    if (!detail::Intersect(area, picture, area)) return;
    const int origin = horizontal ? std::min(v1.x, v2.x) : std::min(v1.y, v2.y);
    for (const RECT& clipRect : clip) {
        RECT clipped;
        if (!detail::Intersect(detail::Normalized(clipRect), area, clipped)) continue;
        for (int y = clipped.top; y < clipped.bottom; ++y)
            for (int x = clipped.left; x < clipped.right; ++x) {
                double t = (double(horizontal ? x : y) - origin) / span;
                Put(dst, x, y, from.Red + (to.Red - from.Red) * t, from.Green + (to.Green - from.Green) * t,
                    from.Blue + (to.Blue - from.Blue) * t, from.Alpha + (to.Alpha - from.Alpha) * t);
            }
    }
}

void FillTriangle(PixelBuffer& dst, const TRIVERTEX& a, const TRIVERTEX& b, const TRIVERTEX& c,
                  std::span<const RECT> clip) {
    // In doubles: the vertices may lie at opposite edges of the plane.
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y, cx = c.x, cy = c.y;
    const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (area == 0) return;
    auto past = [](LONG v) { return v == INT_MAX ? v : v + 1; };
    RECT box{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), past(std::max({a.x, b.x, c.x})),
             past(std::max({a.y, b.y, c.y}))};
    RECT picture{0, 0, dst.Width(), dst.Height()};
    if (!detail::Intersect(box, picture, box)) return;
    constexpr double kEdge = -1e-9;
    for (const RECT& clipRect : clip) {
        RECT clipped;
        if (!detail::Intersect(detail::Normalized(clipRect), box, clipped)) continue;
        for (int y = clipped.top; y < clipped.bottom; ++y)
            for (int x = clipped.left; x < clipped.right; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                double wa = ((bx - px) * (cy - py) - (cx - px) * (by - py)) / area;
                double wb = ((cx - px) * (ay - py) - (ax - px) * (cy - py)) / area;
                double wc = 1.0 - wa - wb;
                if (wa < kEdge || wb < kEdge || wc < kEdge) continue;
                Put(dst, x, y, wa * a.Red + wb * b.Red + wc * c.Red, wa * a.Green + wb * b.Green + wc * c.Green,
                    wa * a.Blue + wb * b.Blue + wc * c.Blue, wa * a.Alpha + wb * b.Alpha + wc * c.Alpha);
            }
    }
}

}  // namespace

bool GradientFillPixels(PixelBuffer& dst, const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh,
                        ULONG meshCount, ULONG mode, std::span<const RECT> clip) {
    if (!dst.IsValid() || (vertexCount > 0 && vertices == nullptr) || (meshCount > 0 && mesh == nullptr))
        return false;
    if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
        const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
        for (ULONG i = 0; i < meshCount; ++i)
            if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return false;
        for (ULONG i = 0; i < meshCount; ++i)
            FillGradientRect(dst, vertices[rects[i].UpperLeft], vertices[rects[i].LowerRight],
                             mode == GRADIENT_FILL_RECT_H, clip);
        return true;
    }
    if (mode == GRADIENT_FILL_TRIANGLE) {
        const auto* triangles = static_cast<const GRADIENT_TRIANGLE*>(mesh);
        for (ULONG i = 0; i < meshCount; ++i)
            if (triangles[i].Vertex1 >= vertexCount || triangles[i].Vertex2 >= vertexCount ||
                triangles[i].Vertex3 >= vertexCount)
                return false;
        for (ULONG i = 0; i < meshCount; ++i)
            FillTriangle(dst, vertices[triangles[i].Vertex1], vertices[triangles[i].Vertex2],
                         vertices[triangles[i].Vertex3], clip);
        return true;
    }
    return false;
}

}  // namespace platform::gdi
