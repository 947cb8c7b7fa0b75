// The seed inputs of the image fuzz target: small valid files of every
// format the decoders read, written by the encoders (and giflib for GIF).
#include "ImageFuzz.h"

#include <platform/gdi/ImageCodec.h>

#include <gif_lib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

using namespace platform::gdi;

namespace {

using Bytes = std::vector<uint8_t>;

// The channels are derived from v = (x + 3y) % colours, so a small `colours` limits the palette: 4
// gives at most four different pixels, which a 4-bit image can index. With 200 the images here
// never wrap, since 5 by 3 reaches only v = 10, or eleven values. The multiplications are cut to a
// byte, so v = 7 stores 280 as 24.
Image Sample(uint32_t w, uint32_t h, bool alpha, unsigned colours) {
    Image img;
    AllocateImage(img, w, h);
    img.hasAlpha = alpha;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = img.Pixel(x, y);
            unsigned v = (x + y * 3) % colours;
            p[0] = uint8_t(v * 40), p[1] = uint8_t(255 - v * 30), p[2] = uint8_t(v * 90);
            // In the 4-pixel-wide alpha image the columns get 0, 60, 120 and 180, so it holds
            // fully transparent and partly transparent pixels but no opaque one.
            p[3] = alpha ? uint8_t(x * 60) : 0xFF;
        }
    }
    return img;
}

// Writes the low byte first and drops anything above 16 bits; Put32 relies on that order by
// sending the low half before the high half.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A .bmp file with RLE bits: header, a colour table of `colours` entries.
Bytes RleBmp(uint32_t compression, uint16_t bpp, const Bytes& bits) {
    const uint32_t colours = 4;
    Bytes b = {'B', 'M'};
    // The size and the offset of the bits must follow the actual layout: 14 bytes of file header,
    // 40 of info header and 16 of colour table put the bits at 70, so 22 bytes of RLE data make a
    // file of 92.
    Put32(b, uint32_t(14 + 40 + colours * 4 + bits.size()));
    Put32(b, 0);
    Put32(b, 14 + 40 + colours * 4);
    // The image is 4 by 3 with a positive height, so the first RLE row is the bottom one.
    Put32(b, 40), Put32(b, 4), Put32(b, 3), Put16(b, 1), Put16(b, bpp), Put32(b, compression);
    Put32(b, uint32_t(bits.size())), Put32(b, 0), Put32(b, 0), Put32(b, colours), Put32(b, 0);
    // Four greys, 0x00, 0x40, 0x80 and 0xC0, with the reserved fourth byte left zero.
    for (uint32_t i = 0; i < colours; ++i) Put32(b, i * 0x404040);
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

// The giflib write callback. UserData is the pointer that was given to EGifOpen, and returning n
// reports the whole block as written; a smaller count would be taken as a write error.
int AppendGif(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

Bytes Gif(bool interlaced) {
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, AppendGif, &err);
    if (!gif) return out;
    // The graphics control extension below belongs to GIF89a, and the version goes out with the
    // screen descriptor, so it has to be chosen before that call.
    EGifSetGifVersion(gif, true);
    GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifPutScreenDesc(gif, 6, 9, 8, 0, map);
    GraphicsControlBlock gcb{};
    // Index 2, the blue entry, becomes transparent. The extension applies to the image that
    // follows it, so it must be written before the image descriptor.
    gcb.TransparentColor = 2;
    GifByteType ext[4];
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&gcb, ext)), ext);
    // The frame is 5 wide at left offset 1 on a screen 6 wide, so screen column 0 is covered by no
    // frame pixel.
    EGifPutImageDesc(gif, 1, 0, 5, 9, interlaced, nullptr);
    // giflib stores lines in the order they are put and does not reorder them for interlacing. In
    // the interlaced file the nine lines therefore land on rows 0, 8, 4, 2, 6, 1, 3, 5, 7.
    for (int y = 0; y < 9; ++y) {
        GifPixelType line[5];
        for (int x = 0; x < 5; ++x) line[x] = GifPixelType((x + y) % 4);
        EGifPutLine(gif, line, 5);
    }
    // Closing writes the trailer through AppendGif into `out`, so `out` is complete only after
    // this call. The screen descriptor took its own copy of the map, which leaves this one to be
    // freed here.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

