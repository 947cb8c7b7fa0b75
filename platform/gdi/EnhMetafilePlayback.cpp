// Enhanced-metafile records played through the public functions on the
// target DC (see EnhMetafilePlayback.h for the transform).  Objects the
// records create are made with the public creation functions and kept in
// the enumeration's handle table; bitmaps of blit records are selected
// into a memory DC of their own.
#include "EnhMetafilePlayback.h"

#include "DcMappingSupport.h"
#include "EnhMetafileDCBitmaps.h"
#include "TextFrame.h"

#include <winbase.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <platform/gdi/FontInstance.h>
#include <platform/gdi/LittleEndian.h>

namespace platform::gdi {

using bytes::U16;
using bytes::U32;
using metafile::TargetPalette;

namespace {

// Blocks a record's bitmap is copied into are padded, so that a header
// claiming more colours or rows than the record holds reads zeros, not
// past the copy.
constexpr size_t kHeaderPad = 256 * 4 + 16;
// A bitmap larger than this in a record is damaged, not a picture.
constexpr uint64_t kMaxRecordBitmapBytes = uint64_t{1} << 28;

std::vector<POINT> Points(const EnhRecord& raw, size_t offset, uint64_t count, bool sixteen) {
    const auto pl = EnhRecordPoints(raw, offset, count, sixteen);
    std::vector<POINT> pts(pl.size());
    for (size_t i = 0; i < pl.size(); ++i) pts[i] = POINT{pl[i].x, pl[i].y};
    return pts;
}

// A bitmap of a record as a BITMAPINFO and bits the drawing functions can
// read in full.
struct EnhRecordDib {
    std::vector<BYTE> info;
    std::vector<BYTE> bits;
    DibLayout layout;

    bool Load(const EnhRecord& raw, DWORD offBmi, DWORD cbBmi, DWORD offBits, DWORD cbBits, UINT usage,
              const std::vector<PALETTEENTRY>& palette) {
        const auto i = EnhRecordData(raw, offBmi, cbBmi);
        const auto b = EnhRecordData(raw, offBits, cbBits);
        if (cbBmi == 0 || i.size() != cbBmi || b.size() != cbBits) return false;
        info.assign(i.begin(), i.end());
        info.resize(info.size() + kHeaderPad, 0);
        if (!ParseDibHeader(info.data(), cbBmi, usage, &palette, layout)) return false;
        uint64_t needed = (layout.compression == BI_RLE8 || layout.compression == BI_RLE4)
                              ? layout.sizeImage
                              : uint64_t{layout.StrideBytes()} * static_cast<uint64_t>(layout.height);
        if (needed > kMaxRecordBitmapBytes) return false;
        bits.assign(b.begin(), b.end());
        if (bits.size() < needed) bits.resize(static_cast<size_t>(needed), 0);
        if (bits.empty()) bits.push_back(0);
        return true;
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    // Header, colours and bits in one block (pattern brushes).
    std::vector<BYTE> Packed() const {
        std::vector<BYTE> all(info.begin(), info.begin() + static_cast<std::ptrdiff_t>(layout.headerBytes));
        all.insert(all.end(), bits.begin(), bits.end());
        return all;
    }
};

}  // namespace

HGDIOBJ EnhStockObject(DWORD index) {
    const DWORD n = index & ~DWORD{ENHMETA_STOCK_OBJECT};
    if (n > STOCK_LAST) return nullptr;
    return GetStockObject(static_cast<int>(n));
}

// The bitmap of a blit record selected into a memory DC.
struct EnhMetafilePlayback::SourceDC {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    int width = 0, height = 0;

    ~SourceDC() {
        if (dc) {
            if (old) ::SelectObject(dc, old);
            DeleteDC(dc);
        }
        if (bitmap) ::DeleteObject(bitmap);
    }

    // The source bitmap of a blit record (the EMR_BITBLT family names its
    // fields alike).
    template <class Record>
    bool OpenSource(const Record& r, const EnhRecord& raw, HDC target) {
        return Open(raw, r.offBmiSrc, r.cbBmiSrc, r.offBitsSrc, r.cbBitsSrc, r.iUsageSrc, r.crBkColorSrc, target);
    }

    bool Open(const EnhRecord& raw, DWORD offBmi, DWORD cbBmi, DWORD offBits, DWORD cbBits, UINT usage,
              COLORREF background, HDC target) {
        EnhRecordDib dib;
        if (!dib.Load(raw, offBmi, cbBmi, offBits, cbBits, usage, TargetPalette(target))) return false;
        width = dib.layout.width;
        height = dib.layout.height;
        const bool compressed = dib.layout.compression == BI_RLE8 || dib.layout.compression == BI_RLE4;
        void* pixels = nullptr;
        if (compressed) {
            // Run-length bitmaps are decoded into a 32-bpp section.
            BITMAPINFOHEADER h{};
            h.biSize = sizeof h;
            h.biWidth = width;
            h.biHeight = dib.layout.topDown ? -height : height;
            h.biPlanes = 1;
            h.biBitCount = 32;
            h.biCompression = BI_RGB;
            bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&h), DIB_RGB_COLORS, &pixels,
                                      nullptr, 0);
            if (!bitmap) return false;
            SetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), dib.bits.data(), dib.Info(), usage);
        } else {
            bitmap = CreateDIBSection(nullptr, dib.Info(), usage == DIB_PAL_COLORS ? DIB_RGB_COLORS : usage,
                                      &pixels, nullptr, 0);
            if (!bitmap || !pixels) return false;
            const size_t size = dib.layout.StrideBytes() * static_cast<size_t>(height);
            std::memcpy(pixels, dib.bits.data(), std::min(size, dib.bits.size()));
        }
        dc = CreateCompatibleDC(nullptr);
        if (!dc) return false;
        old = ::SelectObject(dc, bitmap);
        ::SetBkColor(dc, background);
        return true;
    }

    // The record's source point through its source transform; a point
    // whose area does not lie in the bitmap (a bitmap holding just the
    // area) starts at the bitmap's corner.
    POINT Start(LONG xSrc, LONG ySrc, const XFORM& x, LONG cx, LONG cy) const {
        // In doubles and 64 bits: the record's values are anything.
        LONG sx = RoundDeviceCoordinate(double(xSrc) * x.eM11 + double(ySrc) * x.eM21 + x.eDx);
        LONG sy = RoundDeviceCoordinate(double(xSrc) * x.eM12 + double(ySrc) * x.eM22 + x.eDy);
        auto inside = [](long long s, long long c, int size) {
            return std::min(s, s + c) >= 0 && std::max(s, s + c) <= size;
        };
        if (!inside(sx, cx, width) || !inside(sy, cy, height)) sx = sy = 0;
        return POINT{sx, sy};
    }
};

