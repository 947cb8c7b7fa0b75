// Drawing images: ImageList_Draw, DrawEx and DrawIndirect prepare the image
// (ImageListCompose) and put it on the device with one public blit, so that
// every kind of DC (memory, display, printer, metafile) draws it the same
// way: BitBlt when every pixel is opaque, MaskBlt when pixels are either
// opaque or transparent, AlphaBlend otherwise.  ImageList_GetIcon makes an
// icon of the prepared image.
#include "ImageListCompose.h"

#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Icon.h>
#include <winbase.h>
#include <winuser.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::comctl {
namespace {

using platform::gdi::BitmapObject;

// A DIB section holding the prepared picture, selected into a memory DC for
// the blit; everything is released at the end of the scope.
class SourceDC {
public:
    explicit SourceDC(const platform::gdi::PixelBuffer& picture) {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof(header);
        header.biWidth = picture.Width();
        header.biHeight = -picture.Height();
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        auto bitmap = BitmapObject::CreateSection(header, nullptr, {});
        if (!bitmap) return;
        for (int y = 0; y < picture.Height(); ++y)
            std::memcpy(bitmap->Pixels().Row(y), picture.Row(y), static_cast<size_t>(picture.Width()) * 4);
        bitmap_ = platform::gdi::InsertGdiObjectAs<HBITMAP>(bitmap);
        dc_ = CreateCompatibleDC(nullptr);
        if (dc_) old_ = SelectObject(dc_, bitmap_);
    }
    ~SourceDC() {
        if (dc_) {
            if (old_) SelectObject(dc_, old_);
            DeleteDC(dc_);
        }
        if (bitmap_) DeleteObject(bitmap_);
    }
    SourceDC(const SourceDC&) = delete;
    SourceDC& operator=(const SourceDC&) = delete;
    HDC Get() const { return old_ ? dc_ : nullptr; }

private:
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// A monochrome bitmap, 1 where the prepared picture is transparent.
HBITMAP TransparencyMask(const platform::gdi::PixelBuffer& picture) {
    auto bitmap = BitmapObject::CreateDevice(picture.Width(), picture.Height(), true);
    if (!bitmap) return nullptr;
    platform::gdi::PixelBuffer bits = bitmap->Pixels();
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint32_t* row = picture.Row32(y);
        for (int x = 0; x < picture.Width(); ++x) bits.SetRaw(x, y, (row[x] >> 24) == 0 ? 1 : 0);
    }
    return platform::gdi::InsertGdiObjectAs<HBITMAP>(bitmap);
}

// Puts the prepared picture at (x, y), stretched to cx x cy when they are
// given (ILD_SCALE).  MaskBlt cannot stretch, so stretched pictures with
// transparent pixels go through AlphaBlend, which gives the same pixels for
// alphas of 0 and 255.
bool Blit(HDC hdcDst, int x, int y, int cx, int cy, const ComposedImage& image, bool useRop, DWORD rop) {
    const platform::gdi::PixelBuffer& picture = image.pixels.View();
    const int w = picture.Width(), h = picture.Height();
    const bool stretch = cx != w || cy != h;
    SourceDC source(picture);
    if (!source.Get()) return false;
    if (useRop || image.coverage == Coverage::Opaque) {
        const DWORD code = useRop ? rop : SRCCOPY;
        if (stretch) return StretchBlt(hdcDst, x, y, cx, cy, source.Get(), 0, 0, w, h, code) != FALSE;
        return BitBlt(hdcDst, x, y, w, h, source.Get(), 0, 0, code) != FALSE;
    }
    if (image.coverage == Coverage::Binary && !stretch) {
        HBITMAP mask = TransparencyMask(picture);
        if (!mask) return false;
        // Where the mask is 1 the destination stays; elsewhere the image is copied.
        const BOOL ok = MaskBlt(hdcDst, x, y, w, h, source.Get(), 0, 0, mask, 0, 0, MAKEROP4(0x00AA0029, SRCCOPY));
        DeleteObject(mask);
        return ok != FALSE;
    }
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return AlphaBlend(hdcDst, x, y, cx, cy, source.Get(), 0, 0, w, h, blend) != FALSE;
}

// ILD_PRESERVEALPHA: the alpha bytes of a 32-bpp destination bitmap
// under the image, kept across the blit and put back after it.  Other
// destinations have no alpha to keep.
class PreservedAlpha {
public:
    PreservedAlpha(HDC hdc, int x, int y, int cx, int cy) {
        auto dc = platform::gdi::LookupDC(hdc);
        if (!dc || dc->Kind() != platform::gdi::DcKind::Memory || !dc->surface || !dc->surface->Pixels()) return;
        pixels_ = dc->surface->Pixels();
        if (pixels_->BitsPerPixel() != 32) {
            pixels_ = nullptr;
            return;
        }
        const POINT a = dc->ToSurface(dc->ToDevice(x, y));
        const POINT b = dc->ToSurface(dc->ToDevice(x + cx, y + cy));
        rect_ = RECT{std::max(std::min(a.x, b.x), 0), std::max(std::min(a.y, b.y), 0),
                     std::min(std::max(a.x, b.x), pixels_->Width()), std::min(std::max(a.y, b.y), pixels_->Height())};
        for (int row = rect_.top; row < rect_.bottom; ++row)
            for (int col = rect_.left; col < rect_.right; ++col)
                alpha_.push_back(static_cast<BYTE>(pixels_->Row32(row)[col] >> 24));
        dc_ = std::move(dc);
    }
    ~PreservedAlpha() {
        if (!dc_) return;
        size_t at = 0;
        for (int row = rect_.top; row < rect_.bottom; ++row)
            for (int col = rect_.left; col < rect_.right; ++col) {
                std::uint32_t& pixel = pixels_->Row32(row)[col];
                pixel = (pixel & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha_[at++]) << 24);
            }
    }
    PreservedAlpha(const PreservedAlpha&) = delete;
    PreservedAlpha& operator=(const PreservedAlpha&) = delete;

private:
    std::shared_ptr<platform::gdi::DeviceContext> dc_;
    platform::gdi::PixelBuffer* pixels_ = nullptr;
    RECT rect_{};
    std::vector<BYTE> alpha_;
};