// An .ico (or .cur) file around the given images.
Bytes IconFile(bool cursor, const std::vector<std::pair<uint32_t, Bytes>>& images) {
    Bytes b;
    Put16(b, 0), Put16(b, cursor ? 2 : 1), Put16(b, uint32_t(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image: three images
    // start at 54. Each entry then advances the offset by its own data size, so the data must be
    // appended in the same order as the entries.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (const auto& [size, data] : images) {
        b.push_back(uint8_t(size)), b.push_back(uint8_t(size)), b.push_back(0), b.push_back(0);
        Put16(b, 1), Put16(b, 32), Put32(b, uint32_t(data.size())), Put32(b, offset);
        offset += uint32_t(data.size());
    }
    for (const auto& image : images) b.insert(b.end(), image.second.begin(), image.second.end());
    return b;
}

// An icon DIB: the packed DIB with its height doubled and an AND mask.
Bytes IconDib(const Image& img, WORD bitCount) {
    Bytes dib;
    WritePackedDib(img, {bitCount, false}, dib);
    uint32_t height = img.height * 2;
    // Bytes 8 to 11 of the DIB are biHeight, after biSize and biWidth. An icon counts colour rows
    // and mask rows together there, so an image 4 high is stored as 8.
    for (int i = 0; i < 4; ++i) dib[8 + i] = uint8_t(height >> (8 * i));
    // Mask rows hold one bit per pixel padded to 32 bits, so widths 1 to 32 take 4 bytes. Rows
    // alternate between all clear and every other pixel set, which exercises both mask values.
    const size_t maskStride = ((img.width + 31) / 32) * 4;
    for (uint32_t y = 0; y < img.height; ++y)
        for (size_t i = 0; i < maskStride; ++i) dib.push_back(y % 2 ? 0xAA : 0x00);
    return dib;
}

}  // namespace

namespace image_fuzz {

int WriteSeedCorpus(const char* dir) {
    std::vector<std::pair<std::string, Bytes>> seeds;
    const Image rgb = Sample(5, 3, false, 200), rgba = Sample(4, 4, true, 200), few = Sample(7, 2, false, 4);
    // The tuples hold pointers to the images above, which saves copying the pixels. An encoding
    // that fails is left out of the corpus.
    for (auto [name, options, image] : {std::tuple{"bmp-1", DibWriteOptions{1, false}, &few},
                                        std::tuple{"bmp-4", DibWriteOptions{4, false}, &few},
                                        std::tuple{"bmp-8", DibWriteOptions{8, false}, &rgb},
                                        std::tuple{"bmp-24", DibWriteOptions{24, false}, &rgb},
                                        std::tuple{"bmp-32", DibWriteOptions{32, false}, &rgb},
                                        std::tuple{"bmp-32-v5", DibWriteOptions{32, true}, &rgba}}) {
        Bytes file;
        if (EncodeBmp(*image, options, file) == ImageError::None) seeds.emplace_back(name, file);
    }
    Bytes dib;
    if (WritePackedDib(few, {8, false}, dib) == ImageError::None) seeds.emplace_back("dib-8", dib);
    // Read in pairs: a run of three 1s, end of line; a literal 2, 3, 2 with a padding byte, one 1,
    // end of line; a delta two to the right, two 3s, end of bitmap. This covers each kind of RLE
    // code.
    seeds.emplace_back("bmp-rle8", RleBmp(BI_RLE8, 8, {3, 1, 0, 0, 0, 3, 2, 3, 2, 0, 1, 1, 0, 0, 0, 2, 2, 0, 2, 3, 0, 1}));
    seeds.emplace_back("bmp-rle4", RleBmp(BI_RLE4, 4, {7, 0x12, 0, 0, 0, 5, 0x12, 0x31, 0x20, 0, 0, 0, 4, 0x33, 0, 1}));
    Bytes png;
    if (EncodePng(rgb, png) == ImageError::None) seeds.emplace_back("png-rgb", png);
    if (EncodePng(rgba, png) == ImageError::None) seeds.emplace_back("png-rgba", png);
    Bytes jpeg;
    if (EncodeJpeg(Sample(17, 9, false, 200), 75, jpeg) == ImageError::None) seeds.emplace_back("jpeg", jpeg);
    seeds.emplace_back("gif", Gif(false));
    seeds.emplace_back("gif-interlaced", Gif(true));
    Bytes iconPng;
    EncodePng(rgba, iconPng);
    seeds.emplace_back("ico", IconFile(false, {{4, IconDib(rgba, 32)}, {4, iconPng}, {7, IconDib(few, 4)}}));
    seeds.emplace_back("cur", IconFile(true, {{5, IconDib(rgb, 24)}}));

    // Opening a file does not create missing directories, so this comes first. A seed whose file
    // cannot be opened or written leaves its stream failed and is not counted.
    std::filesystem::create_directories(dir);
    int written = 0;
    for (const auto& [name, data] : seeds) {
        std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        written += out.good() ? 1 : 0;
    }
    return written;
}

}  // namespace image_fuzz
