// Lengths between device and logical units, the DC's font in logical units,
// and the partial extents of strings.
#include "TextSupport.h"

#include "DcMappingSupport.h"
#include "FontCodePage.h"
#include "SymbolFonts.h"

#include <platform/text.h>

#include <algorithm>
#include <cmath>

namespace platform::gdi {

TextScale TextScaleOf(const DeviceContext& dc) {
    const Matrix m = dc.LogicalToDevice();
    TextScale scale;
    scale.x = m.XScale();
    scale.y = m.YScale();
    scale.yUp = m.m22 < 0;
    return scale;
}

namespace {
int RoundedRatio(double device, double perLogical) {
    if (!(perLogical > 0)) return 0;
    const double v = device / perLogical;
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -2147483647.0, 2147483647.0)));
}
}  // namespace

int LogicalX(const TextScale& scale, double device) { return RoundedRatio(device, scale.x); }
int LogicalY(const TextScale& scale, double device) { return RoundedRatio(device, scale.y); }

std::shared_ptr<const FontInstance> FontOf(const DeviceContext& dc) { return dc.Font(); }

bool ExactLengths(const DeviceContext& dc) { return dc.state.mapMode != MM_TEXT; }

TextScale ExactTextScale(const DeviceContext& dc, const TextScale& scale) {
    // The font was realised at its height (and width) rounded to whole device
    // units.  Unhinted lengths grow in proportion to the size, so the lengths
    // of the unrounded size are the realised ones times unrounded / rounded.
    // The scale is the DC's (TextScaleOf), so the rounded device size is
    // the one DeviceHeight and DeviceWidth give, found without the mapping.
    TextScale exact = scale;
    if (!dc.state.font) return exact;
    const LOGFONTA& lf = dc.state.font->LogFont();
    double ky = 1.0;
    if (lf.lfHeight != 0) {
        const int logical = std::abs(lf.lfHeight);
        ky = logical * scale.y / std::max(std::abs(RoundDeviceCoordinate(logical * scale.y)), 1);
    }
    double kx = ky;
    if (lf.lfWidth != 0) {
        const int logical = std::abs(lf.lfWidth);
        kx = logical * scale.x / std::max(std::abs(RoundDeviceCoordinate(logical * scale.x)), 1);
    }
    if (kx > 0 && std::isfinite(kx)) exact.x = scale.x / kx;
    if (ky > 0 && std::isfinite(ky)) exact.y = scale.y / ky;
    return exact;
}

namespace {

// The lengths of a TEXTMETRIC in logical units.  Height and ascent map
// independently; the descent is what remains, so that tmHeight = tmAscent +
// tmDescent still holds.
void MapMetricLengths(TEXTMETRICA& tm, const FontInstance::ExactMetrics& device, const TextScale& scale) {
    const LONG height = LogicalY(scale, device.height);
    const LONG ascent = LogicalY(scale, device.ascent);
    tm.tmInternalLeading = LogicalY(scale, device.internalLeading);
    tm.tmExternalLeading = LogicalY(scale, device.externalLeading);
    tm.tmHeight = height;
    tm.tmAscent = ascent;
    tm.tmDescent = height - ascent;
    tm.tmAveCharWidth = LogicalX(scale, device.aveCharWidth);
    tm.tmMaxCharWidth = LogicalX(scale, device.maxCharWidth);
}

}  // namespace

TEXTMETRICA LogicalTextMetrics(const DeviceContext& dc, const FontInstance& font) {
    TEXTMETRICA tm = font.TextMetrics();
    const TextScale s = TextScaleOf(dc);
    if (ExactLengths(dc)) {
        // Each length from its unrounded value: no device pixel in between.
        MapMetricLengths(tm, font.Exact(), ExactTextScale(dc, s));
    } else {
        if (s.x == 1.0 && s.y == 1.0) return tm;
        const FontInstance::ExactMetrics rounded{static_cast<double>(tm.tmHeight),
                                                 static_cast<double>(tm.tmAscent),
                                                 static_cast<double>(tm.tmInternalLeading),
                                                 static_cast<double>(tm.tmExternalLeading),
                                                 static_cast<double>(tm.tmAveCharWidth),
                                                 static_cast<double>(tm.tmMaxCharWidth)};
        MapMetricLengths(tm, rounded, s);
    }
    tm.tmOverhang = LogicalX(s, tm.tmOverhang);
    return tm;
}

