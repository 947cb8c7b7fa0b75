// Test support: bitmaps filled with one colour, and a bitmap's pixels read
// back as COLORREF values.
#pragma once

#include "layout/TextOut.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

// A bitmap of w x h pixels compatible with the device context, filled with
// the colour; the caller deletes it.
inline HBITMAP SolidBitmap(HDC compatible, int w, int h, COLORREF colour) {
    HBITMAP bitmap = CreateCompatibleBitmap(compatible, w, h);
    HDC mem = CreateCompatibleDC(compatible);
    HGDIOBJ old = SelectObject(mem, bitmap);
    RECT all{0, 0, w, h};
    FillRectWithColour(mem, &all, colour);
    SelectObject(mem, old);
    DeleteDC(mem);
    return bitmap;
}

// Every pixel of a w x h bitmap, rows top-down.
inline std::vector<COLORREF> ReadBitmapPixels(HDC dc, HBITMAP bitmap, int w, int h) {
    std::vector<COLORREF> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint8_t> bits(out.size() * 4);
    EXPECT_EQ(GetDIBits(dc, bitmap, 0, static_cast<UINT>(h), bits.data(), &info, DIB_RGB_COLORS), h);
    for (size_t i = 0; i < out.size(); ++i) out[i] = RGB(bits[i * 4 + 2], bits[i * 4 + 1], bits[i * 4]);
    return out;
}
