// A small memory DC over a 32-bpp DIB section for the drawing tests, and
// its pixels as rows of characters so that tables show what was drawn.
#pragma once
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace drawtest {

inline HBITMAP MakeSection(int width, int height, int bpp, void** bits, const RGBQUAD* colors = nullptr,
                           int colorCount = 0) {
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = -height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(bpp);
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biClrUsed = static_cast<DWORD>(colorCount);
    for (int i = 0; i < colorCount; ++i) info->bmiColors[i] = colors[i];
    return CreateDIBSection(nullptr, info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// A white canvas of `width` x `height` pixels in a memory DC.
class Canvas {
public:
    Canvas(int width, int height, int bpp = 32, const RGBQUAD* colors = nullptr, int colorCount = 0)
        : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = MakeSection(width, height, bpp, &bits_, colors, colorCount);
        old_ = SelectObject(dc_, bitmap_);
        if (bpp > 8) Clear(RGB(255, 255, 255));
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    bool Valid() const { return dc_ && bitmap_ && bits_; }

    void Clear(COLORREF color) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) SetPixelV(dc_, x, y, color);
    }

    // One character per pixel: '.' white, '#' black, a letter from
    // `names` for other colours, '?' for colours not named.
    std::vector<std::string> Rows(const std::map<COLORREF, char>& names = {}) const {
        std::vector<std::string> rows;
        for (int y = 0; y < height_; ++y) {
            std::string row;
            for (int x = 0; x < width_; ++x) {
                const COLORREF c = GetPixel(dc_, x, y);
                auto it = names.find(c);
                if (it != names.end())
                    row += it->second;
                else if (c == RGB(255, 255, 255))
                    row += '.';
                else if (c == RGB(0, 0, 0))
                    row += '#';
                else
                    row += '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The pixels that are not white, as (x, y) pairs in row order.
    std::vector<POINT> Inked() const {
        std::vector<POINT> out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (GetPixel(dc_, x, y) != RGB(255, 255, 255)) out.push_back(POINT{x, y});
        return out;
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

// Selects an object for the scope and deletes it afterwards.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object) { old_ = SelectObject(dc, object); }
    ~Selected() {
        SelectObject(dc_, old_);
        DeleteObject(object_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ old_ = nullptr;
};

}  // namespace drawtest