BOOL DrawImage(const IMAGELISTDRAWPARAMS& p) {
    auto list = LookupImageList(p.himl);
    if (!list) return FALSE;
    if (p.fState & (ILS_GLOW | ILS_SHADOW)) {
        // Glow and shadow effects are not drawn by this layer.
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    std::lock_guard lock(list->mutex);
    if (p.i < 0 || p.i >= list->Count()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ComposeRequest request;
    request.index = p.i;
    request.xBitmap = p.xBitmap;
    request.yBitmap = p.yBitmap;
    // ILD_SCALE draws the whole image at cx x cy; otherwise cx and cy
    // choose the part of the image drawn.  The layer's devices are all
    // 96 dpi, so ILD_DPISCALE draws at the image's own size.
    const bool scale = (p.fStyle & ILD_SCALE) && p.cx > 0 && p.cy > 0;
    request.cx = p.cx > 0 && !scale ? p.cx : list->Cx();
    request.cy = p.cy > 0 && !scale ? p.cy : list->Cy();
    request.style = p.fStyle;
    request.state = p.fState;
    if (p.fState & ILS_ALPHA) request.constantAlpha = static_cast<BYTE>(p.Frame > 255 ? 255 : p.Frame);
    // The background: CLR_DEFAULT is the list's colour; ILD_TRANSPARENT
    // (and ILD_MASK, which draws the mask itself) use none.
    COLORREF background = p.rgbBk == CLR_DEFAULT ? list->background : p.rgbBk;
    if (p.fStyle & (ILD_TRANSPARENT | ILD_MASK)) background = CLR_NONE;
    request.background = list->HasMask() ? background : CLR_NONE;
    // The blend colour: CLR_DEFAULT is the system highlight colour.
    request.blendColor = p.rgbFg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : p.rgbFg;

    ComposedImage image;
    if (!ComposeImage(*list, request, image)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int cx = scale ? p.cx : image.pixels.View().Width();
    const int cy = scale ? p.cy : image.pixels.View().Height();
    std::optional<PreservedAlpha> keepAlpha;
    if (p.fStyle & ILD_PRESERVEALPHA) keepAlpha.emplace(p.hdcDst, p.x, p.y, cx, cy);
    if (!Blit(p.hdcDst, p.x, p.y, cx, cy, image, (p.fStyle & ILD_ROP) != 0, p.dwRop)) return FALSE;

    // The overlay image goes transparently over the image.
    const UINT overlay = (p.fStyle & ILD_OVERLAYMASK) >> 8;
    if (overlay >= 1 && overlay <= static_cast<UINT>(ImageList::kOverlays)) {
        const int index = list->overlays[overlay - 1] - 1;
        if (index >= 0 && index < list->Count()) {
            request.index = index;
            request.style = (p.fStyle & ~(ILD_OVERLAYMASK | ILD_ROP)) | ILD_TRANSPARENT;
            request.background = CLR_NONE;
            if (ComposeImage(*list, request, image) && !Blit(p.hdcDst, p.x, p.y, cx, cy, image, false, 0))
                return FALSE;
        }
    }
    return TRUE;
}

}  // namespace
}  // namespace platform::comctl

using namespace platform::comctl;

extern "C" {

BOOL WINAPI ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* pimldp) {
    if (!pimldp || pimldp->cbSize < IMAGELISTDRAWPARAMS_V3_SIZE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    IMAGELISTDRAWPARAMS p = *pimldp;
    if (p.cbSize < sizeof(IMAGELISTDRAWPARAMS)) {
        // The short form has no state members.
        p.fState = ILS_NORMAL;
        p.Frame = 0;
        p.crEffect = 0;
    }
    return DrawImage(p);
}

BOOL WINAPI ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                             COLORREF rgbFg, UINT fStyle) {
    IMAGELISTDRAWPARAMS p{};
    p.cbSize = sizeof(p);
    p.himl = himl;
    p.i = i;
    p.hdcDst = hdcDst;
    p.x = x;
    p.y = y;
    p.cx = dx;
    p.cy = dy;
    p.rgbBk = rgbBk;
    p.rgbFg = rgbFg;
    p.fStyle = fStyle;
    return DrawImage(p);
}

BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
    return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

HICON WINAPI ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags) {
    auto list = LookupImageList(himl);
    if (!list) return nullptr;
    std::lock_guard lock(list->mutex);
    ComposeRequest request;
    request.index = i;
    request.cx = list->Cx();
    request.cy = list->Cy();
    request.style = flags & ~ILD_MASK;
    request.background = CLR_NONE;
    request.blendColor = GetSysColor(COLOR_HIGHLIGHT);
    ComposedImage image;
    if (!ComposeImage(*list, request, image)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The icon's colour is straight (not premultiplied); its AND mask is
    // set where the image is transparent.
    const platform::gdi::PixelBuffer& picture = image.pixels.View();
    const int w = picture.Width(), h = picture.Height();
    std::vector<platform::gdi::Bgra> color(static_cast<size_t>(w) * h);
    std::vector<std::uint8_t> mask(static_cast<size_t>(w) * h);
    const bool alpha = image.coverage == Coverage::Partial;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = picture.Row32(y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            const size_t at = static_cast<size_t>(y) * w + x;
            mask[at] = a == 0 ? 1 : 0;
            if (a == 0) continue;
            const auto straight = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            const std::uint32_t r = straight((p >> 16) & 0xFF), g = straight((p >> 8) & 0xFF), b = straight(p & 0xFF);
            color[at] = ((alpha ? a : 255u) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    auto icon = std::make_shared<platform::gdi::IconObject>(w, h, std::move(color), std::move(mask), alpha, false,
                                                            true, POINT{w / 2, h / 2});
    return platform::gdi::InsertIcon(std::move(icon));
}

}  // extern "C"
