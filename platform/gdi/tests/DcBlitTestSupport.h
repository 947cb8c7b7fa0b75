// Memory DCs over 32-bpp top-down DIB sections, whose pixels the tests
// read and write directly, and a DC over a vector (cairo) surface that
// paints into an image, so that the PDF drawing path can be checked by
// pixels too.
#pragma once
#include <platform/gdi/DeviceContext.h>

#include <wingdi.h>

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace dcblit_test {

// A memory DC with a width x height 32-bpp DIB section selected.
class DibDC {
public:
    DibDC(int width, int height, COLORREF fill = RGB(255, 255, 255)) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<std::uint32_t*>(bits);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, bitmap_);
        Fill(fill);
    }
    ~DibDC() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    DibDC(const DibDC&) = delete;
    DibDC& operator=(const DibDC&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel as a COLORREF (the alpha byte is ignored).
    COLORREF At(int x, int y) const { return platform::gdi::ColorRefFromBgra(bits_[y * width_ + x]); }
    std::uint32_t Raw(int x, int y) const { return bits_[y * width_ + x]; }
    void Set(int x, int y, COLORREF c) { bits_[y * width_ + x] = platform::gdi::BgraFromColorRef(c); }
    void SetRaw(int x, int y, std::uint32_t v) { bits_[y * width_ + x] = v; }
    void Fill(COLORREF c) {
        for (int i = 0; i < width_ * height_; ++i) bits_[i] = platform::gdi::BgraFromColorRef(c);
    }

private:
    int width_, height_;
    HBITMAP bitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// A vector surface drawing into a cairo image, white at first.
class ImageVectorSurface : public platform::gdi::Surface {
public:
    ImageVectorSurface(int width, int height) : width_(width), height_(height) {
        image_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cr_ = cairo_create(image_);
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        // Pixel-exact geometry: no smoothing of the edges being checked.
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    }
    ~ImageVectorSurface() override {
        cairo_destroy(cr_);
        cairo_surface_destroy(image_);
    }
    SIZE Size() const override { return SIZE{width_, height_}; }
    cairo_t* Cairo() override { return cr_; }
    COLORREF At(int x, int y) {
        cairo_surface_flush(image_);
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image_) +
                                                                 y * cairo_image_surface_get_stride(image_));
        return platform::gdi::ColorRefFromBgra(row[x]);
    }

private:
    int width_, height_;
    cairo_surface_t* image_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// An HDC whose surface is an ImageVectorSurface (as a printer page's is a
// PDF surface).
class VectorDC {
public:
    VectorDC(int width, int height) {
        platform::gdi::DeviceCaps caps = platform::gdi::DisplayCaps();
        caps.technology = DT_RASPRINTER;
        caps.horzRes = width;
        caps.vertRes = height;
        auto dc = std::make_shared<platform::gdi::DeviceContext>(platform::gdi::DcKind::Printer, caps);
        auto surface = std::make_unique<ImageVectorSurface>(width, height);
        surface_ = surface.get();
        dc->surface = std::move(surface);
        dc_ = platform::gdi::InsertDC(dc);
    }
    ~VectorDC() { DeleteDC(dc_); }
    VectorDC(const VectorDC&) = delete;
    VectorDC& operator=(const VectorDC&) = delete;
    HDC dc() const { return dc_; }
    COLORREF At(int x, int y) { return surface_->At(x, y); }

private:
    HDC dc_ = nullptr;
    ImageVectorSurface* surface_ = nullptr;
};

}  // namespace dcblit_test
