// Helpers shared by the device-context blit functions (see DcBlitSupport.h).
#include "DcBlitSupport.h"

#include "BlitSupport.h"

#include <platform/gdi/Palette.h>

#include <winbase.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace platform::gdi::dcblit {

bool MapArea(const DeviceContext& dc, int x, int y, int cx, int cy, BlitArea& out) {
    const Matrix m = dc.LogicalToDevice();
    if (!m.AxisAligned()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Corners and extents must fit the 32-bit device plane: an area that
    // does not is refused rather than wrapped round.
    auto fits = [](long long v) { return v >= INT_MIN && v <= INT_MAX; };
    const long long farX = static_cast<long long>(x) + cx, farY = static_cast<long long>(y) + cy;
    if (!fits(farX) || !fits(farY)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const POINT a = dc.ToDevice(x, y);
    const POINT b = dc.ToDevice(static_cast<LONG>(farX), static_cast<LONG>(farY));
    const long long width = static_cast<long long>(b.x) - a.x, height = static_cast<long long>(b.y) - a.y;
    if (!fits(width) || !fits(height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    out = BlitArea{a.x, a.y, static_cast<int>(width), static_cast<int>(height)};
    return true;
}

BlitArea Offset(const BlitArea& area, POINT offset) {
    return BlitArea{area.x + offset.x, area.y + offset.y, area.cx, area.cy};
}

RECT BoundsOf(const BlitArea& area) {
    RECT r{area.x, area.y, area.x + area.cx, area.y + area.cy};
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

BlitArea Normalize(const BlitArea& area, bool* mirrorX, bool* mirrorY) {
    BlitArea n = area;
    if (mirrorX) *mirrorX = n.cx < 0;
    if (mirrorY) *mirrorY = n.cy < 0;
    if (n.cx < 0) {
        n.x += n.cx;
        n.cx = -n.cx;
    }
    if (n.cy < 0) {
        n.y += n.cy;
        n.cy = -n.cy;
    }
    return n;
}

PixelBuffer* SourcePixels(DeviceContext& source) {
    PixelBuffer* pixels = source.surface ? source.surface->Pixels() : nullptr;
    if (!pixels || !pixels->IsValid()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return pixels;
}

bool VectorRopColor(BYTE index, DWORD s, DWORD p, DWORD& out) {
    const DWORD onWhite = ApplyRop3(index, 0xFFFFFFu, s, p) & 0xFFFFFFu;
    const DWORD onBlack = ApplyRop3(index, 0u, s, p) & 0xFFFFFFu;
    if (onWhite == onBlack) {
        out = onWhite;
        return true;
    }
    if (onWhite == 0xFFFFFFu && onBlack == 0u) return false;  // the destination unchanged
    if (Rop3UsesSource(index)) {
        out = s;
        return true;
    }
    if (Rop3UsesPattern(index)) {
        out = p;
        return true;
    }
    return false;
}

DWORD PatternColorAt(const BlitPattern& pattern, const BlitColors& colors, int x, int y) {
    if (!pattern.bits || !pattern.bits->IsValid()) return BgraFromColorRef(pattern.color);
    const PixelBuffer& bits = *pattern.bits;
    int px = (x - pattern.origin.x) % bits.Width();
    int py = (y - pattern.origin.y) % bits.Height();
    if (px < 0) px += bits.Width();
    if (py < 0) py += bits.Height();
    if (bits.BitsPerPixel() == 1)
        return BgraFromColorRef(bits.GetRaw(px, py) ? colors.backgroundColor : colors.textColor);
    return BgraFromColorRef(bits.GetColor(px, py));
}

DWORD SourceColorAt(const PixelBuffer& source, const BlitColors& colors, int x, int y) {
    if (source.BitsPerPixel() == 1)
        return BgraFromColorRef(source.GetRaw(x, y) ? colors.backgroundColor : colors.textColor);
    return BgraFromColorRef(source.GetColor(x, y));
}

cairo_surface_t* MakeImage(int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
    if (width <= 0 || height <= 0) return nullptr;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    cairo_surface_flush(image);
    BYTE* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) row[x] = pixel(x, y);
    }
    cairo_surface_mark_dirty(image);
    return image;
}

void PaintImage(DeviceContext& dc, cairo_t* cr, cairo_surface_t* image, int imageLeft, int imageTop,
                const BlitArea& src, const BlitArea& dst, double opacity, const Matrix* toDevice) {
    if (!image || src.cx == 0 || src.cy == 0 || dst.cx == 0 || dst.cy == 0) return;
    cairo_save(cr);
    dc.ClipCairo(cr);
    if (toDevice) {
        const cairo_matrix_t m = CairoMatrix(*toDevice);
        cairo_transform(cr, &m);
    }
    const RECT bounds = BoundsOf(dst);
    cairo_rectangle(cr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    cairo_clip(cr);
    cairo_translate(cr, dst.x, dst.y);
    cairo_scale(cr, static_cast<double>(dst.cx) / src.cx, static_cast<double>(dst.cy) / src.cy);
    cairo_translate(cr, -src.x, -src.y);
    cairo_set_source_surface(cr, image, imageLeft, imageTop);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    const bool enlarging = std::abs(dst.cx) >= std::abs(src.cx) && std::abs(dst.cy) >= std::abs(src.cy);
    cairo_pattern_set_filter(pattern, enlarging ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // The image covers only its own pixels: the pad beyond them is clipped
    // away so that a source area reaching past its picture stays blank.
    cairo_rectangle(cr, imageLeft, imageTop, cairo_image_surface_get_width(image),
                    cairo_image_surface_get_height(image));
    cairo_clip(cr);
    if (opacity >= 1.0)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
}

// Fills a device rectangle of a vector surface with a pattern-only operation.
void VectorPatternFill(DeviceContext& dc, cairo_t* cr, const BlitArea& d, BYTE index, const BlitPattern& pattern,
                       const BlitColors& colors, const Matrix* toDevice) {
    const RECT bounds = BoundsOf(d);
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return;
    cairo_save(cr);
    dc.ClipCairo(cr);
    // The path goes through the transform; the pattern stays in device units.
    cairo_save(cr);
    if (toDevice) {
        const cairo_matrix_t m = CairoMatrix(*toDevice);
        cairo_transform(cr, &m);
    }
    cairo_rectangle(cr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    cairo_restore(cr);
    if (!pattern.bits || !pattern.bits->IsValid()) {
        DWORD c = 0;
        if (VectorRopColor(index, 0, BgraFromColorRef(pattern.color), c)) {
            cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
            cairo_fill(cr);
        }
    } else {
        // One tile of the pattern, repeated from the brush origin.
        const PixelBuffer& bits = *pattern.bits;
        BlitPattern atZero = pattern;
        atZero.origin = POINT{0, 0};
        cairo_surface_t* tile = MakeImage(bits.Width(), bits.Height(), [&](int x, int y) -> std::uint32_t {
            DWORD c = 0;
            return VectorRopColor(index, 0, PatternColorAt(atZero, colors, x, y), c) ? (0xFF000000u | c) : 0u;
        });
        if (tile) {
            cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
            cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
            cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
            cairo_matrix_t m;
            cairo_matrix_init_translate(&m, -pattern.origin.x, -pattern.origin.y);
            cairo_pattern_set_matrix(source, &m);
            cairo_set_source(cr, source);
            cairo_fill(cr);
            cairo_pattern_destroy(source);
            cairo_surface_destroy(tile);
        }
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

bool TransformSource(const DeviceContext& dc, const PixelBuffer& dst, const BlitArea& logical,
                     const PixelBuffer* src, const BlitArea& s, TransformedSource& out) {
    if (logical.cx == 0 || logical.cy == 0) return false;
    const Matrix toDevice = dc.LogicalToDevice();
    Matrix toLogical;
    if (!toDevice.Invert(toLogical)) return false;  // everything collapses onto a line
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (int corner = 0; corner < 4; ++corner) {
        double px = logical.x + ((corner & 1) ? logical.cx : 0), py = logical.y + ((corner & 2) ? logical.cy : 0);
        toDevice.Apply(px, py);
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    }
    const double limit = 1 << 30;
    if (left < -limit || top < -limit || right > limit || bottom > limit) return false;
    RECT box{static_cast<LONG>(std::floor(left)) + dc.origin.x, static_cast<LONG>(std::floor(top)) + dc.origin.y,
             static_cast<LONG>(std::ceil(right)) + dc.origin.x, static_cast<LONG>(std::ceil(bottom)) + dc.origin.y};
    if (!detail::Intersect(box, RECT{0, 0, dst.Width(), dst.Height()}, box)) return false;
    const int w = box.right - box.left, h = box.bottom - box.top;
    out.box = box;
    out.picture = src ? detail::BlankLike(*src, w, h) : OwnedPixels();
    out.mask = OwnedPixels(w, h, 1);
    bool any = false;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            double lx = box.left + i + 0.5 - dc.origin.x, ly = box.top + j + 0.5 - dc.origin.y;
            toLogical.Apply(lx, ly);
            const double u = (lx - logical.x) / logical.cx, v = (ly - logical.y) / logical.cy;
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            if (src) {
                const int sx = static_cast<int>(std::floor(s.x + u * s.cx));
                const int sy = static_cast<int>(std::floor(s.y + v * s.cy));
                if (!src->Contains(sx, sy)) continue;
                out.picture.View().SetRaw(i, j, src->GetRaw(sx, sy));
            }
            out.mask.View().SetRaw(i, j, 1);
            any = true;
        }
    }
    return any;
}

cairo_matrix_t CairoMatrix(const Matrix& m) {
    cairo_matrix_t out;
    cairo_matrix_init(&out, m.m11, m.m12, m.m21, m.m22, m.dx, m.dy);
    return out;
}

void RealizeSelectedBrush(const DeviceContext& dc, BlitBrush& out) {
    const BrushObject brush = dc.EffectiveBrush();
    RealizeBrush(dc, brush, out.realized);
    out.isNull = out.realized.isNull;
}

std::vector<PALETTEENTRY> PaletteOf(const DeviceContext& dc) {
    if (dc.state.palette) return dc.state.palette->Entries();
    return DefaultPaletteEntries();
}

void PrepareSource(const PixelBuffer& dst, const PixelBuffer* src, SourceView& out) {
    out.pixels = src;
    if (src && detail::SharesMemory(dst, *src)) {
        out.copy = detail::CopyOf(*src);
        out.pixels = &out.copy.View();
    }
}

}  // namespace platform::gdi::dcblit
