// Palettes on device contexts: SelectPalette, RealizePalette,
// GetNearestColor, the system palette and its use, UpdateColors.
//
// Every device the layer draws on is a true-colour device (RASTERCAPS has
// no RC_PALETTE): a logical palette only names colours, every one of which
// the device shows as it is.  The system palette is that of a 256-entry
// palette display whose free entries hold nothing: the 20 static colours at
// 0-9 and 246-255 (or only black and white under SYSPAL_NOSTATIC), black
// elsewhere.  Realizing a palette never changes it.
#include <platform/gdi/DeviceContext.h>

#include <winbase.h>

#include <algorithm>
#include <atomic>
#include <limits>

using namespace platform::gdi;

namespace {

constexpr UINT kSystemPaletteSize = 256;

std::atomic<UINT>& SystemPaletteUse() {
    static std::atomic<UINT> use{SYSPAL_STATIC};
    return use;
}

std::vector<PALETTEENTRY> SystemPalette() {
    std::vector<PALETTEENTRY> entries(kSystemPaletteSize, PALETTEENTRY{0, 0, 0, 0});
    const std::vector<PALETTEENTRY> statics = DefaultPaletteEntries();
    const UINT use = SystemPaletteUse().load();
    if (use == SYSPAL_NOSTATIC256) return entries;
    const std::size_t half = statics.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        entries[i] = statics[i];
        entries[kSystemPaletteSize - half + i] = statics[half + i];
    }
    if (use == SYSPAL_NOSTATIC) {
        // Only black (entry 0) and white (entry 255) stay.
        for (std::size_t i = 1; i < half; ++i) entries[i] = PALETTEENTRY{0, 0, 0, 0};
        for (std::size_t i = kSystemPaletteSize - half; i + 1 < kSystemPaletteSize; ++i)
            entries[i] = PALETTEENTRY{0, 0, 0, 0};
    }
    for (auto& e : entries) e.peFlags = 0;
    return entries;
}

// The colour table a DC's pixels can hold, when they are indexed: a memory
// DC's 1/4/8-bpp bitmap (a monochrome bitmap holds black and white), a
// monochrome device.  Empty for true colour.
std::vector<RGBQUAD> IndexedColors(const DeviceContext& dc) {
    const RGBQUAD blackAndWhite[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    if (dc.Kind() == DcKind::Memory && dc.state.bitmap) {
        const BitmapObject& bitmap = *dc.state.bitmap;
        if (bitmap.IsMonochrome()) return {blackAndWhite[0], blackAndWhite[1]};
        if (bitmap.BitsPerPixel() <= 8) return bitmap.ColorTable();
        return {};
    }
    if (dc.caps.monochrome) return {blackAndWhite[0], blackAndWhite[1]};
    return {};
}

}  // namespace

// Answers the palette selected before.  bForceBkgd only matters to palette
// devices, which the layer has none of.
extern "C" HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd) {
    auto dc = LookupDC(hdc);
    if (!dc) return nullptr;
    auto palette = LookupGdiObjectAs<PaletteObject>(hPal);
    if (!palette) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (dc->sink) dc->sink->SelectPalette(hPal, bForceBkgd);
    const HPALETTE previous = dc->state.paletteHandle;
    dc->SelectPalette(hPal, std::move(palette));
    return previous;
}

// The number of entries of the selected logical palette mapped: on a
// true-colour device every entry is shown as it is, so all of them; the
// default palette's colours are the system palette's own and map none.
extern "C" UINT WINAPI RealizePalette(HDC hdc) {
    auto dc = LookupDC(hdc);
    if (!dc) return GDI_ERROR;
    if (dc->sink) dc->sink->RealizePalette();
    if (!dc->state.palette || dc->state.palette == DefaultPalette()) return 0;
    return dc->state.palette->Size();
}

// The colour the device shows for `color`: on a true-colour device the
// colour itself (a PALETTEINDEX the selected palette's entry); on indexed
// pixels (a memory DC with a 1/4/8-bpp bitmap) the nearest colour of the
// bitmap's colour table, the lowest index on ties.
extern "C" COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color) {
    auto dc = LookupDC(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF wanted = dc->ResolveColor(color);
    const std::vector<RGBQUAD> table = IndexedColors(*dc);
    if (table.empty()) return wanted;
    const int r = GetRValue(wanted), g = GetGValue(wanted), b = GetBValue(wanted);
    int best = std::numeric_limits<int>::max();
    COLORREF nearest = wanted;
    for (const RGBQUAD& q : table) {
        const int dr = q.rgbRed - r, dg = q.rgbGreen - g, db = q.rgbBlue - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            nearest = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
    }
    return nearest;
}

// With a null buffer, the number of entries of the system palette.
extern "C" UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    if (pPalEntries == nullptr) return kSystemPaletteSize;
    if (iStart >= kSystemPaletteSize) return 0;
    const UINT count = std::min(cEntries, kSystemPaletteSize - iStart);
    const std::vector<PALETTEENTRY> entries = SystemPalette();
    for (UINT i = 0; i < count; ++i) pPalEntries[i] = entries[iStart + i];
    return count;
}

extern "C" UINT WINAPI GetSystemPaletteUse(HDC hdc) {
    if (!LookupDC(hdc)) return SYSPAL_ERROR;
    return SystemPaletteUse().load();
}

extern "C" UINT WINAPI SetSystemPaletteUse(HDC hdc, UINT use) {
    if (!LookupDC(hdc)) return SYSPAL_ERROR;
    if (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC && use != SYSPAL_NOSTATIC256) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SYSPAL_ERROR;
    }
    return SystemPaletteUse().exchange(use);
}

// Remapping the pixels to a newly realized palette matters only to palette
// devices; on true-colour pixels there is nothing to remap.
extern "C" BOOL WINAPI UpdateColors(HDC hdc) { return LookupDC(hdc) ? TRUE : FALSE; }
