// ClientPicture: a window's client area painted by WM_PRINTCLIENT into a
// top-down 32-bit DIB section, kept as pixels for tests to read.
#include <platform/testing.h>

#include <algorithm>
#include <cstring>

namespace platform::testing {

ClientPicture::ClientPicture(HWND hwnd, UINT flags) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    width_ = std::max<int>(0, rc.right);
    height_ = std::max<int>(0, rc.bottom);
    if (width_ == 0 || height_ == 0) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width_;
    bi.bmiHeader.biHeight = -height_;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        width_ = height_ = 0;
        return;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH fill = CreateSolidBrush(kUnpainted);
    FillRect(dc, &rc, fill);
    DeleteObject(fill);
    SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(flags));
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    std::memcpy(pixels_.data(), bits, pixels_.size() * sizeof(DWORD));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

COLORREF ClientPicture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kUnpainted;
    const DWORD p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int ClientPicture::Count(COLORREF color, RECT r) const {
    int n = 0;
    for (int y = std::max<int>(0, r.top); y < std::min<int>(height_, r.bottom); ++y)
        for (int x = std::max<int>(0, r.left); x < std::min<int>(width_, r.right); ++x)
            if (At(x, y) == color) ++n;
    return n;
}

RECT ClientPicture::Bounds(COLORREF color, RECT r) const {
    RECT b{width_, height_, 0, 0};
    for (int y = std::max<int>(0, r.top); y < std::min<int>(height_, r.bottom); ++y)
        for (int x = std::max<int>(0, r.left); x < std::min<int>(width_, r.right); ++x)
            if (At(x, y) == color) {
                b.left = std::min<LONG>(b.left, x);
                b.top = std::min<LONG>(b.top, y);
                b.right = std::max<LONG>(b.right, x + 1);
                b.bottom = std::max<LONG>(b.bottom, y + 1);
            }
    if (b.right <= b.left) return RECT{0, 0, 0, 0};
    return b;
}

bool ClientPicture::SameAs(const ClientPicture& other, RECT r) const {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (At(x, y) != other.At(x, y)) return false;
    return true;
}

}  // namespace platform::testing
