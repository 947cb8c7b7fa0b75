// Enhanced metafiles as data: a validated, immutable metafile over its
// bytes, a recorder that builds one record by record, and a player that
// decodes each record into its typed structure and hands it to a visitor.
//
// The device-context core records into an EnhMetafileRecorder from its
// drawing calls (telling it the device bounds of each drawing) and plays a
// metafile back by implementing EnhMetafileVisitor with real drawing calls.
// Internal to the platform layer.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include <wingdi.h>
#include <platform/gdi/GdiObject.h>

namespace platform::gdi {

// One record of a validated metafile: its type and all its bytes (the
// 8-byte EMR header included).  Valid while the metafile lives.
struct EnhRecord {
    DWORD type = 0;
    std::span<const BYTE> bytes;

    DWORD Size() const { return static_cast<DWORD>(bytes.size()); }
};

// The smallest size of a record of `type`: the fixed portion of its documented
// structure (without the trailing arrays).  0 for a type this layer does not
// decode.
PLATFORM_API size_t EnhRecordFixedSize(DWORD type);

// Copies `record` into `out`, zero-filling what a shorter (but valid) record
// does not hold.  False when the record is shorter than the fixed portion of
// its type, i.e. damaged.
template <class T>
bool DecodeEnhRecord(const EnhRecord& record, T& out) {
    size_t fixed = EnhRecordFixedSize(record.type);
    if (fixed == 0 || record.bytes.size() < fixed) return false;
    std::memset(static_cast<void*>(&out), 0, sizeof(T));
    std::memcpy(static_cast<void*>(&out), record.bytes.data(), std::min(sizeof(T), record.bytes.size()));
    return true;
}

// `size` bytes at `offset` from the start of the record; empty when they do
// not lie inside it.
PLATFORM_API std::span<const BYTE> EnhRecordData(const EnhRecord& record, uint64_t offset, uint64_t size);
// `count` points at `offset`, stored as POINTL or (sixteenBit) as POINTS;
// empty when they do not lie inside the record.
PLATFORM_API std::vector<POINTL> EnhRecordPoints(const EnhRecord& record, uint64_t offset, uint64_t count,
                                                 bool sixteenBit);

// A metafile whose framing has been checked: the header record (type,
// signature, sizes, description inside it), every record's size (at least
// 8, a multiple of 4, inside nBytes) and a final EMR_EOF whose palette lies
// inside it.  Records are not decoded here: a record too short for its type
// is reported as damaged by the player.  The header's nRecords is not relied
// on; the records are counted.
class PLATFORM_API EnhMetafile {
public:
    // Copies and checks `bytes`; null when they are not a valid metafile.
    // Bytes past the header's nBytes are ignored.
    static std::shared_ptr<const EnhMetafile> FromBytes(std::span<const BYTE> bytes);

    // The header with the fields an older, shorter header lacks set to 0.
    const ENHMETAHEADER& Header() const { return header_; }
    // Exactly nBytes bytes.
    std::span<const BYTE> Bytes() const { return bytes_; }
    size_t RecordCount() const { return offsets_.size(); }
    EnhRecord Record(size_t index) const;
    // The description's nDescription characters, terminators included.
    std::u16string Description() const;
    // The palette stored in the EMR_EOF record.
    std::vector<PALETTEENTRY> Palette() const;

private:
    EnhMetafile() = default;
    std::vector<BYTE> bytes_;
    std::vector<size_t> offsets_;
    ENHMETAHEADER header_{};
};

// Builds a metafile.  Records are appended as the documented structures;
// the recorder fills in each record's nSize (rounded up to 4 bytes, the
// padding zeroed) and, at Finish, the header and the EMR_EOF record.
class PLATFORM_API EnhMetafileRecorder {
public:
    // `device` and `millimeters` describe the reference device.  `frame`
    // is the picture frame in .01 mm, or null to compute it from the
    // drawing's bounds.  `description` is stored as given ("app\0title\0\0"
    // with its terminators), or not at all when empty.
    EnhMetafileRecorder(SIZEL device, SIZEL millimeters, const RECTL* frame, std::u16string_view description);

