// Icons and cursors: .ico/.cur files, the RT_GROUP_ICON / RT_GROUP_CURSOR
// directories and the RT_ICON / RT_CURSOR images (a PNG, or a DIB whose
// height counts the XOR bitmap and the 1-bit AND mask below it).
#include <platform/gdi/ImageCodec.h>

#include <platform/gdi/LittleEndian.h>

#include <climits>
#include <cstring>

namespace platform::gdi {
namespace {

using namespace bytes;

constexpr size_t kDirHeaderSize = 6;
constexpr size_t kFileEntrySize = 16;
constexpr size_t kGroupEntrySize = 14;
constexpr int kSystemIconSize = 32;

bool IsPng(std::span<const uint8_t> d) {
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return d.size() >= 8 && std::memcmp(d.data(), kSig, 8) == 0;
}

ImageError ReadDirHeader(std::span<const uint8_t> d, IconDirectory& dir, size_t entrySize, size_t& count) {
    dir = IconDirectory{};
    if (!Fits(d.size(), 0, kDirHeaderSize)) return ImageError::Truncated;
    const uint16_t type = U16(d, 2);
    if (U16(d, 0) != 0 || (type != 1 && type != 2)) return ImageError::Corrupt;
    dir.cursor = type == 2;
    count = U16(d, 4);
    if (count == 0) return ImageError::Corrupt;
    if (!Fits(d.size(), kDirHeaderSize, count * entrySize)) return ImageError::Truncated;
    return ImageError::None;
}

// Bits per pixel of an entry's image from its own header, 0 when unknown.
uint16_t DepthOfImage(std::span<const uint8_t> img) {
    if (IsPng(img)) {
        // IHDR: bit depth at 24, colour type at 25.
        if (img.size() < 26) return 0;
        static const uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
        uint8_t type = img[25];
        return type < 7 ? uint16_t(img[24] * kChannels[type]) : 0;
    }
    if (img.size() < 16) return 0;
    return U16(img, 14);
}

uint16_t PlanesTimesBits(const IconDirEntry& e) {
    uint32_t bits = uint32_t(e.bitCount) * (e.planes ? e.planes : 1u);
    return uint16_t(bits > 0xFFFF ? 0xFFFF : bits);
}

int64_t Distance(const IconDirEntry& e, int cx, int cy) {
    int64_t dx = int64_t(e.width) - cx, dy = int64_t(e.height) - cy;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}

}  // namespace

ImageError ReadIconFileDirectory(std::span<const uint8_t> d, IconDirectory& dir) {
    size_t count = 0;
    ImageError e = ReadDirHeader(d, dir, kFileEntrySize, count);
    if (e != ImageError::None) return e;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kDirHeaderSize + i * kFileEntrySize;
        IconDirEntry entry;
        entry.width = d[at] ? d[at] : 256;
        entry.height = d[at + 1] ? d[at + 1] : 256;
        entry.colorCount = d[at + 2];
        entry.planes = U16(d, at + 4);
        entry.bitCount = U16(d, at + 6);
        entry.bytesInRes = U32(d, at + 8);
        entry.imageOffset = U32(d, at + 12);
        if (!dir.cursor && entry.bitCount != 0) {
            entry.depth = PlanesTimesBits(entry);
        } else if (Fits(d.size(), entry.imageOffset, 0)) {
            entry.depth = DepthOfImage(d.subspan(entry.imageOffset));
        }
        dir.entries.push_back(entry);
    }
    return ImageError::None;
}

ImageError ReadIconGroupDirectory(std::span<const uint8_t> d, IconDirectory& dir) {
    size_t count = 0;
    ImageError e = ReadDirHeader(d, dir, kGroupEntrySize, count);
    if (e != ImageError::None) return e;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kDirHeaderSize + i * kGroupEntrySize;
        IconDirEntry entry;
        if (dir.cursor) {
            // The height counts the XOR and the AND bitmaps.
            entry.width = U16(d, at) ? U16(d, at) : 256;
            entry.height = U16(d, at + 2) ? U16(d, at + 2) / 2u : 256;
        } else {
            entry.width = d[at] ? d[at] : 256;
            entry.height = d[at + 1] ? d[at + 1] : 256;
            entry.colorCount = d[at + 2];
        }
        entry.planes = U16(d, at + 4);
        entry.bitCount = U16(d, at + 6);
        entry.bytesInRes = U32(d, at + 8);
        entry.id = U16(d, at + 12);
        entry.depth = PlanesTimesBits(entry);
        if (entry.depth == 0) {
            entry.depth = entry.colorCount == 2 ? 1 : entry.colorCount == 16 ? 4 : entry.colorCount ? 8 : 0;
        }
        dir.entries.push_back(entry);
    }
    return ImageError::None;
}

