// Painting figures and regions on the DC's surface: raster surfaces through
// the pixel engine (brush areas with PatBltPixels and the ternary form of
// the DC's raster mode, pen pixels one by one with ApplyRop2 on stored
// values), vector surfaces through cairo paths in device units.
//
// A PDF page has no destination pixels to combine, so on vector surfaces
// the raster modes draw their nearest copy form: R2_NOP draws nothing,
// R2_BLACK and R2_WHITE their colour, and every other mode the colour the
// mode gives over white paper (or the pen colour itself when that would be
// white).  Ternary codes likewise: BLACKNESS, WHITENESS, DSTINVERT (black
// over white paper), the destination-only code draws nothing, and every
// other code paints the brush.
#include "DrawSupport.h"

#include <cmath>
#include <unordered_set>

namespace platform::gdi::draw {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// --- vector colours

bool VectorPenColor(int rop2, COLORREF pen, COLORREF& out) {
    switch (rop2) {
    case R2_NOP: return false;
    case R2_BLACK: out = RGB(0, 0, 0); return true;
    case R2_WHITE: out = kWhite; return true;
    default: {
        const COLORREF c = ApplyRop2(rop2, pen & 0xFFFFFF, kWhite) & 0xFFFFFF;
        out = c == kWhite ? pen : c;
        return true;
    }
    }
}

void SetSourceColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Sets the brush as the cairo source.  False when the brush paints nothing.
bool SetBrushSource(cairo_t* cr, const DeviceContext& dc, const BrushObject& brush, DWORD rop3) {
    const BYTE index = Rop3Index(rop3);
    if (index == 0xAA) return false;
    if (index == 0x00 || index == 0x55) {
        SetSourceColor(cr, RGB(0, 0, 0));
        return true;
    }
    if (index == 0xFF) {
        SetSourceColor(cr, kWhite);
        return true;
    }
    RealizedBrush rb;
    RealizeBrush(dc, brush, rb);
    if (rb.isNull) return false;
    if (!rb.pattern.bits) {
        SetSourceColor(cr, rb.pattern.color);
        return true;
    }
    // Pattern and hatch brushes: a repeating image in device pixels.
    const PixelBuffer& bits = *rb.pattern.bits;
    const int w = bits.Width(), h = bits.Height();
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return false;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const BlitColors colors = dc.ColorsFor(nullptr);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            COLORREF c = bits.GetColor(x, y);
            if (bits.BitsPerPixel() == 1) c = bits.GetRaw(x, y) ? colors.backgroundColor : colors.textColor;
            const bool opaque = !rb.transparentHatch || rb.hatchMask.View().GetRaw(x, y) != 0;
            row[x] = opaque ? BgraFromColorRef(c, 255) : 0;
        }
    }
    cairo_surface_mark_dirty(image);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_surface_destroy(image);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -(rb.pattern.origin.x - dc.origin.x), -(rb.pattern.origin.y - dc.origin.y));
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    return true;
}

void OutlinePath(cairo_t* cr, const std::vector<Outline>& outlines) {
    cairo_new_path(cr);
    for (const Outline& o : outlines) {
        if (o.points.empty()) continue;
        cairo_move_to(cr, o.points[0].x + 0.5, o.points[0].y + 0.5);
        for (size_t i = 1; i < o.points.size(); ++i) cairo_line_to(cr, o.points[i].x + 0.5, o.points[i].y + 0.5);
        if (o.closed) cairo_close_path(cr);
    }
}

