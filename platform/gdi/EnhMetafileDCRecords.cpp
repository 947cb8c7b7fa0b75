// The records of an enhanced-metafile DC: each MetafileSink call becomes
// its documented EMR record, objects get handle-table slots the first time
// they are selected, and drawing records add their device bounds (on the
// reference device) to the header's bounds.
//
// Conventions: shapes are recorded with the caller's logical coordinates;
// point records use the 16-bit forms when every point fits in 16 bits;
// text is always EMR_EXTTEXTOUTW with its advance array (the A calls are
// converted through the font's 8-bit encoding); blits carry the source
// area as a DIB of its own, so xSrc/ySrc of the record are relative to
// that DIB.
#include "EnhMetafileDC.h"

#include <platform/text.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "EnhMetafileDCBitmaps.h"
#include <platform/gdi/LittleEndian.h>

namespace platform::gdi {

using bytes::Put16;
using bytes::Put32;
using metafile::PackedDib;

namespace {

// Copies the bits of the float through memcpy, so the value is stored as its IEEE pattern and not
// converted to an integer: 1.0 goes out as 0x3F800000.
void PutFloat(std::vector<BYTE>& out, FLOAT f) {
    DWORD v;
    std::memcpy(&v, &f, 4);
    Put32(out, v);
}

void PutXform(std::vector<BYTE>& out, const XFORM& x) {
    PutFloat(out, x.eM11);
    PutFloat(out, x.eM12);
    PutFloat(out, x.eM21);
    PutFloat(out, x.eM22);
    PutFloat(out, x.eDx);
    PutFloat(out, x.eDy);
}

// The 16-bit point records hold signed values, so -32768 and 32767 still fit while 32768 forces
// the 32-bit form of the whole record.
bool Fits16(LONG v) { return v >= SHRT_MIN && v <= SHRT_MAX; }

// The logical bounds of points, inclusive.
RECTL PointBounds(const POINT* p, size_t n) {
    // No points give a box whose right and bottom lie below its left and top, which is how an
    // inclusive rectangle says that it is empty; a box of 0, 0, 0, 0 would cover one point.
    if (n == 0) return RECTL{0, 0, -1, -1};
    RECTL r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (size_t i = 1; i < n; ++i) {
        r.left = std::min(r.left, p[i].x);
        r.top = std::min(r.top, p[i].y);
        r.right = std::max(r.right, p[i].x);
        r.bottom = std::max(r.bottom, p[i].y);
    }
    return r;
}

// The stock-object index of a handle, or -1.
int StockIndex(HGDIOBJ handle) {
    // Compares the handle with each stock object in turn. The null check keeps a null handle from
    // matching a stock number for which GetStockObject returns null.
    for (int i = 0; i <= STOCK_LAST; ++i)
        if (handle != nullptr && GetStockObject(i) == handle) return i;
    return -1;
}


}  // namespace

// The DC is kept because later calls read its origins, current position, pen, transform and
// graphics mode as they stand at the moment of each call.
EnhMetafileSink::EnhMetafileSink(DeviceContext& dc, SIZEL device, SIZEL millimeters, const RECTL* frame,
                                 std::u16string_view description)
    : dc_(dc), recorder_(device, millimeters, frame, description), hasFrame_(frame != nullptr) {}

// Sets finished_ before the recorder closes the metafile, so that Append drops whatever the DC
// still sends afterwards. Clearing held_ also means that a later DeleteObject finds no slot to
// free.
std::vector<BYTE> EnhMetafileSink::Finish() {
    finished_ = true;
    held_.clear();
    return recorder_.Finish();
}

// Nearly every record passes through here, which makes this the one place that stops recording
// after Finish. The font record goes to the recorder directly and therefore repeats the finished_
// test.
void EnhMetafileSink::Append(const std::vector<BYTE>& record) {
    if (!finished_) recorder_.Append(record.data(), record.size());
}

void EnhMetafileSink::Value(DWORD type, DWORD value) {
    auto r = StartEmfRecord(type);
    Put32(r, value);
    Append(r);
}

void EnhMetafileSink::Pair(DWORD type, LONG a, LONG b) {
    auto r = StartEmfRecord(type);
    Put32(r, static_cast<DWORD>(a));
    Put32(r, static_cast<DWORD>(b));
    Append(r);
}

void EnhMetafileSink::Box(DWORD type, LONG l, LONG t, LONG r, LONG b) {
    auto rec = StartEmfRecord(type);
    PutEmfRect(rec, RECTL{l, t, r, b});
    Append(rec);
}

void EnhMetafileSink::Scale(DWORD type, int xn, int xd, int yn, int yd) {
    auto r = StartEmfRecord(type);
    for (int v : {xn, xd, yn, yd}) Put32(r, static_cast<DWORD>(v));
    Append(r);
}

// The format has no offset records: the new origin is recorded (the DC's
// state still holds the old one while the sink is called).
void EnhMetafileSink::OffsetWindowOrgEx(int dx, int dy) {
    // With a window origin of (10, 20), an offset of (5, -3) is recorded as the absolute origin
    // (15, 17). Calling the sink after the state has changed would count the offset twice.
    Pair(EMR_SETWINDOWORGEX, dc_.state.windowOrg.x + dx, dc_.state.windowOrg.y + dy);
}

void EnhMetafileSink::OffsetViewportOrgEx(int dx, int dy) {
    Pair(EMR_SETVIEWPORTORGEX, dc_.state.viewportOrg.x + dx, dc_.state.viewportOrg.y + dy);
}

void EnhMetafileSink::ScaleWindowExtEx(int xn, int xd, int yn, int yd) { Scale(EMR_SCALEWINDOWEXTEX, xn, xd, yn, yd); }

void EnhMetafileSink::ScaleViewportExtEx(int xn, int xd, int yn, int yd) {
    Scale(EMR_SCALEVIEWPORTEXTEX, xn, xd, yn, yd);
}

void EnhMetafileSink::SetWorldTransform(const XFORM& xf) {
    auto r = StartEmfRecord(EMR_SETWORLDTRANSFORM);
    PutXform(r, xf);
    Append(r);
}

void EnhMetafileSink::ModifyWorldTransform(const XFORM* xf, DWORD mode) {
    auto r = StartEmfRecord(EMR_MODIFYWORLDTRANSFORM);
    // A null matrix is written as the identity, because the record has a fixed layout and needs
    // six floats even for a mode such as MWT_IDENTITY that ignores them.
    PutXform(r, xf ? *xf : XFORM{1, 0, 0, 1, 0, 0});
    Put32(r, mode);
    Append(r);
}

void EnhMetafileSink::SaveDC() { Append(StartEmfRecord(EMR_SAVEDC)); }

void EnhMetafileSink::RestoreDC(int relative) { Value(EMR_RESTOREDC, static_cast<DWORD>(relative)); }

void EnhMetafileSink::ExtSelectClipRgn(const Region* region, int mode) {
    auto r = StartEmfRecord(EMR_EXTSELECTCLIPRGN);
    // Without a region the record carries no region data and a size of 0, and only the mode
    // follows. The size must come first, since a reader uses it to find the end of the data.
    const std::vector<BYTE> data = region ? EmfRegionData(*region) : std::vector<BYTE>{};
    Put32(r, static_cast<DWORD>(data.size()));
    Put32(r, static_cast<DWORD>(mode));
    r.insert(r.end(), data.begin(), data.end());
    Append(r);
}

// ---------------------------------------------------------------------------
// Objects

DWORD EnhMetafileSink::IndexOf(HGDIOBJ handle) {
    const int stock = StockIndex(handle);
    if (stock >= 0) return ENHMETA_STOCK_OBJECT | static_cast<DWORD>(stock);
    auto object = LookupGdiObject(handle);
    if (!object) return 0;
    auto found = held_.find(handle);
    if (found != held_.end()) {
        // A handle value reused by a new object after the old one went
        // without a deletion notice names a new object.
        if (found->second.object.lock() == object) return found->second.index;
        recorder_.FreeHandle(found->second.index);
        held_.erase(found);
    }
    const DWORD index = recorder_.AllocateHandle();
    if (index == 0) return 0;
    // The slot has to be allocated first because the creation record contains its number. If no
    // record can be written, the slot is given back, so no select record can name an object that
    // playback never created.
    if (!CreateRecord(handle, object, index)) {
        recorder_.FreeHandle(index);
        return 0;
    }
    // Entered only after the creation record succeeded, so every handle in held_ has a slot that
    // the metafile defines. The reference is weak and does not keep a deleted object alive.
    held_[handle] = Held{object, index};
    return index;
}

// Writes the record that creates the object in slot index, choosing its form by object type. Each
// false return comes before anything is appended, which lets IndexOf free the slot without leaving
// a half-made object in the metafile.
bool EnhMetafileSink::CreateRecord(HGDIOBJ handle, const std::shared_ptr<GdiObject>& object, DWORD index) {
    switch (object->ObjectType()) {
    case OBJ_PEN:
    case OBJ_EXTPEN: {
        auto pen = LookupPen(static_cast<HPEN>(handle));
        if (!pen) return false;
        if (!pen->extended) {
            auto r = StartEmfRecord(EMR_CREATEPEN);
            Put32(r, index);
            Put32(r, pen->style);
            Put32(r, static_cast<DWORD>(pen->width));
            // The width in a LOGPEN is a POINT, of which only x counts; this is its unused y.
            Put32(r, 0);
            Put32(r, pen->color);
            Append(r);
            return true;
        }
        // The pen object keeps no copy of a pattern brush's bitmap, so a
        // pattern pen is recorded as a solid geometric pen of its colour.
        auto r = StartEmfRecord(EMR_EXTCREATEPEN);
        Put32(r, index);
        // These are the offsets and sizes of a bitmap header and its bits, all zero because no
        // bitmap follows.
        for (int k = 0; k < 4; ++k) Put32(r, 0);  // no brush bitmap
        Put32(r, pen->style);
        Put32(r, static_cast<DWORD>(pen->width));
        const UINT brushStyle = pen->brush.lbStyle;
        // Solid, hatched and null brushes need no bitmap and keep their style. Any other style,
        // BS_DIBPATTERN for instance, is replaced by BS_SOLID, and its hatch field becomes 0.
        const bool pattern = brushStyle != BS_SOLID && brushStyle != BS_HATCHED && brushStyle != BS_NULL;
        Put32(r, pattern ? BS_SOLID : brushStyle);
        Put32(r, pen->brush.lbColor);
        Put32(r, brushStyle == BS_HATCHED ? static_cast<DWORD>(pen->brush.lbHatch) : 0);
        Put32(r, static_cast<DWORD>(pen->styleEntries.size()));
        for (DWORD e : pen->styleEntries) Put32(r, e);
        Append(r);
        return true;
    }
    case OBJ_BRUSH: {
        auto brush = LookupBrush(static_cast<HBRUSH>(handle));
        if (!brush) return false;
        // These three styles are fully described by style, colour and hatch, so they fit the short
        // record. The pattern styles below have to carry their bitmap.
        if (brush->style == BS_SOLID || brush->style == BS_NULL || brush->style == BS_HATCHED) {
            auto r = StartEmfRecord(EMR_CREATEBRUSHINDIRECT);
            Put32(r, index);
            Put32(r, brush->style);
            Put32(r, brush->color);
            Put32(r, brush->style == BS_HATCHED ? static_cast<DWORD>(brush->hatch) : 0);
            Append(r);
            return true;
        }
        PackedDib dib;
        DWORD type = EMR_CREATEDIBPATTERNBRUSHPT;
        if (!brush->packedDib.empty()) {
            // The brush's colour usage and the DC's palette go in here because the record written
            // below declares its colours as DIB_RGB_COLORS.
            if (!metafile::NormalisePackedDib(brush->packedDib.data(), brush->packedDib.size(), brush->dibUsage,
                                              metafile::PaletteOf(dc_), dib))
                return false;
        } else if (brush->pattern) {
            const PixelBuffer& px = brush->pattern->View();
            if (!metafile::DibFromPixels(px, 0, 0, px.Width(), px.Height(), dib)) return false;
            // A monochrome pattern needs its own record type, since such a brush takes its colours
            // from the text and background colours of the DC that it is used on. Both record types
            // share the layout written below.
            if (brush->monochromePattern) type = EMR_CREATEMONOBRUSH;
        } else {
            return false;
        }
        auto r = StartEmfRecord(type);
        Put32(r, index);
        Put32(r, DIB_RGB_COLORS);
        // Offsets count from the start of the record, so the DIB header begins right after the
        // fixed part and the bits right after the header. With a fixed part of 32 bytes and 48
        // bytes of header and colour table, the bits start at 80.
        const DWORD fixed = sizeof(EMRCREATEDIBPATTERNBRUSHPT);
        Put32(r, fixed);
        Put32(r, static_cast<DWORD>(dib.info.size()));
        Put32(r, fixed + static_cast<DWORD>(dib.info.size()));
        Put32(r, static_cast<DWORD>(dib.bits.size()));
        r.insert(r.end(), dib.info.begin(), dib.info.end());
        r.insert(r.end(), dib.bits.begin(), dib.bits.end());
        Append(r);
        return true;
    }
    case OBJ_FONT: {
        auto font = std::dynamic_pointer_cast<FontObject>(object);
        if (!font) return false;
        const LOGFONTA& f = font->LogFont();
        // The font object holds an ANSI LOGFONTA, but the record needs the wide structure, so the
        // fields are copied one by one and the face name is converted. The zero initialisation
        // covers the fields that are not set here.
        EMREXTCREATEFONTINDIRECTW rec{};
        rec.emr.iType = EMR_EXTCREATEFONTINDIRECTW;
        rec.ihFont = index;
        LOGFONTW& w = rec.elfw.elfLogFont;
        w.lfHeight = f.lfHeight;
        w.lfWidth = f.lfWidth;
        w.lfEscapement = f.lfEscapement;
        w.lfOrientation = f.lfOrientation;
        w.lfWeight = f.lfWeight;
        w.lfItalic = f.lfItalic;
        w.lfUnderline = f.lfUnderline;
        w.lfStrikeOut = f.lfStrikeOut;
        w.lfCharSet = f.lfCharSet;
        w.lfOutPrecision = f.lfOutPrecision;
        w.lfClipPrecision = f.lfClipPrecision;
        w.lfQuality = f.lfQuality;
        w.lfPitchAndFamily = f.lfPitchAndFamily;
        // strnlen stops at LF_FACESIZE, because a name that fills the whole array may have no
        // terminator.
        const std::u16string face =
            platform::AnsiToUtf16(std::string_view(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE)));
        // At most LF_FACESIZE - 1 units are copied, that is 31, so the last element keeps its zero
        // and ends the name.
        std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), w.lfFaceName);
        if (!finished_) recorder_.Append(rec);
        return true;
    }
    case OBJ_PAL: {
        auto palette = std::dynamic_pointer_cast<PaletteObject>(object);
        if (!palette) return false;
        const auto entries = palette->Entries();
        auto r = StartEmfRecord(EMR_CREATEPALETTE);
        Put32(r, index);
        Put16(r, 0x300);
        Put16(r, static_cast<WORD>(entries.size()));
        for (const PALETTEENTRY& e : entries) {
            r.push_back(e.peRed);
            r.push_back(e.peGreen);
            r.push_back(e.peBlue);
            r.push_back(e.peFlags);
        }
        Append(r);
        return true;
    }
    default: return false;
    }
}

