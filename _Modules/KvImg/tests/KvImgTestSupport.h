// What the image compressor's tests share: a fresh folder and cleared
// message box records per test, packed DIBs built field by field, JPEG files
// written with libjpeg itself (greyscale, CMYK, YCCK), the 24-bit DIBs the
// decoder answers read back as pictures, and djpeg as the independent
// decoder of what the compressor writes.
#pragma once
#include <gtest/gtest.h>

#include <afxwin.h>
#include <platform/test_folder.h>
#include <platform/testing.h>

#include "JpegLib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace kvimg_test {

struct Rgb {
    BYTE r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A picture, rows top first, 3 bytes a pixel: red, green, blue.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<BYTE> rgb;
    Rgb At(int x, int y) const {
        const BYTE* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

inline Picture MakePicture(int width, int height, const std::function<Rgb(int, int)>& colour) {
    Picture p{width, height, std::vector<BYTE>(static_cast<size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            BYTE* q = &p.rgb[(static_cast<size_t>(y) * width + x) * 3];
            q[0] = c.r, q[1] = c.g, q[2] = c.b;
        }
    return p;
}

// A smooth picture that JPEG keeps close: slow ramps in every channel.
inline Picture Gradient(int width, int height) {
    return MakePicture(width, height, [](int x, int y) {
        return Rgb{static_cast<BYTE>(std::min(255, 30 + 3 * x)), static_cast<BYTE>(std::min(255, 50 + 3 * y)),
                   static_cast<BYTE>(std::min(255, 100 + (x + y) / 2))};
    });
}

// A packed DIB in a movable global block: a 40-byte info header with the
// given fields, the bytes that follow it (colour table or masks) and the
// pixel rows as given.
inline HGLOBAL MakeDib(LONG width, LONG height, WORD bits, DWORD compression, DWORD colorsUsed,
                       const std::vector<BYTE>& afterHeader, const std::vector<BYTE>& rows) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bits;
    header.biCompression = compression;
    header.biClrUsed = colorsUsed;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof header + afterHeader.size() + rows.size());
    auto* p = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(p, &header, sizeof header);
    if (!afterHeader.empty()) std::memcpy(p + sizeof header, afterHeader.data(), afterHeader.size());
    if (!rows.empty()) std::memcpy(p + sizeof header + afterHeader.size(), rows.data(), rows.size());
    GlobalUnlock(block);
    return block;
}

// The picture as a 24-bit DIB, bottom-up (or top-down), rows padded.
inline HGLOBAL MakeDib24(const Picture& picture, bool topDown = false) {
    const size_t rowSize = (static_cast<size_t>(picture.width) * 24 + 31) / 32 * 4;
    std::vector<BYTE> rows(rowSize * picture.height, 0);
    for (int y = 0; y < picture.height; ++y) {
        BYTE* row = &rows[(topDown ? y : picture.height - 1 - y) * rowSize];
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = picture.At(x, y);
            row[3 * x] = c.b, row[3 * x + 1] = c.g, row[3 * x + 2] = c.r;
        }
    }
    return MakeDib(picture.width, topDown ? -picture.height : picture.height, 24, BI_RGB, 0, {}, rows);
}

// The decoder's answer read back: its header must be the 24-bit one the
// decoder writes and its block exactly header plus padded rows.
inline Picture ReadDib24(HGLOBAL dib) {
    Picture p;
    const SIZE_T size = GlobalSize(dib);
    auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    if (bytes == nullptr || size < sizeof(BITMAPINFOHEADER)) {
        ADD_FAILURE() << "no DIB";
        return p;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, bytes, sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(h.biSizeImage, 0u);
    EXPECT_EQ(h.biXPelsPerMeter, 0);
    EXPECT_EQ(h.biYPelsPerMeter, 0);
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_EQ(h.biClrImportant, 0u);
    EXPECT_GT(h.biHeight, 0) << "bottom-up";
    const size_t rowSize = (static_cast<size_t>(h.biWidth) * 24 + 31) / 32 * 4;
    EXPECT_EQ(size, 40 + rowSize * h.biHeight);
    if (size != 40 + rowSize * h.biHeight) {
        GlobalUnlock(dib);
        return p;
    }
    p.width = h.biWidth;
    p.height = h.biHeight;
    p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y) {
        const BYTE* row = bytes + 40 + (p.height - 1 - y) * rowSize;
        for (int x = 0; x < p.width; ++x) {
            BYTE* q = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
            q[0] = row[3 * x + 2], q[1] = row[3 * x + 1], q[2] = row[3 * x];
        }
    }
    GlobalUnlock(dib);
    return p;
}

