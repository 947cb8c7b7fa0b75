// SetDIBitsToDevice and StretchDIBits on device contexts.  The destination
// goes through the DC's mapping (SetDIBitsToDevice maps only its corner: the
// DIB's pixels land one to one on device pixels); raster surfaces draw with
// the bitmap engine, vector surfaces paint the DIB as an image, enlarged
// pixel-sharp.
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/ImageCodec.h>

#include <wingdi.h>
#include <winbase.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "BlitSupport.h"
#include "DcBlitSupport.h"

namespace platform::gdi {
namespace {

using namespace dcblit;

// A packed DIB's given scans as a picture in image order (row 0 on top),
// with a coverage flag per pixel (run-length DIBs may skip pixels, and only
// the given scans are present).
struct DibPicture {
    OwnedPixels pixels;
    std::vector<BYTE> covered;
    bool topDown = false;
    int scans = 0;
    bool Covered(int x, int y) const {
        return pixels.View().Contains(x, y) &&
               covered[static_cast<std::size_t>(y) * pixels.View().Width() + x] != 0;
    }
};

bool OpenDib(const DeviceContext& dc, const void* bits, const BITMAPINFO* info, UINT usage, UINT start, UINT lines,
             DibPicture& out) {
    DibLayout layout;
    const std::vector<PALETTEENTRY> palette = PaletteOf(dc);
    if (!bits || !info ||
        !ParseDibHeader(info, std::numeric_limits<std::size_t>::max() / 2, usage, &palette, layout))
        return false;
    const bool compressed = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
    const std::size_t size =
        compressed ? layout.sizeImage
                   : layout.StrideBytes() * std::min<UINT>(lines, static_cast<UINT>(layout.height));
    // The whole picture is materialised: sizes no picture can have fail.
    if (static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.height) > kMaxImagePixels)
        return false;
    DibPixels dib;
    if (!dib.Open(layout, bits, size, start, lines)) return false;
    out.pixels = OwnedPixels(layout.width, layout.height, 32);
    if (!out.pixels.View().IsValid()) return false;
    out.covered.assign(static_cast<std::size_t>(layout.width) * layout.height, 0);
    for (int row = 0; row < layout.height; ++row) {
        if (!dib.HasRow(row)) continue;
        for (int x = 0; x < layout.width; ++x) {
            if (!dib.Covered(x, row)) continue;
            // Alpha 255 marks the pixels given (see TransformedDib).
            out.pixels.View().SetRaw(x, row, BgraFromColorRef(dib.ColorAt(x, row), 255));
            out.covered[static_cast<std::size_t>(row) * layout.width + x] = 1;
        }
    }
    out.topDown = layout.topDown;
    const UINT height = static_cast<UINT>(layout.height);
    out.scans = start >= height ? 0 : static_cast<int>(std::min(lines, height - start));
    return true;
}

// The number of scan lines a DIB holds, for calls that draw nowhere.
int ScansOf(const BITMAPINFO* info, UINT start, UINT lines) {
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPCOREHEADER)) return 0;
    LONG height = info->bmiHeader.biSize == sizeof(BITMAPCOREHEADER)
                      ? reinterpret_cast<const BITMAPCOREHEADER*>(info)->bcHeight
                      : info->bmiHeader.biHeight;
    if (height < 0) height = -height;
    const UINT h = static_cast<UINT>(height);
    return start >= h ? 0 : static_cast<int>(std::min(lines, h - start));
}