EnhMetafilePlayback::~EnhMetafilePlayback() {
    if (scratch_) RemoveGdiObject(scratch_);
}

bool EnhMetafilePlayback::Begin(const ENHMETAHEADER& header, const RECT& rect) {
    auto target = LookupDC(hdc_);
    if (!target) return false;
    // The reference device's pixels per micrometre: from szlMicrometers
    // when the header has it, else from szlMillimeters.
    auto perMicron = [](LONG pixels, LONG microns, LONG millimeters) {
        if (pixels > 0 && microns > 0) return double(pixels) / microns;
        if (pixels > 0 && millimeters > 0) return double(pixels) / (millimeters * 1000.0);
        return 96.0 / 25400.0;
    };
    const double px = perMicron(header.szlDevice.cx, header.szlMicrometers.cx, header.szlMillimeters.cx);
    const double py = perMicron(header.szlDevice.cy, header.szlMicrometers.cy, header.szlMillimeters.cy);
    // The frame (.01 mm) in reference pixels, mapped onto the rectangle.
    const double fl = header.rclFrame.left * 10.0 * px, fr = header.rclFrame.right * 10.0 * px;
    const double ft = header.rclFrame.top * 10.0 * py, fb = header.rclFrame.bottom * 10.0 * py;
    // The rectangle's extents in doubles: its corners may lie anywhere.
    const double width = double(rect.right) - rect.left, height = double(rect.bottom) - rect.top;
    Matrix frame;
    frame.m11 = fr != fl ? width / (fr - fl) : 1.0;
    frame.m22 = fb != ft ? height / (fb - ft) : 1.0;
    frame.dx = rect.left - fl * frame.m11;
    frame.dy = rect.top - ft * frame.m22;
    const Matrix world =
        target->state.graphicsMode == GM_ADVANCED ? MatrixFromXform(target->state.world) : Matrix{};
    frameToTarget_ = frame.Then(world);
    referenceToDevice_ = frame.Then(target->LogicalToDevice());

    // Pixel for pixel: a frame of the rectangle's size on a target whose
    // logical units are its pixels.
    const Matrix page = target->PageToDevice();
    pageMode_ = target->state.graphicsMode != GM_ADVANCED && page.m11 == 1 && page.m22 == 1 && page.AxisAligned() &&
                std::round(fr - fl) == width && std::round(fb - ft) == height &&
                page.dx == std::floor(page.dx) && page.dy == std::floor(page.dy);
    if (pageMode_) {
        shift_ = POINT{RoundDeviceCoordinate(rect.left - std::round(fl) + page.dx),
                       RoundDeviceCoordinate(rect.top - std::round(ft) + page.dy)};
        referenceToDevice_ = Matrix{};
        referenceToDevice_.dx = shift_.x;
        referenceToDevice_.dy = shift_.y;
    }
    initial_ = target->state;

    savedState_ = SaveDC(hdc_);
    if (savedState_ == 0) return false;
    if (!pageMode_) SetGraphicsMode(hdc_, GM_ADVANCED);
    // The target's clip region becomes the limit of the picture's own.
    SetMetaRgn(hdc_);

    DeviceCaps caps = DisplayCaps();
    caps.technology = DT_RASDISPLAY;
    caps.horzRes = std::max<LONG>(1, header.szlDevice.cx);
    caps.vertRes = std::max<LONG>(1, header.szlDevice.cy);
    caps.horzSize = header.szlMillimeters.cx;
    caps.vertSize = header.szlMillimeters.cy;
    caps.logPixelsX = std::max(1, static_cast<int>(std::lround(px * 25400.0)));
    caps.logPixelsY = std::max(1, static_cast<int>(std::lround(py * 25400.0)));
    scratch_ = InsertDC(std::make_shared<DeviceContext>(DcKind::Information, caps));
    if (!scratch_) return false;
    SetGraphicsMode(scratch_, GM_ADVANCED);
    // The picture's fonts without a height were drawn at the reference
    // device's default em; they play at that em, scaled from reference
    // pixels to the target's as the rest of the picture is.
    savedDefaultEm_ = target->playbackDefaultEm;
    target->playbackDefaultEm =
        FontInstance::DefaultEm(py * 25400.0) * std::hypot(referenceToDevice_.m21, referenceToDevice_.m22);
    transformed_ = true;
    UpdateTransform();
    return true;
}

void EnhMetafilePlayback::End() {
    if (!transformed_) return;
    RestoreDC(hdc_, savedState_);
    if (auto target = LookupDC(hdc_)) target->playbackDefaultEm = savedDefaultEm_;
    transformed_ = false;
    if (scratch_) RemoveGdiObject(scratch_);
    scratch_ = nullptr;
}