    // Appends a record whose first `fixedSize` bytes are `fixed` (it starts
    // with the EMR; its iType is used as is) followed by `tail`.
    void Append(const void* fixed, size_t fixedSize, std::span<const BYTE> tail = {});
    template <class T>
    void Append(const T& record) {
        Append(&record, sizeof(T));
    }

    // The lowest free handle-table index (index 0 is the metafile itself);
    // it stays taken until FreeHandle.  0 when the table is full (nHandles
    // is a WORD).
    DWORD AllocateHandle();
    void FreeHandle(DWORD index);

    // Adds the inclusive device bounds of a drawing record to the header's
    // rclBounds.
    void AddBounds(const RECTL& bounds);

    size_t RecordCount() const { return records_ + 1; }  // the header counts

    // Appends EMR_EOF with `palette`, completes the header and returns the
    // metafile's bytes.  The recorder is spent: start a new one for another
    // metafile.
    std::vector<BYTE> Finish(std::span<const PALETTEENTRY> palette = {});

private:
    std::vector<BYTE> bytes_;
    SIZEL device_;
    SIZEL millimeters_;
    bool hasFrame_ = false;
    RECTL frame_{};
    bool hasBounds_ = false;
    RECTL bounds_{0, 0, -1, -1};
    std::vector<bool> handles_{true};  // index 0 is reserved
    size_t records_ = 0;
};

// Receives the records of a metafile being played, each decoded into its
// documented structure, together with the raw record for its variable portion.
// The player has checked that every count and offset of a record lies inside
// it before calling, so EnhRecordData and EnhRecordPoints on the described
// data always succeed.  Every method does nothing by default.
//
// Objects: the On-Create methods return the object they created (or null,
// which is kept too: the slot counts as created); the player keeps it in the
// handle table at the record's index and passes it back to OnSelectObject,
// OnSelectPalette, OnFillRgn and OnFrameRgn.  For a stock object
// (ENHMETA_STOCK_OBJECT set in the index) the object passed is null and the
// record's index names the stock object.  A record naming a slot no record
// created is damaged.  DestroyObject is called (for non-null objects) for
// EMR_DELETEOBJECT, for an object replaced in its slot, and for every object
// left in the table when playback ends.
class PLATFORM_API EnhMetafileVisitor {
public:
    virtual ~EnhMetafileVisitor() = default;