void StrokeVector(cairo_t* cr, const DeviceContext& dc, const PenSpec& pen, const std::vector<Outline>& outlines) {
    COLORREF color;
    if (!VectorPenColor(dc.state.rop2, pen.color, color)) return;
    cairo_set_line_width(cr, pen.cosmetic ? 1.0 : pen.width);
    cairo_set_line_cap(cr, pen.cosmetic                       ? CAIRO_LINE_CAP_BUTT
                           : pen.cap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                           : pen.cap == PS_ENDCAP_FLAT   ? CAIRO_LINE_CAP_BUTT
                                                         : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, pen.cosmetic                      ? CAIRO_LINE_JOIN_MITER
                            : pen.join == PS_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL
                            : pen.join == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER
                                                        : CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr, 10.0);
    // Cosmetic gaps are painted in the background colour in OPAQUE mode.
    if (!pen.dashes.empty() && pen.cosmetic && dc.state.bkMode == OPAQUE) {
        COLORREF back;
        if (VectorPenColor(dc.state.rop2, dc.ResolveColor(dc.state.bkColor), back)) {
            OutlinePath(cr, outlines);
            SetSourceColor(cr, back);
            cairo_set_dash(cr, nullptr, 0, 0);
            cairo_stroke(cr);
        }
    }
    if (!pen.dashes.empty()) cairo_set_dash(cr, pen.dashes.data(), static_cast<int>(pen.dashes.size()), 0);
    OutlinePath(cr, outlines);
    if (pen.brush && !pen.cosmetic) {
        BrushObject b;
        b.style = pen.brush->lbStyle;
        b.color = pen.brush->lbColor;
        b.hatch = pen.brush->lbHatch;
        if (!SetBrushSource(cr, dc, b, PATCOPY)) SetSourceColor(cr, color);
    } else {
        SetSourceColor(cr, color);
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// --- raster pen pixels

// The pixels of a one-pixel pen, each once, with whether the style has
// them "on" (pen colour) or in a gap (background colour in OPAQUE mode).
class CosmeticPixels {
public:
    CosmeticPixels(const DeviceContext& dc, const PenSpec& pen) : pen_(pen), opaque_(dc.state.bkMode == OPAQUE) {
        for (double d : pen.dashes) period_ += static_cast<long long>(d);
    }

    // Pixel number `index` along the styled line (DC-relative device).
    void Add(LONG x, LONG y, long long index) {
        bool on = true;
        if (period_ > 0) {
            long long pos = index % period_;
            size_t i = 0;
            while (pos >= static_cast<long long>(pen_.dashes[i])) {
                pos -= static_cast<long long>(pen_.dashes[i]);
                i = (i + 1) % pen_.dashes.size();
            }
            on = (i % 2) == 0;
        }
        const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
                                  static_cast<std::uint32_t>(y);
        if (!seen_.insert(key).second) return;
        if (!on && !opaque_) return;
        pixels_.push_back(Pixel{x, y, on});
    }

    // The pixels painted, as a region (DC-relative device).
    Region Area() const {
        std::vector<RECT> rects;
        rects.reserve(pixels_.size());
        for (const Pixel& p : pixels_) rects.push_back(RECT{p.x, p.y, p.x + 1, p.y + 1});
        return Region::FromRects(rects.data(), rects.size());
    }

    void Paint(DeviceContext& dc, PixelBuffer& px) const {
        const Region drawable = dc.DrawableRegion();
        const int rop2 = dc.state.rop2;
        const DWORD penRaw = px.RawFromColor(pen_.color);
        const DWORD bkRaw = px.RawFromColor(dc.ResolveColor(dc.state.bkColor));
        RECT bounds{0, 0, 0, 0};
        bool any = false;
        for (const Pixel& p : pixels_) {
            const LONG sx = p.x + dc.origin.x, sy = p.y + dc.origin.y;
            if (!drawable.Contains(sx, sy)) continue;
            const DWORD dst = px.GetRaw(sx, sy);
            px.SetRaw(sx, sy, ApplyRop2(rop2, p.on ? penRaw : bkRaw, dst) & px.RawMask());
            if (!any) {
                bounds = RECT{sx, sy, sx + 1, sy + 1};
                any = true;
            } else {
                bounds.left = std::min(bounds.left, sx);
                bounds.top = std::min(bounds.top, sy);
                bounds.right = std::max(bounds.right, sx + 1);
                bounds.bottom = std::max(bounds.bottom, sy + 1);
            }
        }
        if (any) dc.Changed(bounds);
    }

private:
    struct Pixel {
        LONG x, y;
        bool on;
    };
    const PenSpec& pen_;
    bool opaque_;
    long long period_ = 0;
    std::unordered_set<std::uint64_t> seen_;
    std::vector<Pixel> pixels_;
};

POINT RoundPoint(const DPoint& p) {
    const auto clampRound = [](double v) {
        if (!std::isfinite(v)) return LONG{0};
        v = std::clamp(v, -134217728.0, 134217728.0);
        return static_cast<LONG>(std::lround(v));
    };
    return POINT{clampRound(p.x), clampRound(p.y)};
}

void CollectCosmetic(const DeviceContext& dc, const Figure& figure, CosmeticPixels& out) {
    const RECT limit = DrawLimit(dc, 1);
    if (figure.hasPixelOutline) {
        long long index = 0;
        for (const POINT& p : figure.outlinePixels) out.Add(p.x, p.y, index++);
        return;
    }
    long long styleBase = 0;
    for (const Outline& o : figure.outlines) {
        const size_t n = o.points.size();
        if (n < 2) continue;
        const size_t segments = o.closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            const POINT a = RoundPoint(o.points[i]);
            const POINT b = RoundPoint(o.points[(i + 1) % n]);
            styleBase += LinePixels(a, b, limit, [&](LONG x, LONG y, long long k) { out.Add(x, y, styleBase + k); });
        }
    }
}

BrushObject PenBrush(const PenSpec& pen) {
    BrushObject b;
    b.style = BS_SOLID;
    b.color = pen.color;
    if (pen.brush) {
        b.style = pen.brush->lbStyle;
        b.hatch = pen.brush->lbHatch;
    }
    return b;
}

}  // namespace