void EnhMetafilePlayback::UpdateTransform() {
    auto scratch = LookupDC(scratch_);
    if (!scratch) return;
    const DcState& m = scratch->state;
    const bool worldIdentity = m.world.eM11 == 1 && m.world.eM12 == 0 && m.world.eM21 == 0 && m.world.eM22 == 1 &&
                               m.world.eDx == 0 && m.world.eDy == 0;
    if (pageMode_ && !worldIdentity) {
        // A world transform in the picture: from here on through the
        // target's, over the target's own page mapping.
        pageMode_ = false;
        ::SetMapMode(hdc_, initial_.mapMode);
        ::SetWindowExtEx(hdc_, initial_.windowExt.cx, initial_.windowExt.cy, nullptr);
        ::SetViewportExtEx(hdc_, initial_.viewportExt.cx, initial_.viewportExt.cy, nullptr);
        ::SetWindowOrgEx(hdc_, initial_.windowOrg.x, initial_.windowOrg.y, nullptr);
        ::SetViewportOrgEx(hdc_, initial_.viewportOrg.x, initial_.viewportOrg.y, nullptr);
        ::SetGraphicsMode(hdc_, GM_ADVANCED);
    }
    if (pageMode_) {
        // The picture's extents as they are on its reference device (an
        // isotropic picture's were adjusted there already).
        if (m.mapMode == MM_TEXT) {
            ::SetMapMode(hdc_, MM_TEXT);
        } else {
            ::SetMapMode(hdc_, MM_ANISOTROPIC);
            ::SetWindowExtEx(hdc_, m.windowExt.cx, m.windowExt.cy, nullptr);
            ::SetViewportExtEx(hdc_, m.viewportExt.cx, m.viewportExt.cy, nullptr);
        }
        ::SetWindowOrgEx(hdc_, m.windowOrg.x, m.windowOrg.y, nullptr);
        // Saturating: a record's origin may lie at the plane's edge.
        ::SetViewportOrgEx(hdc_, RoundDeviceCoordinate(double(m.viewportOrg.x) + shift_.x),
                           RoundDeviceCoordinate(double(m.viewportOrg.y) + shift_.y), nullptr);
        return;
    }
    const XFORM x = XformFromMatrix(scratch->LogicalToDevice().Then(frameToTarget_));
    SetWorldTransform(hdc_, &x);
}

void EnhMetafilePlayback::DestroyObject(HGDIOBJ object) {
    // An object still selected gives way to the stock object of its kind,
    // so that it can go.
    if (auto dc = LookupDC(hdc_)) {
        if (dc->state.penHandle == object) ::SelectObject(hdc_, GetStockObject(BLACK_PEN));
        if (dc->state.brushHandle == object) ::SelectObject(hdc_, GetStockObject(WHITE_BRUSH));
        if (dc->state.fontHandle == object) ::SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
        if (dc->state.paletteHandle == object)
            ::SelectPalette(hdc_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    }
    ::DeleteObject(object);
}

// ---------------------------------------------------------------------------
// Mapping: the picture's own on the scratch DC, or directly.

#define MAPPING(call)                                \
    do {                                             \
        if (transformed_) {                          \
            HDC hdc = scratch_;                      \
            call;                                    \
            UpdateTransform();                       \
        } else {                                     \
            HDC hdc = hdc_;                          \
            call;                                    \
        }                                            \
    } while (0)

void EnhMetafilePlayback::OnSetMapMode(const EMRSETMAPMODE& r, const EnhRecord&) {
    MAPPING(::SetMapMode(hdc, static_cast<int>(r.iMode)));
}
void EnhMetafilePlayback::OnSetWindowExtEx(const EMRSETWINDOWEXTEX& r, const EnhRecord&) {
    MAPPING(::SetWindowExtEx(hdc, r.szlExtent.cx, r.szlExtent.cy, nullptr));
}
void EnhMetafilePlayback::OnSetWindowOrgEx(const EMRSETWINDOWORGEX& r, const EnhRecord&) {
    MAPPING(::SetWindowOrgEx(hdc, r.ptlOrigin.x, r.ptlOrigin.y, nullptr));
}
void EnhMetafilePlayback::OnSetViewportExtEx(const EMRSETVIEWPORTEXTEX& r, const EnhRecord&) {
    MAPPING(::SetViewportExtEx(hdc, r.szlExtent.cx, r.szlExtent.cy, nullptr));
}
void EnhMetafilePlayback::OnSetViewportOrgEx(const EMRSETVIEWPORTORGEX& r, const EnhRecord&) {
    MAPPING(::SetViewportOrgEx(hdc, r.ptlOrigin.x, r.ptlOrigin.y, nullptr));
}
void EnhMetafilePlayback::OnScaleViewportExtEx(const EMRSCALEVIEWPORTEXTEX& r, const EnhRecord&) {
    MAPPING(::ScaleViewportExtEx(hdc, r.xNum, r.xDenom, r.yNum, r.yDenom, nullptr));
}
void EnhMetafilePlayback::OnScaleWindowExtEx(const EMRSCALEWINDOWEXTEX& r, const EnhRecord&) {
    MAPPING(::ScaleWindowExtEx(hdc, r.xNum, r.xDenom, r.yNum, r.yDenom, nullptr));
}
void EnhMetafilePlayback::OnSetWorldTransform(const EMRSETWORLDTRANSFORM& r, const EnhRecord&) {
    MAPPING(::SetWorldTransform(hdc, &r.xform));
}
void EnhMetafilePlayback::OnModifyWorldTransform(const EMRMODIFYWORLDTRANSFORM& r, const EnhRecord&) {
    MAPPING(::ModifyWorldTransform(hdc, &r.xform, r.iMode));
}
#undef MAPPING

void EnhMetafilePlayback::OnSetBrushOrgEx(const EMRSETBRUSHORGEX& r, const EnhRecord&) {
    // Brush origins are in device units of the reference device.
    double x = r.ptlOrigin.x, y = r.ptlOrigin.y;
    if (transformed_) referenceToDevice_.Apply(x, y);
    ::SetBrushOrgEx(hdc_, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), nullptr);
}