int ChooseIconEntry(const IconDirectory& dir, int cx, int cy, UINT flags, int displayBits) {
    if (dir.entries.empty()) return -1;
    if (cx <= 0) cx = kSystemIconSize;
    if (cy <= 0) cy = kSystemIconSize;
    const int target = (flags & kIconLookupMonochrome) ? 1 : displayBits;
    // The closest size; on equal distance the larger image, which scales
    // down better than a small one scales up.
    int64_t bestDist = INT64_MAX;
    bool bestLarger = false;
    for (const IconDirEntry& e : dir.entries) {
        int64_t dist = Distance(e, cx, cy);
        bool larger = int64_t(e.width) >= cx && int64_t(e.height) >= cy;
        if (dist < bestDist || (dist == bestDist && larger && !bestLarger)) {
            bestDist = dist;
            bestLarger = larger;
        }
    }
    // Among the entries of that size: the deepest not beyond the target,
    // else the shallowest beyond it.
    int best = -1;
    for (size_t i = 0; i < dir.entries.size(); ++i) {
        const IconDirEntry& e = dir.entries[i];
        int64_t dist = Distance(e, cx, cy);
        bool larger = int64_t(e.width) >= cx && int64_t(e.height) >= cy;
        if (dist != bestDist || larger != bestLarger) continue;
        if (best < 0) {
            best = int(i);
            continue;
        }
        int d = e.depth, b = dir.entries[size_t(best)].depth;
        bool fits = d <= target, bestFits = b <= target;
        if ((fits && !bestFits) || (fits && bestFits && d > b) || (!fits && !bestFits && d < b)) best = int(i);
    }
    return best;
}

int LookupIconIdInDirectory(std::span<const uint8_t> groupData, bool icon, int cx, int cy, UINT flags,
                            int displayBits) {
    IconDirectory dir;
    if (ReadIconGroupDirectory(groupData, dir) != ImageError::None || dir.cursor == icon) return 0;
    int index = ChooseIconEntry(dir, cx, cy, flags, displayBits);
    return index < 0 ? 0 : dir.entries[size_t(index)].id;
}

ImageError DecodeIconImage(std::span<const uint8_t> data, bool cursorResource, IconImage& out, uint64_t maxPixels) {
    IconImage result;
    bool hotspotGiven = false;
    if (cursorResource) {
        if (!Fits(data.size(), 0, 4)) return ImageError::Truncated;
        result.hotspotX = U16(data, 0);
        result.hotspotY = U16(data, 2);
        hotspotGiven = true;
        data = data.subspan(4);
    }
    Image& color = result.color;
    if (IsPng(data)) {
        ImageError e = DecodePng(data, color, maxPixels);
        if (e != ImageError::None) return e;
        result.mask.resize(size_t(color.width) * color.height);
        for (size_t i = 0; i < result.mask.size(); ++i) result.mask[i] = color.pixels[i * 4 + 3] == 0;
    } else {
        DibInfo info;
        ImageError e = ReadDibHeader(data, info);
        if (e != ImageError::None) return e;
        if (info.compression != BI_RGB && info.compression != BI_BITFIELDS) return ImageError::Unsupported;
        // The stored height counts the XOR bitmap and the AND mask.
        const int64_t fullHeight = info.height < 0 ? -int64_t(info.height) : info.height;
        if (fullHeight < 2 || fullHeight % 2 != 0) return ImageError::Corrupt;
        const uint32_t w = uint32_t(info.width), h = uint32_t(fullHeight / 2);
        info.height = info.topDown ? -LONG(h) : LONG(h);
        const size_t xorSize = ((size_t(w) * info.bitCount + 31) / 32) * 4 * h;
        info.bitsSize = xorSize;
        // A 32-bit icon keeps its alpha in the fourth byte.
        const bool alphaByte = info.bitCount == 32 && info.compression == BI_RGB;
        if (alphaByte) info.masks[3] = 0xFF000000;
        if (info.bitsOffset > data.size()) return ImageError::Truncated;
        std::span<const uint8_t> bits = data.subspan(info.bitsOffset);
        e = DecodeDibBits(data, info, bits, color, maxPixels);
        if (e != ImageError::None) return e;
        if (alphaByte) {
            bool any = false;
            for (size_t i = 3; i < color.pixels.size() && !any; i += 4) any = color.pixels[i] != 0;
            color.hasAlpha = any;
            if (!any) {
                for (size_t i = 3; i < color.pixels.size(); i += 4) color.pixels[i] = 0xFF;
            }
        }
        const size_t maskStride = ((size_t(w) + 31) / 32) * 4;
        if (!Fits(bits.size(), xorSize, maskStride * h)) return ImageError::Truncated;
        const uint8_t* maskBits = bits.data() + xorSize;
        result.mask.resize(size_t(w) * h);
        for (uint32_t row = 0; row < h; ++row) {
            uint32_t y = info.topDown ? row : h - 1 - row;
            const uint8_t* src = maskBits + size_t(row) * maskStride;
            for (uint32_t x = 0; x < w; ++x) result.mask[size_t(y) * w + x] = (src[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    if (!hotspotGiven) {
        result.hotspotX = uint16_t(color.width / 2);
        result.hotspotY = uint16_t(color.height / 2);
    }
    out = std::move(result);
    return ImageError::None;
}

ImageError DecodeIconFile(std::span<const uint8_t> data, int cx, int cy, UINT flags, IconImage& out,
                          uint64_t maxPixels) {
    IconDirectory dir;
    ImageError e = ReadIconFileDirectory(data, dir);
    if (e != ImageError::None) return e;
    const IconDirEntry& entry = dir.entries[size_t(ChooseIconEntry(dir, cx, cy, flags))];
    if (!Fits(data.size(), entry.imageOffset, entry.bytesInRes)) return ImageError::Truncated;
    IconImage icon;
    e = DecodeIconImage(data.subspan(entry.imageOffset, entry.bytesInRes), false, icon, maxPixels);
    if (e != ImageError::None) return e;
    if (dir.cursor) {
        icon.hotspotX = entry.planes;
        icon.hotspotY = entry.bitCount;
    }
    out = std::move(icon);
    return ImageError::None;
}

}  // namespace platform::gdi
