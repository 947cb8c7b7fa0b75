// Test support: pictures compared with golden PNG images.
//
//   QUILLET_GOLDEN_UPDATE=1   writes the pictures as the new goldens
//   QUILLET_GOLDEN_OUT=<dir>  keeps <scene>.actual.png and <scene>.diff.png
//                             there (the diff: the golden faded, pixels off
//                             by an edge's one-pixel move orange, others red)
//
// Text is anti-aliased, so the comparison has a tolerance: a pixel matches
// when no channel differs by more than kChannelTolerance (48 of 255).  A
// pixel beyond it whose colour lies within the tolerance somewhere in the
// golden's 3x3 neighbourhood, while the golden's colour lies in the
// picture's, is an edge moved by one pixel: up to kShiftedFraction (0.25%)
// of the picture may be such.  Any other pixel beyond the tolerance counts
// against kUnexplainedFraction (0.02%, about ten pixels of a 400 x 120
// picture).  A missing underline, border or highlight edge, or a span off by
// a character, is far more than that.
#pragma once

#include <platform/gdi/ImageCodec.h>
#include <platform/test_paths.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

namespace gdi = platform::gdi;

constexpr int kChannelTolerance = 48;
constexpr double kShiftedFraction = 0.0025;
constexpr double kUnexplainedFraction = 0.0002;

inline int GoldenChannelDiff(const uint8_t* a, const uint8_t* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Whether the colour lies within the tolerance at (x, y) of the image or at
// one of its eight neighbours.
inline bool ColourWithinOnePixel(const gdi::Image& image, uint32_t x, uint32_t y, const uint8_t* colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = static_cast<int>(x) + dx, ny = static_cast<int>(y) + dy;
            if (nx < 0 || ny < 0 || nx >= static_cast<int>(image.width) || ny >= static_cast<int>(image.height))
                continue;
            if (GoldenChannelDiff(image.Pixel(static_cast<uint32_t>(nx), static_cast<uint32_t>(ny)), colour) <=
                kChannelTolerance)
                return true;
        }
    return false;
}

enum class GoldenVerdict : uint8_t { Match, Shifted, Unexplained };

struct GoldenDiff {
    int maxChannel = 0;
    long beyond = 0;        // pixels beyond the channel tolerance
    long shifted = 0;       // of those, the ones an edge's one-pixel move explains
    long unexplained = 0;
    RECT box{INT_MAX, INT_MAX, -1, -1};  // bounds of the unexplained pixels
    std::vector<GoldenVerdict> verdicts;
};

inline GoldenDiff CompareWithGolden(const gdi::Image& actual, const gdi::Image& golden) {
    GoldenDiff d;
    d.verdicts.assign(static_cast<size_t>(actual.width) * actual.height, GoldenVerdict::Match);
    for (uint32_t y = 0; y < actual.height; ++y)
        for (uint32_t x = 0; x < actual.width; ++x) {
            const uint8_t* a = actual.Pixel(x, y);
            const uint8_t* g = golden.Pixel(x, y);
            const int diff = GoldenChannelDiff(a, g);
            d.maxChannel = std::max(d.maxChannel, diff);
            if (diff <= kChannelTolerance) continue;
            ++d.beyond;
            GoldenVerdict& v = d.verdicts[static_cast<size_t>(y) * actual.width + x];
            if (ColourWithinOnePixel(golden, x, y, a) && ColourWithinOnePixel(actual, x, y, g)) {
                ++d.shifted;
                v = GoldenVerdict::Shifted;
                continue;
            }
            ++d.unexplained;
            v = GoldenVerdict::Unexplained;
            const LONG lx = static_cast<LONG>(x), ly = static_cast<LONG>(y);
            d.box = RECT{std::min(d.box.left, lx), std::min(d.box.top, ly), std::max(d.box.right, lx),
                         std::max(d.box.bottom, ly)};
        }
    return d;
}

inline bool WithinGoldenTolerance(const GoldenDiff& d, const gdi::Image& image) {
    const double pixels = static_cast<double>(image.width) * image.height;
    return d.shifted <= kShiftedFraction * pixels && d.unexplained <= kUnexplainedFraction * pixels;
}

