// BITMAP resources hold a packed DIB: the .bmp file without its 14-byte
// BITMAPFILEHEADER.
#pragma once
#include <cstdint>
#include <vector>

namespace cvrc {

// Throws FormatError when the bytes are not a BMP file.
std::vector<std::uint8_t> packedDibFromBmp(const std::vector<std::uint8_t>& file);

}  // namespace cvrc
