// Fuzz target over the BMP reader and the DIB packer.  The input is read as
// a BMP file (ReadDIBFromBytes) and as a bare packed DIB (PackDib, as an
// RTF picture's data is).  Every input must be refused or give a block of
// the packer's form whose header, table and rows fill it exactly and whose
// palette and measures can be taken.
#include "BmpFuzz.h"

#include "formats/Dib.h"

#include <cstdlib>

namespace {

constexpr size_t kMaxInput = 1 << 20;

void CheckDib(HGLOBAL dib) {
    if (!dib) return;
    auto* p = static_cast<uint8_t*>(GlobalLock(dib));
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(p);
    if (h->biSize != 40 || h->biWidth <= 0 || h->biHeight <= 0 || h->biPlanes != 1) std::abort();
    const int bits = h->biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) std::abort();
    const uint64_t row = (uint64_t(h->biWidth) * bits + 31) / 32 * 4;
    if (40 + PaletteSize(p) + row * uint64_t(h->biHeight) != GlobalSize(dib)) std::abort();
    if (FindDIBBits(p) != p + 40 + PaletteSize(p)) std::abort();
    if (DIBNumColors(p) > (bits <= 8 ? 1 << bits : 0)) std::abort();
    GlobalUnlock(dib);
    if (HPALETTE palette = CreateDIBPalette(dib)) DeleteObject(palette);
    GlobalFree(dib);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    CheckDib(ReadDIBFromBytes(data, size));
    if (size > 14) CheckDib(PackDib(data + 14, size - 14, nullptr, 0));
    return 0;
}