void PaintRegion(DeviceContext& dc, const Region& region, const BrushObject& brush, DWORD rop3) {
    if (!dc.surface || region.IsEmpty()) return;
    if (cairo_t* cr = dc.surface->Cairo()) {
        cairo_save(cr);
        dc.ClipCairo(cr);
        if (SetBrushSource(cr, dc, brush, rop3)) {
            cairo_new_path(cr);
            for (const RECT& r : region.Rects())
                cairo_rectangle(cr, r.left, r.top, static_cast<double>(r.right) - r.left,
                                static_cast<double>(r.bottom) - r.top);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        return;
    }
    PixelBuffer* px = dc.surface->Pixels();
    if (!px || !px->IsValid()) return;
    Region target = region;
    if (!target.Offset(dc.origin.x, dc.origin.y)) return;
    target &= dc.DrawableRegion();
    if (target.IsEmpty()) return;
    RealizedBrush rb;
    RealizeBrush(dc, brush, rb);
    if (rb.isNull) return;
    if (rb.transparentHatch) {
        // Only the hatch lines are painted; the background stays.
        const BYTE index = Rop3Index(rop3);
        const DWORD pat = px->RawFromColor(rb.pattern.color);
        const PixelBuffer& mask = rb.hatchMask.View();
        for (const RECT& r : target.Rects())
            for (LONG y = r.top; y < r.bottom; ++y) {
                int my = (y - rb.pattern.origin.y) % 8;
                if (my < 0) my += 8;
                for (LONG x = r.left; x < r.right; ++x) {
                    int mx = (x - rb.pattern.origin.x) % 8;
                    if (mx < 0) mx += 8;
                    if (!mask.GetRaw(mx, my)) continue;
                    px->SetRaw(x, y, ApplyRop3(index, px->GetRaw(x, y), 0, pat) & px->RawMask());
                }
            }
    } else {
        PatBltPixels(*px, target.Bounds(), rb.pattern, rop3, dc.ColorsFor(nullptr), target.Rects());
    }
    dc.Changed(target.Bounds());
}

void DrawFigure(DeviceContext& dc, const Figure& figure) {
    if (!dc.surface) return;
    const PenSpec pen = MakePen(dc);
    const bool stroke = figure.stroke && !pen.null;
    const BrushObject brush = dc.EffectiveBrush();
    if (cairo_t* cr = dc.surface->Cairo()) {
        cairo_save(cr);
        dc.ClipCairo(cr);
        if (figure.fillPath && SetBrushSource(cr, dc, brush, Rop3FromRop2(dc.state.rop2))) {
            cairo_new_path(cr);
            figure.fillPath(cr);
            cairo_set_fill_rule(cr, figure.windingFill ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
        }
        if (stroke) StrokeVector(cr, dc, pen, figure.outlines);
        cairo_restore(cr);
        return;
    }
    PixelBuffer* px = dc.surface->Pixels();
    if (!px || !px->IsValid()) return;
    const DWORD rop3 = Rop3FromRop2(dc.state.rop2);
    // The pen's pixels are left out of the fill, so that every pixel is
    // combined with the destination once under any raster mode.
    if (!stroke) {
        if (figure.fill) PaintRegion(dc, *figure.fill, brush, rop3);
        return;
    }
    if (pen.cosmetic) {
        CosmeticPixels pixels(dc, pen);
        CollectCosmetic(dc, figure, pixels);
        if (figure.fill) PaintRegion(dc, Region::Combine(*figure.fill, pixels.Area(), RegionOp::Diff), brush, rop3);
        pixels.Paint(dc, *px);
        return;
    }
    const Region area = StrokeRegion(figure.outlines, pen, DrawLimit(dc, 1));
    if (figure.fill) PaintRegion(dc, Region::Combine(*figure.fill, area, RegionOp::Diff), brush, rop3);
    PaintRegion(dc, area, PenBrush(pen), rop3);
}

}  // namespace platform::gdi::draw
