// Pictures for the image-list tests: 32-bpp top-down DIB sections filled
// from a grid of letters, and a memory DC drawing into one.
#pragma once
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace imagelist_test {

inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kMagenta = RGB(255, 0, 255);
inline constexpr COLORREF kYellow = RGB(255, 255, 0);

// A 32-bpp top-down DIB section whose pixels the test reads and writes.
struct Dib {
    HBITMAP handle = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;

    Dib(int w, int h) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* p = nullptr;
        handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<std::uint32_t*>(p);
    }
    ~Dib() {
        if (handle) DeleteObject(handle);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    void Fill(COLORREF c) {
        for (int i = 0; i < width * height; ++i) Set(i % width, i / width, c);
    }
    void Set(int x, int y, COLORREF c, BYTE alpha = 0) {
        bits[y * width + x] = (std::uint32_t(alpha) << 24) | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    COLORREF At(int x, int y) const {
        const std::uint32_t p = bits[y * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Rows of letters, one per pixel: r g b w k (black) m (magenta) y.
    void Paint(const std::vector<std::string>& rows) {
        static const std::map<char, COLORREF> colors{{'r', kRed},   {'g', kGreen},   {'b', kBlue}, {'w', kWhite},
                                                     {'k', kBlack}, {'m', kMagenta}, {'y', kYellow}};
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) Set(x, y, colors.at(rows[y][x]));
    }
};

// A memory DC with a Dib selected.
struct Canvas {
    Dib dib;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    Canvas(int w, int h, COLORREF background) : dib(w, h) {
        dib.Fill(background);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, dib.handle);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return dib.At(x, y); }
};

}  // namespace imagelist_test