void EnhMetafilePlayback::OnSetMapperFlags(const EMRSETMAPPERFLAGS& r, const EnhRecord&) {
    ::SetMapperFlags(hdc_, r.dwFlags);
}
void EnhMetafilePlayback::OnSetBkMode(const EMRSETBKMODE& r, const EnhRecord&) {
    ::SetBkMode(hdc_, static_cast<int>(r.iMode));
}
void EnhMetafilePlayback::OnSetPolyFillMode(const EMRSETPOLYFILLMODE& r, const EnhRecord&) {
    ::SetPolyFillMode(hdc_, static_cast<int>(r.iMode));
}
void EnhMetafilePlayback::OnSetROP2(const EMRSETROP2& r, const EnhRecord&) { ::SetROP2(hdc_, static_cast<int>(r.iMode)); }
void EnhMetafilePlayback::OnSetStretchBltMode(const EMRSETSTRETCHBLTMODE& r, const EnhRecord&) {
    ::SetStretchBltMode(hdc_, static_cast<int>(r.iMode));
}
void EnhMetafilePlayback::OnSetTextAlign(const EMRSETTEXTALIGN& r, const EnhRecord&) { ::SetTextAlign(hdc_, r.iMode); }
void EnhMetafilePlayback::OnSetTextColor(const EMRSETTEXTCOLOR& r, const EnhRecord&) {
    ::SetTextColor(hdc_, r.crColor);
}
void EnhMetafilePlayback::OnSetBkColor(const EMRSETBKCOLOR& r, const EnhRecord&) { ::SetBkColor(hdc_, r.crColor); }
void EnhMetafilePlayback::OnSetArcDirection(const EMRSETARCDIRECTION& r, const EnhRecord&) {
    ::SetArcDirection(hdc_, static_cast<int>(r.iArcDirection));
}
void EnhMetafilePlayback::OnSetTextJustification(const EMRSETTEXTJUSTIFICATION& r, const EnhRecord&) {
    ::SetTextJustification(hdc_, r.nBreakExtra, r.nBreakCount);
}

void EnhMetafilePlayback::OnSaveDC(const EMRSAVEDC&, const EnhRecord&) {
    if (::SaveDC(hdc_) == 0) return;
    if (transformed_) ::SaveDC(scratch_);
    ++depth_;
}

// The picture restores only the states it saved itself: a positive level
// counts its own saves.
void EnhMetafilePlayback::OnRestoreDC(const EMRRESTOREDC& r, const EnhRecord&) {
    const long long level = r.iRelative;
    const long long pops = level < 0 ? -level : depth_ - level + 1;
    if (level == 0 || pops < 1 || pops > depth_) {
        damaged = true;
        return;
    }
    const int back = -static_cast<int>(pops);
    ::RestoreDC(hdc_, back);
    if (transformed_) {
        ::RestoreDC(scratch_, back);
        UpdateTransform();
    }
    depth_ -= static_cast<int>(pops);
}

void EnhMetafilePlayback::OnIntersectClipRect(const EMRINTERSECTCLIPRECT& r, const EnhRecord&) {
    ::IntersectClipRect(hdc_, r.rclClip.left, r.rclClip.top, r.rclClip.right, r.rclClip.bottom);
}
void EnhMetafilePlayback::OnExcludeClipRect(const EMREXCLUDECLIPRECT& r, const EnhRecord&) {
    ::ExcludeClipRect(hdc_, r.rclClip.left, r.rclClip.top, r.rclClip.right, r.rclClip.bottom);
}
void EnhMetafilePlayback::OnOffsetClipRgn(const EMROFFSETCLIPRGN& r, const EnhRecord&) {
    ::OffsetClipRgn(hdc_, r.ptlOffset.x, r.ptlOffset.y);
}

HRGN EnhMetafilePlayback::RegionOf(std::span<const BYTE> data, bool device) const {
    if (data.size() < sizeof(RGNDATAHEADER)) return nullptr;
    const DWORD headerSize = U32(data, 0), count = U32(data, 8);
    if (headerSize < sizeof(RGNDATAHEADER) || headerSize > data.size() ||
        uint64_t{count} * sizeof(RECT) > data.size() - headerSize)
        return nullptr;
    std::vector<RECT> rects(count);
    for (DWORD i = 0; i < count; ++i) {
        const size_t at = headerSize + size_t{i} * sizeof(RECT);
        rects[i] = RECT{static_cast<LONG>(U32(data, at)), static_cast<LONG>(U32(data, at + 4)),
                        static_cast<LONG>(U32(data, at + 8)), static_cast<LONG>(U32(data, at + 12))};
    }
    Region region = Region::FromRects(rects.data(), rects.size());
    if (device && transformed_) {
        const Matrix& m = referenceToDevice_;
        region = region.Scaled(m.m11, m.m22, m.dx, m.dy);
    }
    return InsertRegion(std::move(region));
}

void EnhMetafilePlayback::OnExtSelectClipRgn(const EMREXTSELECTCLIPRGN& r, const EnhRecord& raw) {
    if (r.cbRgnData == 0) {
        ::ExtSelectClipRgn(hdc_, nullptr, static_cast<int>(r.iMode));
        return;
    }
    HRGN region = RegionOf(EnhRecordData(raw, offsetof(EMREXTSELECTCLIPRGN, RgnData), r.cbRgnData), true);
    if (!region) {
        damaged = true;
        return;
    }
    ::ExtSelectClipRgn(hdc_, region, static_cast<int>(r.iMode));
    ::DeleteObject(region);
}

// ---------------------------------------------------------------------------
// Lines and shapes

void EnhMetafilePlayback::OnMoveToEx(const EMRMOVETOEX& r, const EnhRecord&) {
    ::MoveToEx(hdc_, r.ptl.x, r.ptl.y, nullptr);
}
void EnhMetafilePlayback::OnLineTo(const EMRLINETO& r, const EnhRecord&) { ::LineTo(hdc_, r.ptl.x, r.ptl.y); }
void EnhMetafilePlayback::OnSetPixelV(const EMRSETPIXELV& r, const EnhRecord&) {
    ::SetPixelV(hdc_, r.ptlPixel.x, r.ptlPixel.y, r.crColor);
}
// A record's inclusive box as the target's functions take it: a target in
// GM_COMPATIBLE excludes the right and bottom edges, so they move out by
// one unit (the box put in order first).
RECT EnhMetafilePlayback::TargetBox(const RECTL& box) const {
    RECT r{box.left, box.top, box.right, box.bottom};
    if (GetGraphicsMode(hdc_) == GM_ADVANCED) return r;
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    ++r.right;
    ++r.bottom;
    return r;
}

