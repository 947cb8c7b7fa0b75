// Test support: a picture of what an owner-drawn button draws.  The button's
// Draw paints into a 32-bit surface first filled with the paper colour, so
// tests can count and probe its pixels without a window on screen.
#pragma once
#include <uisupport/Button1.h>

#include <vector>

namespace uisupport::testing {

class ButtonPicture {
public:
    static constexpr COLORREF kPaper = RGB(250, 250, 240);

    explicit ButtonPicture(CButton1& button) {
        CRect client;
        button.GetClientRect(&client);
        m_width = client.Width();
        m_height = client.Height();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = m_width;
        info.bmiHeader.biHeight = -m_height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        dc.FillSolidRect(client, kPaper);
        button.Draw(&dc, client);
        const auto* pixels = static_cast<const DWORD*>(bits);
        for (int i = 0; i < m_width * m_height; ++i)
            m_pixels.push_back(RGB((pixels[i] >> 16) & 0xFF, (pixels[i] >> 8) & 0xFF, pixels[i] & 0xFF));
        ::SelectObject(dc.GetSafeHdc(), old);
        ::DeleteObject(bitmap);
    }

    // The pixel at (x, y); CLR_INVALID outside the picture.
    COLORREF At(int x, int y) const {
        return x >= 0 && y >= 0 && x < m_width && y < m_height ? m_pixels[y * m_width + x] : CLR_INVALID;
    }
    // Pixels of the colour (a palette-relative colour counts as its RGB).
    int Count(COLORREF colour) const {
        int n = 0;
        for (COLORREF c : m_pixels) n += c == (colour & 0xFFFFFF);
        return n;
    }
    // Pixels whose red clearly leads green and blue.
    int CountReddish() const {
        int n = 0;
        for (COLORREF c : m_pixels)
            if (GetRValue(c) > GetGValue(c) + 60 && GetRValue(c) > GetBValue(c) + 60) ++n;
        return n;
    }
    int Area() const { return m_width * m_height; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;
};

}  // namespace uisupport::testing
