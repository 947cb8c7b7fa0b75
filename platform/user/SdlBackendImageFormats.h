// The image forms the sdl backend exchanges with the desktop's clipboard
// (private to it): the layer's packed DIB against the desktop's image/png
// and image/bmp, through the GDI layer's codecs.
#pragma once
#include <windows.h>

#include <optional>
#include <vector>

namespace platform::user {

// The packed DIB as a PNG file and as a .bmp file; empty when the DIB is
// damaged or its size is refused.
struct DesktopImageFiles {
    std::vector<BYTE> png;
    std::vector<BYTE> bmp;
};
DesktopImageFiles EncodeDesktopImage(const std::vector<BYTE>& packedDib);

// A PNG or .bmp file from another program as a packed DIB (24 bits, or 32
// with the alpha when the image has one); nullopt when it is damaged or too
// large.
std::optional<std::vector<BYTE>> DecodeDesktopImage(const std::vector<BYTE>& file);

}  // namespace platform::user
