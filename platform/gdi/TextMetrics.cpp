// The metric functions of the selected font: GetTextMetrics, the text
// extents, character widths, ABC widths, the face name, the outline metrics,
// kerning pairs and the character set.  Every answer is in the DC's logical
// units: the font is measured at device size and the lengths mapped back.
#include "TextSupport.h"

#include "FontFace.h"
#include "LastError.h"

#include <platform/text.h>
#include <winbase.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace platform::gdi;

namespace {

// The DC and its font for one call; empty with the error set when either is
// missing.  The DC keeps the font for as long as the call needs it.
struct DcFont {
    std::shared_ptr<DeviceContext> dc;
    const FontInstance* font = nullptr;
    explicit operator bool() const { return dc && font; }
};

DcFont Lookup(HDC hdc) {
    DcFont out;
    out.dc = LookupDC(hdc);
    if (!out.dc) return out;
    out.font = out.dc->CurrentFont();
    if (!out.font) SetLastError(ERROR_INVALID_HANDLE);
    return out;
}

template <class Ch>
std::basic_string_view<Ch> CountedView(const Ch* text, int count) {
    if (count <= 0 || !text) return {};
    return std::basic_string_view<Ch>(text, static_cast<size_t>(count));
}

template <class Ch>
BOOL TextExtent(HDC hdc, const Ch* text, int count, LPSIZE size) {
    if (count < 0 || (count > 0 && !text) || !size) return FailWithInvalidParameter();
    const auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    // Measuring is the hot path of layout: the mapping is looked at once.
    const DeviceContext::TextState state = dc->Text();
    if (!state.font) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *size = LogicalTextExtent(*dc, *state.font, TextScaleOf(state), CountedView(text, count));
    return TRUE;
}

// GetTextExtentExPoint: the partial extents in logical units, how many
// characters fit within `maxExtent` (a negative limit lets every character
// fit), and the extent of the whole string.
template <class Ch>
BOOL TextExtentEx(HDC hdc, const Ch* text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
    if (count < 0 || (count > 0 && !text) || !size) return FailWithInvalidParameter();
    const DcFont f = Lookup(hdc);
    if (!f) return FALSE;
    const std::basic_string_view<Ch> view = CountedView(text, count);
    TextScale scale = TextScaleOf(*f.dc);
    std::vector<double> partial;
    if (ExactLengths(*f.dc)) {
        scale = ExactTextScale(*f.dc, scale);
        if constexpr (sizeof(Ch) == 1) partial = f.font->ExactEndsA(view, f.dc->Spacing(), nullptr);
        else partial = f.font->ExactEndsW(view, f.dc->Spacing(), nullptr);
    } else {
        const std::vector<int> device = PartialExtents(*f.font, f.dc->Spacing(), view);
        partial.assign(device.begin(), device.end());
    }
    int fits = 0;
    for (size_t i = 0; i < partial.size(); ++i) {
        const int logical = LogicalX(scale, partial[i]);
        if (dx) dx[i] = logical;
        if (fits == static_cast<int>(i) && (maxExtent < 0 || logical <= maxExtent)) fits = static_cast<int>(i) + 1;
    }
    if (fit) *fit = fits;
    *size = LogicalTextExtent(*f.dc, *f.font, view);
    return TRUE;
}

// GetCharWidth32 (8-bit codes for the A form, code points for the W form).
BOOL CharWidths(HDC hdc, UINT first, UINT last, LPINT buffer, bool wide) {
    if (!buffer || last < first || (!wide && last > 0xFF)) return FailWithInvalidParameter();
    const DcFont f = Lookup(hdc);
    if (!f) return FALSE;
    TextScale scale = TextScaleOf(*f.dc);
    const bool fine = ExactLengths(*f.dc);
    if (fine) scale = ExactTextScale(*f.dc, scale);
    for (UINT c = first;; ++c) {
        const FontInstance& font = *f.font;
        const unsigned long glyph = wide ? font.GlyphIndexW(c) : font.GlyphIndexA(static_cast<unsigned char>(c));
        buffer[c - first] = fine ? LogicalX(scale, font.GlyphAdvance(glyph)) : LogicalX(scale, font.GlyphWidth(glyph));
        if (c == last) break;
    }
    return TRUE;
}

BOOL AbcWidths(HDC hdc, UINT first, UINT last, LPABC abc, bool wide) {
    if (!abc || last < first || (!wide && last > 0xFF)) return FailWithInvalidParameter();
    const DcFont f = Lookup(hdc);
    if (!f) return FALSE;
    const TextScale scale = TextScaleOf(*f.dc);
    for (UINT c = first;; ++c) {
        const ABC d = wide ? f.font->CharAbcW(c) : f.font->CharAbcA(static_cast<unsigned char>(c));
        ABC& out = abc[c - first];
        out.abcA = LogicalX(scale, d.abcA);
        out.abcB = static_cast<UINT>(LogicalX(scale, d.abcB));
        out.abcC = LogicalX(scale, d.abcC);
        if (c == last) break;
    }
    return TRUE;
}

BOOL AbcFloatWidths(HDC hdc, UINT first, UINT last, LPABCFLOAT abc, bool wide) {
    if (!abc || last < first || (!wide && last > 0xFF)) return FailWithInvalidParameter();
    const DcFont f = Lookup(hdc);
    if (!f) return FALSE;
    const double perLogical = TextScaleOf(*f.dc).x;
    const double k = perLogical > 0 ? 1.0 / perLogical : 0.0;
    for (UINT c = first;; ++c) {
        const FontInstance& font = *f.font;
        const ABCFLOAT d = font.GlyphAbcFloat(wide ? font.GlyphIndexW(c) : font.GlyphIndexA(static_cast<unsigned char>(c)));
        abc[c - first] = ABCFLOAT{static_cast<FLOAT>(d.abcfA * k), static_cast<FLOAT>(d.abcfB * k),
                                  static_cast<FLOAT>(d.abcfC * k)};
        if (c == last) break;
    }
    return TRUE;
}

// GetTextFace: with a buffer, copies as much of the name as fits with its
// terminating NUL and returns the characters copied (the NUL included);
// without one, returns the length the name needs with its NUL.
template <class Ch>
int TextFace(HDC hdc, int capacity, Ch* name) {
    if (name && capacity <= 0) return FailWithInvalidParameter();
    const DcFont f = Lookup(hdc);
    if (!f) return 0;
    std::basic_string<Ch> face;
    if constexpr (sizeof(Ch) == 1) face = f.font->Face().textFace;
    else face = platform::AnsiToUtf16(f.font->Face().textFace);
    if (!name) return static_cast<int>(face.size()) + 1;
    const size_t n = std::min(face.size(), static_cast<size_t>(capacity - 1));
    std::copy_n(face.begin(), n, name);
    name[n] = Ch(0);
    return static_cast<int>(n) + 1;
}

DWORD KerningPairs(HDC hdc, DWORD capacity, LPKERNINGPAIR pairs, bool wide) {
    const DcFont f = Lookup(hdc);
    if (!f) return 0;
    const std::vector<KERNINGPAIR> all = f.font->KerningPairs();
    if (!pairs) return static_cast<DWORD>(all.size());
    const TextScale scale = TextScaleOf(*f.dc);
    const DWORD n = std::min<DWORD>(capacity, static_cast<DWORD>(all.size()));
    for (DWORD i = 0; i < n; ++i) {
        KERNINGPAIR p = all[i];
        if (wide) {
            p.wFirst = static_cast<WORD>(UnicodeOfCode(*f.font, static_cast<unsigned char>(p.wFirst)));
            p.wSecond = static_cast<WORD>(UnicodeOfCode(*f.font, static_cast<unsigned char>(p.wSecond)));
        }
        p.iKernAmount = LogicalX(scale, p.iKernAmount);
        pairs[i] = p;
    }
    return n;
}

TEXTMETRICW WideMetrics(const FontInstance& font, const TEXTMETRICA& logical) {
    TEXTMETRICW w = font.TextMetricsW();
    w.tmHeight = logical.tmHeight;
    w.tmAscent = logical.tmAscent;
    w.tmDescent = logical.tmDescent;
    w.tmInternalLeading = logical.tmInternalLeading;
    w.tmExternalLeading = logical.tmExternalLeading;
    w.tmAveCharWidth = logical.tmAveCharWidth;
    w.tmMaxCharWidth = logical.tmMaxCharWidth;
    w.tmOverhang = logical.tmOverhang;
    return w;
}

}  // namespace

