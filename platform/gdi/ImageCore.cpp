// The image type's allocation, format sniffing and the dispatching decoder.
#include <platform/gdi/ImageCodec.h>

#include <cstring>
#include <new>

namespace platform::gdi {

const char* ImageErrorName(ImageError error) {
    switch (error) {
    case ImageError::None: return "none";
    case ImageError::Truncated: return "truncated";
    case ImageError::Corrupt: return "corrupt";
    case ImageError::Unsupported: return "unsupported";
    case ImageError::TooLarge: return "too large";
    case ImageError::InvalidArgument: return "invalid argument";
    case ImageError::UnknownFormat: return "unknown format";
    }
    return "unknown";
}

ImageError AllocateImage(Image& image, uint32_t width, uint32_t height, uint64_t maxPixels) {
    if (width == 0 || height == 0) return ImageError::InvalidArgument;
    if (width > kMaxImageDimension || height > kMaxImageDimension) return ImageError::TooLarge;
    uint64_t pixels = uint64_t(width) * height;
    if (pixels > maxPixels || pixels > kMaxImagePixels) return ImageError::TooLarge;
    image = Image{};
    try {
        image.pixels.resize(pixels * 4);
    } catch (const std::bad_alloc&) {
        return ImageError::TooLarge;
    }
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 0xFF;
    image.width = width;
    image.height = height;
    return ImageError::None;
}

ImageFormat SniffImageFormat(std::span<const uint8_t> d) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (d.size() >= 8 && std::memcmp(d.data(), kPng, 8) == 0) return ImageFormat::Png;
    if (d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return ImageFormat::Jpeg;
    if (d.size() >= 6 && (std::memcmp(d.data(), "GIF87a", 6) == 0 || std::memcmp(d.data(), "GIF89a", 6) == 0))
        return ImageFormat::Gif;
    if (d.size() >= 2 && d[0] == 'B' && d[1] == 'M') return ImageFormat::Bmp;
    if (d.size() >= 6 && d[0] == 0 && d[1] == 0 && d[3] == 0 && (d[2] == 1 || d[2] == 2) && (d[4] | d[5]) != 0)
        return d[2] == 1 ? ImageFormat::Ico : ImageFormat::Cur;
    return ImageFormat::Unknown;
}

ImageError DecodeImage(std::span<const uint8_t> data, Image& out, uint64_t maxPixels) {
    switch (SniffImageFormat(data)) {
    case ImageFormat::Png: return DecodePng(data, out, maxPixels);
    case ImageFormat::Jpeg: return DecodeJpeg(data, out, maxPixels);
    case ImageFormat::Gif: return DecodeGif(data, out, maxPixels);
    case ImageFormat::Bmp: return DecodeBmp(data, out, nullptr, maxPixels);
    case ImageFormat::Ico:
    case ImageFormat::Cur: {
        IconImage icon;
        // The largest, deepest entry: the closest to the largest size.
        ImageError e = DecodeIconFile(data, 0x7FFF, 0x7FFF, 0, icon, maxPixels);
        if (e != ImageError::None) return e;
        // Without an alpha channel the AND mask makes the black pixels under
        // it transparent (the others invert the screen, which an image
        // cannot express; they stay opaque).
        Image& color = icon.color;
        if (!color.hasAlpha) {
            for (size_t i = 0; i < icon.mask.size(); ++i) {
                uint8_t* p = &color.pixels[i * 4];
                if (icon.mask[i] && p[0] == 0 && p[1] == 0 && p[2] == 0) {
                    p[3] = 0;
                    color.hasAlpha = true;
                }
            }
        }
        out = std::move(color);
        return ImageError::None;
    }
    case ImageFormat::Unknown: break;
    }
    return ImageError::UnknownFormat;
}

}  // namespace platform::gdi