namespace {

template <class Ch>
SIZE LogicalExtentOf(const DeviceContext& dc, const FontInstance& font, const TextScale& s,
                     std::basic_string_view<Ch> text) {
    if (ExactLengths(dc)) {
        double extent = 0;
        if constexpr (sizeof(Ch) == 1) extent = font.ExactExtentA(text, dc.Spacing());
        else extent = font.ExactExtentW(text, dc.Spacing());
        const TextScale x = ExactTextScale(dc, s);
        return SIZE{LogicalX(x, extent), LogicalY(x, font.Exact().height)};
    }
    SIZE device;
    if constexpr (sizeof(Ch) == 1) device = font.TextExtentA(text, dc.Spacing());
    else device = font.TextExtentW(text, dc.Spacing());
    return SIZE{LogicalX(s, device.cx), LogicalY(s, device.cy)};
}

}  // namespace

SIZE LogicalTextExtent(const DeviceContext& dc, const FontInstance& font, std::string_view text) {
    return LogicalExtentOf(dc, font, TextScaleOf(dc), text);
}

SIZE LogicalTextExtent(const DeviceContext& dc, const FontInstance& font, std::u16string_view text) {
    return LogicalExtentOf(dc, font, TextScaleOf(dc), text);
}

SIZE LogicalTextExtent(const DeviceContext& dc, const FontInstance& font, const TextScale& scale,
                       std::string_view text) {
    return LogicalExtentOf(dc, font, scale, text);
}

SIZE LogicalTextExtent(const DeviceContext& dc, const FontInstance& font, const TextScale& scale,
                       std::u16string_view text) {
    return LogicalExtentOf(dc, font, scale, text);
}

std::vector<int> PartialExtents(const FontInstance& font, const TextSpacing& spacing, std::string_view text) {
    int extent = 0;
    const std::vector<PlacedGlyph> glyphs = font.LayoutA(text, spacing, &extent);
    std::vector<int> out(text.size());
    // One glyph per byte: each ends where the next begins.
    for (size_t i = 0; i < out.size(); ++i) out[i] = i + 1 < glyphs.size() ? glyphs[i + 1].x : extent;
    return out;
}

std::vector<int> PartialExtents(const FontInstance& font, const TextSpacing& spacing, std::u16string_view text) {
    int extent = 0;
    const std::vector<PlacedGlyph> glyphs = font.LayoutW(text, spacing, &extent);
    std::vector<int> out(text.size());
    // LayoutW makes one glyph of a surrogate pair; walk the units the same way.
    size_t glyph = 0;
    for (size_t i = 0; i < text.size(); ++glyph) {
        const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] < 0xE000;
        const int end = glyph + 1 < glyphs.size() ? glyphs[glyph + 1].x : extent;
        out[i++] = end;
        if (pair) out[i++] = end;
    }
    return out;
}

char32_t UnicodeOfCode(const FontInstance& font, unsigned char code) {
    const FontEncoding encoding = font.Face().encoding;
    switch (encoding) {
    case FontEncoding::CodePage:
        return CodePageCharToUnicode(font.Face().codePage, code);
    case FontEncoding::FaceSymbol:
        // Symbol fonts answer their codes in the private-use block.
        return 0xF000 + code;
    default: {
        const auto candidates = SymbolCandidates(encoding, code);
        return candidates[0] ? candidates[0] : 0xF000 + code;
    }
    }
}

}  // namespace platform::gdi