void EnhMetafileSink::SelectObject(HGDIOBJ object, DWORD type) {
    (void)type;
    // May append a creation record, which therefore precedes the select record that refers to it.
    const DWORD index = IndexOf(object);
    if (index != 0) Value(EMR_SELECTOBJECT, index);
}

void EnhMetafileSink::DeleteObject(HGDIOBJ object) {
    // Only objects that were given a slot are found here. Stock objects and objects never selected
    // leave no deletion record.
    auto found = held_.find(object);
    if (found == held_.end()) return;
    // The record must be written before the slot is freed and the entry erased, since both the
    // index and the entry are still needed.
    Value(EMR_DELETEOBJECT, found->second.index);
    recorder_.FreeHandle(found->second.index);
    held_.erase(found);
}

void EnhMetafileSink::SelectPalette(HPALETTE palette, BOOL background) {
    (void)background;
    DWORD index = IndexOf(palette);
    // The default palette is the stock object even when it is not in the
    // handle table.
    if (index == 0 && palette != nullptr && palette == GetStockObject(DEFAULT_PALETTE))
        index = ENHMETA_STOCK_OBJECT | DEFAULT_PALETTE;
    if (index != 0) Value(EMR_SELECTPALETTE, index);
}

void EnhMetafileSink::RealizePalette() { Append(StartEmfRecord(EMR_REALIZEPALETTE)); }