extern "C" {

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    if (!lptm) return FailWithInvalidParameter();
    const DcFont f = Lookup(hdc);
    if (!f) return FALSE;
    *lptm = LogicalTextMetrics(*f.dc, *f.font);
    return TRUE;
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
    if (!lptm) return FailWithInvalidParameter();
    const DcFont f = Lookup(hdc);
    if (!f) return FALSE;
    *lptm = WideMetrics(*f.font, LogicalTextMetrics(*f.dc, *f.font));
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    return TextExtent(hdc, lpString, c, psizl);
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
    return TextExtent(hdc, lpString, c, psizl);
}

// The 16-bit form answers the same: our fonts have no overhang to add.
BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz) {
    return TextExtent(hdc, lpString, c, lpsz);
}

BOOL WINAPI GetTextExtentPointW(HDC hdc, LPCWSTR lpString, int c, LPSIZE lpsz) {
    return TextExtent(hdc, lpString, c, lpsz);
}

BOOL WINAPI GetTextExtentExPointA(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit,
                                  LPINT lpnDx, LPSIZE lpSize) {
    return TextExtentEx(hdc, lpszString, cchString, nMaxExtent, lpnFit, lpnDx, lpSize);
}

BOOL WINAPI GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit,
                                  LPINT lpnDx, LPSIZE lpSize) {
    return TextExtentEx(hdc, lpszString, cchString, nMaxExtent, lpnFit, lpnDx, lpSize);
}

