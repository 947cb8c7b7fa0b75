// Helpers for the device-context tests: DCs and objects that are deleted
// when the test ends, and printer settings.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace dc_test {

// A DC deleted at the end of the scope.
class ScopedDC {
public:
    explicit ScopedDC(HDC hdc = nullptr) : hdc_(hdc) {}
    ScopedDC(const ScopedDC&) = delete;
    ScopedDC& operator=(const ScopedDC&) = delete;
    ~ScopedDC() {
        if (hdc_) DeleteDC(hdc_);
    }
    HDC get() const { return hdc_; }
    operator HDC() const { return hdc_; }
    HDC release() { return std::exchange(hdc_, nullptr); }

private:
    HDC hdc_;
};

// A GDI object deleted at the end of the scope (after the DCs made later,
// so that it is no longer selected).
template <class Handle>
class ScopedObject {
public:
    explicit ScopedObject(Handle h = nullptr) : h_(h) {}
    ScopedObject(const ScopedObject&) = delete;
    ScopedObject& operator=(const ScopedObject&) = delete;
    ~ScopedObject() {
        if (h_) DeleteObject(h_);
    }
    Handle get() const { return h_; }
    operator Handle() const { return h_; }

private:
    Handle h_;
};

// A DEVMODE asking for a paper, a resolution and an orientation.
inline DEVMODEA PaperDevMode(short paper, short dpi, short orientation = DMORIENT_PORTRAIT) {
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION | DM_ORIENTATION;
    dm.dmPaperSize = paper;
    dm.dmPrintQuality = dpi;
    dm.dmYResolution = dpi;
    dm.dmOrientation = orientation;
    return dm;
}

// A DIB section of `bpp` bits with `colors` colour-table entries.
inline HBITMAP DibSection(int width, int height, int bpp, const RGBQUAD* colors = nullptr, int colorCount = 0) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bpp);
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = static_cast<DWORD>(colorCount);
    if (colors) std::memcpy(info.colors, colors, sizeof(RGBQUAD) * static_cast<std::size_t>(colorCount));
    void* bits = nullptr;
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace dc_test