// ---------------------------------------------------------------------------
// Bounds

void EnhMetafileSink::BoundDevice(RECT d) {
    // The corners may come in either order, for example from a mapping that flips an axis, and are
    // sorted before they widen the header's bounds.
    if (d.left > d.right) std::swap(d.left, d.right);
    if (d.top > d.bottom) std::swap(d.top, d.bottom);
    recorder_.AddBounds(RECTL{d.left, d.top, d.right, d.bottom});
}

// Transforms each point to device space and takes the extremes there, so rotation and flipped axes
// are covered. With pen set, the box grows by half the device width of the current pen, unless
// that is a null pen.
void EnhMetafileSink::BoundLogical(const POINT* points, size_t count, bool pen) {
    if (count == 0) return;
    const Matrix m = dc_.LogicalToDevice();
    double l = 0, t = 0, r = 0, b = 0;
    for (size_t i = 0; i < count; ++i) {
        double x = points[i].x, y = points[i].y;
        m.Apply(x, y);
        if (i == 0 || x < l) l = x;
        if (i == 0 || x > r) r = x;
        if (i == 0 || y < t) t = y;
        if (i == 0 || y > b) b = y;
    }
    int pad = 0;
    if (pen) {
        const PenObject p = dc_.EffectivePen();
        // A width of 5 pads by 2, and a width of 0 or 1 pads by 0 because the integer division
        // drops the half.
        if (p.BaseStyle() != PS_NULL) pad = std::max(1, dc_.DeviceWidth(p.width)) / 2;
    }
    // Rounding goes outwards so that a fraction is not cut off: x from 2.3 to 7.6 with a pad of 2
    // gives 0 to 10.
    BoundDevice(RECT{static_cast<LONG>(std::floor(l)) - pad, static_cast<LONG>(std::floor(t)) - pad,
                     static_cast<LONG>(std::ceil(r)) + pad, static_cast<LONG>(std::ceil(b)) + pad});
}

