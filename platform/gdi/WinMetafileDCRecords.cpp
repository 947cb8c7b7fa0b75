// The records of a Windows-metafile DC (see WinMetafileDC.h).  Record
// parameters are stored last argument first; points of polygon records and
// the fields of object records in their structures' order.
#include "WinMetafileDC.h"

#include <platform/text.h>
#include <winbase.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "DcMappingSupport.h"
#include "EnhMetafileDCBitmaps.h"
#include "EnhMetafileDCText.h"
#include "FontCodePage.h"

namespace platform::gdi {

using metafile::PackedDib;

namespace {

// Bytes as the WORDs a record stores them in (a last odd byte padded).
void PutBytes(std::vector<WORD>& out, const BYTE* data, size_t size) {
    // The first byte of each pair goes in the low half of its WORD, so the bytes 1, 2, 3 become
    // 0x0201, 0x0003. The bound test inside the loop keeps an odd last byte from reading past the
    // end.
    for (size_t i = 0; i < size; i += 2)
        out.push_back(static_cast<WORD>(data[i] | (i + 1 < size ? data[i + 1] << 8 : 0)));
}

void PutColorRef(std::vector<WORD>& out, COLORREF c) {
    // Low word first, as a 32-bit value lies in a little-endian record: 0x00112233 is stored as
    // 0x2233, 0x0011.
    out.push_back(LOWORD(c));
    out.push_back(HIWORD(c));
}

}  // namespace

std::vector<BYTE> WinMetafileSink::Finish() {
    // Set before the recorder is closed: from here on Append drops what it is given, so a late
    // call on the DC cannot add records to the finished bytes. Such calls still return true,
    // because Rec and the drawing methods do not look at this flag.
    finished_ = true;
    held_.clear();
    return recorder_.Finish();
}

void WinMetafileSink::Append(WORD function, const std::vector<WORD>& params) {
    if (!finished_) recorder_.Append(function, params);
}

bool WinMetafileSink::Fail() {
    // Callers reach this before their Append, so the refused record leaves no partial words
    // behind. The constant false lets them write it as their return statement.
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// Records the format has no form for.
bool WinMetafileSink::Unsupported() {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

// Walks the arguments backwards, so callers list them as in the GDI call: LineTo's {3, 7} is
// stored as 7, 3. The setters that return void ignore the result; for them a refused value shows
// only as the last error.
bool WinMetafileSink::Rec(WORD function, std::initializer_list<LONG> args, bool check) {
    std::vector<WORD> params;
    params.reserve(args.size());
    for (auto it = std::rbegin(args); it != std::rend(args); ++it) {
        // Colours and mapper flags pass check as false because they arrive as unsigned halves: a
        // half of 0xFFFF is 65535 here, which Fits would refuse although it fills a WORD exactly.
        if (check && !Fits(*it)) return Fail();
        params.push_back(static_cast<WORD>(*it));
    }
    Append(function, params);
    return true;
}

POINT WinMetafileSink::World(double x, double y) const {
    // Outside GM_ADVANCED the world transform is ignored, whatever the state holds, and the point
    // is only rounded. With eM11 = 2 and eDx = 10 in GM_ADVANCED, x = 5 is recorded as 20.
    if (dc_.state.graphicsMode != GM_ADVANCED) return POINT{RoundDeviceCoordinate(x), RoundDeviceCoordinate(y)};
    const XFORM& w = dc_.state.world;
    const double nx = x * w.eM11 + y * w.eM21 + w.eDx, ny = x * w.eM12 + y * w.eM22 + w.eDy;
    return POINT{RoundDeviceCoordinate(nx), RoundDeviceCoordinate(ny)};
}

double WinMetafileSink::WorldScaleX() const {
    if (dc_.state.graphicsMode != GM_ADVANCED) return 1.0;
    // The length of the transformed x unit vector, for sizes that have no position: the
    // translation does not count, and a quarter turn (eM11 = 0, eM12 = 1) gives 1. It is never
    // negative, so a scaled value keeps its own sign.
    return std::hypot(dc_.state.world.eM11, dc_.state.world.eM12);
}

double WinMetafileSink::WorldScaleY() const {
    if (dc_.state.graphicsMode != GM_ADVANCED) return 1.0;
    return std::hypot(dc_.state.world.eM21, dc_.state.world.eM22);
}

void WinMetafileSink::SetTextCharacterExtra(int e) {
    // An extra is a distance along the text and not a point, so it takes the x scale alone; World
    // would add the translation to it.
    Rec(META_SETTEXTCHAREXTRA, {static_cast<LONG>(std::lround(e * WorldScaleX()))});
}

void WinMetafileSink::SetTextJustification(int extra, int count) {
    // Only the extra space is a length. The break count is a number of characters and stays
    // unscaled.
    Rec(META_SETTEXTJUSTIFICATION, {static_cast<LONG>(std::lround(extra * WorldScaleX())), count});
}

void WinMetafileSink::IntersectClipRect(int l, int t, int r, int b) {
    const POINT a = World(l, t), c = World(r, b);
    Rec(META_INTERSECTCLIPRECT, {a.x, a.y, c.x, c.y});
}

void WinMetafileSink::ExcludeClipRect(int l, int t, int r, int b) {
    const POINT a = World(l, t), c = World(r, b);
    Rec(META_EXCLUDECLIPRECT, {a.x, a.y, c.x, c.y});
}

void WinMetafileSink::MoveToEx(int x, int y) {
    const POINT p = World(x, y);
    Rec(META_MOVETO, {p.x, p.y});
}

bool WinMetafileSink::LineTo(int x, int y) {
    const POINT p = World(x, y);
    return Rec(META_LINETO, {p.x, p.y});
}

// A clip region replaced (RGN_COPY) is stored as a region object (device
// coordinates, as SelectClipRgn takes them) selected and deleted at once.
// The format's region selection only replaces the clip region, so the
// combining modes are recorded with the region the DC will have after the
// call; removing the clip region has no record.
void WinMetafileSink::ExtSelectClipRgn(const Region* given, int mode) {
    if (!given) return;
    // A copy, because the combining modes below replace it while the caller's region is const.
    Region region = *given;
    if (mode != RGN_COPY) {
        // This must still be the clip region from before the call. If the DC had already stored
        // the combined region, the mode would be applied a second time here.
        const std::optional<Region> current = dc_.state.clip;
        if (!current) {
            // With no clip region everything is visible, so RGN_AND leaves just the given region,
            // and the code goes on with it unchanged.
            if (mode != RGN_AND) return;  // OR, XOR, DIFF with no clip region clip nothing
        } else {
            const RegionOp op = mode == RGN_AND   ? RegionOp::And
                                : mode == RGN_OR  ? RegionOp::Or
                                : mode == RGN_XOR ? RegionOp::Xor
                                                  : RegionOp::Diff;
            region = Region::Combine(*current, *given, op);
        }
    }
    // Scans: the region's bands, each with its spans.
    std::vector<WORD> scans;
    size_t scanCount = 0, maxScan = 0;
    const auto& rects = region.Rects();
    // Neighbouring rectangles with the same top form one scan, which relies on Rects() listing a
    // band's spans together. Rectangles (0,0,4,5) and (6,0,9,5) give the words 4, 0, 5, 0, 4, 6,
    // 9, 4: the coordinate count, top, bottom, the two left/right pairs, and the count again.
    for (size_t i = 0; i < rects.size();) {
        size_t j = i;
        while (j < rects.size() && rects[j].top == rects[i].top) ++j;
        const size_t spans = j - i;
        scans.push_back(static_cast<WORD>(2 * spans));
        scans.push_back(static_cast<WORD>(rects[i].top));
        scans.push_back(static_cast<WORD>(rects[i].bottom));
        for (size_t k = i; k < j; ++k) {
            scans.push_back(static_cast<WORD>(rects[k].left));
            scans.push_back(static_cast<WORD>(rects[k].right));
        }
        scans.push_back(static_cast<WORD>(2 * spans));
        ++scanCount;
        // The widest scan is kept in spans, whereas the count inside each scan is in coordinates,
        // two for a span.
        maxScan = std::max(maxScan, spans);
        i = j;
    }
    // Checking the bounds is enough, since every rectangle lies within them. The scans were
    // already cut to 16 bits above, but they are local and are dropped when the bounds do not fit.
    const RECT& b = region.Bounds();
    for (LONG v : {b.left, b.top, b.right, b.bottom})
        if (!Fits(v)) return;
    // These fields are in structure order, not reversed. The 22 is the byte size of the eleven
    // words listed here, and each scan word adds two: the eight-word scan of two spans gives 38.
    std::vector<WORD> p{0, 6, 0, 0, static_cast<WORD>(22 + 2 * scans.size()), static_cast<WORD>(scanCount),
                        static_cast<WORD>(maxScan), static_cast<WORD>(b.left), static_cast<WORD>(b.top),
                        static_cast<WORD>(b.right), static_cast<WORD>(b.bottom)};
    p.insert(p.end(), scans.begin(), scans.end());
    // The slot is borrowed for three records. Playback's clip region is a copy, so deleting the
    // object straight after the selection leaves the clip in force, and the number can go back to
    // the recorder once the delete record is written.
    const WORD slot = recorder_.AllocateObject();
    Append(META_CREATEREGION, p);
    Append(META_SELECTCLIPREGION, {slot});
    Append(META_DELETEOBJECT, {slot});
    recorder_.FreeObject(slot);
}

// ---------------------------------------------------------------------------
// Objects

int WinMetafileSink::SlotOf(HGDIOBJ handle) {
    auto object = LookupGdiObject(handle);
    if (!object) return -1;
    auto found = held_.find(handle);
    if (found != held_.end()) {
        // A handle value can be given out again after its object is gone, so finding the handle is
        // not enough. The weak reference must still lead to the very object the handle names now;
        // otherwise the entry is dropped and a new object is recorded.
        if (found->second.object.lock() == object) return found->second.slot;
        recorder_.FreeObject(found->second.slot);
        held_.erase(found);
    }
    std::vector<WORD> p;
    WORD function = 0;
    switch (object->ObjectType()) {
    case OBJ_PEN:
    case OBJ_EXTPEN: {
        auto pen = LookupPen(static_cast<HPEN>(handle));
        if (!pen) return -1;
        function = META_CREATEPENINDIRECT;
        p.push_back(static_cast<WORD>(pen->style));
        // The width takes the x scale of the world transform, so a pen 3 wide under a scale of 2
        // is stored as 6. The zero after it is the y half of the structure's POINT, which GDI does
        // not use.
        p.push_back(static_cast<WORD>(std::lround(pen->width * WorldScaleX())));
        p.push_back(0);
        // An extended pen carries its colour in its brush description, a plain one in its own
        // field.
        PutColorRef(p, pen->extended ? pen->brush.lbColor : pen->color);
        break;
    }
    case OBJ_BRUSH: {
        auto brush = LookupBrush(static_cast<HBRUSH>(handle));
        if (!brush) return -1;
        // These three styles are fully described by style, colour and hatch. Other brushes need
        // their pixels and go on to the DIB record below.
        if (brush->style == BS_SOLID || brush->style == BS_NULL || brush->style == BS_HATCHED) {
            function = META_CREATEBRUSHINDIRECT;
            p.push_back(static_cast<WORD>(brush->style));
            PutColorRef(p, brush->color);
            p.push_back(brush->style == BS_HATCHED ? static_cast<WORD>(brush->hatch) : 0);
            break;
        }
        PackedDib dib;
        // A brush that has a packed DIB is recorded from that; its pattern pixels are used only
        // when there is none. A brush with neither cannot be recorded, and nothing is written for
        // it.
        if (!brush->packedDib.empty()) {
            if (!metafile::NormalisePackedDib(brush->packedDib.data(), brush->packedDib.size(), brush->dibUsage,
                                              metafile::PaletteOf(dc_), dib))
                return -1;
        } else if (brush->pattern) {
            const PixelBuffer& px = brush->pattern->View();
            // The whole pattern is taken, from its top left corner, since playback needs the full
            // tile.
            if (!metafile::DibFromPixels(px, 0, 0, px.Width(), px.Height(), dib)) return -1;
        } else {
            return -1;
        }
        function = META_DIBCREATEPATTERNBRUSH;
        // BS_PATTERN marks a monochrome pattern, drawn in the DC's colours.
        p.push_back(brush->monochromePattern ? BS_PATTERN : BS_DIBPATTERNPT);
        // Written whatever usage the brush was made with; that usage and the DC's palette have
        // already gone into NormalisePackedDib.
        p.push_back(DIB_RGB_COLORS);
        const auto all = dib.Joined();
        PutBytes(p, all.data(), all.size());
        break;
    }
    case OBJ_FONT: {
        auto font = std::dynamic_pointer_cast<FontObject>(object);
        if (!font) return -1;
        const LOGFONTA& f = font->LogFont();
        function = META_CREATEFONTINDIRECT;
        // Height takes the y scale and width the x scale. The sign of the height survives, and it
        // matters because GDI reads a negative height as character height and a positive one as
        // cell height: -12 under a scale of 2 becomes -24.
        p.push_back(static_cast<WORD>(std::lround(f.lfHeight * WorldScaleY())));
        p.push_back(static_cast<WORD>(std::lround(f.lfWidth * WorldScaleX())));
        p.push_back(static_cast<WORD>(f.lfEscapement));
        p.push_back(static_cast<WORD>(f.lfOrientation));
        p.push_back(static_cast<WORD>(f.lfWeight));
        // Eight one-byte fields in LOGFONT order, which PutBytes packs into four WORDs. Changing
        // the order here would change the meaning of the font at playback.
        const BYTE fields[8] = {f.lfItalic,        f.lfUnderline,     f.lfStrikeOut, f.lfCharSet,
                                f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,   f.lfPitchAndFamily};
        PutBytes(p, fields, 8);
        // Zero-filled first and copied up to one byte short of the end, so the name is always
        // terminated. The full array is written, whatever the length of the name.
        BYTE face[LF_FACESIZE] = {};
        std::memcpy(face, f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE - 1));
        PutBytes(p, face, LF_FACESIZE);
        break;
    }
    case OBJ_PAL: {
        auto palette = std::dynamic_pointer_cast<PaletteObject>(object);
        if (!palette) return -1;
        const auto entries = palette->Entries();
        function = META_CREATEPALETTE;
        // The version word that Windows requires in a LOGPALETTE, followed by the number of
        // entries.
        p.push_back(0x300);
        p.push_back(static_cast<WORD>(entries.size()));
        for (const PALETTEENTRY& e : entries) {
            // Two WORDs for each entry, in the byte order of PALETTEENTRY: red 0x12 and green 0x34
            // are stored as 0x3412.
            p.push_back(static_cast<WORD>(e.peRed | (e.peGreen << 8)));
            p.push_back(static_cast<WORD>(e.peBlue | (e.peFlags << 8)));
        }
        break;
    }
    default: return -1;
    }
    // The slot is taken only when the object's data is complete, so the -1 returns above use up no
    // number. The weak reference stored below does not keep the object alive.
    const WORD slot = recorder_.AllocateObject();
    Append(function, p);
    held_[handle] = Held{object, slot};
    return slot;
}

void WinMetafileSink::SelectObject(HGDIOBJ object, DWORD type) {
    (void)type;
    const int slot = SlotOf(object);
    // An object that could not be recorded gets no selection record either, so playback goes on
    // with the object it had.
    if (slot >= 0) Append(META_SELECTOBJECT, {static_cast<WORD>(slot)});
}

void WinMetafileSink::DeleteObject(HGDIOBJ object) {
    auto found = held_.find(object);
    // An object that was never selected has no slot, so its deletion needs no record.
    if (found == held_.end()) return;
    Append(META_DELETEOBJECT, {found->second.slot});
    // The delete record comes before the slot is given back: the next object may get the same
    // number, and playback must find that place empty by then.
    recorder_.FreeObject(found->second.slot);
    held_.erase(found);
}

void WinMetafileSink::SelectPalette(HPALETTE palette, BOOL background) {
    (void)background;
    const int slot = SlotOf(palette);
    if (slot >= 0) Append(META_SELECTPALETTE, {static_cast<WORD>(slot)});
}

// ---------------------------------------------------------------------------
// Lines and shapes

bool WinMetafileSink::Poly(WORD function, const POINT* points, size_t count) {
    if (count > 0 && !points) return Fail();
    // The count has to fit a signed 16-bit field, hence the limit of 32767 points.
    if (count > 0x7FFF) return Fail();
    // The count comes first and then the points as x, y, not in the reversed order of Rec. A point
    // that does not fit drops the whole record, since Append runs only after the loop.
    std::vector<WORD> p{static_cast<WORD>(count)};
    for (size_t i = 0; i < count; ++i) {
        const POINT w = World(points[i].x, points[i].y);
        if (!Fits(w.x) || !Fits(w.y)) return Fail();
        p.push_back(static_cast<WORD>(w.x));
        p.push_back(static_cast<WORD>(w.y));
    }
    Append(function, p);
    return true;
}

// The format has no PolylineTo: a polyline from the current position, and
// the current position moved to its end.
bool WinMetafileSink::PolylineTo(const POINT* points, DWORD count) {
    if (count == 0) return true;
    if (!points) return Fail();
    // The current position is in logical units like the given points, so Poly maps them all alike.
    // It counts towards the limit in Poly: 32766 given points still pass, 32767 fail.
    std::vector<POINT> all{dc_.state.currentPos};
    all.insert(all.end(), points, points + count);
    if (!Poly(META_POLYLINE, all.data(), all.size())) return false;
    // META_POLYLINE leaves the current position alone at playback, so it needs a record of its
    // own. The point is passed untransformed because MoveToEx applies the world transform itself.
    MoveToEx(points[count - 1].x, points[count - 1].y);
    return true;
}

bool WinMetafileSink::PolyPolygon(const POINT* points, const INT* counts, int n) {
    if (n < 0 || n > 0x7FFF || (n > 0 && !counts)) return Fail();
    std::vector<WORD> p{static_cast<WORD>(n)};
    size_t total = 0;
    // All the counts precede all the points, so they are written in a pass of their own, which
    // also adds up how many points to read. Counts of 3 and 4 give 2, 3, 4 and then seven points,
    // 17 words in all.
    for (int k = 0; k < n; ++k) {
        if (counts[k] < 0 || counts[k] > 0x7FFF) return Fail();
        p.push_back(static_cast<WORD>(counts[k]));
        total += static_cast<size_t>(counts[k]);
    }
    if (total > 0 && !points) return Fail();
    for (size_t i = 0; i < total; ++i) {
        const POINT w = World(points[i].x, points[i].y);
        if (!Fits(w.x) || !Fits(w.y)) return Fail();
        p.push_back(static_cast<WORD>(w.x));
        p.push_back(static_cast<WORD>(w.y));
    }
    Append(META_POLYPOLYGON, p);
    return true;
}

bool WinMetafileSink::PolyPolyline(const POINT* points, const DWORD* counts, DWORD n) {
    if (n > 0 && !counts) return Fail();
    // Offset of the current line's first point. There is one META_POLYLINE for each line: with
    // counts 2 and 3, the second starts at point 2.
    size_t at = 0;
    for (DWORD k = 0; k < n; ++k) {
        if (!Poly(META_POLYLINE, points + at, counts[k])) return false;
        at += counts[k];
    }
    return true;
}

namespace {

// A Bezier's points as line segments (the format has no curves): each
// segment in 16 steps, starting after `from`.
std::vector<POINT> Flatten(POINT from, const POINT* p, DWORD n) {
    std::vector<POINT> out;
    // Each curve uses three points and starts where the one before it ended. The bound leaves out
    // an incomplete last group.
    for (DWORD i = 0; i + 2 < n; i += 3) {
        const POINT p0 = from, p1 = p[i], p2 = p[i + 1], p3 = p[i + 2];
        for (int s = 1; s <= 16; ++s) {
            const double t = s / 16.0, u = 1 - t;
            // The Bernstein weights of the cubic. At step 8 they are 1/8, 3/8, 3/8, 1/8, so the
            // curve (0,0), (0,8), (8,8), (8,0) passes through (4,6). At step 16 only the last
            // weight is left, so each curve ends exactly on p3.
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            out.push_back(POINT{static_cast<LONG>(std::lround(a * p0.x + b * p1.x + c * p2.x + d * p3.x)),
                                static_cast<LONG>(std::lround(a * p0.y + b * p1.y + c * p2.y + d * p3.y))});
        }
        from = p3;
    }
    return out;
}

}  // namespace

bool WinMetafileSink::PolyBezier(const POINT* points, DWORD n) {
    if (n == 0) return true;
    // A start point and three more for each curve: 4, 7, 10 and so on. Seven points, two curves,
    // become a polyline of 33 points.
    if (!points || n % 3 != 1) return Fail();
    std::vector<POINT> line{points[0]};
    const auto rest = Flatten(points[0], points + 1, n - 1);
    line.insert(line.end(), rest.begin(), rest.end());
    return Poly(META_POLYLINE, line.data(), line.size());
}

bool WinMetafileSink::PolyBezierTo(const POINT* points, DWORD n) {
    if (n == 0) return true;
    // The current position is the start here, so the count must be a multiple of three. PolylineTo
    // then adds that position in front and moves it to the end of the last curve.
    if (!points || n % 3 != 0) return Fail();
    const auto line = Flatten(dc_.state.currentPos, points, n);
    return PolylineTo(line.data(), static_cast<DWORD>(line.size()));
}

// The format's boxes exclude their right and bottom edges, as in
// GM_COMPATIBLE; a box given in GM_ADVANCED, which includes them, is
// widened by one logical unit (put in order first) before the world
// transform.
void WinMetafileSink::ExclusiveBox(LONG& l, LONG& t, LONG& r, LONG& b) const {
    if (dc_.state.graphicsMode != GM_ADVANCED) return;
    // The order matters for the widening below: edges 10 and 0 become 0 and 11, whereas adding one
    // to the unswapped right edge would give 10 and 1, a narrower box.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // An edge already at the end of the plane has no unit beyond it.
    if (r < INT32_MAX) ++r;
    if (b < INT32_MAX) ++b;
}

bool WinMetafileSink::Shape(WORD function, std::initializer_list<LONG> args) {
    // Pairs of coordinates through the world transform, the first two the box.
    std::vector<LONG> mapped(args);
    // Needs at least the four box values in args. Any later pairs, such as the ends of an arc's
    // radials, are points and are not widened.
    ExclusiveBox(mapped[0], mapped[1], mapped[2], mapped[3]);
    // Every pair is mapped as a point, translation included, so lengths must not be passed through
    // here. That is why RoundRect builds its own record.
    for (size_t i = 0; i + 1 < mapped.size(); i += 2) {
        const POINT w = World(mapped[i], mapped[i + 1]);
        mapped[i] = w.x;
        mapped[i + 1] = w.y;
    }
    std::vector<WORD> p;
    for (auto it = mapped.rbegin(); it != mapped.rend(); ++it) {
        if (!Fits(*it)) return Fail();
        p.push_back(static_cast<WORD>(*it));
    }
    Append(function, p);
    return true;
}

bool WinMetafileSink::RoundRect(int l, int t, int r, int b, int w, int h) {
    LONG left = l, top = t, right = r, bottom = b;
    ExclusiveBox(left, top, right, bottom);
    const POINT a = World(left, top), c = World(right, bottom);
    // The corner width and height are sizes, so they take only the scales, while the box corners
    // go through World.
    return Rec(META_ROUNDRECT, {a.x, a.y, c.x, c.y, static_cast<LONG>(std::lround(w * WorldScaleX())),
                                static_cast<LONG>(std::lround(h * WorldScaleY()))});
}

// ArcTo: a line from the current position to the arc's start, the arc, and
// the current position at the arc's end, from the arc's geometry.
bool WinMetafileSink::ArcTo(int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
    auto on = [&](int x, int y) {
        const double a = std::atan2(y - cy, x - cx);
        return POINT{static_cast<LONG>(std::lround(cx + rx * std::cos(a))),
                     static_cast<LONG>(std::lround(cy + ry * std::sin(a)))};
    };
    const POINT start = on(xs, ys), end = on(xe, ye);
    // META_ARC neither starts from the current position nor moves it, so the connecting line has
    // to come first, while the position is still the old one, and the move to the arc's end last.
    if (!LineTo(start.x, start.y)) return false;
    if (!Shape(META_ARC, {l, t, r, b, xs, ys, xe, ye})) return false;
    MoveToEx(end.x, end.y);
    return true;
}

bool WinMetafileSink::SetPixel(int x, int y, COLORREF color) {
    const POINT p = World(x, y);
    if (!Fits(p.x) || !Fits(p.y)) return Fail();
    // Written directly instead of through Rec, because the words of the colour may exceed 32767
    // while the coordinates still need their check.
    Append(META_SETPIXEL, {LOWORD(color), HIWORD(color), static_cast<WORD>(p.y), static_cast<WORD>(p.x)});
    return true;
}

// ---------------------------------------------------------------------------
// Regions: the format's region objects are not written; a region is filled
// rectangle by rectangle with PatBlt records, which cover the same pixels.

bool WinMetafileSink::FillRects(HRGN handle, DWORD rop, HBRUSH brush) {
    auto region = LookupRegion(handle);
    if (!region) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // The brush change exists only in the records: dc_.state keeps its brush. The DC's own brush
    // is therefore selected again at the end, or later shapes would play back with this one.
    const HBRUSH previous = dc_.state.brushHandle;
    if (brush) SelectObject(brush, OBJ_BRUSH);
    bool ok = true;
    // The PatBlt call stands before the && so that the remaining rectangles are still recorded
    // after one has failed.
    for (const RECT& r : region->region.Rects())
        ok = PatBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, rop) && ok;
    if (brush && previous) SelectObject(previous, OBJ_BRUSH);
    return ok;
}

bool WinMetafileSink::FillRgn(HRGN region, HBRUSH brush) { return FillRects(region, PATCOPY, brush); }
bool WinMetafileSink::PaintRgn(HRGN region) { return FillRects(region, PATCOPY, nullptr); }
// DSTINVERT uses no brush, so none is selected.
bool WinMetafileSink::InvertRgn(HRGN region) { return FillRects(region, DSTINVERT, nullptr); }

bool WinMetafileSink::FrameRgn(HRGN handle, HBRUSH brush, int w, int h) {
    auto region = LookupRegion(handle);
    if (!region) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // The frame: the region less the region shrunk by the frame's size.
    Region inner = region->region;
    // Shifting the region both ways and keeping what all copies share shrinks it from both sides.
    // A box 0 to 10 across with w = 2 leaves 2 to 8, so the frame is 2 wide at each side; the
    // second loop does the same downwards with h.
    for (LONG dx : {-w, w}) {
        Region moved = region->region;
        moved.Offset(dx, 0);
        inner &= moved;
    }
    for (LONG dy : {-h, h}) {
        Region moved = region->region;
        moved.Offset(0, dy);
        inner &= moved;
    }
    // FillRects takes a handle, so the frame gets a temporary one, which is removed again whether
    // or not the fill succeeded.
    HRGN frame = InsertRegion(Region::Combine(region->region, inner, RegionOp::Diff));
    const bool ok = FillRects(frame, PATCOPY, brush);
    RemoveGdiObject(frame);
    return ok;
}

// ---------------------------------------------------------------------------
// Blits and DIBs

bool WinMetafileSink::PatBlt(int x, int y, int w, int h, DWORD rop) {
    // The size is the difference between the two mapped corners, so it carries the scale without
    // the translation: x = 10 and w = 5 under a scale of 2 give 20 and 30, a width of 10.
    const POINT a = World(x, y), b = World(double(x) + w, double(y) + h);
    // In 64 bits, since two corners at opposite ends of the 32-bit plane lie further apart than a
    // LONG can hold.
    const long long cx = static_cast<long long>(b.x) - a.x, cy = static_cast<long long>(b.y) - a.y;
    for (long long v : {static_cast<long long>(a.x), static_cast<long long>(a.y), cx, cy})
        if (!Fits(v)) return Fail();
    Append(META_PATBLT, {LOWORD(rop), HIWORD(rop), static_cast<WORD>(cy), static_cast<WORD>(cx),
                         static_cast<WORD>(a.y), static_cast<WORD>(a.x)});
    return true;
}

bool WinMetafileSink::DibRecord(WORD function, std::vector<WORD> params, const std::vector<BYTE>& dib) {
    // The DIB follows the fixed parameters directly; params is taken by value so that it can be
    // extended here.
    PutBytes(params, dib.data(), dib.size());
    Append(function, params);
    return true;
}

bool WinMetafileSink::BitBlt(int x, int y, int w, int h, DeviceContext* src, int xs, int ys, DWORD rop) {
    return StretchBlt(x, y, w, h, src, xs, ys, w, h, rop);
}

// The source area as a DIB of its own; a blit of the area's size in source
// pixels is META_DIBBITBLT, any other META_DIBSTRETCHBLT.
bool WinMetafileSink::StretchBlt(int x, int y, int w, int h, DeviceContext* src, int xs, int ys, int ws, int hs,
                                 DWORD rop) {
    // A raster operation such as PATCOPY or DSTINVERT never reads the source, so src may be null
    // here and the record needs no DIB.
    if (!Rop3UsesSource(Rop3Index(rop))) return PatBlt(x, y, w, h, rop);
    if (!src) return Fail();
    PackedDib dib;
    RECT area;
    if (!metafile::DibFromSourceDC(*src, xs, ys, ws, hs, dib, area)) return false;
    // The DIB holds just the source area, so its origin is measured from the area's lower edge
    // value. An area from left 10 to right 0 gives dibX = 10 and dibW = -10, which keeps a
    // mirrored source mirrored; an unmirrored one gives 0.
    const LONG dibX = area.left - std::min(area.left, area.right), dibY = area.top - std::min(area.top, area.bottom);
    const LONG dibW = area.right - area.left, dibH = area.bottom - area.top;
    const POINT a = World(x, y), b = World(double(x) + w, double(y) + h);
    const long long cx = static_cast<long long>(b.x) - a.x, cy = static_cast<long long>(b.y) - a.y;
    for (long long v : {cx, cy})
        if (!Fits(v)) return Fail();
    for (LONG v : {a.x, a.y, dibX, dibY, dibW, dibH})
        if (!Fits(v)) return Fail();
    const auto all = dib.Joined();
    // The destination size compared here is the one after the world transform, so a BitBlt under a
    // scale of 2 is recorded as a stretch. The origin test sends mirrored areas there too, as the
    // plain record has no source size.
    if (dibX == 0 && dibY == 0 && dibW == cx && dibH == cy) {
        return DibRecord(META_DIBBITBLT,
                         {LOWORD(rop), HIWORD(rop), 0, 0, static_cast<WORD>(cy), static_cast<WORD>(cx),
                          static_cast<WORD>(a.y), static_cast<WORD>(a.x)},
                         all);
    }
    return DibRecord(META_DIBSTRETCHBLT,
                     {LOWORD(rop), HIWORD(rop), static_cast<WORD>(dibH), static_cast<WORD>(dibW),
                      static_cast<WORD>(dibY), static_cast<WORD>(dibX), static_cast<WORD>(cy),
                      static_cast<WORD>(cx), static_cast<WORD>(a.y), static_cast<WORD>(a.x)},
                     all);
}

bool WinMetafileSink::StretchDIBits(int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                                    const BITMAPINFO* info, UINT usage, DWORD rop) {
    if (!Rop3UsesSource(Rop3Index(rop))) return PatBlt(x, y, w, h, rop);
    PackedDib dib;
    if (!metafile::NormaliseDib(info, bits, usage, metafile::PaletteOf(dc_), 0, dib)) return false;
    const POINT a = World(x, y), b = World(double(x) + w, double(y) + h);
    const long long cx = static_cast<long long>(b.x) - a.x, cy = static_cast<long long>(b.y) - a.y;
    for (long long v : {cx, cy})
        if (!Fits(v)) return Fail();
    // The source rectangle is in pixels of the DIB, so it is checked as given and does not go
    // through World.
    for (LONG v : {a.x, a.y, static_cast<LONG>(xs), static_cast<LONG>(ys), static_cast<LONG>(ws), static_cast<LONG>(hs)})
        if (!Fits(v)) return Fail();
    return DibRecord(META_STRETCHDIB,
                     {LOWORD(rop), HIWORD(rop), DIB_RGB_COLORS, static_cast<WORD>(hs), static_cast<WORD>(ws),
                      static_cast<WORD>(ys), static_cast<WORD>(xs), static_cast<WORD>(cy), static_cast<WORD>(cx),
                      static_cast<WORD>(a.y), static_cast<WORD>(a.x)},
                     dib.Joined());
}

bool WinMetafileSink::SetDIBitsToDevice(int x, int y, DWORD w, DWORD h, int xs, int ys, UINT start, UINT lines,
                                        const void* bits, const BITMAPINFO* info, UINT usage) {
    PackedDib dib;
    if (!metafile::NormaliseDib(info, bits, usage, metafile::PaletteOf(dc_), lines, dib)) return false;
    const POINT a = World(x, y);
    for (LONG v : {a.x, a.y, static_cast<LONG>(xs), static_cast<LONG>(ys)})
        if (!Fits(v)) return Fail();
    // Width and height are pixel counts here and are not scaled by the world transform. The scan
    // numbers are unsigned in the record and may use all 16 bits.
    if (w > 0x7FFF || h > 0x7FFF || start > 0xFFFF || lines > 0xFFFF) return Fail();
    return DibRecord(META_SETDIBTODEV,
                     {DIB_RGB_COLORS, static_cast<WORD>(lines), static_cast<WORD>(start), static_cast<WORD>(ys),
                      static_cast<WORD>(xs), static_cast<WORD>(h), static_cast<WORD>(w), static_cast<WORD>(a.y),
                      static_cast<WORD>(a.x)},
                     dib.Joined());
}

// ---------------------------------------------------------------------------
// Text: META_EXTTEXTOUT with 8-bit text and its advances.

bool WinMetafileSink::ExtTextOutA(int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                                  const INT* dx) {
    if (count > 0 && !text) return Fail();
    const std::string_view bytes(text, count);
    // The bytes are stored unchanged. The wide text serves only to work out the advances when the
    // caller gives none.
    return Text(x, y, options, rect, std::string(bytes), metafile::WideTextOfFont(dc_.Font().get(), bytes), dx);
}

bool WinMetafileSink::ExtTextOutW(int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count,
                                  const INT* dx) {
    if (count > 0 && !text) return Fail();
    if (options & ETO_GLYPH_INDEX) return Unsupported();  // the format's text is 8-bit characters
    // Each UTF-16 unit becomes one byte: symbol fonts' U+F0xx their low
    // byte, other characters their code in the font's code page ('?'
    // without one), which playback draws back in that code page.
    auto font = dc_.Font();
    const UINT codePage = font && font->Face().encoding == FontEncoding::CodePage ? font->Face().codePage : 1252;
    // One byte for each UTF-16 unit keeps the text in step with the caller's dx array, which has
    // its entries by unit.
    std::string bytes(count, '\0');
    for (UINT i = 0; i < count; ++i) {
        const char16_t c = text[i];
        if (c >= 0xF000 && c <= 0xF0FF) {
            // U+F041 becomes 0x41, the character's place in the symbol font.
            bytes[i] = static_cast<char>(c & 0xFF);
        } else {
            const int a = UnicodeToCodePageChar(codePage, c);
            bytes[i] = static_cast<char>(a < 0 ? '?' : a);
        }
    }
    return Text(x, y, options, rect, bytes, std::u16string_view(text, count), dx);
}

bool WinMetafileSink::Text(int x, int y, UINT options, const RECT* rect, const std::string& bytes,
                           std::u16string_view text, const INT* dx) {
    const size_t n = bytes.size();
    if (n > 0x7FFF) return Fail();
    std::vector<INT> advances;
    if (dx) {
        // One advance per character (an ETO_PDY array gives its x values).
        for (size_t i = 0; i < n; ++i) advances.push_back(dx[(options & ETO_PDY) ? 2 * i : i]);
    } else {
        // Without advances from the caller they are worked out now, so the record carries its own
        // spacing. ETO_PDY is taken out because it describes a dx array that is not there.
        advances = metafile::LogicalAdvances(dc_, text, options & ~static_cast<UINT>(ETO_PDY), nullptr);
    }
    const POINT p = World(x, y);
    if (!Fits(p.x) || !Fits(p.y)) return Fail();
    // Only these two options reach the record; the layout of dx has been dealt with above.
    const WORD stored = static_cast<WORD>(options & (ETO_OPAQUE | ETO_CLIPPED));
    std::vector<WORD> params{static_cast<WORD>(p.y), static_cast<WORD>(p.x), static_cast<WORD>(n), stored};
    // The rectangle is present only when an option uses it. Its words follow in the order left,
    // top, right, bottom.
    if (rect && stored) {
        const POINT a = World(rect->left, rect->top), b = World(rect->right, rect->bottom);
        for (LONG v : {a.x, a.y, b.x, b.y}) {
            if (!Fits(v)) return Fail();
            params.push_back(static_cast<WORD>(v));
        }
    } else if (stored) {
        // A stored option tells the reader that a rectangle follows, so with no rectangle the
        // option is cleared; otherwise the text would be read as its coordinates.
        params[3] = 0;
    }
    PutBytes(params, reinterpret_cast<const BYTE*>(bytes.data()), n);
    const double scale = WorldScaleX();
    // The advances start on a WORD boundary after the padded text: five characters take three
    // words, followed by one word for each advance. They are distances along the line and so take
    // the x scale.
    for (INT a : advances) {
        const LONG v = static_cast<LONG>(std::lround(a * scale));
        if (!Fits(v)) return Fail();
        params.push_back(static_cast<WORD>(v));
    }
    Append(META_EXTTEXTOUT, params);
    return true;
}

bool WinMetafileSink::GdiComment(UINT size, const BYTE* data) {
    if ((size > 0 && !data) || size > 0xFFFF) return Fail();
    // The exact byte count is stored, so the byte that PutBytes adds to an odd size is not taken
    // for data: 5 bytes are written as a count of 5 and three words.
    std::vector<WORD> p{MFCOMMENT, static_cast<WORD>(size)};
    PutBytes(p, data, size);
    Append(META_ESCAPE, p);
    return true;
}

}  // namespace platform::gdi