    // Called before each record (the header and EMR_EOF included); false
    // stops playback.
    virtual bool BeforeRecord(size_t index, const EnhRecord& record) {
        (void)index;
        (void)record;
        return true;
    }
    // A known record too short for its fixed portion, or whose counts,
    // offsets or handle indexes do not fit; it is skipped.
    virtual void OnDamagedRecord(size_t index, const EnhRecord& record) {
        (void)index;
        (void)record;
    }
    // A record this layer does not decode; it is skipped.
    virtual void OnUnknownRecord(size_t index, const EnhRecord& record) {
        (void)index;
        (void)record;
    }
    virtual void DestroyObject(HGDIOBJ object) { (void)object; }

#define PLATFORM_EMF_VISIT(Struct, Name)                 \
    virtual void On##Name(const Struct& r, const EnhRecord& raw) { \
        (void)r;                                         \
        (void)raw;                                       \
    }
#define PLATFORM_EMF_CREATE(Struct, Name)                   \
    virtual HGDIOBJ On##Name(const Struct& r, const EnhRecord& raw) { \
        (void)r;                                            \
        (void)raw;                                          \
        return nullptr;                                     \
    }
    PLATFORM_EMF_VISIT(ENHMETAHEADER, Header)
    PLATFORM_EMF_VISIT(EMREOF, Eof)
    PLATFORM_EMF_VISIT(EMRSETMAPMODE, SetMapMode)
    PLATFORM_EMF_VISIT(EMRSETWINDOWEXTEX, SetWindowExtEx)
    PLATFORM_EMF_VISIT(EMRSETWINDOWORGEX, SetWindowOrgEx)
    PLATFORM_EMF_VISIT(EMRSETVIEWPORTEXTEX, SetViewportExtEx)
    PLATFORM_EMF_VISIT(EMRSETVIEWPORTORGEX, SetViewportOrgEx)
    PLATFORM_EMF_VISIT(EMRSCALEVIEWPORTEXTEX, ScaleViewportExtEx)
    PLATFORM_EMF_VISIT(EMRSCALEWINDOWEXTEX, ScaleWindowExtEx)
    PLATFORM_EMF_VISIT(EMRSETBRUSHORGEX, SetBrushOrgEx)
    PLATFORM_EMF_VISIT(EMRSETMAPPERFLAGS, SetMapperFlags)
    PLATFORM_EMF_VISIT(EMRSETBKMODE, SetBkMode)
    PLATFORM_EMF_VISIT(EMRSETPOLYFILLMODE, SetPolyFillMode)
    PLATFORM_EMF_VISIT(EMRSETROP2, SetROP2)
    PLATFORM_EMF_VISIT(EMRSETSTRETCHBLTMODE, SetStretchBltMode)
    PLATFORM_EMF_VISIT(EMRSETTEXTALIGN, SetTextAlign)
    PLATFORM_EMF_VISIT(EMRSETTEXTCOLOR, SetTextColor)
    PLATFORM_EMF_VISIT(EMRSETBKCOLOR, SetBkColor)
    PLATFORM_EMF_VISIT(EMRSAVEDC, SaveDC)
    PLATFORM_EMF_VISIT(EMRRESTOREDC, RestoreDC)
    PLATFORM_EMF_VISIT(EMRINTERSECTCLIPRECT, IntersectClipRect)
    PLATFORM_EMF_VISIT(EMREXCLUDECLIPRECT, ExcludeClipRect)
    PLATFORM_EMF_VISIT(EMROFFSETCLIPRGN, OffsetClipRgn)
    // RgnData: cbRgnData bytes at offsetof(EMREXTSELECTCLIPRGN, RgnData).
    PLATFORM_EMF_VISIT(EMREXTSELECTCLIPRGN, ExtSelectClipRgn)
    PLATFORM_EMF_VISIT(EMRMOVETOEX, MoveToEx)
    PLATFORM_EMF_VISIT(EMRLINETO, LineTo)
    PLATFORM_EMF_VISIT(EMRSETPIXELV, SetPixelV)
    PLATFORM_EMF_VISIT(EMRRECTANGLE, Rectangle)
    PLATFORM_EMF_VISIT(EMRROUNDRECT, RoundRect)
    PLATFORM_EMF_VISIT(EMRELLIPSE, Ellipse)
    PLATFORM_EMF_VISIT(EMRARC, Arc)
    PLATFORM_EMF_VISIT(EMRARCTO, ArcTo)
    PLATFORM_EMF_VISIT(EMRCHORD, Chord)
    PLATFORM_EMF_VISIT(EMRPIE, Pie)
    // Points: cptl POINTL at offsetof(EMRPOLYLINE, aptl).
    PLATFORM_EMF_VISIT(EMRPOLYLINE, Polyline)
    PLATFORM_EMF_VISIT(EMRPOLYGON, Polygon)
    PLATFORM_EMF_VISIT(EMRPOLYBEZIER, PolyBezier)
    PLATFORM_EMF_VISIT(EMRPOLYBEZIERTO, PolyBezierTo)
    PLATFORM_EMF_VISIT(EMRPOLYLINETO, PolylineTo)
    // Points: cpts POINTS at offsetof(EMRPOLYLINE16, apts).
    PLATFORM_EMF_VISIT(EMRPOLYLINE16, Polyline16)
    PLATFORM_EMF_VISIT(EMRPOLYGON16, Polygon16)
    PLATFORM_EMF_VISIT(EMRPOLYBEZIER16, PolyBezier16)
    PLATFORM_EMF_VISIT(EMRPOLYBEZIERTO16, PolyBezierTo16)
    PLATFORM_EMF_VISIT(EMRPOLYLINETO16, PolylineTo16)
    // nPolys DWORD counts at offsetof(..., aPolyCounts), then the points;
    // the counts add up to cptl / cpts.
    PLATFORM_EMF_VISIT(EMRPOLYPOLYLINE, PolyPolyline)
    PLATFORM_EMF_VISIT(EMRPOLYPOLYGON, PolyPolygon)
    PLATFORM_EMF_VISIT(EMRPOLYPOLYLINE16, PolyPolyline16)
    PLATFORM_EMF_VISIT(EMRPOLYPOLYGON16, PolyPolygon16)
    PLATFORM_EMF_VISIT(EMRINVERTRGN, InvertRgn)
    PLATFORM_EMF_VISIT(EMRPAINTRGN, PaintRgn)
    // The string (nChars 8-bit or 16-bit characters) at emrtext.offString;
    // the spacing, when offDx is not 0, nChars INTs (two per character with
    // ETO_PDY) at emrtext.offDx.
    PLATFORM_EMF_VISIT(EMREXTTEXTOUTA, ExtTextOutA)
    PLATFORM_EMF_VISIT(EMREXTTEXTOUTW, ExtTextOutW)
    // The source bitmap's header and bits, when cbBmiSrc is not 0, at
    // offBmiSrc and offBitsSrc.
    PLATFORM_EMF_VISIT(EMRBITBLT, BitBlt)
    PLATFORM_EMF_VISIT(EMRSTRETCHBLT, StretchBlt)
    PLATFORM_EMF_VISIT(EMRALPHABLEND, AlphaBlend)
    PLATFORM_EMF_VISIT(EMRSTRETCHDIBITS, StretchDIBits)
    PLATFORM_EMF_VISIT(EMRSETDIBITSTODEVICE, SetDIBitsToDevice)
    // nVer TRIVERTEX at offsetof(EMRGRADIENTFILL, Ver), then nTri
    // GRADIENT_TRIANGLE (ulMode GRADIENT_FILL_TRIANGLE) or GRADIENT_RECT.
    PLATFORM_EMF_VISIT(EMRGRADIENTFILL, GradientFill)
    PLATFORM_EMF_VISIT(EMRREALIZEPALETTE, RealizePalette)
    // cbData bytes at offsetof(EMRGDICOMMENT, Data).
    PLATFORM_EMF_VISIT(EMRGDICOMMENT, GdiComment)
    PLATFORM_EMF_VISIT(EMRSETARCDIRECTION, SetArcDirection)
    PLATFORM_EMF_VISIT(EMRSETWORLDTRANSFORM, SetWorldTransform)
    PLATFORM_EMF_VISIT(EMRMODIFYWORLDTRANSFORM, ModifyWorldTransform)
    PLATFORM_EMF_VISIT(EMRSETTEXTJUSTIFICATION, SetTextJustification)
    // The source and the mask bitmaps, each when its cbBmi is not 0.
    PLATFORM_EMF_VISIT(EMRMASKBLT, MaskBlt)
    PLATFORM_EMF_VISIT(EMRTRANSPARENTBLT, TransparentBlt)

    PLATFORM_EMF_CREATE(EMRCREATEPEN, CreatePen)
    // Style entries and the brush bitmap as described by the record.
    PLATFORM_EMF_CREATE(EMREXTCREATEPEN, ExtCreatePen)
    PLATFORM_EMF_CREATE(EMRCREATEBRUSHINDIRECT, CreateBrushIndirect)
    // A short record holds only the LOGFONTW; the rest of elfw is zero.
    PLATFORM_EMF_CREATE(EMREXTCREATEFONTINDIRECTW, ExtCreateFontIndirectW)
    // palNumEntries entries at offsetof(EMRCREATEPALETTE, lgpl.palPalEntry).
    PLATFORM_EMF_CREATE(EMRCREATEPALETTE, CreatePalette)
    // The brush's DIB header and bits as described by the record.
    PLATFORM_EMF_CREATE(EMRCREATEDIBPATTERNBRUSHPT, CreateDibPatternBrushPt)
    PLATFORM_EMF_CREATE(EMRCREATEMONOBRUSH, CreateMonoBrush)
