// TextOut and ExtTextOut: the text cell placed by the DC's text alignment,
// the opaque and clipping rectangle, the background of OPAQUE mode, the
// glyphs at the advances the metrics report, underline and strike-out.
//
// Raster surfaces: the glyphs are rasterised by cairo into an 8-bit coverage
// mask (anti-aliased unless the font asks for NONANTIALIASED_QUALITY) at the
// x positions of FontInstance::LayoutA/W (never cairo's own advances), then
// composited in the text colour through the DC's clip rectangles.  Vector
// surfaces: the same glyphs at the same positions through
// cairo_show_text_glyphs with the text as UTF-8 and one cluster per
// character, so that the PDF text can be extracted.
#include "TextSupport.h"
#include "TextRaster.h"

#include <platform/text.h>
#include <winbase.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace platform::gdi {
namespace {

// The glyphs of one call, placed relative to the start of the baseline.
struct GlyphRun {
    std::vector<cairo_glyph_t> glyphs;
    int advance = 0;         // device units from the start to where the next text starts
    int logicalAdvance = 0;  // the same in logical units (TA_UPDATECP)
    // Vector output: the characters and which glyph each became.
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
};

// The characters of a string one at a time: bytes, or UTF-16 code points
// (a surrogate pair is one character of two units).
struct Cursor8 {
    std::string_view text;
    size_t i = 0;
    bool Next(char32_t& c, size_t& units) {
        if (i >= text.size()) return false;
        c = static_cast<unsigned char>(text[i++]);
        units = 1;
        return true;
    }
};

struct Cursor16 {
    std::u16string_view text;
    size_t i = 0;
    bool Next(char32_t& c, size_t& units) {
        if (i >= text.size()) return false;
        c = text[i++];
        units = 1;
        if (c >= 0xD800 && c < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
            units = 2;
        }
        return true;
    }
};

void AddCluster(GlyphRun& run, const FontInstance& font, char32_t c, bool wide) {
    const size_t before = run.utf8.size();
    const char32_t unicode = wide ? c : UnicodeOfCode(font, static_cast<unsigned char>(c));
    // Code points cairo cannot encode stand for themselves as U+FFFD.
    AppendUtf8(run.utf8, unicode == 0 || unicode > 0x10FFFF || (unicode >= 0xD800 && unicode < 0xE000) ? 0xFFFD
                                                                                                      : unicode);
    run.clusters.push_back(cairo_text_cluster_t{static_cast<int>(run.utf8.size() - before), 1});
}

// Places the glyphs.  Without an advance array the widths and spacing come
// from the font's layout (the same integer widths GetTextExtentPoint32 sums).
// With one, each character's advance is the caller's logical value; the
// positions are the running sums mapped to device units, so rounding never
// accumulates.  The advance array overrides the character extra and the
// justification, as it gives the exact positions.
template <class Cursor>
GlyphRun BuildRun(const DeviceContext& dc, const FontInstance& font, Cursor cursor, bool wide, UINT options,
                  const INT* dx) {
    GlyphRun run;
    const bool glyphIndex = (options & ETO_GLYPH_INDEX) != 0;
    const bool pdy = (options & ETO_PDY) != 0;
    const TextScale scale = TextScaleOf(dc);
    const Matrix m = dc.LogicalToDevice();
    const TextSpacing spacing = dc.Spacing();

    if (!dx && !glyphIndex) {
        int extent = 0;
        std::vector<PlacedGlyph> placed;
        if constexpr (std::is_same_v<Cursor, Cursor8>) placed = font.LayoutA(cursor.text, spacing, &extent);
        else placed = font.LayoutW(cursor.text, spacing, &extent);
        run.glyphs.reserve(placed.size());
        for (const PlacedGlyph& g : placed) run.glyphs.push_back(cairo_glyph_t{g.index, double(g.x), 0.0});
        char32_t c;
        size_t units;
        while (cursor.Next(c, units)) AddCluster(run, font, c, wide);
        run.advance = extent;
        run.logicalAdvance = LogicalX(scale, extent);
        return run;
    }

    double sumX = 0, sumY = 0;  // logical, with an advance array
    int deviceX = 0;            // device, without one
    size_t unit = 0;
    char32_t c;
    size_t units;
    while (cursor.Next(c, units)) {
        const unsigned long glyph =
            glyphIndex ? static_cast<unsigned long>(c)
                       : (wide ? font.GlyphIndexW(c) : font.GlyphIndexA(static_cast<unsigned char>(c)));
        if (dx) {
            const double y = sumY * m.m22;
            run.glyphs.push_back(cairo_glyph_t{glyph, std::round(sumX * scale.x), std::round(y)});
            for (size_t k = 0; k < units; ++k, ++unit) {
                sumX += dx[pdy ? 2 * unit : unit];
                if (pdy) sumY += dx[2 * unit + 1];
            }
        } else {
            run.glyphs.push_back(cairo_glyph_t{glyph, double(deviceX), 0.0});
            deviceX += font.GlyphWidth(glyph) + spacing.charExtra;
            unit += units;
        }
        if (!glyphIndex) AddCluster(run, font, c, wide);
    }
    if (dx) {
        run.advance = static_cast<int>(std::lround(sumX * scale.x));
        run.logicalAdvance = static_cast<int>(std::lround(sumX));
    } else {
        run.advance = deviceX;
        run.logicalAdvance = LogicalX(scale, deviceX);
    }
    return run;
}

RECT Normalized(RECT r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
    return r;
}

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Offset(RECT r, POINT by) {
    return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// Where the text goes, in DC-relative device units.
struct TextPlacement {
    RECT cell{};               // the character cells (background in OPAQUE mode)
    int originX = 0;           // start of the baseline
    int baseline = 0;
    bool hasRect = false;      // lprc given with ETO_OPAQUE or ETO_CLIPPED
    RECT rect{};               // lprc on the device
    bool opaque = false, clipped = false;
    std::vector<RECT> lines;   // underline and strike-out
};

TextPlacement Place(const DeviceContext& dc, const FontInstance& font, const GlyphRun& run, POINT reference,
                    UINT options, const RECT* rect) {
    TextPlacement p;
    const TEXTMETRICA& tm = font.TextMetrics();
    const POINT ref = dc.ToDevice(reference.x, reference.y);
    const UINT align = dc.state.textAlign;
    int left = ref.x;
    switch (align & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
    case TA_RIGHT:
        left = ref.x - run.advance;
        break;
    case TA_CENTER:
        left = ref.x - run.advance / 2;
        break;
    default:
        break;
    }
    int top = ref.y;
    switch (align & (TA_TOP | TA_BOTTOM | TA_BASELINE)) {
    case TA_BASELINE:
        top = ref.y - tm.tmAscent;
        break;
    case TA_BOTTOM:
        top = ref.y - tm.tmHeight;
        break;
    default:
        break;
    }
    p.originX = left;
    p.baseline = top + tm.tmAscent;
    p.cell = Normalized(RECT{left, top, left + run.advance, top + tm.tmHeight});
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        const POINT a = dc.ToDevice(rect->left, rect->top);
        const POINT b = dc.ToDevice(rect->right, rect->bottom);
        p.hasRect = true;
        p.rect = Normalized(RECT{a.x, a.y, b.x, b.y});
        p.opaque = (options & ETO_OPAQUE) != 0;
        p.clipped = (options & ETO_CLIPPED) != 0;
    }
    // The lines' positions are the tops of the strokes, above the baseline.
    const auto line = [&](int position, int thickness) {
        const int y = p.baseline - position;
        p.lines.push_back(Normalized(RECT{left, y, left + run.advance, y + std::max(1, thickness)}));
    };
    if (tm.tmUnderlined) line(font.UnderlinePosition(), font.UnderlineThickness());
    if (tm.tmStruckOut) line(font.StrikeoutPosition(), font.StrikeoutThickness());
    return p;
}

void DrawRaster(DeviceContext& dc, PixelBuffer& pixels, const FontInstance& font, const GlyphRun& run,
                const TextPlacement& p) {
    const COLORREF background = dc.ResolveColor(dc.state.bkColor);
    const COLORREF foreground = dc.ResolveColor(dc.state.textColor);
    const BlitColors colors = dc.ColorsFor(nullptr);
    const RECT surface{0, 0, pixels.Width(), pixels.Height()};
    RECT changed{0, 0, 0, 0};
    const auto grow = [&](const RECT& r) {
        if (IsEmpty(r)) return;
        changed = IsEmpty(changed) ? r
                                   : RECT{std::min(changed.left, r.left), std::min(changed.top, r.top),
                                          std::max(changed.right, r.right), std::max(changed.bottom, r.bottom)};
    };
    const auto fill = [&](RECT device, COLORREF color) {
        const RECT r = Intersect(Offset(device, dc.origin), surface);
        if (IsEmpty(r)) return;
        const std::vector<RECT> clip = dc.ClipRects(r);
        if (clip.empty()) return;
        PatBltPixels(pixels, r, BlitPattern{color, nullptr, POINT{0, 0}}, PATCOPY, colors, clip);
        grow(r);
    };

    if (p.opaque) fill(p.rect, background);
    RECT textArea = p.clipped ? p.rect : RECT{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    if (dc.state.bkMode == OPAQUE) fill(Intersect(p.cell, textArea), background);

    const RECT textBounds = Intersect(Offset(textArea, dc.origin), surface);
    if (!IsEmpty(textBounds) && !run.glyphs.empty()) {
        const POINT at{p.originX + dc.origin.x, p.baseline + dc.origin.y};
        const RECT drawn = DrawGlyphMask(pixels, font, run.glyphs, at, foreground, textBounds,
                                         [&](const RECT& r) { return dc.ClipRects(r); });
        grow(drawn);
    }
    for (const RECT& l : p.lines) fill(Intersect(l, textArea), foreground);
    if (!IsEmpty(changed)) dc.Changed(changed);
}

void SetSource(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void FillCairo(cairo_t* cr, const RECT& r, COLORREF c) {
    if (IsEmpty(r)) return;
    SetSource(cr, c);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
}

// Vector surfaces draw the same geometry: fills as rectangles, glyphs at the
// same device positions, the text carried with them for extraction.
void DrawVector(DeviceContext& dc, cairo_t* cr, const FontInstance& font, GlyphRun& run, const TextPlacement& p) {
    const COLORREF background = dc.ResolveColor(dc.state.bkColor);
    const COLORREF foreground = dc.ResolveColor(dc.state.textColor);
    cairo_save(cr);
    dc.ClipCairo(cr);
    if (p.opaque) FillCairo(cr, p.rect, background);
    if (p.clipped) {
        cairo_rectangle(cr, p.rect.left, p.rect.top, p.rect.right - p.rect.left, p.rect.bottom - p.rect.top);
        cairo_clip(cr);
    }
    if (dc.state.bkMode == OPAQUE) FillCairo(cr, p.cell, background);
    if (!run.glyphs.empty()) {
        for (cairo_glyph_t& g : run.glyphs) {
            g.x += p.originX;
            g.y += p.baseline;
        }
        cairo_set_font_face(cr, font.CairoFace());
        const cairo_matrix_t matrix = font.FontMatrix();
        cairo_set_font_matrix(cr, &matrix);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        SetSource(cr, foreground);
        if (run.clusters.size() == run.glyphs.size())
            cairo_show_text_glyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()), run.glyphs.data(),
                                   static_cast<int>(run.glyphs.size()), run.clusters.data(),
                                   static_cast<int>(run.clusters.size()), cairo_text_cluster_flags_t(0));
        else
            cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
    }
    for (const RECT& l : p.lines) FillCairo(cr, l, foreground);
    cairo_restore(cr);
}

template <class Cursor, class Ch>
bool TextOutImpl(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, std::basic_string_view<Ch> text,
                 const INT* dx) {
    constexpr bool wide = sizeof(Ch) == 2;
    const bool updateCp = (dc.state.textAlign & TA_UPDATECP) != 0;
    if (dc.sink) {
        const UINT count = static_cast<UINT>(text.size());
        bool ok;
        if constexpr (wide) ok = dc.sink->ExtTextOutW(x, y, options, rect, text.data(), count, dx);
        else ok = dc.sink->ExtTextOutA(x, y, options, rect, text.data(), count, dx);
        if (ok && updateCp) {
            if (auto font = FontOf(dc)) {
                const GlyphRun run = BuildRun(dc, *font, Cursor{text}, wide, options, dx);
                const UINT h = dc.state.textAlign & (TA_LEFT | TA_RIGHT | TA_CENTER);
                if (h == TA_LEFT) dc.state.currentPos.x += run.logicalAdvance;
                else if (h == TA_RIGHT) dc.state.currentPos.x -= run.logicalAdvance;
            }
        }
        return ok;
    }
    auto font = FontOf(dc);
    if (!font) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    GlyphRun run = BuildRun(dc, *font, Cursor{text}, wide, options, dx);
    const POINT reference = updateCp ? dc.state.currentPos : POINT{x, y};
    if (updateCp) {
        // The current position moves past the text: right for left-aligned
        // text, left for right-aligned text; centred text leaves it.
        const UINT h = dc.state.textAlign & (TA_LEFT | TA_RIGHT | TA_CENTER);
        if (h == TA_LEFT) dc.state.currentPos.x += run.logicalAdvance;
        else if (h == TA_RIGHT) dc.state.currentPos.x -= run.logicalAdvance;
    }
    if (!dc.surface) return true;
    const TextPlacement placement = Place(dc, *font, run, reference, options, rect);
    if (PixelBuffer* pixels = dc.surface->Pixels()) {
        if (pixels->IsValid()) DrawRaster(dc, *pixels, *font, run, placement);
    } else if (cairo_t* cr = dc.surface->Cairo()) {
        DrawVector(dc, cr, *font, run, placement);
    }
    return true;
}

}  // namespace

