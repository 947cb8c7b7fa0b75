// .ico and .cur files and the resources made of them.
//
// Each image of the file becomes an RT_ICON or RT_CURSOR resource; a cursor
// image is prefixed with its hotspot (two WORDs).  The RT_GROUP_ICON or
// RT_GROUP_CURSOR resource is a GRPICONDIR header followed by one 14-byte
// entry per image naming the image resource by id.
#pragma once
#include <cstdint>
#include <vector>

namespace cvrc {

struct IconImage {
    std::uint8_t width = 0, height = 0, colorCount = 0;
    std::uint16_t planes = 0, bitCount = 0;    // of an icon
    std::uint16_t hotspotX = 0, hotspotY = 0;  // of a cursor
    std::vector<std::uint8_t> data;
};

struct IconFile {
    bool cursor = false;
    std::vector<IconImage> images;
};

// Throws FormatError for a damaged file or one of the other kind.
IconFile readIconFile(const std::vector<std::uint8_t>& bytes, bool expectCursor);

// The RT_CURSOR bytes of one image: hotspot, then the image.
std::vector<std::uint8_t> cursorImageResource(const IconImage& image);

// The group resource for `file`, whose images were stored under `ids`.
std::vector<std::uint8_t> encodeIconGroup(const IconFile& file, const std::vector<std::uint16_t>& ids);

}  // namespace cvrc
