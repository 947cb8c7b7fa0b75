// One resolved font at one device resolution: its text metrics, advances,
// glyphs and the cairo font that draws it.  Internal to the platform layer.
//
// Metrics come from the unhinted outlines of the same face file that cairo
// draws, scaled to the device:
//   em (pixels per em)   negative lfHeight: -lfHeight; positive lfHeight: the
//                        em that makes usWinAscent + usWinDescent equal it;
//                        zero: 12 points at dpiY; at most 100000.
//   horizontal scale     em x dpiX / dpiY, times lfWidth / (xAvgCharWidth at
//                        that em) when lfWidth is non-zero.
//   tmAscent/tmDescent   usWinAscent/usWinDescent scaled and rounded (for a
//                        positive lfHeight tmDescent = lfHeight - tmAscent so
//                        that tmHeight equals the height asked for).
//   tmExternalLeading    max(0, hhea lineGap - ((usWinAscent + usWinDescent) -
//                        (hhea ascender - hhea descender))), scaled.
//
// Rounding rule for advances: each character's advance is kept as a fraction
// of a device unit; the integer width the API reports is that fraction rounded
// to the nearest unit (halves away from zero).  Text extents and drawing both
// use those integer widths, so the sum of reported widths always equals the
// measured extent and the drawn width.
#pragma once
#include <wingdi.h>

#include <cairo.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::gdi {

struct ResolvedFont;
class FontFace;

// Inter-character spacing and justification, as SetTextCharacterExtra and
// SetTextJustification set them (device units).
struct TextSpacing {
    int charExtra = 0;   // added after every character
    int breakExtra = 0;  // spread over the break characters (spaces)
    int breakCount = 0;
};

// A glyph positioned for drawing: its index in the face and its x offset from
// the start of the string in device units.
struct PlacedGlyph {
    unsigned long index;
    int x;
};

class PLATFORM_API FontInstance {
public:
    // `face` comes from ResolveFont (its file must be readable; otherwise
    // std::invalid_argument).  GetFontInstance is the usual way to get one.
    FontInstance(const ResolvedFont& face, const LOGFONTA& deviceFont, int dpiX, int dpiY);
    ~FontInstance();
    // The em, in device units, of a font that asks for no height (lfHeight
    // 0) on a device of dpiY: 12 points.
    static double DefaultEm(double dpiY) { return 12.0 * (dpiY > 0 ? dpiY : 96.0) / 72.0; }
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    const ResolvedFont& Face() const { return *face_; }
    const TEXTMETRICA& TextMetrics() const { return metrics_; }
    TEXTMETRICW TextMetricsW() const;

    // GetOutlineTextMetrics: fills `out` (of `size` bytes) with the metrics
    // and the family, face, style and full names stored after the structure
    // (otmSize is always the whole size); copies at most `size` bytes and
    // returns how many it copied.  With `out` null returns the size needed.
    UINT OutlineTextMetrics(UINT size, OUTLINETEXTMETRICA* out) const;

    // Pixels per em vertically and horizontally (fractional).
    double EmHeight() const { return emY_; }
    double EmWidth() const { return emX_; }

    // The glyph index of a character: an 8-bit code of the font's encoding, or
    // a UTF-16 code (symbol fonts also take U+F020..U+F0FF).  0 (.notdef) when
    // the face has no glyph for it.
    unsigned long GlyphIndexA(unsigned char code) const;
    unsigned long GlyphIndexW(char32_t code) const;

    // The advance of a glyph as a fraction of a device unit, and the integer
    // width reported for it (see the rounding rule above).
    double GlyphAdvance(unsigned long glyph) const;
    int GlyphWidth(unsigned long glyph) const;

    // GetCharWidth32 / GetCharABCWidths(Float) for one character.
    int CharWidthA(unsigned char code) const { return GlyphWidth(GlyphIndexA(code)); }
    int CharWidthW(char32_t code) const { return GlyphWidth(GlyphIndexW(code)); }
    ABC CharAbcA(unsigned char code) const { return GlyphAbc(GlyphIndexA(code)); }
    ABC CharAbcW(char32_t code) const { return GlyphAbc(GlyphIndexW(code)); }
    ABCFLOAT CharAbcFloatA(unsigned char code) const { return GlyphAbcFloat(GlyphIndexA(code)); }
    ABC GlyphAbc(unsigned long glyph) const;
    ABCFLOAT GlyphAbcFloat(unsigned long glyph) const;

