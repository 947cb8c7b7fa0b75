// Pictures for tests: a window as it is on screen, or a device context's
// surface, written as PNG files with the GDI layer's codec.
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/ImageCodec.h>
#include <platform/testing.h>
#include <platform/text.h>
#include <platform/user/WindowObject.h>

#include <algorithm>
#include <fstream>

namespace platform::testing {
namespace {

// Copies `area` (surface pixels) of a picture into an opaque image; the
// part outside the picture stays white.
gdi::Image Cut(const gdi::PixelBuffer& pixels, const RECT& area) {
    gdi::Image image;
    const LONG width = std::max<LONG>(1, area.right - area.left);
    const LONG height = std::max<LONG>(1, area.bottom - area.top);
    if (gdi::AllocateImage(image, static_cast<uint32_t>(width), static_cast<uint32_t>(height)) !=
        gdi::ImageError::None) {
        return image;
    }
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            const int sx = area.left + x;
            const int sy = area.top + y;
            const COLORREF c = pixels.Contains(sx, sy) ? pixels.GetColor(sx, sy) : RGB(255, 255, 255);
            uint8_t* p = image.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
            p[3] = 255;
        }
    }
    return image;
}

bool WritePng(const gdi::Image& image, const std::string& path) {
    if (image.pixels.empty()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    std::vector<uint8_t> png;
    if (gdi::EncodePng(image, png) != gdi::ImageError::None) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::ofstream out(HostPath(path), std::ios::binary | std::ios::trunc);
    if (!out) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) {
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    return true;
}

}  // namespace

bool SaveWindowPng(HWND hwnd, const std::string& path) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // What is pending is painted first, the window's children included.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASENOW | RDW_ALLCHILDREN);
    gdi::Image image;
    {
        auto lock = user::LockUser();
        const user::WindowPtr w = user::GetWindowObject(hwnd);
        if (!w) return false;
        const user::WindowPtr top = user::TopLevelOf(*w);
        if (!top || !top->surface) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        const POINT origin = user::WindowOriginOnSurface(*w);
        const RECT area{origin.x, origin.y, origin.x + w->WindowWidth(), origin.y + w->WindowHeight()};
        image = Cut(top->surface->Pixels(), area);
    }
    return WritePng(image, path);
}

bool SaveDcPng(HDC hdc, const std::string& path) {
    const std::shared_ptr<gdi::DeviceContext> dc = gdi::LookupDC(hdc);
    if (!dc) return false;
    gdi::PixelBuffer* pixels = dc->surface ? dc->surface->Pixels() : nullptr;
    if (!pixels || !pixels->IsValid()) {
        // Printers, metafiles and information contexts have no pixels.
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // A window DC shows the part of its window's surface it can draw on;
    // every other DC its whole surface.
    RECT area{0, 0, pixels->Width(), pixels->Height()};
    if (dc->Kind() == gdi::DcKind::Window && dc->visible && !dc->visible->IsEmpty()) area = dc->visible->Bounds();
    return WritePng(Cut(*pixels, area), path);
}

}  // namespace platform::testing
