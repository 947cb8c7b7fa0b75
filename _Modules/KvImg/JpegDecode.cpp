// libjpeg decodes with its default output settings (RGB for colour, one
// grey component for greyscale), except that four-component images (CMYK,
// and YCCK which libjpeg turns into CMYK) come out as CMYK and are turned
// into RGB here.  Files with an Adobe marker hold their inks inverted (255
// is no ink), as the programs that write such files store them.  A fatal
// error comes back to the return point after its handler showed it, and
// everything decoding had taken is released there.
#include <afx.h>
#include <wingdi.h>

#include "JpegDecode.h"
#include "JpegErrors.h"
#include "JpegFileSource.h"

#include <cstdlib>
#include <cstring>

namespace {

// libjpeg's working memory for one image (the whole-image buffers of
// progressive files); past it libjpeg fails instead of allocating.
constexpr long kJpegMaxDecoderMemory = 512L * 1024 * 1024;
// The largest decoded image taken: a 600-dpi page is about a fifth of it.
// A header that asks for more is answered as memory that cannot be had.
constexpr size_t kJpegMaxImageBytes = 512u * 1024 * 1024;

void KvJpegOutOfMemory() { AfxMessageBox("JpegFile :\nOut of memory", MB_OK | MB_ICONERROR); }

// Ink and its inverse multiplied back into light, rounded.
inline BYTE KvJpegInk(unsigned light, unsigned black) { return static_cast<BYTE>((light * black + 127) / 255); }

void KvJpegCopyRow(BYTE* out, const JSAMPLE* in, JDIMENSION width, int components, bool invertedInks) {
    if (components == 3) {
        std::memcpy(out, in, static_cast<size_t>(width) * 3);
        return;
    }
    if (components == 1) {
        for (JDIMENSION x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = in[x];
        return;
    }
    for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
        const unsigned c = invertedInks ? in[0] : 255u - in[0];
        const unsigned m = invertedInks ? in[1] : 255u - in[1];
        const unsigned y = invertedInks ? in[2] : 255u - in[2];
        const unsigned k = invertedInks ? in[3] : 255u - in[3];
        out[0] = KvJpegInk(c, k);
        out[1] = KvJpegInk(m, k);
        out[2] = KvJpegInk(y, k);
    }
}

}  // namespace

// Plain data only in this frame, so that the jump back from a fatal error
// skips no destructor.
BYTE* ReadJpeg(CFile* file, int* width, int* height) {
    *width = 0;
    *height = 0;
    KVJPEG_ERRORMGR jerr;
    jpeg_decompress_struct cinfo;
    BYTE* volatile image = nullptr;
    cinfo.err = KvJpegErrors(&jerr);
    if (setjmp(jerr.returnPoint)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(image);
        *width = 0;
        *height = 0;
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kJpegMaxDecoderMemory;
    KvJpegFileSource(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) cinfo.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&cinfo);
    const int components = cinfo.output_components;
    if (components != 1 && components != 3 && !(components == 4 && cinfo.out_color_space == JCS_CMYK))
        ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);
    const bool invertedInks = cinfo.saw_Adobe_marker != FALSE;

    const size_t rowBytes = static_cast<size_t>(cinfo.output_width) * 3;
    const size_t imageBytes = rowBytes * cinfo.output_height;
    image = imageBytes <= kJpegMaxImageBytes ? static_cast<BYTE*>(std::malloc(imageBytes)) : nullptr;
    if (image == nullptr) {
        KvJpegOutOfMemory();
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    *width = static_cast<int>(cinfo.output_width);
    *height = static_cast<int>(cinfo.output_height);
    JSAMPARRAY samples = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                     cinfo.output_width * static_cast<JDIMENSION>(components), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION y = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, samples, 1) != 1) ERREXIT(&cinfo, JERR_BAD_STATE);
        KvJpegCopyRow(image + y * rowBytes, samples[0], cinfo.output_width, components, invertedInks);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

int SwapRedBlue(BYTE* buffer, int width, int height) {
    if (buffer == nullptr) return 0;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < pixels; ++i, buffer += 3) {
        const BYTE red = buffer[0];
        buffer[0] = buffer[2];
        buffer[2] = red;
    }
    return 1;
}

BYTE* PadRows(const BYTE* buffer, int width, int height, int* rowSize) {
    if (buffer == nullptr) return nullptr;
    const size_t padded = (static_cast<size_t>(width) * 24 + 31) / 32 * 4;
    *rowSize = static_cast<int>(padded);
    auto* rows = static_cast<BYTE*>(std::calloc(static_cast<size_t>(height), padded));
    if (rows == nullptr) return nullptr;
    const size_t pixelBytes = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(rows + y * padded, buffer + y * pixelBytes, pixelBytes);
    return rows;
}

int FlipRows(BYTE* buffer, int rowSize, int height) {
    if (buffer == nullptr) return 0;
    const size_t size = static_cast<size_t>(rowSize);
    for (int i = 0; i < (height + 1) / 2; ++i) {
        BYTE* top = buffer + i * size;
        BYTE* bottom = buffer + (height - 1 - i) * size;
        for (size_t b = 0; b < size; ++b) {
            const BYTE t = top[b];
            top[b] = bottom[b];
            bottom[b] = t;
        }
    }
    return 1;
}

HGLOBAL KvImgDecodeToDib(CFile* file) {
    int width = 0;
    int height = 0;
    BYTE* image = ReadJpeg(file, &width, &height);
    if (image == nullptr) return nullptr;
    SwapRedBlue(image, width, height);
    int rowSize = 0;
    BYTE* rows = PadRows(image, width, height, &rowSize);
    std::free(image);
    if (rows == nullptr) {
        KvJpegOutOfMemory();
        return nullptr;
    }
    FlipRows(rows, rowSize, height);

    static_assert(sizeof(BITMAPINFOHEADER) == 40, "the DIB's header is 40 bytes");
    const size_t pixelBytes = static_cast<size_t>(rowSize) * static_cast<size_t>(height);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + pixelBytes);
    BYTE* dib = block != nullptr ? static_cast<BYTE*>(::GlobalLock(block)) : nullptr;
    if (dib == nullptr) {
        if (block != nullptr) ::GlobalFree(block);
        std::free(rows);
        KvJpegOutOfMemory();
        return nullptr;
    }
    BITMAPINFOHEADER header;
    std::memset(&header, 0, sizeof header);
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::memcpy(dib, &header, sizeof header);
    std::memcpy(dib + sizeof header, rows, pixelBytes);
    ::GlobalUnlock(block);
    std::free(rows);
    return block;
}
