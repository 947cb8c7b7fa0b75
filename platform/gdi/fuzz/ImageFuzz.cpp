// Fuzz target over the sniffing image decoder, the packed-DIB reader and
// the icon readers.  Every input must fail cleanly or decode; a decoded
// image must survive a BMP round trip unchanged.
#include "ImageFuzz.h"

#include <platform/gdi/ImageCodec.h>

#include <cstdlib>

using namespace platform::gdi;

namespace {

// Small enough that a mutated header cannot make a run allocate much.
constexpr uint64_t kFuzzMaxPixels = uint64_t(1) << 22;

void CheckBmpRoundTrip(const Image& img) {
    if (uint64_t(img.width) * img.height > 4096) return;
    std::vector<uint8_t> bmp;
    if (EncodeBmp(img, {32, true}, bmp) != ImageError::None) std::abort();
    Image back;
    if (DecodeBmp(bmp, back) != ImageError::None || back.pixels != img.pixels) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> input(data, size);
    Image img;
    if (DecodeImage(input, img, kFuzzMaxPixels) == ImageError::None) CheckBmpRoundTrip(img);
    if (ReadPackedDib(input, img, nullptr, kFuzzMaxPixels) == ImageError::None) CheckBmpRoundTrip(img);
    IconImage icon;
    if (DecodeIconImage(input, false, icon, kFuzzMaxPixels) == ImageError::None &&
        icon.mask.size() != size_t(icon.color.width) * icon.color.height)
        std::abort();
    (void)LookupIconIdInDirectory(input, true, 32, 32, 0);
    return 0;
}
