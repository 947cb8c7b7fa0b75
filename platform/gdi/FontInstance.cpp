// Text metrics, advances, ABC widths, layout and the cairo font of one
// resolved font at one device resolution.
#include <platform/gdi/FontInstance.h>
#include <platform/gdi/FontMapper.h>
#include <platform/text.h>

#include "FontCodePage.h"
#include "FontFace.h"
#include "SymbolFonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace platform::gdi {
namespace {

LONG Round(double v) { return static_cast<LONG>(std::lround(v)); }

// The largest em (and average width) in device units a font is made at.
constexpr double kMaxEm = 100000.0;

}  // namespace

FontInstance::FontInstance(const ResolvedFont& face, const LOGFONTA& deviceFont, int dpiX, int dpiY)
    : face_(std::make_unique<ResolvedFont>(face)),
      ft_(FontFace::Open(face.file, face.faceIndex)),
      dpiX_(dpiX > 0 ? dpiX : 96),
      dpiY_(dpiY > 0 ? dpiY : 96) {
    if (!ft_) throw std::invalid_argument("FontInstance: unreadable face file " + face.file);
    FontFace& f = *ft_;
    const double upem = f.unitsPerEm;
    const double cell = f.winAscent + f.winDescent;

    double em;
    if (deviceFont.lfHeight < 0) em = -static_cast<double>(deviceFont.lfHeight);
    else if (deviceFont.lfHeight > 0) em = deviceFont.lfHeight * upem / cell;
    else em = DefaultEm(dpiY_);
    // Absurd heights are held to a size whose metrics still fit a LONG.
    const bool clamped = em > kMaxEm;
    em = std::min(em, kMaxEm);
    scaleY_ = em / upem;
    scaleX_ = scaleY_ * dpiX_ / dpiY_;

    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<unsigned char>(c);
        unsigned long g = 0;
        switch (face_->encoding) {
        case FontEncoding::CodePage:
            g = f.UnicodeGlyph(CodePageCharToUnicode(face_->codePage, code));
            break;
        case FontEncoding::FaceSymbol:
            g = f.SymbolGlyph(code);
            break;
        default:
            for (char32_t cp : SymbolCandidates(face_->encoding, code)) {
                if (cp && (g = f.UnicodeGlyph(cp)) != 0) break;
            }
            break;
        }
        ansiGlyphs_[c] = g;
    }

    // The average width the font reports before any lfWidth scaling.
    double avgUnits = f.avgCharWidth;
    if (avgUnits <= 0) avgUnits = static_cast<double>(f.Metrics(f.UnicodeGlyph('x')).advance);
    if (deviceFont.lfWidth != 0 && avgUnits > 0)
        scaleX_ = std::min(std::abs(static_cast<double>(deviceFont.lfWidth)), kMaxEm) / avgUnits;
    emY_ = em;
    emX_ = scaleX_ * upem;

    exact_.ascent = f.winAscent * scaleY_;
    exact_.height = exact_.ascent + (deviceFont.lfHeight > 0 && !clamped ? deviceFont.lfHeight - exact_.ascent
                                                                          : f.winDescent * scaleY_);
    exact_.internalLeading = std::max(0.0, exact_.height - em);
    exact_.externalLeading =
        std::max(0.0, f.hheaLineGap - (cell - (f.hheaAscender - f.hheaDescender))) * scaleY_;
    exact_.aveCharWidth = avgUnits * scaleX_;
    exact_.maxCharWidth = f.maxAdvance * scaleX_;

    TEXTMETRICA& tm = metrics_;
    tm.tmAscent = Round(f.winAscent * scaleY_);
    tm.tmDescent = deviceFont.lfHeight > 0 && !clamped ? deviceFont.lfHeight - tm.tmAscent : Round(f.winDescent * scaleY_);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - Round(em));
    const double gap = f.hheaLineGap - (cell - (f.hheaAscender - f.hheaDescender));
    tm.tmExternalLeading = Round(std::max(0.0, gap) * scaleY_);
    tm.tmAveCharWidth = Round(avgUnits * scaleX_);
    tm.tmMaxCharWidth = Round(f.maxAdvance * scaleX_);
    tm.tmWeight = face_->weight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = dpiX_;
    tm.tmDigitizedAspectY = dpiY_;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = face_->italic ? 0xFF : 0;
    tm.tmUnderlined = deviceFont.lfUnderline ? 0xFF : 0;
    tm.tmStruckOut = deviceFont.lfStrikeOut ? 0xFF : 0;
    // TMPF_FIXED_PITCH set means variable pitch.
    tm.tmPitchAndFamily = static_cast<BYTE>((f.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                            face_->familyBits);
    tm.tmCharSet = face_->charSet;

    underlinePos_ = Round(f.underlinePosition * scaleY_);
    underlineSize_ = std::max<int>(1, Round(f.underlineThickness * scaleY_));
    strikeoutPos_ = Round(f.strikeoutPosition * scaleY_);
    strikeoutSize_ = std::max<int>(1, Round(f.strikeoutSize * scaleY_));

    // The drawing face: the same file, unhinted, emboldened when the family
    // has no bold face.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(face_->file.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, face_->faceIndex);
    FcPatternAddBool(pattern, FC_HINTING, FcFalse);
    FcPatternAddBool(pattern, FC_EMBOLDEN, face_->syntheticBold ? FcTrue : FcFalse);
    cairoFace_ = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, deviceFont.lfQuality == NONANTIALIASED_QUALITY ? CAIRO_ANTIALIAS_NONE
                                                                                              : CAIRO_ANTIALIAS_GRAY);
    cairo_matrix_t fontMatrix = FontMatrix();
    cairo_matrix_t ctm;
    cairo_matrix_init_identity(&ctm);
    scaledFont_ = cairo_scaled_font_create(cairoFace_, &fontMatrix, &ctm, options);
    cairo_font_options_destroy(options);
}