    // Glyphs of a 1252 (or symbol-encoded) string or a UTF-16 string, placed
    // at the reported widths with the spacing applied.  `extent` receives the
    // width of the whole string (GetTextExtentPoint32's cx).  Break characters
    // are the font's tmBreakChar.
    std::vector<PlacedGlyph> LayoutA(std::string_view text, const TextSpacing& spacing,
                                     int* extent = nullptr) const;
    std::vector<PlacedGlyph> LayoutW(std::u16string_view text, const TextSpacing& spacing,
                                     int* extent = nullptr) const;

    // The metrics and the cumulative advances before any rounding, in
    // fractional device units.  A mapping whose logical unit is finer than a
    // device unit (twips on a screen or a printer) converts these, so that
    // lengths measured in it are the same on every device: a line measured
    // against a 96-dpi screen, a 600-dpi printer and a PDF page breaks alike.
    struct ExactMetrics {
        double height = 0, ascent = 0, internalLeading = 0, externalLeading = 0;
        double aveCharWidth = 0, maxCharWidth = 0;
    };
    const ExactMetrics& Exact() const { return exact_; }
    // The end of each glyph (one per byte, or per UTF-16 unit with a
    // surrogate pair's two units sharing one end) and the whole extent.
    std::vector<double> ExactEndsA(std::string_view text, const TextSpacing& spacing, double* extent) const;
    std::vector<double> ExactEndsW(std::u16string_view text, const TextSpacing& spacing, double* extent) const;
    // The whole extent alone, with nothing allocated.
    double ExactExtentA(std::string_view text, const TextSpacing& spacing) const {
        return ExactWalkA(text, spacing, nullptr);
    }
    double ExactExtentW(std::u16string_view text, const TextSpacing& spacing) const {
        return ExactWalkW(text, spacing, nullptr);
    }

    // GetTextExtentPoint32: cx as above, cy = tmHeight.
    SIZE TextExtentA(std::string_view text, const TextSpacing& spacing = {}) const;
    SIZE TextExtentW(std::u16string_view text, const TextSpacing& spacing = {}) const;

    // GetKerningPairs: the pairs of the face's legacy 'kern' table among 1252
    // characters, scaled; empty when the face has none.
    std::vector<KERNINGPAIR> KerningPairs() const;

    // Drawing: the cairo face (same file, hinting off, synthetic bold when
    // needed) and a scaled font at this size with hinting and metric hinting
    // off.  Its font matrix includes the horizontal scale and, for synthetic
    // italic, a shear.  The DC places glyphs itself (LayoutA/LayoutW), so
    // cairo's own advances never decide positions.
    cairo_font_face_t* CairoFace() const { return cairoFace_; }
    cairo_scaled_font_t* ScaledFont() const { return scaledFont_; }
    cairo_matrix_t FontMatrix() const;

    // Underline and strike-out lines below/above the baseline (device units;
    // positive positions are above the baseline), from the face.
    int UnderlinePosition() const { return underlinePos_; }
    int UnderlineThickness() const { return underlineSize_; }
    int StrikeoutPosition() const { return strikeoutPos_; }
    int StrikeoutThickness() const { return strikeoutSize_; }

private:
    // The walks behind the layouts and the exact ends: each answers the
    // whole extent and fills `glyphs` (or `ends`) when given one.
    template <class Next>
    int Layout(Next next, const TextSpacing& spacing, std::vector<PlacedGlyph>* glyphs) const;
    int LayoutWalkA(std::string_view text, const TextSpacing& spacing, std::vector<PlacedGlyph>* glyphs) const;
    int LayoutWalkW(std::u16string_view text, const TextSpacing& spacing, std::vector<PlacedGlyph>* glyphs) const;
    double ExactWalkA(std::string_view text, const TextSpacing& spacing, double* ends) const;
    double ExactWalkW(std::u16string_view text, const TextSpacing& spacing, double* ends) const;

    std::unique_ptr<ResolvedFont> face_;
    std::shared_ptr<FontFace> ft_;
    int dpiX_, dpiY_;
    double emY_ = 0, emX_ = 0;
    double scaleX_ = 0, scaleY_ = 0;  // device units per font unit
    TEXTMETRICA metrics_{};
    ExactMetrics exact_{};
    int underlinePos_ = 0, underlineSize_ = 1, strikeoutPos_ = 0, strikeoutSize_ = 1;
    unsigned long ansiGlyphs_[256] = {};
    // The integer widths of recently measured glyphs, direct-mapped by glyph
    // index and read without the lock: each entry holds (glyph + 1) in its
    // high half and the width in its low half, 0 when empty.  Measuring text
    // asks for a width per character, so this is the hot path.
    mutable std::array<std::atomic<std::uint64_t>, 512> widthCache_{};
    cairo_font_face_t* cairoFace_ = nullptr;
    cairo_scaled_font_t* scaledFont_ = nullptr;
};

}  // namespace platform::gdi