void EnhMetafilePlayback::OnRectangle(const EMRRECTANGLE& r, const EnhRecord&) {
    const RECT b = TargetBox(r.rclBox);
    ::Rectangle(hdc_, b.left, b.top, b.right, b.bottom);
}
void EnhMetafilePlayback::OnRoundRect(const EMRROUNDRECT& r, const EnhRecord&) {
    const RECT b = TargetBox(r.rclBox);
    ::RoundRect(hdc_, b.left, b.top, b.right, b.bottom, r.szlCorner.cx, r.szlCorner.cy);
}
void EnhMetafilePlayback::OnEllipse(const EMRELLIPSE& r, const EnhRecord&) {
    const RECT b = TargetBox(r.rclBox);
    ::Ellipse(hdc_, b.left, b.top, b.right, b.bottom);
}
void EnhMetafilePlayback::OnArc(const EMRARC& r, const EnhRecord&) {
    const RECT b = TargetBox(r.rclBox);
    ::Arc(hdc_, b.left, b.top, b.right, b.bottom, r.ptlStart.x, r.ptlStart.y, r.ptlEnd.x, r.ptlEnd.y);
}
void EnhMetafilePlayback::OnArcTo(const EMRARCTO& r, const EnhRecord&) {
    const RECT b = TargetBox(r.rclBox);
    ::ArcTo(hdc_, b.left, b.top, b.right, b.bottom, r.ptlStart.x, r.ptlStart.y, r.ptlEnd.x, r.ptlEnd.y);
}
void EnhMetafilePlayback::OnChord(const EMRCHORD& r, const EnhRecord&) {
    const RECT b = TargetBox(r.rclBox);
    ::Chord(hdc_, b.left, b.top, b.right, b.bottom, r.ptlStart.x, r.ptlStart.y, r.ptlEnd.x, r.ptlEnd.y);
}
void EnhMetafilePlayback::OnPie(const EMRPIE& r, const EnhRecord&) {
    const RECT b = TargetBox(r.rclBox);
    ::Pie(hdc_, b.left, b.top, b.right, b.bottom, r.ptlStart.x, r.ptlStart.y, r.ptlEnd.x, r.ptlEnd.y);
}

#define POLY32(Name, Call)                                                                   \
    void EnhMetafilePlayback::On##Name(const EMRPOLYLINE& r, const EnhRecord& raw) {        \
        const auto p = Points(raw, offsetof(EMRPOLYLINE, aptl), r.cptl, false);              \
        Call;                                                                                \
    }
#define POLY16(Name, Call)                                                                   \
    void EnhMetafilePlayback::On##Name(const EMRPOLYLINE16& r, const EnhRecord& raw) {      \
        const auto p = Points(raw, offsetof(EMRPOLYLINE16, apts), r.cpts, true);             \
        Call;                                                                                \
    }
POLY32(Polyline, ::Polyline(hdc_, p.data(), static_cast<int>(p.size())))
POLY32(Polygon, ::Polygon(hdc_, p.data(), static_cast<int>(p.size())))
POLY32(PolyBezier, ::PolyBezier(hdc_, p.data(), static_cast<DWORD>(p.size())))
POLY32(PolyBezierTo, ::PolyBezierTo(hdc_, p.data(), static_cast<DWORD>(p.size())))
POLY32(PolylineTo, ::PolylineTo(hdc_, p.data(), static_cast<DWORD>(p.size())))
POLY16(Polyline16, ::Polyline(hdc_, p.data(), static_cast<int>(p.size())))
POLY16(Polygon16, ::Polygon(hdc_, p.data(), static_cast<int>(p.size())))
POLY16(PolyBezier16, ::PolyBezier(hdc_, p.data(), static_cast<DWORD>(p.size())))
POLY16(PolyBezierTo16, ::PolyBezierTo(hdc_, p.data(), static_cast<DWORD>(p.size())))
POLY16(PolylineTo16, ::PolylineTo(hdc_, p.data(), static_cast<DWORD>(p.size())))
#undef POLY32
#undef POLY16

namespace {

template <class T>
void PlayPolyPoly(HDC hdc, const T& r, DWORD total, const EnhRecord& raw, bool sixteen, bool polygon) {
    const size_t countsAt = offsetof(T, aPolyCounts);
    std::vector<DWORD> counts(r.nPolys);
    for (DWORD k = 0; k < r.nPolys; ++k) counts[k] = U32(raw.bytes, countsAt + 4 * size_t{k});
    const auto pts = Points(raw, countsAt + 4 * size_t{r.nPolys}, total, sixteen);
    if (polygon) {
        std::vector<INT> c(counts.begin(), counts.end());
        ::PolyPolygon(hdc, pts.data(), c.data(), static_cast<int>(c.size()));
    } else {
        ::PolyPolyline(hdc, pts.data(), counts.data(), static_cast<DWORD>(counts.size()));
    }
}

}  // namespace

void EnhMetafilePlayback::OnPolyPolyline(const EMRPOLYPOLYLINE& r, const EnhRecord& raw) {
    PlayPolyPoly(hdc_, r, r.cptl, raw, false, false);
}
void EnhMetafilePlayback::OnPolyPolygon(const EMRPOLYPOLYGON& r, const EnhRecord& raw) {
    PlayPolyPoly(hdc_, r, r.cptl, raw, false, true);
}
void EnhMetafilePlayback::OnPolyPolyline16(const EMRPOLYPOLYLINE16& r, const EnhRecord& raw) {
    PlayPolyPoly(hdc_, r, r.cpts, raw, true, false);
}
void EnhMetafilePlayback::OnPolyPolygon16(const EMRPOLYPOLYGON16& r, const EnhRecord& raw) {
    PlayPolyPoly(hdc_, r, r.cpts, raw, true, true);
}

// ---------------------------------------------------------------------------
// Regions (in logical units of the picture)

void EnhMetafilePlayback::OnInvertRgn(const EMRINVERTRGN& r, const EnhRecord& raw) {
    HRGN region = RegionOf(EnhRecordData(raw, offsetof(EMRINVERTRGN, RgnData), r.cbRgnData), false);
    if (!region) {
        damaged = true;
        return;
    }
    ::InvertRgn(hdc_, region);
    ::DeleteObject(region);
}