FontInstance::~FontInstance() {
    if (scaledFont_) cairo_scaled_font_destroy(scaledFont_);
    if (cairoFace_) cairo_font_face_destroy(cairoFace_);
}

cairo_matrix_t FontInstance::FontMatrix() const {
    cairo_matrix_t m;
    // Synthetic oblique leans the glyphs right by about 11 degrees (cairo's
    // font space has y growing downwards).
    const double shear = face_->syntheticItalic ? -0.2 * emY_ : 0.0;
    cairo_matrix_init(&m, emX_, 0, shear, emY_, 0, 0);
    return m;
}

TEXTMETRICW FontInstance::TextMetricsW() const {
    const TEXTMETRICA& a = metrics_;
    TEXTMETRICW w{};
    w.tmHeight = a.tmHeight;
    w.tmAscent = a.tmAscent;
    w.tmDescent = a.tmDescent;
    w.tmInternalLeading = a.tmInternalLeading;
    w.tmExternalLeading = a.tmExternalLeading;
    w.tmAveCharWidth = a.tmAveCharWidth;
    w.tmMaxCharWidth = a.tmMaxCharWidth;
    w.tmWeight = a.tmWeight;
    w.tmOverhang = a.tmOverhang;
    w.tmDigitizedAspectX = a.tmDigitizedAspectX;
    w.tmDigitizedAspectY = a.tmDigitizedAspectY;
    const bool symbol = face_->encoding != FontEncoding::CodePage;
    // Symbol faces answer their codes in the private-use block, as TrueType
    // symbol fonts do.
    const char16_t base = symbol ? 0xF000 : 0;
    w.tmFirstChar = static_cast<WCHAR>(base + a.tmFirstChar);
    w.tmLastChar = symbol ? static_cast<WCHAR>(0xF0FF) : static_cast<WCHAR>(0xFFFC);
    w.tmDefaultChar = static_cast<WCHAR>(base + a.tmDefaultChar);
    w.tmBreakChar = static_cast<WCHAR>(base + a.tmBreakChar);
    w.tmItalic = a.tmItalic;
    w.tmUnderlined = a.tmUnderlined;
    w.tmStruckOut = a.tmStruckOut;
    w.tmPitchAndFamily = a.tmPitchAndFamily;
    w.tmCharSet = a.tmCharSet;
    return w;
}

unsigned long FontInstance::GlyphIndexA(unsigned char code) const { return ansiGlyphs_[code]; }

unsigned long FontInstance::GlyphIndexW(char32_t code) const {
    if (face_->encoding == FontEncoding::CodePage) return ft_->UnicodeGlyph(code);
    if (code >= 0xF000 && code <= 0xF0FF) return ansiGlyphs_[code & 0xFF];
    if (code < 0x100) return ansiGlyphs_[code];
    return ft_->UnicodeGlyph(code);
}

