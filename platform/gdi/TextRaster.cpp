// Glyph masks: cairo rasterises the glyphs into an A8 image at their given
// positions; the coverage is composited into the pixel buffer.
#include "TextRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::gdi {
namespace {

// One channel of `color` over `dst` by coverage `a` (0..255).
inline unsigned Blend(unsigned src, unsigned dst, unsigned a) { return (src * a + dst * (255 - a) + 127) / 255; }

void Composite(PixelBuffer& pixels, const unsigned char* mask, int stride, const RECT& maskRect, COLORREF color,
               const std::vector<RECT>& clip) {
    const unsigned r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const bool threshold = pixels.BitsPerPixel() <= 8;
    const DWORD raw = pixels.RawFromColor(color);
    for (const RECT& c : clip) {
        for (int y = c.top; y < c.bottom; ++y) {
            // The clip rectangles lie inside the mask's area.
            const unsigned char* row = mask + static_cast<ptrdiff_t>(y - maskRect.top) * stride;
            if (pixels.IsDefault32()) {
                std::uint32_t* out = pixels.Row32(y);
                for (int x = c.left; x < c.right; ++x) {
                    const unsigned a = row[x - maskRect.left];
                    if (a == 0) continue;
                    const std::uint32_t d = out[x];
                    out[x] = (Blend(r, (d >> 16) & 0xFF, a) << 16) | (Blend(g, (d >> 8) & 0xFF, a) << 8) |
                             Blend(b, d & 0xFF, a);
                }
                continue;
            }
            for (int x = c.left; x < c.right; ++x) {
                const unsigned a = row[x - maskRect.left];
                if (a == 0) continue;
                if (threshold) {
                    if (a >= 128) pixels.SetRaw(x, y, raw);
                    continue;
                }
                if (a == 255) {
                    pixels.SetRaw(x, y, raw);
                    continue;
                }
                const COLORREF d = pixels.GetColor(x, y);
                pixels.SetColor(x, y, RGB(Blend(r, GetRValue(d), a), Blend(g, GetGValue(d), a), Blend(b, GetBValue(d), a)));
            }
        }
    }
}

}  // namespace

RECT DrawGlyphMask(PixelBuffer& pixels, const FontInstance& font, const std::vector<cairo_glyph_t>& glyphs,
                   POINT origin, COLORREF color, const RECT& bounds,
                   const std::function<std::vector<RECT>(const RECT&)>& clipFor) {
    const RECT none{0, 0, 0, 0};
    if (glyphs.empty() || !font.ScaledFont()) return none;
    std::vector<cairo_glyph_t> placed(glyphs);
    for (cairo_glyph_t& g : placed) {
        g.x += origin.x;
        g.y += origin.y;
    }
    cairo_text_extents_t ink;
    cairo_scaled_font_glyph_extents(font.ScaledFont(), placed.data(), static_cast<int>(placed.size()), &ink);
    if (!(ink.width > 0) || !(ink.height > 0)) return none;
    // cairo gives the bearings from the first glyph's origin.
    ink.x_bearing += placed.front().x;
    ink.y_bearing += placed.front().y;
    // The ink box, one pixel wider on each side for anti-aliasing, held to
    // the drawable bounds (which keeps huge text from making huge masks).
    const auto clampLong = [](double v) { return static_cast<LONG>(std::clamp(v, -1e9, 1e9)); };
    RECT area{clampLong(std::floor(ink.x_bearing)) - 1, clampLong(std::floor(ink.y_bearing)) - 1,
              clampLong(std::ceil(ink.x_bearing + ink.width)) + 1, clampLong(std::ceil(ink.y_bearing + ink.height)) + 1};
    area.left = std::max(area.left, bounds.left);
    area.top = std::max(area.top, bounds.top);
    area.right = std::min(area.right, bounds.right);
    area.bottom = std::min(area.bottom, bounds.bottom);
    if (area.left >= area.right || area.top >= area.bottom) return none;
    const std::vector<RECT> clip = clipFor(area);
    if (clip.empty()) return none;

    const int width = area.right - area.left, height = area.bottom - area.top;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return none;
    }
    cairo_t* cr = cairo_create(mask);
    cairo_set_scaled_font(cr, font.ScaledFont());
    for (cairo_glyph_t& g : placed) {
        g.x -= area.left;
        g.y -= area.top;
    }
    cairo_show_glyphs(cr, placed.data(), static_cast<int>(placed.size()));
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    Composite(pixels, cairo_image_surface_get_data(mask), cairo_image_surface_get_stride(mask), area, color, clip);
    cairo_surface_destroy(mask);
    return area;
}

}  // namespace platform::gdi
