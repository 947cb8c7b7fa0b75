// GradientFill on device contexts: the vertices go through the DC's mapping;
// raster surfaces shade with the pixel engine, vector surfaces with cairo
// linear gradients (rectangles) and mesh patterns (triangles).  A PDF page
// has no alpha to write into, so the vertices' alpha is not drawn there.
#include <platform/gdi/DeviceContext.h>

#include <wingdi.h>
#include <winbase.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "DcBlitSupport.h"

namespace platform::gdi {
namespace {

double ColorLevel(COLOR16 c) { return (c >> 8) / 255.0; }

void AddStop(cairo_pattern_t* p, double offset, const TRIVERTEX& v) {
    cairo_pattern_add_color_stop_rgb(p, offset, ColorLevel(v.Red), ColorLevel(v.Green), ColorLevel(v.Blue));
}

void SetCorner(cairo_pattern_t* p, unsigned corner, const TRIVERTEX& v) {
    cairo_mesh_pattern_set_corner_color_rgb(p, corner, ColorLevel(v.Red), ColorLevel(v.Green), ColorLevel(v.Blue));
}

// Draws the mesh with device-unit vertices onto a vector surface.
void VectorGradient(DeviceContext& dc, cairo_t* cr, const std::vector<TRIVERTEX>& v, const void* mesh, ULONG count,
                    ULONG mode) {
    cairo_save(cr);
    dc.ClipCairo(cr);
    for (ULONG i = 0; i < count; ++i) {
        cairo_pattern_t* p = nullptr;
        if (mode == GRADIENT_FILL_TRIANGLE) {
            const auto& t = static_cast<const GRADIENT_TRIANGLE*>(mesh)[i];
            const TRIVERTEX& a = v[t.Vertex1];
            const TRIVERTEX& b = v[t.Vertex2];
            const TRIVERTEX& c = v[t.Vertex3];
            p = cairo_pattern_create_mesh();
            cairo_mesh_pattern_begin_patch(p);
            cairo_mesh_pattern_move_to(p, a.x, a.y);
            cairo_mesh_pattern_line_to(p, b.x, b.y);
            cairo_mesh_pattern_line_to(p, c.x, c.y);
            SetCorner(p, 0, a);
            SetCorner(p, 1, b);
            SetCorner(p, 2, c);
            cairo_mesh_pattern_end_patch(p);
            cairo_move_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            cairo_line_to(cr, c.x, c.y);
            cairo_close_path(cr);
        } else {
            const auto& r = static_cast<const GRADIENT_RECT*>(mesh)[i];
            const TRIVERTEX& a = v[r.UpperLeft];
            const TRIVERTEX& b = v[r.LowerRight];
            const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
            const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
            if (right <= left || bottom <= top) continue;
            // The first vertex's colour at the left (top) edge, the
            // second's at the right (bottom) edge, as the raster fill does.
            p = mode == GRADIENT_FILL_RECT_H ? cairo_pattern_create_linear(left, 0, right, 0)
                                             : cairo_pattern_create_linear(0, top, 0, bottom);
            AddStop(p, 0, a);
            AddStop(p, 1, b);
            cairo_rectangle(cr, left, top, right - left, bottom - top);
        }
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
}

bool ValidMesh(ULONG nVertex, const void* mesh, ULONG count, ULONG mode) {
    if (count > 0 && !mesh) return false;
    if (mode == GRADIENT_FILL_TRIANGLE) {
        for (ULONG i = 0; i < count; ++i) {
            const auto& t = static_cast<const GRADIENT_TRIANGLE*>(mesh)[i];
            if (t.Vertex1 >= nVertex || t.Vertex2 >= nVertex || t.Vertex3 >= nVertex) return false;
        }
        return true;
    }
    if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
        for (ULONG i = 0; i < count; ++i) {
            const auto& r = static_cast<const GRADIENT_RECT*>(mesh)[i];
            if (r.UpperLeft >= nVertex || r.LowerRight >= nVertex) return false;
        }
        return true;
    }
    return false;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" {

BOOL WINAPI GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nCount, ULONG ulMode) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if ((nVertex > 0 && !pVertex) || !ValidMesh(nVertex, pMesh, nCount, ulMode)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (dc->sink) return dc->sink->GradientFill(pVertex, nVertex, pMesh, nCount, ulMode) ? TRUE : FALSE;
    if (!dc->surface || nCount == 0) return TRUE;
    std::vector<TRIVERTEX> corners;
    std::vector<GRADIENT_TRIANGLE> triangles;
    if (!dc->LogicalToDevice().AxisAligned() && ulMode != GRADIENT_FILL_TRIANGLE) {
        // A rotated rectangle is no longer a horizontal or vertical shade in
        // device space; its colour is still linear in position, so two
        // triangles with the corners' colours shade it exactly.
        const auto* rects = static_cast<const GRADIENT_RECT*>(pMesh);
        for (ULONG i = 0; i < nCount; ++i) {
            const TRIVERTEX& a = pVertex[rects[i].UpperLeft];
            const TRIVERTEX& b = pVertex[rects[i].LowerRight];
            const bool horizontal = ulMode == GRADIENT_FILL_RECT_H;
            TRIVERTEX topRight = horizontal ? b : a, bottomLeft = horizontal ? a : b;
            topRight.x = b.x;
            topRight.y = a.y;
            bottomLeft.x = a.x;
            bottomLeft.y = b.y;
            const ULONG base = static_cast<ULONG>(corners.size());
            corners.insert(corners.end(), {a, topRight, b, bottomLeft});
            triangles.push_back(GRADIENT_TRIANGLE{base, base + 1, base + 2});
            triangles.push_back(GRADIENT_TRIANGLE{base, base + 2, base + 3});
        }
        pVertex = corners.data();
        nVertex = static_cast<ULONG>(corners.size());
        pMesh = triangles.data();
        nCount = static_cast<ULONG>(triangles.size());
        ulMode = GRADIENT_FILL_TRIANGLE;
    }
    PixelBuffer* dst = dc->surface->Pixels();
    const POINT offset = dst ? dc->origin : POINT{0, 0};
    std::vector<TRIVERTEX> mapped(pVertex, pVertex + nVertex);
    RECT bounds{0, 0, 0, 0};
    bool first = true;
    // Sums kept inside the 32-bit plane: vertices may lie at its edge.
    auto plus = [](LONG a, LONG b) {
        return static_cast<LONG>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
    };
    for (TRIVERTEX& v : mapped) {
        const POINT p = dc->ToDevice(v.x, v.y);
        v.x = plus(p.x, offset.x);
        v.y = plus(p.y, offset.y);
        if (first) {
            bounds = RECT{v.x, v.y, v.x, v.y};
            first = false;
        } else {
            bounds.left = std::min(bounds.left, v.x);
            bounds.top = std::min(bounds.top, v.y);
            bounds.right = std::max(bounds.right, v.x);
            bounds.bottom = std::max(bounds.bottom, v.y);
        }
    }
    if (dst) {
        // Triangles cover the pixels whose centres they hold, which can
        // reach the last row and column of the bounds.
        const RECT area{bounds.left, bounds.top, plus(bounds.right, 1), plus(bounds.bottom, 1)};
        const std::vector<RECT> clip = dc->ClipRects(area);
        if (!GradientFillPixels(*dst, mapped.data(), nVertex, pMesh, nCount, ulMode, clip)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        dc->Changed(area);
        return TRUE;
    }
    if (cairo_t* cr = dc->surface->Cairo()) VectorGradient(*dc, cr, mapped, pMesh, nCount, ulMode);
    return TRUE;
}

BOOL WINAPI GdiGradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nCount, ULONG ulMode) {
    return GradientFill(hdc, pVertex, nVertex, pMesh, nCount, ulMode);
}

}  // extern "C"