double FontInstance::GlyphAdvance(unsigned long glyph) const {
    return static_cast<double>(ft_->Advance(glyph)) * scaleX_;
}

int FontInstance::GlyphWidth(unsigned long glyph) const {
    std::atomic<std::uint64_t>& slot = widthCache_[glyph % widthCache_.size()];
    const std::uint64_t key = (static_cast<std::uint64_t>(glyph) + 1) << 32;
    const std::uint64_t cached = slot.load(std::memory_order_relaxed);
    if ((cached & 0xFFFFFFFF00000000ull) == key)
        return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(cached)));
    const int width = static_cast<int>(Round(GlyphAdvance(glyph)));
    // Glyph indexes beyond 32 bits do not occur in font files; they are just
    // not cached.
    if (glyph < 0xFFFFFFFFul)
        slot.store(key | static_cast<std::uint32_t>(static_cast<std::int32_t>(width)), std::memory_order_relaxed);
    return width;
}

ABC FontInstance::GlyphAbc(unsigned long glyph) const {
    const FontFace::GlyphMetrics m = ft_->Metrics(glyph);
    const int width = GlyphWidth(glyph);
    ABC abc{0, 0, width};
    if (m.xMax > m.xMin) {
        abc.abcA = static_cast<int>(std::floor(m.xMin * scaleX_));
        const int right = static_cast<int>(std::ceil(m.xMax * scaleX_));
        abc.abcB = static_cast<UINT>(std::max(1, right - abc.abcA));
        abc.abcC = width - abc.abcA - static_cast<int>(abc.abcB);
    }
    return abc;
}

ABCFLOAT FontInstance::GlyphAbcFloat(unsigned long glyph) const {
    const FontFace::GlyphMetrics m = ft_->Metrics(glyph);
    const double advance = GlyphAdvance(glyph);
    const double a = m.xMin * scaleX_;
    const double b = (m.xMax - m.xMin) * scaleX_;
    return ABCFLOAT{static_cast<FLOAT>(a), static_cast<FLOAT>(b), static_cast<FLOAT>(advance - a - b)};
}

template <class Next>
int FontInstance::Layout(Next next, const TextSpacing& spacing, std::vector<PlacedGlyph>* glyphs) const {
    // SetTextJustification: breakExtra is shared out over breakCount breaks,
    // the remainder one unit at a time to the first breaks.
    int perBreak = 0, remainder = 0, sign = 1;
    if (spacing.breakCount > 0) {
        perBreak = spacing.breakExtra / spacing.breakCount;
        remainder = spacing.breakExtra - perBreak * spacing.breakCount;
        if (remainder < 0) {
            sign = -1;
            remainder = -remainder;
        }
    }
    int x = 0, breaks = 0;
    unsigned long glyph;
    bool isBreak;
    while (next(glyph, isBreak)) {
        if (glyphs) glyphs->push_back(PlacedGlyph{glyph, x});
        x += GlyphWidth(glyph) + spacing.charExtra;
        if (isBreak && breaks < spacing.breakCount) {
            x += perBreak + (breaks < remainder ? sign : 0);
            ++breaks;
        }
    }
    return x;
}

int FontInstance::LayoutWalkA(std::string_view text, const TextSpacing& spacing, std::vector<PlacedGlyph>* glyphs) const {
    size_t i = 0;
    const unsigned char breakChar = metrics_.tmBreakChar;
    return Layout(
        [&](unsigned long& glyph, bool& isBreak) {
            if (i >= text.size()) return false;
            const auto c = static_cast<unsigned char>(text[i++]);
            glyph = ansiGlyphs_[c];
            isBreak = c == breakChar;
            return true;
        },
        spacing, glyphs);
}

int FontInstance::LayoutWalkW(std::u16string_view text, const TextSpacing& spacing,
                          std::vector<PlacedGlyph>* glyphs) const {
    size_t i = 0;
    const char32_t breakChar = metrics_.tmBreakChar;
    return Layout(
        [&](unsigned long& glyph, bool& isBreak) {
            if (i >= text.size()) return false;
            char32_t c = text[i++];
            if (c >= 0xD800 && c < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000)
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
            glyph = GlyphIndexW(c);
            isBreak = c == breakChar || (c == 0xF000 + breakChar && face_->charSet == SYMBOL_CHARSET);
            return true;
        },
        spacing, glyphs);
}

