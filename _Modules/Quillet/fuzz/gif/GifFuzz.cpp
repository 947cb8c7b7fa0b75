// Fuzz target over the GIF reader.  Every input must be refused or give an
// image whose pixel rows fill the buffer and whose indices lie within its
// colour table's 256 entries; small images are also made into bitmaps.
#include "GifFuzz.h"

#include "formats/GifReader.h"

#include <cstdlib>

namespace {
constexpr size_t kMaxInput = 1 << 18;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    GIFREADER gif;
    if (!gif.Decode(data, size)) return 0;
    if (gif.width <= 0 || gif.height <= 0 || gif.tableSize < 2 || gif.tableSize > 256) std::abort();
    const size_t row = (static_cast<size_t>(gif.width) + 3) / 4 * 4;
    if (gif.pixels.size() != row * static_cast<size_t>(gif.height)) std::abort();
    if (static_cast<uint64_t>(gif.width) * static_cast<uint64_t>(gif.height) <= 4096) {
        if (HBITMAP bitmap = gif.ReadMemory(data, size)) DeleteObject(bitmap);
        if (HPALETTE palette = gif.CreatePalette()) DeleteObject(palette);
    }
    return 0;
}