#undef PLATFORM_EMF_VISIT
#undef PLATFORM_EMF_CREATE

    virtual void OnSelectObject(const EMRSELECTOBJECT& r, HGDIOBJ object) {
        (void)r;
        (void)object;
    }
    virtual void OnSelectPalette(const EMRSELECTPALETTE& r, HGDIOBJ palette) {
        (void)r;
        (void)palette;
    }
    virtual void OnFillRgn(const EMRFILLRGN& r, HGDIOBJ brush, const EnhRecord& raw) {
        (void)r;
        (void)brush;
        (void)raw;
    }
    virtual void OnFrameRgn(const EMRFRAMERGN& r, HGDIOBJ brush, const EnhRecord& raw) {
        (void)r;
        (void)brush;
        (void)raw;
    }

    // The handle table while a metafile plays: nHandles entries, entry 0
    // unused, null where no object is.
    const std::vector<HGDIOBJ>& HandleTable() const { return handles_; }

private:
    friend class EnhMetafilePlayer;
    std::vector<HGDIOBJ> handles_;
    std::vector<bool> used_;
};

// Plays every record of `metafile` through `visitor` in order.  False when
// the visitor stopped playback.
PLATFORM_API bool PlayEnhMetafileRecords(const EnhMetafile& metafile, EnhMetafileVisitor& visitor);
// Checks `bytes` first; false (and nothing played) when they are not a
// valid metafile.
PLATFORM_API bool PlayEnhMetafileRecords(std::span<const BYTE> bytes, EnhMetafileVisitor& visitor);
// Plays one record (`index` is its position; a header is accepted only at
// 0) with `handles` as the handle table, entry 0 unused: a slot counts as
// created when it holds an object, objects the record creates are stored
// into it, and a slot the record deletes or replaces is cleared (its object
// destroyed through the visitor).  For the enumeration functions, whose
// callers keep the handle table.
PLATFORM_API void PlayEnhMetafileRecord(const EnhRecord& record, size_t index, EnhMetafileVisitor& visitor,
                                        std::span<HGDIOBJ> handles);

// An HENHMETAFILE: a metafile in the GDI object table.
class PLATFORM_API EnhMetafileObject : public GdiObject {
public:
    explicit EnhMetafileObject(std::shared_ptr<const EnhMetafile> metafile) : metafile_(std::move(metafile)) {}
    DWORD ObjectType() const override { return OBJ_ENHMETAFILE; }
    const EnhMetafile& Metafile() const { return *metafile_; }
    std::shared_ptr<const EnhMetafile> Shared() const { return metafile_; }

private:
    std::shared_ptr<const EnhMetafile> metafile_;
};

// Puts a metafile in the GDI table.
PLATFORM_API HENHMETAFILE InsertEnhMetafile(std::shared_ptr<const EnhMetafile> metafile);
// The metafile an HENHMETAFILE names, or null (last error ERROR_INVALID_HANDLE).
PLATFORM_API std::shared_ptr<const EnhMetafile> LookupEnhMetafile(HENHMETAFILE handle);

}  // namespace platform::gdi