// ---------------------------------------------------------------------------
// Lines and shapes

bool EnhMetafileSink::LineTo(int x, int y) {
    // The line starts at the current position, which the DC has not yet moved to the new end
    // point. The record itself stores only the end point.
    const POINT pts[2] = {dc_.state.currentPos, POINT{x, y}};
    BoundLogical(pts, 2, true);
    Pair(EMR_LINETO, x, y);
    return true;
}

// Writes one run of points in the short or long form. A count of 0 is valid even with null points
// and takes the short form, with empty bounds and no effect on the header's bounds.
bool EnhMetafileSink::Poly(DWORD type32, DWORD type16, const POINT* points, size_t count, bool fromCurrent) {
    if (count > 0 && !points) return false;
    const bool small = std::all_of(points, points + count, [](const POINT& p) { return Fits16(p.x) && Fits16(p.y); });
    auto r = StartEmfRecord(small ? type16 : type32);
    PutEmfRect(r, PointBounds(points, count));
    Put32(r, static_cast<DWORD>(count));
    for (size_t i = 0; i < count; ++i) {
        if (small) {
            Put16(r, static_cast<WORD>(points[i].x));
            Put16(r, static_cast<WORD>(points[i].y));
        } else {
            Put32(r, static_cast<DWORD>(points[i].x));
            Put32(r, static_cast<DWORD>(points[i].y));
        }
    }
    PadEmfRecord(r);
    Append(r);
    BoundLogical(points, count, true);
    // The figure also starts from the current position, which is not among the points, so it has
    // to be added to the bounds separately.
    if (fromCurrent) BoundLogical(&dc_.state.currentPos, 1, true);
    return true;
}