void EnhMetafilePlayback::OnPaintRgn(const EMRPAINTRGN& r, const EnhRecord& raw) {
    HRGN region = RegionOf(EnhRecordData(raw, offsetof(EMRPAINTRGN, RgnData), r.cbRgnData), false);
    if (!region) {
        damaged = true;
        return;
    }
    ::PaintRgn(hdc_, region);
    ::DeleteObject(region);
}

void EnhMetafilePlayback::OnFillRgn(const EMRFILLRGN& r, HGDIOBJ brush, const EnhRecord& raw) {
    if (!brush) brush = EnhStockObject(r.ihBrush);
    HRGN region = RegionOf(EnhRecordData(raw, offsetof(EMRFILLRGN, RgnData), r.cbRgnData), false);
    if (!region || !brush) {
        if (region) ::DeleteObject(region);
        damaged = true;
        return;
    }
    ::FillRgn(hdc_, region, static_cast<HBRUSH>(brush));
    ::DeleteObject(region);
}

void EnhMetafilePlayback::OnFrameRgn(const EMRFRAMERGN& r, HGDIOBJ brush, const EnhRecord& raw) {
    if (!brush) brush = EnhStockObject(r.ihBrush);
    HRGN region = RegionOf(EnhRecordData(raw, offsetof(EMRFRAMERGN, RgnData), r.cbRgnData), false);
    if (!region || !brush) {
        if (region) ::DeleteObject(region);
        damaged = true;
        return;
    }
    ::FrameRgn(hdc_, region, static_cast<HBRUSH>(brush), r.szlStroke.cx, r.szlStroke.cy);
    ::DeleteObject(region);
}

// ---------------------------------------------------------------------------
// Text

namespace {

template <class T>
std::vector<INT> Advances(const T& r, const EnhRecord& raw) {
    std::vector<INT> dx;
    const EMRTEXT& t = r.emrtext;
    if (t.offDx == 0 || t.nChars == 0) return dx;
    const size_t count = size_t{t.nChars} * ((t.fOptions & ETO_PDY) ? 2 : 1);
    dx.resize(count);
    for (size_t i = 0; i < count; ++i) dx[i] = static_cast<INT>(U32(raw.bytes, t.offDx + 4 * i));
    return dx;
}

template <class T>
const RECT* TextRect(const T& r, RECT& storage) {
    if (!(r.emrtext.fOptions & (ETO_OPAQUE | ETO_CLIPPED))) return nullptr;
    storage = RECT{r.emrtext.rcl.left, r.emrtext.rcl.top, r.emrtext.rcl.right, r.emrtext.rcl.bottom};
    return &storage;
}

}  // namespace

