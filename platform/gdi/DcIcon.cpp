// DrawIcon and DrawIconEx: an icon's AND mask and XOR colour (or, for icons
// with per-pixel alpha, its premultiplied colour blended) drawn at the size
// the destination rectangle maps to.  Icons always draw their mask in black
// and white, whatever the DC's text and background colours.  DI_COMPAT asks
// for the system's default cursor images instead of user-chosen ones; this
// platform has no user-chosen cursor images, so it changes nothing.
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/Icon.h>

#include <wingdi.h>
#include <winbase.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "BlitSupport.h"
#include "DcBlitSupport.h"

namespace platform::gdi {
namespace {

using namespace dcblit;

// The icon's colour without its alpha byte (for the XOR and copy forms).
OwnedPixels OpaqueColor(const IconObject& icon) {
    OwnedPixels out(icon.Width(), icon.Height(), 32);
    for (int y = 0; y < icon.Height(); ++y) {
        std::uint32_t* row = out.View().Row32(y);
        for (int x = 0; x < icon.Width(); ++x) row[x] = icon.ColorAt(x, y) & 0x00FFFFFFu;
    }
    return out;
}

// The colour premultiplied by its alpha, as AlphaBlend takes it.
std::uint32_t Premultiplied(Bgra p) {
    const std::uint32_t a = p >> 24;
    auto scale = [a](std::uint32_t c) { return (c * a + 127u) / 255u; };
    return (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
}

OwnedPixels PremultipliedColor(const IconObject& icon) {
    OwnedPixels out(icon.Width(), icon.Height(), 32);
    for (int y = 0; y < icon.Height(); ++y) {
        std::uint32_t* row = out.View().Row32(y);
        for (int x = 0; x < icon.Width(); ++x) row[x] = Premultiplied(icon.ColorAt(x, y));
    }
    return out;
}

bool Blends(const IconObject& icon, UINT flags) { return icon.HasAlpha() && (flags & DI_NORMAL) == DI_NORMAL; }

// Draws the icon (already at its device size) at `at` in `dst`.
void DrawOnPixels(PixelBuffer& dst, POINT at, const IconObject& icon, UINT flags, std::span<const RECT> clip) {
    const int w = icon.Width(), h = icon.Height();
    const RECT rect{at.x, at.y, at.x + w, at.y + h};
    BlitColors colors;  // black and white: icon masks ignore the DC's colours
    if (Blends(icon, flags)) {
        const OwnedPixels color = PremultipliedColor(icon);
        AlphaBlendPixels(dst, BlitArea{at.x, at.y, w, h}, color.View(), BlitArea{0, 0, w, h},
                         BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}, clip);
        return;
    }
    const bool mask = (flags & DI_MASK) != 0, image = (flags & DI_IMAGE) != 0;
    if (mask) {
        const OwnedPixels bits = icon.MaskPixels();
        BitBltPixels(dst, rect, &bits.View(), POINT{0, 0}, {}, image ? SRCAND : SRCCOPY, colors, clip);
    }
    if (image) {
        const OwnedPixels color = OpaqueColor(icon);
        BitBltPixels(dst, rect, &color.View(), POINT{0, 0}, {}, mask ? SRCINVERT : SRCCOPY, colors, clip);
    }
}

// The icon as one premultiplied image for a vector surface: where the mask
// would leave the page as it is the image is transparent; where the mask
// inverts the page, the colour is drawn (the nearest copy form).
cairo_surface_t* VectorImage(const IconObject& icon, UINT flags) {
    const bool blend = Blends(icon, flags);
    const bool mask = (flags & DI_MASK) != 0, image = (flags & DI_IMAGE) != 0;
    return MakeImage(icon.Width(), icon.Height(), [&](int x, int y) -> std::uint32_t {
        const Bgra c = icon.ColorAt(x, y);
        if (blend) return Premultiplied(c);
        const bool m = icon.MaskAt(x, y);
        if (!image) return m ? 0xFFFFFFFFu : 0xFF000000u;
        if (!mask) return 0xFF000000u | (c & 0xFFFFFFu);
        if (m && (c & 0xFFFFFFu) == 0) return 0u;
        return 0xFF000000u | (c & 0xFFFFFFu);
    });
}

// A memory DC (outside the handle table) holding a 32-bpp picture, as the
// source of a recorded blit.
class PictureDC {
public:
    PictureDC(int width, int height) {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = -height;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        bitmap_ = BitmapObject::CreateSection(header, nullptr, {});
        if (!bitmap_) return;
        handle_ = InsertGdiObjectAs<HBITMAP>(bitmap_);
        dc_ = std::make_shared<DeviceContext>(DcKind::Memory, DisplayCaps());
        dc_->SelectBitmap(handle_, bitmap_);
        view_ = bitmap_->Pixels();
    }
    ~PictureDC() {
        if (dc_) dc_->SelectBitmap(StockBitmap(), LookupBitmap(StockBitmap()));
        if (handle_) RemoveGdiObject(handle_);
    }
    PictureDC(const PictureDC&) = delete;
    PictureDC& operator=(const PictureDC&) = delete;
    bool Ok() const { return dc_ != nullptr; }
    DeviceContext* Dc() { return dc_.get(); }
    PixelBuffer& Pixels() { return view_; }

private:
    std::shared_ptr<BitmapObject> bitmap_;
    HBITMAP handle_ = nullptr;
    std::shared_ptr<DeviceContext> dc_;
    PixelBuffer view_;
};

// Metafiles have no icon record: the icon is recorded as the blits that
// draw it, from memory DCs holding its pictures.  With a background brush
// the whole result is known in advance and is recorded as one copy.
bool RecordIcon(DeviceContext& dc, int x, int y, int cx, int cy, const IconObject& icon, UINT flags,
                const BrushObject* background) {
    const int w = icon.Width(), h = icon.Height();
    MetafileSink& sink = *dc.sink;
    if (background) {
        PictureDC picture(w, h);
        if (!picture.Ok()) return false;
        RealizedBrush brush;
        RealizeBrush(dc, *background, brush);
        const RECT whole{0, 0, w, h};
        const RECT clip[1] = {whole};
        if (!brush.isNull) PatBltPixels(picture.Pixels(), whole, brush.pattern, PATCOPY, dc.ColorsFor(nullptr), clip);
        DrawOnPixels(picture.Pixels(), POINT{0, 0}, icon, flags, clip);
        return sink.StretchBlt(x, y, cx, cy, picture.Dc(), 0, 0, w, h, SRCCOPY);
    }
    if (Blends(icon, flags)) {
        PictureDC picture(w, h);
        if (!picture.Ok()) return false;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) picture.Pixels().SetRaw(col, row, Premultiplied(icon.ColorAt(col, row)));
        return sink.AlphaBlend(x, y, cx, cy, picture.Dc(), 0, 0, w, h,
                               BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    }
    const bool mask = (flags & DI_MASK) != 0, image = (flags & DI_IMAGE) != 0;
    if (mask) {
        PictureDC picture(w, h);
        if (!picture.Ok()) return false;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                picture.Pixels().SetRaw(col, row, icon.MaskAt(col, row) ? 0x00FFFFFFu : 0u);
        if (!sink.StretchBlt(x, y, cx, cy, picture.Dc(), 0, 0, w, h, image ? SRCAND : SRCCOPY)) return false;
    }
    if (image) {
        PictureDC picture(w, h);
        if (!picture.Ok()) return false;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) picture.Pixels().SetRaw(col, row, icon.ColorAt(col, row) & 0xFFFFFFu);
        if (!sink.StretchBlt(x, y, cx, cy, picture.Dc(), 0, 0, w, h, mask ? SRCINVERT : SRCCOPY)) return false;
    }
    return true;
}

// DrawIconEx through a mapping that rotates or shears: the icon's pictures
// turned onto the device pixels whose centres the turned rectangle covers
// (nearest pixel), drawn as on an unturned DC.  A background brush fills
// the covered pixels first.
BOOL DrawTransformedIcon(DeviceContext& dc, int x, int y, int cx, int cy, const IconObject& icon, UINT flags,
                         const BrushObject* background) {
    if (!dc.surface || cx == 0 || cy == 0) return TRUE;
    const BlitArea logical{x, y, cx, cy};
    const BlitArea whole{0, 0, icon.Width(), icon.Height()};
    const Matrix toDevice = dc.LogicalToDevice();
    if (cairo_t* cr = dc.surface->Cairo()) {
        if (background) {
            RealizedBrush brush;
            RealizeBrush(dc, *background, brush);
            if (!brush.isNull)
                VectorPatternFill(dc, cr, logical, Rop3Index(PATCOPY), brush.pattern, dc.ColorsFor(nullptr), &toDevice);
        }
        cairo_surface_t* image = VectorImage(icon, flags);
        PaintImage(dc, cr, image, 0, 0, whole, logical, 1.0, &toDevice);
        if (image) cairo_surface_destroy(image);
        return TRUE;
    }
    PixelBuffer* dst = dc.surface->Pixels();
    if (!dst) return TRUE;
    const OwnedPixels color = Blends(icon, flags) ? PremultipliedColor(icon) : OpaqueColor(icon);
    OwnedPixels maskBits(icon.Width(), icon.Height(), 32);
    for (int row = 0; row < icon.Height(); ++row)
        for (int col = 0; col < icon.Width(); ++col)
            maskBits.View().SetRaw(col, row, icon.MaskAt(col, row) ? 0x00FFFFFFu : 0u);
    TransformedSource turnedColor, turnedMask;
    if (!TransformSource(dc, *dst, logical, &color.View(), whole, turnedColor) ||
        !TransformSource(dc, *dst, logical, &maskBits.View(), whole, turnedMask))
        return TRUE;
    const RECT box = turnedColor.box;
    const std::vector<RECT> clip = dc.ClipRects(box);
    const PixelBuffer& covered = turnedColor.mask.View();
    const BlitColors colors;  // black and white, as for unturned icons
    const DWORD keep = 0xAAu << 24;  // outside the turned rectangle: leave the destination
    if (background) {
        RealizedBrush brush;
        RealizeBrush(dc, *background, brush);
        if (!brush.isNull)
            MaskBltPixels(*dst, box, nullptr, POINT{0, 0}, &covered, POINT{0, 0}, brush.pattern, keep | PATCOPY,
                          dc.ColorsFor(nullptr), clip);
    }
    if (Blends(icon, flags)) {
        // Premultiplied colour with alpha 0 outside: one blend does it.
        AlphaBlendPixels(*dst, BlitArea{box.left, box.top, box.right - box.left, box.bottom - box.top},
                         turnedColor.picture.View(),
                         BlitArea{0, 0, box.right - box.left, box.bottom - box.top},
                         BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}, clip);
    } else {
        const bool mask = (flags & DI_MASK) != 0, image = (flags & DI_IMAGE) != 0;
        if (mask)
            MaskBltPixels(*dst, box, &turnedMask.picture.View(), POINT{0, 0}, &covered, POINT{0, 0}, {},
                          keep | (image ? SRCAND : SRCCOPY), colors, clip);
        if (image)
            MaskBltPixels(*dst, box, &turnedColor.picture.View(), POINT{0, 0}, &covered, POINT{0, 0}, {},
                          keep | (mask ? SRCINVERT : SRCCOPY), colors, clip);
    }
    dc.Changed(box);
    return TRUE;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;
using namespace platform::gdi::dcblit;

extern "C" {

BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                       HBRUSH hbrFlickerFreeDraw, UINT diFlags) {
    (void)istepIfAniCur;
    auto dc = LookupDC(hdc);
    if (!dc) return FALSE;
    auto icon = LookupIcon(hIcon);
    if (!icon) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    if ((diFlags & DI_NORMAL) == 0 || cxWidth < 0 || cyWidth < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<BrushObject> background;
    if (hbrFlickerFreeDraw) {
        background = LookupBrush(hbrFlickerFreeDraw);
        if (!background) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    const int systemSize = icon->IsIcon() ? kIconSize : kCursorSize;
    const int cx = cxWidth ? cxWidth : ((diFlags & DI_DEFAULTSIZE) ? systemSize : icon->Width());
    const int cy = cyWidth ? cyWidth : ((diFlags & DI_DEFAULTSIZE) ? systemSize : icon->Height());
    if (dc->sink) {
        if (!RecordIcon(*dc, xLeft, yTop, cx, cy, *icon, diFlags, background.get())) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
        return TRUE;
    }
    if (!dc->surface) return TRUE;
    if (!dc->LogicalToDevice().AxisAligned())
        return DrawTransformedIcon(*dc, xLeft, yTop, cx, cy, *icon, diFlags, background.get());
    BlitArea d;
    if (!MapArea(*dc, xLeft, yTop, cx, cy, d)) return FALSE;
    d = Normalize(d);
    if (d.cx == 0 || d.cy == 0) return TRUE;
    // The icon is resized to its device size first; sizes no picture can
    // have are refused rather than allocated.
    if (static_cast<std::uint64_t>(d.cx) * static_cast<std::uint64_t>(d.cy) > kMaxImagePixels) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    std::shared_ptr<IconObject> sized;
    try {
        sized = d.cx == icon->Width() && d.cy == icon->Height() ? icon : icon->Resized(d.cx, d.cy);
    } catch (const std::bad_alloc&) {
        sized = nullptr;
    }
    if (!sized) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    if (PixelBuffer* dst = dc->surface->Pixels()) {
        const BlitArea area = Offset(d, dc->origin);
        const RECT bounds = BoundsOf(area);
        const std::vector<RECT> clip = dc->ClipRects(bounds);
        if (!background) {
            DrawOnPixels(*dst, POINT{area.x, area.y}, *sized, diFlags, clip);
        } else {
            // Off-screen: the brush first, then the icon, then the whole
            // picture onto the destination in one copy.
            OwnedPixels off = detail::BlankLike(*dst, area.cx, area.cy);
            RealizedBrush brush;
            RealizeBrush(*dc, *background, brush);
            brush.pattern.origin.x -= area.x;
            brush.pattern.origin.y -= area.y;
            const RECT whole{0, 0, area.cx, area.cy};
            const RECT wholeClip[1] = {whole};
            if (!brush.isNull)
                PatBltPixels(off.View(), whole, brush.pattern, PATCOPY, dc->ColorsFor(nullptr), wholeClip);
            DrawOnPixels(off.View(), POINT{0, 0}, *sized, diFlags, wholeClip);
            BitBltPixels(*dst, bounds, &off.View(), POINT{0, 0}, {}, SRCCOPY, BlitColors{}, clip);
        }
        dc->Changed(bounds);
        return TRUE;
    }
    if (cairo_t* cr = dc->surface->Cairo()) {
        if (background) {
            RealizedBrush brush;
            RealizeBrush(*dc, *background, brush);
            if (!brush.isNull)
                VectorPatternFill(*dc, cr, d, Rop3Index(PATCOPY), brush.pattern, dc->ColorsFor(nullptr));
        }
        cairo_surface_t* image = VectorImage(*sized, diFlags);
        PaintImage(*dc, cr, image, 0, 0, BlitArea{0, 0, d.cx, d.cy}, d);
        if (image) cairo_surface_destroy(image);
    }
    return TRUE;
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_COMPAT | DI_DEFAULTSIZE);
}

}  // extern "C"