bool EnhMetafileSink::PolyPoly(DWORD type32, DWORD type16, const POINT* points, const std::vector<DWORD>& counts) {
    // Summed in 64 bits so that large counts cannot wrap round to a small total. The limit of 2^28
    // points keeps the point data, at 8 bytes each, to 2^31 bytes, which a 32-bit record size can
    // express.
    uint64_t total = 0;
    for (DWORD k : counts) total += k;
    if (total > (1u << 28) || (total > 0 && !points)) return false;
    const bool small =
        std::all_of(points, points + total, [](const POINT& p) { return Fits16(p.x) && Fits16(p.y); });
    auto r = StartEmfRecord(small ? type16 : type32);
    PutEmfRect(r, PointBounds(points, total));
    Put32(r, static_cast<DWORD>(counts.size()));
    Put32(r, static_cast<DWORD>(total));
    // The counts come before all points, so that a reader can split the single run of points that
    // follows into its figures.
    for (DWORD k : counts) Put32(r, k);
    for (size_t i = 0; i < total; ++i) {
        if (small) {
            Put16(r, static_cast<WORD>(points[i].x));
            Put16(r, static_cast<WORD>(points[i].y));
        } else {
            Put32(r, static_cast<DWORD>(points[i].x));
            Put32(r, static_cast<DWORD>(points[i].y));
        }
    }
    PadEmfRecord(r);
    Append(r);
    BoundLogical(points, total, true);
    return true;
}