void EnhMetafilePlayback::OnExtTextOutW(const EMREXTTEXTOUTW& r, const EnhRecord& raw) {
    const EMRTEXT& t = r.emrtext;
    std::u16string text(t.nChars, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(U16(raw.bytes, t.offString + 2 * i));
    const auto dx = Advances(r, raw);
    RECT rect;
    // The text turns as in the mode it was recorded in, whatever mode the
    // playback put the target in.
    const auto target = LookupDC(hdc_);
    const ScopedTextGraphicsMode mode(target.get(), static_cast<int>(r.iGraphicsMode));
    ::ExtTextOutW(hdc_, t.ptlReference.x, t.ptlReference.y, t.fOptions, TextRect(r, rect), text.data(), t.nChars,
                  dx.empty() ? nullptr : dx.data());
}

void EnhMetafilePlayback::OnExtTextOutA(const EMREXTTEXTOUTA& r, const EnhRecord& raw) {
    const EMRTEXT& t = r.emrtext;
    std::string text(t.nChars, '\0');
    if (t.nChars) std::memcpy(text.data(), raw.bytes.data() + t.offString, t.nChars);
    const auto dx = Advances(r, raw);
    RECT rect;
    // The text turns as in the mode it was recorded in, whatever mode the
    // playback put the target in.
    const auto target = LookupDC(hdc_);
    const ScopedTextGraphicsMode mode(target.get(), static_cast<int>(r.iGraphicsMode));
    ::ExtTextOutA(hdc_, t.ptlReference.x, t.ptlReference.y, t.fOptions, TextRect(r, rect), text.data(), t.nChars,
                  dx.empty() ? nullptr : dx.data());
}

// ---------------------------------------------------------------------------
// Blits and bitmaps

namespace {

// A blit record without a source bitmap is a pattern operation; one whose
// raster operation reads a source it lacks is damaged.
template <class Record>
void PlayWithoutSource(HDC hdc, const Record& r, bool& damaged) {
    if (Rop3UsesSource(Rop3Index(r.dwRop)))
        damaged = true;
    else
        ::PatBlt(hdc, r.xDest, r.yDest, r.cxDest, r.cyDest, r.dwRop);
}

}  // namespace

void EnhMetafilePlayback::OnBitBlt(const EMRBITBLT& r, const EnhRecord& raw) {
    if (r.cbBmiSrc == 0) {
        PlayWithoutSource(hdc_, r, damaged);
        return;
    }
    SourceDC src;
    if (!src.OpenSource(r, raw, hdc_)) {
        damaged = true;
        return;
    }
    const POINT s = src.Start(r.xSrc, r.ySrc, r.xformSrc, r.cxDest, r.cyDest);
    ::BitBlt(hdc_, r.xDest, r.yDest, r.cxDest, r.cyDest, src.dc, s.x, s.y, r.dwRop);
}

void EnhMetafilePlayback::OnStretchBlt(const EMRSTRETCHBLT& r, const EnhRecord& raw) {
    if (r.cbBmiSrc == 0) {
        PlayWithoutSource(hdc_, r, damaged);
        return;
    }
    SourceDC src;
    if (!src.OpenSource(r, raw, hdc_)) {
        damaged = true;
        return;
    }
    const POINT s = src.Start(r.xSrc, r.ySrc, r.xformSrc, r.cxSrc, r.cySrc);
    ::StretchBlt(hdc_, r.xDest, r.yDest, r.cxDest, r.cyDest, src.dc, s.x, s.y, r.cxSrc, r.cySrc, r.dwRop);
}

void EnhMetafilePlayback::OnAlphaBlend(const EMRALPHABLEND& r, const EnhRecord& raw) {
    SourceDC src;
    if (!src.OpenSource(r, raw, hdc_)) {
        damaged = true;
        return;
    }
    BLENDFUNCTION blend{static_cast<BYTE>(r.dwRop), static_cast<BYTE>(r.dwRop >> 8), static_cast<BYTE>(r.dwRop >> 16),
                        static_cast<BYTE>(r.dwRop >> 24)};
    const POINT s = src.Start(r.xSrc, r.ySrc, r.xformSrc, r.cxSrc, r.cySrc);
    ::AlphaBlend(hdc_, r.xDest, r.yDest, r.cxDest, r.cyDest, src.dc, s.x, s.y, r.cxSrc, r.cySrc, blend);
}

void EnhMetafilePlayback::OnTransparentBlt(const EMRTRANSPARENTBLT& r, const EnhRecord& raw) {
    SourceDC src;
    if (!src.OpenSource(r, raw, hdc_)) {
        damaged = true;
        return;
    }
    const POINT s = src.Start(r.xSrc, r.ySrc, r.xformSrc, r.cxSrc, r.cySrc);
    ::TransparentBlt(hdc_, r.xDest, r.yDest, r.cxDest, r.cyDest, src.dc, s.x, s.y, r.cxSrc, r.cySrc, r.dwRop);
}

void EnhMetafilePlayback::OnMaskBlt(const EMRMASKBLT& r, const EnhRecord& raw) {
    SourceDC src, mask;
    const bool hasSource = r.cbBmiSrc != 0;
    if (hasSource &&
        !src.OpenSource(r, raw, hdc_)) {
        damaged = true;
        return;
    }
    if (r.cbBmiMask != 0 &&
        !mask.Open(raw, r.offBmiMask, r.cbBmiMask, r.offBitsMask, r.cbBitsMask, r.iUsageMask, RGB(255, 255, 255), hdc_)) {
        damaged = true;
        return;
    }
    const POINT s = hasSource ? src.Start(r.xSrc, r.ySrc, r.xformSrc, r.cxDest, r.cyDest) : POINT{0, 0};
    const bool maskFits = mask.bitmap && r.xMask >= 0 && r.yMask >= 0 &&
                          static_cast<long long>(r.xMask) + r.cxDest <= mask.width &&
                          static_cast<long long>(r.yMask) + r.cyDest <= mask.height;
    ::MaskBlt(hdc_, r.xDest, r.yDest, r.cxDest, r.cyDest, hasSource ? src.dc : nullptr, s.x, s.y, mask.bitmap,
              maskFits ? r.xMask : 0, maskFits ? r.yMask : 0, r.dwRop);
}

void EnhMetafilePlayback::OnStretchDIBits(const EMRSTRETCHDIBITS& r, const EnhRecord& raw) {
    if (r.cbBmiSrc == 0) {
        PlayWithoutSource(hdc_, r, damaged);
        return;
    }
    EnhRecordDib dib;
    if (!dib.Load(raw, r.offBmiSrc, r.cbBmiSrc, r.offBitsSrc, r.cbBitsSrc, r.iUsageSrc, TargetPalette(hdc_))) {
        damaged = true;
        return;
    }
    ::StretchDIBits(hdc_, r.xDest, r.yDest, r.cxDest, r.cyDest, r.xSrc, r.ySrc, r.cxSrc, r.cySrc, dib.bits.data(),
                    dib.Info(), r.iUsageSrc, r.dwRop);
}

void EnhMetafilePlayback::OnSetDIBitsToDevice(const EMRSETDIBITSTODEVICE& r, const EnhRecord& raw) {
    EnhRecordDib dib;
    if (!dib.Load(raw, r.offBmiSrc, r.cbBmiSrc, r.offBitsSrc, r.cbBitsSrc, r.iUsageSrc, TargetPalette(hdc_))) {
        damaged = true;
        return;
    }
    // The scans given are what the record holds.
    const UINT lines = std::min<UINT>(r.cScans, static_cast<UINT>(dib.layout.height));
    ::SetDIBitsToDevice(hdc_, r.xDest, r.yDest, static_cast<DWORD>(r.cxSrc), static_cast<DWORD>(r.cySrc), r.xSrc,
                        r.ySrc, r.iStartScan, lines, dib.bits.data(), dib.Info(), r.iUsageSrc);
}

void EnhMetafilePlayback::OnGradientFill(const EMRGRADIENTFILL& r, const EnhRecord& raw) {
    const size_t at = offsetof(EMRGRADIENTFILL, Ver);
    std::vector<TRIVERTEX> v(r.nVer);
    if (r.nVer) std::memcpy(v.data(), raw.bytes.data() + at, sizeof(TRIVERTEX) * r.nVer);
    const size_t each = r.ulMode == GRADIENT_FILL_TRIANGLE ? sizeof(GRADIENT_TRIANGLE) : sizeof(GRADIENT_RECT);
    std::vector<ULONG> mesh((each / 4) * r.nTri + 1);
    if (r.nTri) std::memcpy(mesh.data(), raw.bytes.data() + at + sizeof(TRIVERTEX) * r.nVer, each * r.nTri);
    ::GradientFill(hdc_, v.data(), r.nVer, mesh.data(), r.nTri, r.ulMode);
}

void EnhMetafilePlayback::OnRealizePalette(const EMRREALIZEPALETTE&, const EnhRecord&) { ::RealizePalette(hdc_); }

void EnhMetafilePlayback::OnGdiComment(const EMRGDICOMMENT& r, const EnhRecord& raw) {
    const auto data = EnhRecordData(raw, offsetof(EMRGDICOMMENT, Data), r.cbData);
    ::GdiComment(hdc_, r.cbData, data.data());
}

// ---------------------------------------------------------------------------
// Objects

HGDIOBJ EnhMetafilePlayback::OnCreatePen(const EMRCREATEPEN& r, const EnhRecord&) { return CreatePenIndirect(&r.lopn); }

HGDIOBJ EnhMetafilePlayback::OnExtCreatePen(const EMREXTCREATEPEN& r, const EnhRecord& raw) {
    LOGBRUSH brush{r.elp.elpBrushStyle, r.elp.elpColor, r.elp.elpHatch};
    std::vector<BYTE> packed;
    if (r.cbBmi != 0) {
        EnhRecordDib dib;
        if (!dib.Load(raw, r.offBmi, r.cbBmi, r.offBits, r.cbBits, DIB_RGB_COLORS, TargetPalette(hdc_))) return nullptr;
        packed = dib.Packed();
        brush.lbStyle = BS_DIBPATTERNPT;
        brush.lbColor = DIB_RGB_COLORS;
        brush.lbHatch = reinterpret_cast<ULONG_PTR>(packed.data());
    } else if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_HATCHED && brush.lbStyle != BS_NULL) {
        // Any other style would name a bitmap the record does not hold.
        brush.lbStyle = BS_SOLID;
        brush.lbHatch = 0;
    }
    std::vector<DWORD> entries(r.elp.elpNumEntries);
    for (size_t k = 0; k < entries.size(); ++k)
        entries[k] = U32(raw.bytes, offsetof(EMREXTCREATEPEN, elp.elpStyleEntry) + 4 * k);
    return ExtCreatePen(r.elp.elpPenStyle, r.elp.elpWidth, &brush, static_cast<DWORD>(entries.size()),
                        entries.empty() ? nullptr : entries.data());
}