BOOL WINAPI GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
    return CharWidths(hdc, iFirst, iLast, lpBuffer, false);
}

BOOL WINAPI GetCharWidth32W(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
    return CharWidths(hdc, iFirst, iLast, lpBuffer, true);
}

BOOL WINAPI GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
    return CharWidths(hdc, iFirst, iLast, lpBuffer, false);
}

BOOL WINAPI GetCharWidthW(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
    return CharWidths(hdc, iFirst, iLast, lpBuffer, true);
}

BOOL WINAPI GetCharABCWidthsA(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC) {
    return AbcWidths(hdc, wFirst, wLast, lpABC, false);
}

BOOL WINAPI GetCharABCWidthsW(HDC hdc, UINT wFirst, UINT wLast, LPABC lpABC) {
    return AbcWidths(hdc, wFirst, wLast, lpABC, true);
}

BOOL WINAPI GetCharABCWidthsFloatA(HDC hdc, UINT iFirst, UINT iLast, LPABCFLOAT lpABC) {
    return AbcFloatWidths(hdc, iFirst, iLast, lpABC, false);
}

BOOL WINAPI GetCharABCWidthsFloatW(HDC hdc, UINT iFirst, UINT iLast, LPABCFLOAT lpABC) {
    return AbcFloatWidths(hdc, iFirst, iLast, lpABC, true);
}

int WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName) { return TextFace(hdc, c, lpName); }

int WINAPI GetTextFaceW(HDC hdc, int c, LPWSTR lpName) { return TextFace(hdc, c, lpName); }