std::vector<PlacedGlyph> FontInstance::LayoutA(std::string_view text, const TextSpacing& spacing,
                                               int* extent) const {
    std::vector<PlacedGlyph> glyphs;
    glyphs.reserve(text.size());
    const int x = LayoutWalkA(text, spacing, &glyphs);
    if (extent) *extent = x;
    return glyphs;
}

std::vector<PlacedGlyph> FontInstance::LayoutW(std::u16string_view text, const TextSpacing& spacing,
                                               int* extent) const {
    std::vector<PlacedGlyph> glyphs;
    glyphs.reserve(text.size());
    const int x = LayoutWalkW(text, spacing, &glyphs);
    if (extent) *extent = x;
    return glyphs;
}

namespace {

// Spreads SetTextJustification's extra over the breaks as Layout does: the
// same share for each, the remainder one unit at a time to the first breaks.
struct BreakShare {
    int perBreak = 0, remainder = 0, sign = 1, count = 0, given = 0;
    explicit BreakShare(const TextSpacing& spacing) : count(spacing.breakCount) {
        if (count > 0) {
            perBreak = spacing.breakExtra / count;
            remainder = spacing.breakExtra - perBreak * count;
            if (remainder < 0) {
                sign = -1;
                remainder = -remainder;
            }
        }
    }
    int Next() {
        if (given >= count) return 0;
        return perBreak + (given++ < remainder ? sign : 0);
    }
};

}  // namespace

double FontInstance::ExactWalkA(std::string_view text, const TextSpacing& spacing, double* ends) const {
    BreakShare share(spacing);
    const unsigned char breakChar = metrics_.tmBreakChar;
    double x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        x += GlyphAdvance(ansiGlyphs_[c]) + spacing.charExtra;
        if (c == breakChar) x += share.Next();
        if (ends) ends[i] = x;
    }
    return x;
}

double FontInstance::ExactWalkW(std::u16string_view text, const TextSpacing& spacing, double* ends) const {
    BreakShare share(spacing);
    const char32_t breakChar = metrics_.tmBreakChar;
    double x = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t first = i;
        char32_t c = text[i++];
        if (c >= 0xD800 && c < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
        x += GlyphAdvance(GlyphIndexW(c)) + spacing.charExtra;
        if (c == breakChar || (c == 0xF000 + breakChar && face_->charSet == SYMBOL_CHARSET)) x += share.Next();
        if (ends)
            for (size_t k = first; k < i; ++k) ends[k] = x;
    }
    return x;
}

std::vector<double> FontInstance::ExactEndsA(std::string_view text, const TextSpacing& spacing,
                                             double* extent) const {
    std::vector<double> ends(text.size());
    const double x = ExactWalkA(text, spacing, ends.data());
    if (extent) *extent = x;
    return ends;
}

std::vector<double> FontInstance::ExactEndsW(std::u16string_view text, const TextSpacing& spacing,
                                             double* extent) const {
    std::vector<double> ends(text.size());
    const double x = ExactWalkW(text, spacing, ends.data());
    if (extent) *extent = x;
    return ends;
}

SIZE FontInstance::TextExtentA(std::string_view text, const TextSpacing& spacing) const {
    return SIZE{LayoutWalkA(text, spacing, nullptr), metrics_.tmHeight};
}

SIZE FontInstance::TextExtentW(std::u16string_view text, const TextSpacing& spacing) const {
    return SIZE{LayoutWalkW(text, spacing, nullptr), metrics_.tmHeight};
}

std::vector<KERNINGPAIR> FontInstance::KerningPairs() const {
    std::vector<KERNINGPAIR> pairs;
    if (!ft_->HasKerning()) return pairs;
    for (int a = 0x20; a < 0x100; ++a) {
        if (!ansiGlyphs_[a]) continue;
        for (int b = 0x20; b < 0x100; ++b) {
            if (!ansiGlyphs_[b]) continue;
            const long k = ft_->Kerning(ansiGlyphs_[a], ansiGlyphs_[b]);
            if (k == 0) continue;
            const int amount = static_cast<int>(Round(k * scaleX_));
            if (amount != 0)
                pairs.push_back(KERNINGPAIR{static_cast<WORD>(a), static_cast<WORD>(b), amount});
        }
    }
    return pairs;
}