HGDIOBJ EnhMetafilePlayback::OnCreateBrushIndirect(const EMRCREATEBRUSHINDIRECT& r, const EnhRecord&) {
    // Only the styles whose LOGBRUSH holds no pointer or handle.
    LOGBRUSH brush{r.lb.lbStyle, r.lb.lbColor, r.lb.lbHatch};
    if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_HATCHED && brush.lbStyle != BS_NULL) {
        damaged = true;
        return nullptr;
    }
    return CreateBrushIndirect(&brush);
}

HGDIOBJ EnhMetafilePlayback::OnExtCreateFontIndirectW(const EMREXTCREATEFONTINDIRECTW& r, const EnhRecord&) {
    LOGFONTW font = r.elfw.elfLogFont;
    font.lfFaceName[LF_FACESIZE - 1] = 0;
    return CreateFontIndirectW(&font);
}

HGDIOBJ EnhMetafilePlayback::OnCreatePalette(const EMRCREATEPALETTE& r, const EnhRecord& raw) {
    const size_t count = r.lgpl.palNumEntries;
    std::vector<BYTE> block(4 + 4 * std::max<size_t>(count, 1), 0);
    bytes::Poke16(block, 0, 0x300);
    bytes::Poke16(block, 2, static_cast<WORD>(count));
    if (count) std::memcpy(block.data() + 4, raw.bytes.data() + offsetof(EMRCREATEPALETTE, lgpl.palPalEntry), 4 * count);
    return CreatePalette(reinterpret_cast<const LOGPALETTE*>(block.data()));
}

HGDIOBJ EnhMetafilePlayback::OnCreateDibPatternBrushPt(const EMRCREATEDIBPATTERNBRUSHPT& r, const EnhRecord& raw) {
    EnhRecordDib dib;
    if (!dib.Load(raw, r.offBmi, r.cbBmi, r.offBits, r.cbBits, r.iUsage, TargetPalette(hdc_))) {
        damaged = true;
        return nullptr;
    }
    const std::vector<BYTE> packed = dib.Packed();
    return CreateDIBPatternBrushPt(packed.data(), r.iUsage);
}

// A monochrome pattern: a 1-bpp bitmap whose 0 bits take the text colour
// and 1 bits the background colour where it is used.
HGDIOBJ EnhMetafilePlayback::OnCreateMonoBrush(const EMRCREATEMONOBRUSH& r, const EnhRecord& raw) {
    EnhRecordDib dib;
    if (!dib.Load(raw, r.offBmi, r.cbBmi, r.offBits, r.cbBits, r.iUsage, TargetPalette(hdc_))) {
        damaged = true;
        return nullptr;
    }
    if (dib.layout.bitsPerPixel != 1 || dib.layout.compression != BI_RGB) {
        const std::vector<BYTE> packed = dib.Packed();
        return CreateDIBPatternBrushPt(packed.data(), r.iUsage);
    }
    const int w = dib.layout.width, h = dib.layout.height;
    const size_t dibStride = dib.layout.StrideBytes(), rowBytes = ((static_cast<size_t>(w) + 15) / 16) * 2;
    std::vector<BYTE> rows(rowBytes * h, 0);
    for (int y = 0; y < h; ++y) {
        const int from = dib.layout.topDown ? y : h - 1 - y;
        std::memcpy(rows.data() + rowBytes * y, dib.bits.data() + dibStride * from, std::min(rowBytes, dibStride));
    }
    HBITMAP bitmap = CreateBitmap(w, h, 1, 1, rows.data());
    if (!bitmap) return nullptr;
    HBRUSH brush = CreatePatternBrush(bitmap);
    ::DeleteObject(bitmap);
    return brush;
}

void EnhMetafilePlayback::OnSelectObject(const EMRSELECTOBJECT& r, HGDIOBJ object) {
    if (!object && (r.ihObject & ENHMETA_STOCK_OBJECT)) object = EnhStockObject(r.ihObject);
    if (!object) return;
    if (GetObjectType(object) == OBJ_PAL) ::SelectPalette(hdc_, static_cast<HPALETTE>(object), FALSE);
    else ::SelectObject(hdc_, object);
}

void EnhMetafilePlayback::OnSelectPalette(const EMRSELECTPALETTE& r, HGDIOBJ palette) {
    if (!palette && (r.ihPal & ENHMETA_STOCK_OBJECT)) palette = EnhStockObject(r.ihPal);
    if (palette) ::SelectPalette(hdc_, static_cast<HPALETTE>(palette), FALSE);
}

}  // namespace platform::gdi