// Paints a DIB area (in picture rows, normalised) through an operation onto
// a vector surface at the device area `d`.
void VectorDib(DeviceContext& dc, cairo_t* cr, const DibPicture& dib, const BlitArea& picArea, const BlitArea& d,
               BYTE index, const BlitPattern& pattern, const Matrix* toDevice = nullptr) {
    const PixelBuffer& pic = dib.pixels.View();
    const BlitArea ns = Normalize(picArea);
    RECT inside;
    if (!detail::Intersect(RECT{ns.x, ns.y, ns.x + ns.cx, ns.y + ns.cy}, RECT{0, 0, pic.Width(), pic.Height()},
                           inside))
        return;
    const BlitColors colors = dc.ColorsFor(nullptr);
    cairo_surface_t* image =
        MakeImage(inside.right - inside.left, inside.bottom - inside.top, [&](int i, int j) -> std::uint32_t {
            const int x = inside.left + i, y = inside.top + j;
            if (!dib.Covered(x, y)) return 0u;
            DWORD c = 0;
            const DWORD s = pic.GetRaw(x, y) & 0xFFFFFFu;
            const DWORD p = PatternColorAt(pattern, colors, d.x + i, d.y + j);
            return VectorRopColor(index, s, p, c) ? (0xFF000000u | c) : 0u;
        });
    PaintImage(dc, cr, image, inside.left, inside.top, picArea, d, 1.0, toDevice);
    if (image) cairo_surface_destroy(image);
}

// StretchDIBits onto pixels through a mapping that rotates or shears: the
// turned DIB area drawn through the operation where its pixels were given.
void TransformedDib(DeviceContext& dc, PixelBuffer& dst, const DibPicture& dib, const BlitArea& picArea,
                    const BlitArea& logical, DWORD rop, const BlitPattern& pattern) {
    TransformedSource t;
    if (!TransformSource(dc, dst, logical, &dib.pixels.View(), picArea, t)) return;
    const PixelBuffer& pic = t.picture.View();
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x)
            if ((pic.GetRaw(x, y) >> 24) == 0) t.mask.View().SetRaw(x, y, 0);
    const std::vector<RECT> clip = dc.ClipRects(t.box);
    MaskBltPixels(dst, t.box, &pic, POINT{0, 0}, &t.mask.View(), POINT{0, 0}, pattern,
                  (0xAAu << 24) | (rop & 0x00FFFFFFu), dc.ColorsFor(nullptr), clip);
    dc.Changed(t.box);
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;
using namespace platform::gdi::dcblit;

