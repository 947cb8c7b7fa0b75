// Packed DIBs against the desktop's image files, and its rich text.
#include "SdlBackendImageFormats.h"

#include <platform/gdi/ImageCodec.h>

#include <algorithm>

namespace platform::user {

DesktopImageFiles EncodeDesktopImage(const std::vector<BYTE>& packedDib) {
    DesktopImageFiles files;
    gdi::Image image;
    if (gdi::ReadPackedDib(packedDib, image) != gdi::ImageError::None) return files;
    if (gdi::EncodePng(image, files.png) != gdi::ImageError::None) files.png.clear();
    gdi::DibWriteOptions options;
    options.bitCount = image.hasAlpha ? 32 : 24;
    options.v5Header = image.hasAlpha;  // V5 masks keep the alpha for readers
    if (gdi::EncodeBmp(image, options, files.bmp) != gdi::ImageError::None) files.bmp.clear();
    return files;
}

std::optional<std::vector<BYTE>> DecodeDesktopImage(const std::vector<BYTE>& file) {
    gdi::Image image;
    gdi::ImageError error = gdi::ImageError::UnknownFormat;
    switch (gdi::SniffImageFormat(file)) {
    case gdi::ImageFormat::Png: error = gdi::DecodePng(file, image); break;
    case gdi::ImageFormat::Bmp: error = gdi::DecodeBmp(file, image); break;
    default: break;
    }
    if (error != gdi::ImageError::None) return std::nullopt;
    gdi::DibWriteOptions options;
    options.bitCount = image.hasAlpha ? 32 : 24;
    std::vector<BYTE> dib;
    if (gdi::WritePackedDib(image, options, dib) != gdi::ImageError::None || dib.empty()) return std::nullopt;
    return dib;
}

std::optional<std::string> DesktopRichText(const std::vector<BYTE>& bytes) {
    std::string rtf(bytes.begin(), std::find(bytes.begin(), bytes.end(), BYTE{0}));
    if (rtf.empty()) return std::nullopt;
    return rtf;
}

}  // namespace platform::user