bool EnhMetafileSink::PolyPolygon(const POINT* points, const INT* counts, int n) {
    if (n < 0 || (n > 0 && !counts)) return false;
    // A negative count has to be refused before the conversion to DWORD, where -1 would become
    // 4294967295.
    if (std::any_of(counts, counts + n, [](INT k) { return k < 0; })) return false;
    return PolyPoly(EMR_POLYPOLYGON, EMR_POLYPOLYGON16, points, std::vector<DWORD>(counts, counts + n));
}

bool EnhMetafileSink::PolyPolyline(const POINT* points, const DWORD* counts, DWORD n) {
    if (n > 0 && !counts) return false;
    return PolyPoly(EMR_POLYPOLYLINE, EMR_POLYPOLYLINE16, points, std::vector<DWORD>(counts, counts + n));
}

// The boxes of rectangles, ellipses and arcs are stored inclusive, as the
// format defines them: a DC in GM_COMPATIBLE, whose boxes exclude their
// right and bottom edges, records them (put in order) one unit short.
RECTL EnhMetafileSink::InclusiveBox(int l, int t, int r, int b) const {
    if (dc_.state.graphicsMode == GM_ADVANCED) return RECTL{l, t, r, b};
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // The box (10, 20)-(30, 40) is stored as 10, 20, 29, 39, and so is the same box given from its
    // opposite corner. Sorting first matters, since the unit must come off the larger edge.
    return RECTL{l, t, r - 1, b - 1};
}

bool EnhMetafileSink::Shape(DWORD type, int l, int t, int r, int b) {
    const RECTL box = InclusiveBox(l, t, r, b);
    Box(type, box.left, box.top, box.right, box.bottom);
    const POINT corners[2] = {{l, t}, {r - 1, b - 1}};
    BoundLogical(corners, 2, true);
    return true;
}

bool EnhMetafileSink::RoundRect(int l, int t, int r, int b, int w, int h) {
    auto rec = StartEmfRecord(EMR_ROUNDRECT);
    PutEmfRect(rec, InclusiveBox(l, t, r, b));
    Put32(rec, static_cast<DWORD>(w));
    Put32(rec, static_cast<DWORD>(h));
    Append(rec);
    const POINT corners[2] = {{l, t}, {r - 1, b - 1}};
    BoundLogical(corners, 2, true);
    return true;
}

bool EnhMetafileSink::ArcLike(DWORD type, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    auto rec = StartEmfRecord(type);
    PutEmfRect(rec, InclusiveBox(l, t, r, b));
    // The two radial points are stored as given. They only set the directions in which the arc
    // starts and ends, and so do not count towards the bounds.
    for (int v : {xs, ys, xe, ye}) Put32(rec, static_cast<DWORD>(v));
    Append(rec);
    const POINT corners[2] = {{l, t}, {r - 1, b - 1}};
    BoundLogical(corners, 2, true);
    // ArcTo first draws a line from the current position to the start of the arc, so that position
    // belongs to the bounds too.
    if (type == EMR_ARCTO) BoundLogical(&dc_.state.currentPos, 1, true);
    return true;
}

bool EnhMetafileSink::SetPixel(int x, int y, COLORREF color) {
    auto r = StartEmfRecord(EMR_SETPIXELV);
    Put32(r, static_cast<DWORD>(x));
    Put32(r, static_cast<DWORD>(y));
    Put32(r, color);
    Append(r);
    const POINT p{x, y};
    // A pixel is set without the pen, so no pen width is added.
    BoundLogical(&p, 1, false);
    return true;
}

}  // namespace platform::gdi