extern "C" {

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                             UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    if (!lpvBits || !lpbmi || (ColorUse != DIB_RGB_COLORS && ColorUse != DIB_PAL_COLORS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (dc->sink)
        return dc->sink->SetDIBitsToDevice(xDest, yDest, w, h, xSrc, ySrc, StartScan, cLines, lpvBits, lpbmi,
                                           ColorUse)
                   ? ScansOf(lpbmi, StartScan, cLines)
                   : 0;
    if (!dc->surface) return ScansOf(lpbmi, StartScan, cLines);
    // Only the corner is mapped (through any world transform, turning
    // ones included): the DIB's pixels land unturned, one to one.
    const POINT corner = dc->ToDevice(xDest, yDest);
    const LONG cw = static_cast<LONG>(std::min<DWORD>(w, 1u << 30));
    const LONG ch = static_cast<LONG>(std::min<DWORD>(h, 1u << 30));
    if (PixelBuffer* dst = dc->surface->Pixels()) {
        const POINT at = dc->ToSurface(corner);
        const RECT bounds{at.x, at.y, at.x + cw, at.y + ch};
        const std::vector<RECT> clip = dc->ClipRects(bounds);
        const std::vector<PALETTEENTRY> palette = PaletteOf(*dc);
        const int scans = SetDIBitsToDevicePixels(*dst, at.x, at.y, w, h, xSrc, ySrc, StartScan, cLines, lpvBits,
                                                  lpbmi, ColorUse, &palette, clip);
        if (scans == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        dc->Changed(bounds);
        return scans;
    }
    DibPicture dib;
    if (!OpenDib(*dc, lpvBits, lpbmi, ColorUse, StartScan, cLines, dib)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (cairo_t* cr = dc->surface->Cairo()) {
        const int height = dib.pixels.View().Height();
        // DIB coordinates count from the lower-left corner of a bottom-up DIB.
        const int top = dib.topDown ? ySrc : height - (ySrc + ch);
        const BlitArea area{xSrc, top, cw, ch};
        VectorDib(*dc, cr, dib, area, BlitArea{corner.x, corner.y, cw, ch}, Rop3Index(SRCCOPY), BlitPattern{});
    }
    return dib.scans;
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                         int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                         DWORD rop) {
    auto dc = LookupDC(hdc);
    if (!dc) return 0;
    rop &= ~(NOMIRRORBITMAP | CAPTUREBLT);
    const BYTE index = Rop3Index(rop);
    const bool readsSource = Rop3UsesSource(index);
    if ((readsSource && (!lpBits || !lpbmi)) || (iUsage != DIB_RGB_COLORS && iUsage != DIB_PAL_COLORS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const UINT all = std::numeric_limits<UINT>::max();
    if (dc->sink)
        return dc->sink->StretchDIBits(xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight, lpBits,
                                       lpbmi, iUsage, rop)
                   ? ScansOf(lpbmi, 0, all)
                   : 0;
    if (!dc->surface) return ScansOf(lpbmi, 0, all);
    const bool transformed = !dc->LogicalToDevice().AxisAligned();
    BlitArea d{xDest, yDest, DestWidth, DestHeight};
    if (!transformed && !MapArea(*dc, xDest, yDest, DestWidth, DestHeight, d)) return 0;
    BlitBrush brush;
    if (Rop3UsesPattern(index)) {
        RealizeSelectedBrush(*dc, brush);
        if (brush.isNull) return ScansOf(lpbmi, 0, all);
    }
    if (!readsSource) {
        // An operation without the DIB is a pattern blit over the area.
        if (!PatBlt(hdc, xDest, yDest, DestWidth, DestHeight, rop)) return 0;
        return lpbmi ? ScansOf(lpbmi, 0, all) : 1;
    }
    if (SrcWidth == 0 || SrcHeight == 0) return ScansOf(lpbmi, 0, all);
    if (transformed) {
        DibPicture dib;
        if (!OpenDib(*dc, lpBits, lpbmi, iUsage, 0, all, dib)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        BlitArea area{xSrc, ySrc, SrcWidth, SrcHeight};
        if (!dib.topDown) area.y = dib.pixels.View().Height() - ySrc - SrcHeight;
        const Matrix toDevice = dc->LogicalToDevice();
        if (PixelBuffer* dst = dc->surface->Pixels())
            TransformedDib(*dc, *dst, dib, area, d, rop, brush.realized.pattern);
        else if (cairo_t* cr = dc->surface->Cairo())
            VectorDib(*dc, cr, dib, area, d, index, brush.realized.pattern, &toDevice);
        return dib.scans;
    }
    if (PixelBuffer* dst = dc->surface->Pixels()) {
        const BlitArea area = Offset(d, dc->origin);
        const RECT bounds = BoundsOf(area);
        const std::vector<RECT> clip = dc->ClipRects(bounds);
        const std::vector<PALETTEENTRY> palette = PaletteOf(*dc);
        const int scans = StretchDIBitsPixels(*dst, area, BlitArea{xSrc, ySrc, SrcWidth, SrcHeight}, lpBits, lpbmi,
                                              iUsage, &palette, brush.realized.pattern, rop, dc->state.stretchMode,
                                              dc->ColorsFor(nullptr), clip);
        if (scans == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        dc->Changed(bounds);
        return scans;
    }
    DibPicture dib;
    if (!OpenDib(*dc, lpBits, lpbmi, iUsage, 0, all, dib)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (cairo_t* cr = dc->surface->Cairo()) {
        const int height = dib.pixels.View().Height();
        BlitArea area{xSrc, ySrc, SrcWidth, SrcHeight};
        if (!dib.topDown) area.y = height - ySrc - SrcHeight;
        VectorDib(*dc, cr, dib, area, d, index, brush.realized.pattern);
    }
    return dib.scans;
}

}  // extern "C"