// The largest difference of any channel, and the mean one.
struct Difference {
    int largest = 0;
    double mean = 0;
};
inline Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) {
        ADD_FAILURE() << "sizes differ: " << a.width << "x" << a.height << " and " << b.width << "x" << b.height;
        d.largest = 255;
        return d;
    }
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        const int diff = std::abs(a.rgb[i] - b.rgb[i]);
        d.largest = std::max(d.largest, diff);
        sum += diff;
    }
    d.mean = a.rgb.empty() ? 0 : sum / static_cast<double>(a.rgb.size());
    return d;
}

// djpeg on the PATH, or empty.
inline std::string DjpegPath() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/djpeg";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

#define KVIMG_REQUIRE_DJPEG()                                                                                   \
    if (kvimg_test::DjpegPath().empty())                                                                        \
    GTEST_SKIP() << "djpeg is not installed (Debian package libjpeg-turbo-progs, which ./setup installs): the " \
                    "JPEG files cannot be checked by an independent decoder"

// The file decoded by djpeg as a binary PPM (colour) or PGM (grey, given
// as three equal channels); nullopt when djpeg refused it.
inline std::optional<Picture> DecodeWithDjpeg(const std::string& jpegPath, const std::string& outPath) {
    const std::string command = "'" + DjpegPath() + "' -pnm -outfile '" + outPath + "' '" + jpegPath + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    FILE* f = std::fopen(outPath.c_str(), "rb");
    if (f == nullptr) return std::nullopt;
    char magic[3] = {};
    int width = 0, height = 0, maxval = 0;
    const bool header = std::fscanf(f, "%2s %d %d %d", magic, &width, &height, &maxval) == 4;
    std::fgetc(f);  // the one white space after the header
    const bool colour = std::strcmp(magic, "P6") == 0;
    if (!header || maxval != 255 || (!colour && std::strcmp(magic, "P5") != 0)) {
        std::fclose(f);
        return std::nullopt;
    }
    const size_t channels = colour ? 3 : 1;
    std::vector<BYTE> data(static_cast<size_t>(width) * height * channels);
    const size_t got = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    if (got != data.size()) return std::nullopt;
    Picture p{width, height, {}};
    if (colour) {
        p.rgb = std::move(data);
    } else {
        p.rgb.reserve(data.size() * 3);
        for (BYTE v : data) p.rgb.insert(p.rgb.end(), {v, v, v});
    }
    return p;
}

// Writes a JPEG of `components` samples a pixel in colour space `in`, stored
// as `stored`, with libjpeg itself; sample(x, y, c) gives each sample.
inline bool WriteJpegWithLibjpeg(const std::string& path, int width, int height, int components, J_COLOR_SPACE in,
                                 J_COLOR_SPACE stored, const std::function<BYTE(int, int, int)>& sample,
                                 int quality = 95) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = in;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, stored);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * components);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) row[static_cast<size_t>(x) * components + c] = sample(x, y, c);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

inline std::vector<BYTE> FileBytes(const std::string& path) {
    std::vector<BYTE> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        BYTE buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes, size_t count) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, std::min(count, bytes.size()), f);
    std::fclose(f);
}

// The captions of the message boxes shown since the test began, in order.
inline std::vector<std::string> BoxCaptions() {
    std::vector<std::string> captions;
    for (const auto& box : platform::testing::RecordedMessageBoxes()) captions.push_back(box.caption);
    return captions;
}

}  // namespace kvimg_test

// A folder of the test's own and no message box records from before it.
class KvImgTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        platform::testing::ClearRecordedMessageBoxes();
        platform::testing::ClearMessageBoxAnswers();
    }
};