UINT FontInstance::OutlineTextMetrics(UINT size, OUTLINETEXTMETRICA* out) const {
    const FontFace& f = *ft_;
    const bool regular = f.styleName.empty() || f.styleName == "Regular";
    const std::string family = face_->textFace;
    const std::string faceName = regular ? family : family + " " + f.styleName;
    const std::string style = f.styleName.empty() ? "Regular" : f.styleName;
    const std::string names[4] = {family, faceName, style, faceName};

    UINT needed = sizeof(OUTLINETEXTMETRICA);
    for (const std::string& n : names) needed += static_cast<UINT>(n.size() + 1);
    if (!out) return needed;

    std::vector<unsigned char> image(needed, 0);
    OUTLINETEXTMETRICA otm{};
    otm.otmSize = needed;
    otm.otmTextMetrics = metrics_;
    otm.otmPanoseNumber = f.panose;
    otm.otmfsSelection = f.fsSelection;
    otm.otmfsType = f.fsType;
    if (f.italicAngle == 0 && !face_->syntheticItalic) {
        otm.otmsCharSlopeRise = 1;
        otm.otmsCharSlopeRun = 0;
    } else {
        const double tenths = face_->syntheticItalic ? -113.0 : f.italicAngle;
        otm.otmsCharSlopeRise = 1000;
        otm.otmsCharSlopeRun = static_cast<int>(Round(-std::tan(tenths / 10.0 * M_PI / 180.0) * 1000.0));
    }
    otm.otmItalicAngle = face_->syntheticItalic ? -113 : f.italicAngle;
    otm.otmEMSquare = static_cast<UINT>(f.unitsPerEm);
    otm.otmAscent = Round(f.typoAscender * scaleY_);
    otm.otmDescent = Round(f.typoDescender * scaleY_);
    otm.otmLineGap = static_cast<UINT>(std::max<LONG>(0, Round(f.typoLineGap * scaleY_)));
    otm.otmsCapEmHeight = static_cast<UINT>(std::max<LONG>(0, Round(f.capHeight * scaleY_)));
    otm.otmsXHeight = static_cast<UINT>(std::max<LONG>(0, Round(f.xHeight * scaleY_)));
    otm.otmrcFontBox = RECT{Round(f.bbox.left * scaleX_), Round(f.bbox.top * scaleY_), Round(f.bbox.right * scaleX_),
                            Round(f.bbox.bottom * scaleY_)};
    otm.otmMacAscent = Round(f.hheaAscender * scaleY_);
    otm.otmMacDescent = Round(f.hheaDescender * scaleY_);
    otm.otmMacLineGap = static_cast<UINT>(std::max<LONG>(0, Round(f.hheaLineGap * scaleY_)));
    otm.otmusMinimumPPEM = static_cast<UINT>(f.lowestRecPPEM);
    otm.otmptSubscriptSize = POINT{Round(f.subscriptX * scaleX_), Round(f.subscriptY * scaleY_)};
    otm.otmptSubscriptOffset = POINT{Round(f.subscriptXOffset * scaleX_), Round(f.subscriptYOffset * scaleY_)};
    otm.otmptSuperscriptSize = POINT{Round(f.superscriptX * scaleX_), Round(f.superscriptY * scaleY_)};
    otm.otmptSuperscriptOffset = POINT{Round(f.superscriptXOffset * scaleX_), Round(f.superscriptYOffset * scaleY_)};
    otm.otmsStrikeoutSize = static_cast<UINT>(strikeoutSize_);
    otm.otmsStrikeoutPosition = strikeoutPos_;
    otm.otmsUnderscoreSize = underlineSize_;
    otm.otmsUnderscorePosition = underlinePos_;

    // The names follow the structure; the members hold their offsets.
    size_t offset = sizeof(OUTLINETEXTMETRICA);
    PSTR* slots[4] = {&otm.otmpFamilyName, &otm.otmpFaceName, &otm.otmpStyleName, &otm.otmpFullName};
    for (int i = 0; i < 4; ++i) {
        *slots[i] = reinterpret_cast<PSTR>(static_cast<uintptr_t>(offset));
        std::memcpy(image.data() + offset, names[i].c_str(), names[i].size() + 1);
        offset += names[i].size() + 1;
    }
    std::memcpy(image.data(), &otm, sizeof otm);
    const UINT copied = std::min(size, needed);
    std::memcpy(out, image.data(), copied);
    return copied;
}

}  // namespace platform::gdi
