// The image and rich-text forms the sdl backend exchanges with the
// desktop's clipboard (private to it): the layer's packed DIB against the
// desktop's image/png and image/bmp, through the GDI layer's codecs, and
// the bytes of text/rtf.
#pragma once
#include <windows.h>

#include <platform/export.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::user {

// The packed DIB as a PNG file and as a .bmp file; empty when the DIB is
// damaged or its size is refused.
struct DesktopImageFiles {
    std::vector<BYTE> png;
    std::vector<BYTE> bmp;
};
PLATFORM_API DesktopImageFiles EncodeDesktopImage(const std::vector<BYTE>& packedDib);

// A PNG or .bmp file from another program as a packed DIB (24 bits, or 32
// with the alpha when the image has one); nullopt when it is damaged or too
// large.
PLATFORM_API std::optional<std::vector<BYTE>> DecodeDesktopImage(const std::vector<BYTE>& file);

// The rich text of another program's text/rtf or application/rtf: the
// bytes up to the first zero (some owners end it with one, as if in
// memory); nullopt when nothing comes before it.
PLATFORM_API std::optional<std::string> DesktopRichText(const std::vector<BYTE>& bytes);

}  // namespace platform::user