// The golden faded towards white, shifted pixels orange, unexplained red.
inline gdi::Image GoldenDiffImage(const gdi::Image& golden, const GoldenDiff& d) {
    gdi::Image out = golden;
    out.hasAlpha = false;
    for (uint32_t y = 0; y < out.height; ++y)
        for (uint32_t x = 0; x < out.width; ++x) {
            uint8_t* p = out.Pixel(x, y);
            const GoldenVerdict v = d.verdicts[static_cast<size_t>(y) * out.width + x];
            if (v == GoldenVerdict::Match) {
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(255 - (255 - p[c]) / 4);
            } else {
                p[0] = 0;
                p[1] = v == GoldenVerdict::Shifted ? 160 : 0;
                p[2] = 255;
            }
            p[3] = 255;
        }
    return out;
}

inline bool ReadGoldenPng(const std::string& path, gdi::Image* image) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return gdi::DecodePng(bytes, *image) == gdi::ImageError::None;
}

inline bool WriteGoldenPng(const std::string& path, const gdi::Image& image) {
    std::vector<uint8_t> png;
    if (gdi::EncodePng(image, png) != gdi::ImageError::None) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

// A picture from COLORREF pixels, rows top-down.
inline gdi::Image ImageFromPixels(const std::vector<COLORREF>& pixels, uint32_t width, uint32_t height) {
    gdi::Image image;
    EXPECT_EQ(gdi::AllocateImage(image, width, height), gdi::ImageError::None);
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x) {
            const COLORREF c = pixels[static_cast<size_t>(y) * image.width + x];
            uint8_t* p = image.Pixel(x, y);
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
            p[3] = 255;
        }
    return image;
}

// Compares the picture with the scene's golden in tests/golden (or writes it
// as the golden when asked to).
inline void ExpectGolden(const gdi::Image& actual, const std::string& scene) {
    const std::string goldenPath = std::string(platform::testing::BuildPath("QLT_GOLDEN_DIR")) + "/" + scene + ".png";
    const char* update = std::getenv("QUILLET_GOLDEN_UPDATE");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(platform::testing::BuildPath("QLT_GOLDEN_DIR"));
        EXPECT_TRUE(WriteGoldenPng(goldenPath, actual)) << goldenPath;
        return;
    }
    gdi::Image golden;
    const bool haveGolden = ReadGoldenPng(goldenPath, &golden);
    const char* outDir = std::getenv("QUILLET_GOLDEN_OUT");
    std::string outBase;
    if (outDir && *outDir) {
        std::filesystem::create_directories(outDir);
        outBase = std::string(outDir) + "/" + scene;
        EXPECT_TRUE(WriteGoldenPng(outBase + ".actual.png", actual));
    }
    ASSERT_TRUE(haveGolden) << "no golden " << goldenPath << " (QUILLET_GOLDEN_UPDATE=1 writes it)";
    ASSERT_EQ(golden.width, actual.width) << goldenPath;
    ASSERT_EQ(golden.height, actual.height) << goldenPath;
    const GoldenDiff d = CompareWithGolden(actual, golden);
    if (!outBase.empty()) {
        EXPECT_TRUE(WriteGoldenPng(outBase + ".diff.png", GoldenDiffImage(golden, d)));
    }
    const double pixels = static_cast<double>(actual.width) * actual.height;
    auto percent = [&](double n) {
        std::ostringstream out;
        out << std::fixed << std::setprecision(3) << 100.0 * n / pixels << "%";
        return out.str();
    };
    EXPECT_TRUE(WithinGoldenTolerance(d, actual))
        << scene << ": max channel difference " << d.maxChannel << "; " << d.beyond << " pixels ("
        << percent(static_cast<double>(d.beyond)) << ") beyond " << kChannelTolerance << ", of them " << d.shifted
        << " (" << percent(static_cast<double>(d.shifted)) << ", allowed " << percent(kShiftedFraction * pixels)
        << ") where an edge moved by one pixel and " << d.unexplained << " ("
        << percent(static_cast<double>(d.unexplained)) << ", allowed " << percent(kUnexplainedFraction * pixels)
        << ") otherwise, within x " << d.box.left << "-" << d.box.right << ", y " << d.box.top << "-"
        << d.box.bottom;
}

}  // namespace golden
