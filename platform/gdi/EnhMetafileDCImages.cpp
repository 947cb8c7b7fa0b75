// The records of an enhanced-metafile DC that carry data: regions, blits
// with their source bitmaps, DIBs, gradients, text and comments.
#include "EnhMetafileDC.h"

#include <platform/text.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "DcMappingSupport.h"
#include "EnhMetafileDCBitmaps.h"
#include "EnhMetafileDCText.h"
#include "TextFrame.h"
#include "TextSupport.h"
#include "FontCodePage.h"
#include <platform/gdi/LittleEndian.h>

namespace platform::gdi {

namespace {

// The device point of a destination's far corner (x + w, y + h), summed in
// doubles so that no extent overflows, saturating at the plane's edges.
POINT FarCorner(const DeviceContext& dc, int x, int y, int w, int h) {
    double fx = double(x) + w, fy = double(y) + h;
    dc.ToDevice(fx, fy);
    return POINT{RoundDeviceCoordinate(fx), RoundDeviceCoordinate(fy)};
}

}  // namespace


using bytes::Poke32;
using bytes::Put16;
using bytes::Put32;
using metafile::PackedDib;

namespace {

constexpr XFORM kIdentity{1, 0, 0, 1, 0, 0};

}  // namespace

// ---------------------------------------------------------------------------
// Regions

bool EnhMetafileSink::RegionRecord(DWORD type, HRGN handle) {
    auto region = LookupRegion(handle);
    if (!region) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    const std::vector<BYTE> data = EmfRegionData(region->region);
    const RECT& b = region->region.Bounds();
    auto r = StartEmfRecord(type);
    PutEmfRect(r, RECTL{b.left, b.top, b.right - 1, b.bottom - 1});
    Put32(r, static_cast<DWORD>(data.size()));
    r.insert(r.end(), data.begin(), data.end());
    Append(r);
    if (!region->region.IsEmpty()) {
        const POINT corners[2] = {{b.left, b.top}, {b.right - 1, b.bottom - 1}};
        BoundLogical(corners, 2, false);
    }
    return true;
}

bool EnhMetafileSink::FillRgn(HRGN handle, HBRUSH brush) { return FrameRgn(handle, brush, -1, -1); }

// FillRgn and FrameRgn share their layout up to the brush; a negative
// width stands for FillRgn.
bool EnhMetafileSink::FrameRgn(HRGN handle, HBRUSH brush, int w, int h) {
    auto region = LookupRegion(handle);
    if (!region) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    const DWORD index = IndexOf(brush);
    if (index == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    const bool fill = w < 0;
    const std::vector<BYTE> data = EmfRegionData(region->region);
    const RECT& b = region->region.Bounds();
    auto r = StartEmfRecord(fill ? EMR_FILLRGN : EMR_FRAMERGN);
    PutEmfRect(r, RECTL{b.left, b.top, b.right - 1, b.bottom - 1});
    Put32(r, static_cast<DWORD>(data.size()));
    Put32(r, index);
    if (!fill) {
        Put32(r, static_cast<DWORD>(w));
        Put32(r, static_cast<DWORD>(h));
    }
    r.insert(r.end(), data.begin(), data.end());
    Append(r);
    if (!region->region.IsEmpty()) {
        const POINT corners[2] = {{b.left, b.top}, {b.right - 1, b.bottom - 1}};
        BoundLogical(corners, 2, false);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Blits

namespace {

// The fixed portion shared by EMR_BITBLT, EMR_STRETCHBLT, EMR_ALPHABLEND,
// EMR_TRANSPARENTBLT and the start of EMR_MASKBLT.
void PutBlitHead(std::vector<BYTE>& r, const RECT& bounds, int x, int y, int w, int h, DWORD rop, LONG xs, LONG ys,
                 COLORREF srcBk, DWORD offBmi, const PackedDib* dib) {
    PutEmfRect(r, RECTL{bounds.left, bounds.top, bounds.right, bounds.bottom});
    for (int v : {x, y, w, h}) Put32(r, static_cast<DWORD>(v));
    Put32(r, rop);
    Put32(r, static_cast<DWORD>(xs));
    Put32(r, static_cast<DWORD>(ys));
    for (FLOAT f : {kIdentity.eM11, kIdentity.eM12, kIdentity.eM21, kIdentity.eM22, kIdentity.eDx, kIdentity.eDy}) {
        DWORD v;
        std::memcpy(&v, &f, 4);
        Put32(r, v);
    }
    Put32(r, srcBk);
    Put32(r, DIB_RGB_COLORS);
    const bool has = dib && !dib->info.empty();
    Put32(r, has ? offBmi : 0);
    Put32(r, has ? static_cast<DWORD>(dib->info.size()) : 0);
    Put32(r, has ? offBmi + static_cast<DWORD>(dib->info.size()) : 0);
    Put32(r, has ? static_cast<DWORD>(dib->bits.size()) : 0);
}

void PutDib(std::vector<BYTE>& r, const PackedDib& dib) {
    r.insert(r.end(), dib.info.begin(), dib.info.end());
    r.insert(r.end(), dib.bits.begin(), dib.bits.end());
}

}  // namespace

bool EnhMetafileSink::PatBlt(int x, int y, int w, int h, DWORD rop) {
    return SourceBlit(EMR_BITBLT, x, y, w, h, nullptr, 0, 0, w, h, rop, false);
}

bool EnhMetafileSink::BitBlt(int x, int y, int w, int h, DeviceContext* src, int xs, int ys, DWORD rop) {
    return SourceBlit(EMR_BITBLT, x, y, w, h, src, xs, ys, w, h, rop, false);
}

bool EnhMetafileSink::StretchBlt(int x, int y, int w, int h, DeviceContext* src, int xs, int ys, int ws, int hs,
                                 DWORD rop) {
    return SourceBlit(EMR_STRETCHBLT, x, y, w, h, src, xs, ys, ws, hs, rop, true);
}

bool EnhMetafileSink::AlphaBlend(int x, int y, int w, int h, DeviceContext* src, int xs, int ys, int ws, int hs,
                                 BLENDFUNCTION b) {
    if (!src) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const DWORD packed = DWORD{b.BlendOp} | (DWORD{b.BlendFlags} << 8) | (DWORD{b.SourceConstantAlpha} << 16) |
                         (DWORD{b.AlphaFormat} << 24);
    return SourceBlit(EMR_ALPHABLEND, x, y, w, h, src, xs, ys, ws, hs, packed, true);
}

bool EnhMetafileSink::TransparentBlt(int x, int y, int w, int h, DeviceContext* src, int xs, int ys, int ws, int hs,
                                     UINT transparent) {
    if (!src) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return SourceBlit(EMR_TRANSPARENTBLT, x, y, w, h, src, xs, ys, ws, hs, transparent, true);
}

// Reads the source area's device pixels into a DIB of their own; the
// record's source rectangle is then relative to that DIB (negative extents
// keep mirroring).  A BitBlt whose source area does not have the
// destination's size in source pixels is recorded as a stretch.
bool EnhMetafileSink::SourceBlit(DWORD type, int x, int y, int w, int h, DeviceContext* src, int xs, int ys, int ws,
                                 int hs, DWORD rop, bool stretch) {
    const bool readsSource = type != EMR_BITBLT && type != EMR_STRETCHBLT ? true : Rop3UsesSource(Rop3Index(rop));
    PackedDib dib;
    LONG dibX = 0, dibY = 0, dibW = ws, dibH = hs;
    COLORREF srcBk = 0;
    if (readsSource) {
        if (!src) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        RECT area;
        if (!metafile::DibFromSourceDC(*src, xs, ys, ws, hs, dib, area)) return false;
        dibX = area.left - std::min(area.left, area.right);
        dibY = area.top - std::min(area.top, area.bottom);
        dibW = area.right - area.left;
        dibH = area.bottom - area.top;
        srcBk = src->state.bkColor;
        if (!stretch && (dibW != w || dibH != h || dibX != 0 || dibY != 0)) {
            type = EMR_STRETCHBLT;
            stretch = true;
        }
    } else {
        dibX = dibY = 0;
    }
    const DWORD fixed = stretch ? sizeof(EMRSTRETCHBLT) : sizeof(EMRBITBLT);
    // Device bounds of the destination, inclusive.
    const POINT a = dc_.ToDevice(x, y), b = FarCorner(dc_, x, y, w, h);
    RECT bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1};
    auto r = StartEmfRecord(type);
    PutBlitHead(r, bounds, x, y, w, h, rop, dibX, dibY, srcBk, fixed, readsSource ? &dib : nullptr);
    if (stretch) {
        Put32(r, static_cast<DWORD>(dibW));
        Put32(r, static_cast<DWORD>(dibH));
    }
    if (readsSource) PutDib(r, dib);
    Append(r);
    if (bounds.right >= bounds.left && bounds.bottom >= bounds.top) BoundDevice(bounds);
    return true;
}

bool EnhMetafileSink::MaskBlt(int x, int y, int w, int h, DeviceContext* src, int xs, int ys, HBITMAP mask, int xm,
                              int ym, DWORD rop) {
    PackedDib dib, maskDib;
    COLORREF srcBk = 0;
    const bool readsSource = Rop3UsesSource(Rop3Index(rop)) || Rop3UsesSource(static_cast<BYTE>(rop >> 24));
    if (readsSource) {
        RECT area;
        if (!src) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        if (!metafile::DibFromSourceDC(*src, xs, ys, w, h, dib, area)) return false;
        srcBk = src->state.bkColor;
    }
    if (mask) {
        auto bitmap = LookupBitmap(mask);
        if (!bitmap) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        if (!metafile::DibFromPixels(bitmap->Pixels(), xm, ym, w, h, maskDib)) return false;
    }
    const POINT a = dc_.ToDevice(x, y), b = FarCorner(dc_, x, y, w, h);
    RECT bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1};
    const DWORD fixed = sizeof(EMRMASKBLT);
    auto r = StartEmfRecord(EMR_MASKBLT);
    PutBlitHead(r, bounds, x, y, w, h, rop, 0, 0, srcBk, fixed, readsSource ? &dib : nullptr);
    const DWORD maskAt = fixed + static_cast<DWORD>(readsSource ? dib.info.size() + dib.bits.size() : 0);
    const bool hasMask = !maskDib.info.empty();
    Put32(r, 0);  // xMask, yMask: relative to the mask's own DIB
    Put32(r, 0);
    Put32(r, DIB_RGB_COLORS);
    Put32(r, hasMask ? maskAt : 0);
    Put32(r, static_cast<DWORD>(maskDib.info.size()));
    Put32(r, hasMask ? maskAt + static_cast<DWORD>(maskDib.info.size()) : 0);
    Put32(r, static_cast<DWORD>(maskDib.bits.size()));
    if (readsSource) PutDib(r, dib);
    if (hasMask) PutDib(r, maskDib);
    Append(r);
    if (bounds.right >= bounds.left && bounds.bottom >= bounds.top) BoundDevice(bounds);
    return true;
}

bool EnhMetafileSink::StretchDIBits(int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                                    const BITMAPINFO* info, UINT usage, DWORD rop) {
    PackedDib dib;
    const bool readsSource = Rop3UsesSource(Rop3Index(rop));
    if (readsSource && !metafile::NormaliseDib(info, bits, usage, metafile::PaletteOf(dc_), 0, dib)) return false;
    const DWORD fixed = sizeof(EMRSTRETCHDIBITS);
    const POINT a = dc_.ToDevice(x, y), b = FarCorner(dc_, x, y, w, h);
    RECT bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1};
    auto r = StartEmfRecord(EMR_STRETCHDIBITS);
    PutEmfRect(r, RECTL{bounds.left, bounds.top, bounds.right, bounds.bottom});
    for (int v : {x, y, xs, ys, ws, hs}) Put32(r, static_cast<DWORD>(v));
    const bool has = !dib.info.empty();
    Put32(r, has ? fixed : 0);
    Put32(r, static_cast<DWORD>(dib.info.size()));
    Put32(r, has ? fixed + static_cast<DWORD>(dib.info.size()) : 0);
    Put32(r, static_cast<DWORD>(dib.bits.size()));
    Put32(r, DIB_RGB_COLORS);
    Put32(r, rop);
    Put32(r, static_cast<DWORD>(w));
    Put32(r, static_cast<DWORD>(h));
    PutDib(r, dib);
    Append(r);
    if (bounds.right >= bounds.left && bounds.bottom >= bounds.top) BoundDevice(bounds);
    return true;
}

bool EnhMetafileSink::SetDIBitsToDevice(int x, int y, DWORD w, DWORD h, int xs, int ys, UINT start, UINT lines,
                                        const void* bits, const BITMAPINFO* info, UINT usage) {
    PackedDib dib;
    if (!metafile::NormaliseDib(info, bits, usage, metafile::PaletteOf(dc_), lines, dib)) return false;
    const DWORD fixed = sizeof(EMRSETDIBITSTODEVICE);
    const POINT a = dc_.ToDevice(x, y);
    RECT bounds{a.x, a.y, a.x + static_cast<LONG>(w) - 1, a.y + static_cast<LONG>(h) - 1};
    auto r = StartEmfRecord(EMR_SETDIBITSTODEVICE);
    PutEmfRect(r, RECTL{bounds.left, bounds.top, bounds.right, bounds.bottom});
    for (int v : {x, y, xs, ys}) Put32(r, static_cast<DWORD>(v));
    Put32(r, w);
    Put32(r, h);
    Put32(r, fixed);
    Put32(r, static_cast<DWORD>(dib.info.size()));
    Put32(r, fixed + static_cast<DWORD>(dib.info.size()));
    Put32(r, static_cast<DWORD>(dib.bits.size()));
    Put32(r, DIB_RGB_COLORS);
    Put32(r, start);
    Put32(r, lines);
    PutDib(r, dib);
    Append(r);
    if (w > 0 && h > 0) BoundDevice(bounds);
    return true;
}

bool EnhMetafileSink::GradientFill(const TRIVERTEX* v, ULONG nv, const void* mesh, ULONG nm, ULONG mode) {
    const size_t each = mode == GRADIENT_FILL_TRIANGLE ? sizeof(GRADIENT_TRIANGLE) : sizeof(GRADIENT_RECT);
    if ((nv > 0 && !v) || (nm > 0 && !mesh) || nv > (1u << 24) || nm > (1u << 24)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::vector<POINT> points(nv);
    for (ULONG i = 0; i < nv; ++i) points[i] = POINT{v[i].x, v[i].y};
    auto r = StartEmfRecord(EMR_GRADIENTFILL);
    RECTL lb{0, 0, -1, -1};
    if (nv > 0) {
        lb = RECTL{v[0].x, v[0].y, v[0].x, v[0].y};
        for (const POINT& p : points) {
            lb.left = std::min(lb.left, p.x);
            lb.top = std::min(lb.top, p.y);
            lb.right = std::max(lb.right, p.x);
            lb.bottom = std::max(lb.bottom, p.y);
        }
    }
    PutEmfRect(r, lb);
    Put32(r, nv);
    Put32(r, nm);
    Put32(r, mode);
    for (ULONG i = 0; i < nv; ++i) {
        Put32(r, static_cast<DWORD>(v[i].x));
        Put32(r, static_cast<DWORD>(v[i].y));
        for (COLOR16 c : {v[i].Red, v[i].Green, v[i].Blue, v[i].Alpha}) Put16(r, c);
    }
    const BYTE* m = static_cast<const BYTE*>(mesh);
    r.insert(r.end(), m, m + each * nm);
    Append(r);
    if (nv > 0) {
        const POINT corners[2] = {{lb.left, lb.top}, {lb.right - 1, lb.bottom - 1}};
        BoundLogical(corners, 2, false);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Text

bool EnhMetafileSink::ExtTextOutA(int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                                  const INT* dx) {
    if (count > 0 && !text) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Each byte becomes one UTF-16 character through the font's encoding,
    // so that the record draws the same glyphs.
    auto font = dc_.Font();
    return Text(x, y, options, rect, metafile::WideTextOfFont(font.get(), std::string_view(text, count)), dx);
}

bool EnhMetafileSink::ExtTextOutW(int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count,
                                  const INT* dx) {
    if (count > 0 && !text) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return Text(x, y, options, rect, std::u16string_view(text, count), dx);
}

// The advance array is always recorded: without the caller's, the advances
// the DC would use (device widths with the character extra and the
// justification) converted to logical units by running sums, so that the
// positions played back round to the drawn ones.
bool EnhMetafileSink::Text(int x, int y, UINT options, const RECT* rect, std::u16string_view text, const INT* dx) {
    const size_t n = text.size();
    const bool pdy = (options & ETO_PDY) != 0;
    std::vector<INT> advances;
    auto font = dc_.Font();
    int extent = 0;
    if (dx) {
        advances.assign(dx, dx + n * (pdy ? 2 : 1));
        const double scaleX = TextScaleOf(dc_).x;
        double sum = 0;
        for (size_t i = 0; i < n; ++i) sum += dx[pdy ? 2 * i : i];
        extent = static_cast<int>(std::lround(std::clamp(sum * scaleX, -1e9, 1e9)));
    } else {
        advances = metafile::LogicalAdvances(dc_, text, options, &extent);
    }

    EMREXTTEXTOUTW rec{};
    rec.emr.iType = EMR_EXTTEXTOUTW;
    // The mode that turned the text (a record played into this DC keeps
    // its own).
    rec.iGraphicsMode = static_cast<DWORD>(TextGraphicsMode(dc_));
    // .01 mm per page unit on the reference device, for GM_COMPATIBLE playback.
    const Matrix page = dc_.PageToDevice();
    const int horzRes = std::max(1, dc_.caps.horzRes), vertRes = std::max(1, dc_.caps.vertRes);
    rec.exScale = static_cast<FLOAT>(std::fabs(page.m11) * dc_.caps.horzSize * 100.0 / horzRes);
    rec.eyScale = static_cast<FLOAT>(std::fabs(page.m22) * dc_.caps.vertSize * 100.0 / vertRes);
    rec.emrtext.ptlReference = POINTL{x, y};
    rec.emrtext.nChars = static_cast<DWORD>(n);
    rec.emrtext.fOptions = options;
    rec.emrtext.rcl = rect ? RECTL{rect->left, rect->top, rect->right, rect->bottom} : RECTL{0, 0, -1, -1};
    rec.emrtext.offString = sizeof(EMREXTTEXTOUTW);
    std::vector<BYTE> tail;
    for (char16_t c : text) Put16(tail, c);
    PadEmfRecord(tail);
    rec.emrtext.offDx = static_cast<DWORD>(sizeof(EMREXTTEXTOUTW) + tail.size());
    for (INT a : advances) Put32(tail, static_cast<DWORD>(a));

    // Bounds: the text cells placed by the alignment and turned by the
    // font's angles, and the rectangle.
    const TEXTMETRICA tm = font ? font->TextMetrics() : TEXTMETRICA{};
    const POINT origin = (dc_.state.textAlign & TA_UPDATECP)
                             ? dc_.ToDevice(dc_.state.currentPos.x, dc_.state.currentPos.y)
                             : dc_.ToDevice(x, y);
    const TextBox placed = PlaceText(TextFrameOf(dc_), tm, origin, extent, dc_.state.textAlign);
    const RECT cells = BoundingRect(placed.corners, 4);
    RECT box = extent > 0 ? RECT{cells.left, cells.top, cells.right - 1, cells.bottom - 1} : RECT{0, 0, -1, -1};
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        const POINT a = dc_.ToDevice(rect->left, rect->top), b = dc_.ToDevice(rect->right, rect->bottom);
        RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1};
        if (options & ETO_CLIPPED) {
            box = RECT{std::max(box.left, r.left), std::max(box.top, r.top), std::min(box.right, r.right),
                       std::min(box.bottom, r.bottom)};
        }
        if (options & ETO_OPAQUE) {
            if (box.right < box.left || box.bottom < box.top) box = r;
            else box = RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                            std::max(box.bottom, r.bottom)};
        }
    }
    rec.rclBounds = RECTL{box.left, box.top, box.right, box.bottom};
    if (!finished_) recorder_.Append(&rec, sizeof rec, tail);
    if (box.right >= box.left && box.bottom >= box.top) BoundDevice(box);
    return true;
}

bool EnhMetafileSink::GdiComment(UINT size, const BYTE* data) {
    if (size > 0 && !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    auto r = StartEmfRecord(EMR_GDICOMMENT);
    Put32(r, size);
    if (size > 0) r.insert(r.end(), data, data + size);
    PadEmfRecord(r);
    Append(r);
    return true;
}

}  // namespace platform::gdi