bool ExtTextOutOn(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, std::string_view text,
                  const INT* dx) {
    return TextOutImpl<Cursor8>(dc, x, y, options, rect, text, dx);
}

bool ExtTextOutOn(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, std::u16string_view text,
                  const INT* dx) {
    return TextOutImpl<Cursor16>(dc, x, y, options, rect, text, dx);
}

bool FillTextRect(DeviceContext& dc, const RECT& rect, COLORREF color) {
    const COLORREF saved = dc.state.bkColor;
    if (dc.sink && saved != color) dc.sink->SetBkColor(color);
    dc.state.bkColor = color;
    const bool ok = ExtTextOutOn(dc, rect.left, rect.top, ETO_OPAQUE, &rect, std::string_view(), nullptr);
    dc.state.bkColor = saved;
    if (dc.sink && saved != color) dc.sink->SetBkColor(saved);
    return ok;
}

}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" {

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (c < 0 || (c > 0 && !lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOutOn(*dc, x, y, 0, nullptr, std::string_view(lpString ? lpString : "", static_cast<size_t>(c)),
                        nullptr);
}

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (c < 0 || (c > 0 && !lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOutOn(*dc, x, y, 0, nullptr, std::u16string_view(lpString ? lpString : u"", static_cast<size_t>(c)),
                        nullptr);
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                        const INT* lpDx) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (c > 0 && !lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOutOn(*dc, x, y, options, lprect, std::string_view(lpString ? lpString : "", c), lpDx);
}

BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                        const INT* lpDx) {
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    if (c > 0 && !lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ExtTextOutOn(*dc, x, y, options, lprect, std::u16string_view(lpString ? lpString : u"", c), lpDx);
}

}  // extern "C"
