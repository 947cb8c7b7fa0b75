// Logical palettes: creation, entries, resizing, animation and the nearest
// entry to a colour.
#include <platform/gdi/Palette.h>
#include <winbase.h>

#include <algorithm>
#include <cstring>

namespace platform::gdi {

int PaletteObject::Describe(int size, void* buffer) const {
    if (buffer == nullptr) return static_cast<int>(sizeof(WORD));
    if (size < static_cast<int>(sizeof(WORD))) return 0;
    WORD count = static_cast<WORD>(Size());
    std::memcpy(buffer, &count, sizeof count);
    return static_cast<int>(sizeof(WORD));
}

std::vector<PALETTEENTRY> PaletteObject::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

UINT PaletteObject::Size() const {
    std::lock_guard lock(mutex_);
    return static_cast<UINT>(entries_.size());
}

UINT PaletteObject::Get(UINT start, UINT count, PALETTEENTRY* out) const {
    std::lock_guard lock(mutex_);
    if (start >= entries_.size()) return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(entries_.size()) - start);
    std::copy_n(entries_.begin() + start, n, out);
    return n;
}

UINT PaletteObject::Set(UINT start, UINT count, const PALETTEENTRY* in) {
    std::lock_guard lock(mutex_);
    if (start >= entries_.size()) return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(entries_.size()) - start);
    std::copy_n(in, n, entries_.begin() + start);
    return n;
}

void PaletteObject::Resize(UINT count) {
    std::lock_guard lock(mutex_);
    entries_.resize(count, PALETTEENTRY{0, 0, 0, 0});
}

bool PaletteObject::Animate(UINT start, UINT count, const PALETTEENTRY* in) {
    std::lock_guard lock(mutex_);
    if (start >= entries_.size()) return false;
    UINT n = std::min<UINT>(count, static_cast<UINT>(entries_.size()) - start);
    for (UINT i = 0; i < n; ++i) {
        PALETTEENTRY& e = entries_[start + i];
        if ((e.peFlags & PC_RESERVED) == 0) continue;
        e.peRed = in[i].peRed;
        e.peGreen = in[i].peGreen;
        e.peBlue = in[i].peBlue;
    }
    return true;
}

UINT PaletteObject::NearestIndex(COLORREF color) const {
    std::lock_guard lock(mutex_);
    if (entries_.empty()) return CLR_INVALID;
    if ((color >> 24) == 0x01) {
        UINT index = color & 0xFFFF;
        return index < entries_.size() ? index : CLR_INVALID;
    }
    UINT best = 0;
    long long bestDistance = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        long long dr = entries_[i].peRed - static_cast<int>(GetRValue(color));
        long long dg = entries_[i].peGreen - static_cast<int>(GetGValue(color));
        long long db = entries_[i].peBlue - static_cast<int>(GetBValue(color));
        long long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<UINT>(i);
        }
    }
    return best;
}

std::vector<PALETTEENTRY> DefaultPaletteEntries() {
    return {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
        {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
        {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    };
}

std::vector<PALETTEENTRY> HalftonePaletteEntries() {
    std::vector<PALETTEENTRY> statics = DefaultPaletteEntries();
    std::vector<PALETTEENTRY> entries(statics.begin(), statics.begin() + 10);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                entries.push_back(PALETTEENTRY{static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51),
                                               static_cast<BYTE>(b * 51), 0});
    for (int i = 1; i <= 20; ++i) {
        BYTE level = static_cast<BYTE>((255 * i + 10) / 21);
        entries.push_back(PALETTEENTRY{level, level, level, 0});
    }
    entries.insert(entries.end(), statics.begin() + 10, statics.end());
    return entries;
}

std::shared_ptr<PaletteObject> DefaultPalette() {
    static std::shared_ptr<PaletteObject> palette = [] {
        auto p = std::make_shared<PaletteObject>(DefaultPaletteEntries());
        p->MarkStock();
        return p;
    }();
    return palette;
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

std::shared_ptr<PaletteObject> LookupPalette(HPALETTE h) {
    auto palette = LookupGdiObjectAs<PaletteObject>(h);
    if (!palette) SetLastError(ERROR_INVALID_HANDLE);
    return palette;
}

}  // namespace

extern "C" HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal) {
    if (plpal == nullptr || plpal->palVersion != 0x300 || plpal->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<PALETTEENTRY> entries(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return InsertGdiObjectAs<HPALETTE>(std::make_shared<PaletteObject>(std::move(entries)));
}

// The halftone palette does not depend on the device here: every device is
// true-colour, so the same 256 entries serve them all.
extern "C" HPALETTE WINAPI CreateHalftonePalette(HDC) {
    return InsertGdiObjectAs<HPALETTE>(std::make_shared<PaletteObject>(HalftonePaletteEntries()));
}

extern "C" UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries) {
    auto palette = LookupPalette(hpal);
    if (!palette) return 0;
    if (pPalEntries == nullptr) return palette->Size();
    return palette->Get(iStart, cEntries, pPalEntries);
}

extern "C" UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, const PALETTEENTRY* pPalEntries) {
    auto palette = LookupPalette(hpal);
    if (!palette) return 0;
    if (pPalEntries == nullptr || palette->IsStock()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return palette->Set(iStart, cEntries, pPalEntries);
}

extern "C" BOOL WINAPI ResizePalette(HPALETTE hpal, UINT n) {
    auto palette = LookupPalette(hpal);
    if (!palette) return FALSE;
    if (n == 0 || n > 0xFFFF || palette->IsStock()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    palette->Resize(n);
    return TRUE;
}

extern "C" BOOL WINAPI AnimatePalette(HPALETTE hPal, UINT iStartIndex, UINT cEntries, const PALETTEENTRY* ppe) {
    auto palette = LookupPalette(hPal);
    if (!palette) return FALSE;
    if (ppe == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return palette->Animate(iStartIndex, cEntries, ppe) ? TRUE : FALSE;
}

extern "C" UINT WINAPI GetNearestPaletteIndex(HPALETTE h, COLORREF color) {
    auto palette = LookupPalette(h);
    if (!palette) return CLR_INVALID;
    return palette->NearestIndex(color);
}