// The outline metrics in logical units (otmEMSquare stays in font units and
// the slope is a ratio); the names follow the structure, their members
// holding byte offsets from its start.  Without a buffer answers the size
// needed; with one copies at most cjCopy bytes and answers how many.
UINT WINAPI GetOutlineTextMetricsA(HDC hdc, UINT cjCopy, LPOUTLINETEXTMETRICA potm) {
    const DcFont f = Lookup(hdc);
    if (!f) return 0;
    const UINT needed = f.font->OutlineTextMetrics(0, nullptr);
    if (!potm) return needed;
    if (cjCopy == 0) return FailWithInvalidParameter();
    std::vector<unsigned char> image(needed);
    f.font->OutlineTextMetrics(needed, reinterpret_cast<OUTLINETEXTMETRICA*>(image.data()));
    OUTLINETEXTMETRICA otm;
    std::memcpy(&otm, image.data(), sizeof otm);
    const TextScale s = TextScaleOf(*f.dc);
    const auto lx = [&](double v) { return LogicalX(s, v); };
    const auto ly = [&](double v) { return LogicalY(s, v); };
    otm.otmTextMetrics = LogicalTextMetrics(*f.dc, *f.font);
    otm.otmAscent = ly(otm.otmAscent);
    otm.otmDescent = ly(otm.otmDescent);
    otm.otmLineGap = static_cast<UINT>(ly(otm.otmLineGap));
    otm.otmsCapEmHeight = static_cast<UINT>(ly(otm.otmsCapEmHeight));
    otm.otmsXHeight = static_cast<UINT>(ly(otm.otmsXHeight));
    otm.otmrcFontBox = RECT{lx(otm.otmrcFontBox.left), ly(otm.otmrcFontBox.top), lx(otm.otmrcFontBox.right),
                            ly(otm.otmrcFontBox.bottom)};
    otm.otmMacAscent = ly(otm.otmMacAscent);
    otm.otmMacDescent = ly(otm.otmMacDescent);
    otm.otmMacLineGap = static_cast<UINT>(ly(otm.otmMacLineGap));
    const auto point = [&](POINT p) { return POINT{lx(p.x), ly(p.y)}; };
    otm.otmptSubscriptSize = point(otm.otmptSubscriptSize);
    otm.otmptSubscriptOffset = point(otm.otmptSubscriptOffset);
    otm.otmptSuperscriptSize = point(otm.otmptSuperscriptSize);
    otm.otmptSuperscriptOffset = point(otm.otmptSuperscriptOffset);
    otm.otmsStrikeoutSize = static_cast<UINT>(ly(otm.otmsStrikeoutSize));
    otm.otmsStrikeoutPosition = ly(otm.otmsStrikeoutPosition);
    otm.otmsUnderscoreSize = ly(otm.otmsUnderscoreSize);
    otm.otmsUnderscorePosition = ly(otm.otmsUnderscorePosition);
    std::memcpy(image.data(), &otm, sizeof otm);
    const UINT copied = std::min(cjCopy, needed);
    std::memcpy(potm, image.data(), copied);
    return copied;
}

DWORD WINAPI GetKerningPairsA(HDC hdc, DWORD nPairs, LPKERNINGPAIR lpKernPair) {
    return KerningPairs(hdc, nPairs, lpKernPair, false);
}

DWORD WINAPI GetKerningPairsW(HDC hdc, DWORD nPairs, LPKERNINGPAIR lpKernPair) {
    return KerningPairs(hdc, nPairs, lpKernPair, true);
}

int WINAPI GetTextCharset(HDC hdc) { return GetTextCharsetInfo(hdc, nullptr, 0); }

// The character set of the selected font, and (when asked) the Unicode
// ranges and code pages its face covers.
int WINAPI GetTextCharsetInfo(HDC hdc, LPFONTSIGNATURE lpSig, DWORD dwFlags) {
    (void)dwFlags;  // reserved
    const DcFont f = Lookup(hdc);
    if (!f) return DEFAULT_CHARSET;
    const BYTE charSet = f.font->TextMetrics().tmCharSet;
    if (lpSig) {
        *lpSig = FONTSIGNATURE{};
        if (auto face = FontFace::Open(f.font->Face().file, f.font->Face().faceIndex)) {
            for (int i = 0; i < 4; ++i) lpSig->fsUsb[i] = face->unicodeRange[i];
            if (charSet == SYMBOL_CHARSET) {
                lpSig->fsCsb[0] = 0x80000000u;  // the symbol code page bit
            } else {
                lpSig->fsCsb[0] = face->codePageRange[0] ? face->codePageRange[0] : 1u;  // 1 = Latin 1
                lpSig->fsCsb[1] = face->codePageRange[1];
            }
        }
    }
    return charSet;
}

}  // extern "C"
