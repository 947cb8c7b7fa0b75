// Windows metafiles (WMF) as data: a validated, immutable metafile over its
// bytes, the placeable-file header, a recorder, and a player that decodes
// each record's parameters and hands them to a visitor.
//
// A record is rdSize (DWORD, in WORDs), rdFunction (WORD), then WORD
// parameters stored last argument first.  Objects live in a table of
// mtNoObjects slots: a created object takes the lowest free slot, and
// records name objects by slot.  Internal to the platform layer.
#pragma once
#include <memory>
#include <span>
#include <string_view>
#include <vector>
#include <wingdi.h>
#include <platform/gdi/GdiObject.h>

namespace platform::gdi {

// One record of a validated metafile (all its bytes, rdSize included).
struct WmfRecord {
    WORD function = 0;
    std::span<const BYTE> bytes;

    size_t ParamCount() const { return (bytes.size() - 6) / 2; }
    // The i-th stored parameter WORD; 0 past the end.
    WORD Param(size_t i) const {
        return i < ParamCount() ? static_cast<WORD>(bytes[6 + 2 * i] | (bytes[7 + 2 * i] << 8)) : 0;
    }
    SHORT SignedParam(size_t i) const { return static_cast<SHORT>(Param(i)); }
    // The parameter bytes from WORD `i` on.
    std::span<const BYTE> ParamBytes(size_t i) const {
        return i < ParamCount() ? bytes.subspan(6 + 2 * i) : std::span<const BYTE>();
    }
};

// A metafile whose framing has been checked: the header (type 1 or 2,
// header size 9, version 0x100 or 0x300, mtSize inside the buffer), every
// record's size (at least 3 WORDs, inside mtSize) and a final three-WORD
// end record.  Bytes past mtSize are ignored.
class PLATFORM_API WinMetafile {
public:
    // Null when `bytes` are not a valid metafile (a placeable header in
    // front is not accepted here; see FromFileBytes).
    static std::shared_ptr<const WinMetafile> FromBytes(std::span<const BYTE> bytes);

    const METAHEADER& Header() const { return header_; }
    std::span<const BYTE> Bytes() const { return bytes_; }
    size_t RecordCount() const { return offsets_.size(); }
    WmfRecord Record(size_t index) const;

private:
    WinMetafile() = default;
    std::vector<BYTE> bytes_;
    std::vector<size_t> offsets_;
    METAHEADER header_{};
};

// The header of a placeable metafile file: 22 bytes in front of the
// metafile holding its bounds in logical units and the units per inch.
struct WmfPlaceableHeader {
    WORD hmf = 0;
    SHORT left = 0;
    SHORT top = 0;
    SHORT right = 0;
    SHORT bottom = 0;
    WORD inch = 0;
    DWORD reserved = 0;
    WORD checksum = 0;  // XOR of the ten WORDs before it
};
constexpr DWORD kWmfPlaceableKey = 0x9AC6CDD7;
constexpr size_t kWmfPlaceableSize = 22;

// The checksum of the first 20 bytes of a stored placeable header.
PLATFORM_API WORD WmfPlaceableChecksum(std::span<const BYTE> first20);
// The 22 stored bytes of `header`, its key and checksum computed.
PLATFORM_API std::vector<BYTE> WriteWmfPlaceableHeader(const WmfPlaceableHeader& header);

enum class WmfPlaceable { None, Valid, Damaged };
// Whether `bytes` start with a placeable header (the key), and whether its
// checksum is right; `out` receives it when Valid.
PLATFORM_API WmfPlaceable ReadWmfPlaceableHeader(std::span<const BYTE> bytes, WmfPlaceableHeader* out);
// The contents of a .wmf file: a metafile with or without a placeable
// header in front.  Null when damaged.
PLATFORM_API std::shared_ptr<const WinMetafile> WinMetafileFromFileBytes(std::span<const BYTE> bytes,
                                                                         WmfPlaceableHeader* placeable);

// Builds a metafile.  The recorder counts sizes in WORDs, keeps the object
// table's slot use, and writes the header and the end record at Finish.
class PLATFORM_API WinMetafileRecorder {
public:
    // `type` 1 for a memory metafile, 2 for a disk metafile.
    explicit WinMetafileRecorder(WORD type = 1) : type_(type) {}

    // Appends a record; `params` are the stored WORDs (last argument first).
    void Append(WORD function, std::span<const WORD> params);

    // The lowest free object-table slot, taken until FreeObject.
    WORD AllocateObject();
    void FreeObject(WORD slot);

    // Appends the end record, completes the header (mtSize, mtNoObjects as
    // the table size the metafile needs, mtMaxRecord) and returns the bytes.
    // The recorder is spent afterwards.
    std::vector<BYTE> Finish();

private:
    WORD type_;
    std::vector<BYTE> records_;
    std::vector<bool> slots_;
    DWORD maxRecord_ = 3;
};

struct WmfPoint {
    SHORT x = 0;
    SHORT y = 0;
};
struct WmfRect {
    SHORT left = 0;
    SHORT top = 0;
    SHORT right = 0;
    SHORT bottom = 0;
};
struct WmfScale {
    SHORT xNum = 0;
    SHORT xDenom = 0;
    SHORT yNum = 0;
    SHORT yDenom = 0;
};
// META_EXTTEXTOUT: the rectangle is present with ETO_OPAQUE or ETO_CLIPPED;
// dx holds one advance per character when the record has them.
struct WmfExtTextOut {
    WmfPoint origin;
    WORD options = 0;
    bool hasRect = false;
    WmfRect rect;
    std::string_view text;
    std::vector<SHORT> dx;
};
// The device-independent blits: META_STRETCHDIB, META_DIBSTRETCHBLT,
// META_DIBBITBLT (cx/cySrc equal cx/cyDest) and META_SETDIBTODEV (rop 0,
// the scan range set).  `dib` is the packed DIB (header, colours, bits),
// empty for the DIB blits that carry no source.
struct WmfDibBlt {
    DWORD rop = 0;
    WORD usage = 0;
    SHORT xDest = 0, yDest = 0, cxDest = 0, cyDest = 0;
    SHORT xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0;
    WORD startScan = 0, scanCount = 0;
    std::span<const BYTE> dib;
};

// Receives the decoded records of a metafile being played.  Every method
// does nothing by default.  The On-Create methods return the object they
// made (null is kept too: the slot stays taken, as the metafile's later
// slot numbers expect); DestroyObject is called for META_DELETEOBJECT and
// for the objects left when playback ends.  Records naming an empty or
// out-of-range slot, and records too short for their parameters, are
// damaged and skipped.
class PLATFORM_API WinMetafileVisitor {
public:
    virtual ~WinMetafileVisitor() = default;

    virtual bool BeforeRecord(size_t index, const WmfRecord& record) {
        (void)index;
        (void)record;
        return true;
    }
    virtual void OnDamagedRecord(size_t index, const WmfRecord& record) {
        (void)index;
        (void)record;
    }
    virtual void OnUnknownRecord(size_t index, const WmfRecord& record) {
        (void)index;
        (void)record;
    }
    virtual void DestroyObject(HGDIOBJ object) { (void)object; }

#define PLATFORM_WMF_VISIT(Name, Params) \
    virtual void On##Name Params {}
    PLATFORM_WMF_VISIT(SetBkMode, ([[maybe_unused]] WORD mode))
    PLATFORM_WMF_VISIT(SetMapMode, ([[maybe_unused]] WORD mode))
    PLATFORM_WMF_VISIT(SetROP2, ([[maybe_unused]] WORD mode))
    PLATFORM_WMF_VISIT(SetRelAbs, ([[maybe_unused]] WORD mode))
    PLATFORM_WMF_VISIT(SetPolyFillMode, ([[maybe_unused]] WORD mode))
    PLATFORM_WMF_VISIT(SetStretchBltMode, ([[maybe_unused]] WORD mode))
    PLATFORM_WMF_VISIT(SetTextCharExtra, ([[maybe_unused]] SHORT extra))
    PLATFORM_WMF_VISIT(SetTextAlign, ([[maybe_unused]] WORD align))
    PLATFORM_WMF_VISIT(SetMapperFlags, ([[maybe_unused]] DWORD flags))
    PLATFORM_WMF_VISIT(SetBkColor, ([[maybe_unused]] COLORREF color))
    PLATFORM_WMF_VISIT(SetTextColor, ([[maybe_unused]] COLORREF color))
    PLATFORM_WMF_VISIT(SetTextJustification, ([[maybe_unused]] SHORT breakExtra, [[maybe_unused]] SHORT breakCount))
    PLATFORM_WMF_VISIT(SetWindowOrg, ([[maybe_unused]] WmfPoint p))
    PLATFORM_WMF_VISIT(SetWindowExt, ([[maybe_unused]] WmfPoint extent))
    PLATFORM_WMF_VISIT(SetViewportOrg, ([[maybe_unused]] WmfPoint p))
    PLATFORM_WMF_VISIT(SetViewportExt, ([[maybe_unused]] WmfPoint extent))
    PLATFORM_WMF_VISIT(OffsetWindowOrg, ([[maybe_unused]] WmfPoint delta))
    PLATFORM_WMF_VISIT(OffsetViewportOrg, ([[maybe_unused]] WmfPoint delta))
    PLATFORM_WMF_VISIT(ScaleWindowExt, ([[maybe_unused]] WmfScale s))
    PLATFORM_WMF_VISIT(ScaleViewportExt, ([[maybe_unused]] WmfScale s))
    PLATFORM_WMF_VISIT(SaveDC, ())
    PLATFORM_WMF_VISIT(RestoreDC, ([[maybe_unused]] SHORT relative))
    PLATFORM_WMF_VISIT(ExcludeClipRect, ([[maybe_unused]] WmfRect r))
    PLATFORM_WMF_VISIT(IntersectClipRect, ([[maybe_unused]] WmfRect r))
    PLATFORM_WMF_VISIT(OffsetClipRgn, ([[maybe_unused]] WmfPoint delta))
    PLATFORM_WMF_VISIT(MoveTo, ([[maybe_unused]] WmfPoint p))
    PLATFORM_WMF_VISIT(LineTo, ([[maybe_unused]] WmfPoint p))
    PLATFORM_WMF_VISIT(SetPixel, ([[maybe_unused]] WmfPoint p, [[maybe_unused]] COLORREF color))
    PLATFORM_WMF_VISIT(Rectangle, ([[maybe_unused]] WmfRect r))
    PLATFORM_WMF_VISIT(Ellipse, ([[maybe_unused]] WmfRect r))
    PLATFORM_WMF_VISIT(RoundRect, ([[maybe_unused]] WmfRect r, [[maybe_unused]] WmfPoint corner))
    PLATFORM_WMF_VISIT(Arc, ([[maybe_unused]] WmfRect r, [[maybe_unused]] WmfPoint start, [[maybe_unused]] WmfPoint end))
    PLATFORM_WMF_VISIT(Pie, ([[maybe_unused]] WmfRect r, [[maybe_unused]] WmfPoint start, [[maybe_unused]] WmfPoint end))
    PLATFORM_WMF_VISIT(Chord, ([[maybe_unused]] WmfRect r, [[maybe_unused]] WmfPoint start, [[maybe_unused]] WmfPoint end))
    PLATFORM_WMF_VISIT(Polyline, ([[maybe_unused]] std::span<const POINT> points))
    PLATFORM_WMF_VISIT(Polygon, ([[maybe_unused]] std::span<const POINT> points))
    // `counts` add up to the number of `points`.
    PLATFORM_WMF_VISIT(PolyPolygon, ([[maybe_unused]] std::span<const INT> counts, [[maybe_unused]] std::span<const POINT> points))
    PLATFORM_WMF_VISIT(TextOut, ([[maybe_unused]] WmfPoint p, [[maybe_unused]] std::string_view text))
    PLATFORM_WMF_VISIT(ExtTextOut, ([[maybe_unused]] const WmfExtTextOut& t))
    PLATFORM_WMF_VISIT(PatBlt, ([[maybe_unused]] WmfPoint origin, [[maybe_unused]] WmfPoint size, [[maybe_unused]] DWORD rop))
    PLATFORM_WMF_VISIT(StretchDib, ([[maybe_unused]] const WmfDibBlt& b))
    PLATFORM_WMF_VISIT(DibStretchBlt, ([[maybe_unused]] const WmfDibBlt& b))
    PLATFORM_WMF_VISIT(DibBitBlt, ([[maybe_unused]] const WmfDibBlt& b))
    PLATFORM_WMF_VISIT(SetDibToDev, ([[maybe_unused]] const WmfDibBlt& b))
    PLATFORM_WMF_VISIT(RealizePalette, ())
    PLATFORM_WMF_VISIT(SelectObject, ([[maybe_unused]] HGDIOBJ object))
    PLATFORM_WMF_VISIT(SelectPalette, ([[maybe_unused]] HGDIOBJ palette))
    PLATFORM_WMF_VISIT(SelectClipRegion, ([[maybe_unused]] HGDIOBJ region))
    PLATFORM_WMF_VISIT(FillRegion, ([[maybe_unused]] HGDIOBJ region, [[maybe_unused]] HGDIOBJ brush))
    PLATFORM_WMF_VISIT(FrameRegion, ([[maybe_unused]] HGDIOBJ region, [[maybe_unused]] HGDIOBJ brush,
                                     [[maybe_unused]] SHORT width, [[maybe_unused]] SHORT height))
    PLATFORM_WMF_VISIT(InvertRegion, ([[maybe_unused]] HGDIOBJ region))
    PLATFORM_WMF_VISIT(PaintRegion, ([[maybe_unused]] HGDIOBJ region))
    // META_ESCAPE: the escape function and its data.
    PLATFORM_WMF_VISIT(Escape, ([[maybe_unused]] WORD function, [[maybe_unused]] std::span<const BYTE> data))
#undef PLATFORM_WMF_VISIT

    virtual HGDIOBJ OnCreatePenIndirect([[maybe_unused]] const LOGPEN& pen) { return nullptr; }
    virtual HGDIOBJ OnCreateBrushIndirect([[maybe_unused]] const LOGBRUSH32& brush) { return nullptr; }
    // The stored 16-bit LOGFONT widened; a face name cut short is
    // terminated.
    virtual HGDIOBJ OnCreateFontIndirect([[maybe_unused]] const LOGFONTA& font) { return nullptr; }
    virtual HGDIOBJ OnCreatePalette([[maybe_unused]] std::span<const PALETTEENTRY> entries) { return nullptr; }
    // The stored region and pattern-brush forms, undecoded.
    virtual HGDIOBJ OnCreateRegion([[maybe_unused]] const WmfRecord& record) { return nullptr; }
    virtual HGDIOBJ OnCreatePatternBrush([[maybe_unused]] const WmfRecord& record) { return nullptr; }
    // META_DIBCREATEPATTERNBRUSH: the brush style, the colour usage and the
    // packed DIB.
    virtual HGDIOBJ OnDibCreatePatternBrush([[maybe_unused]] WORD style, [[maybe_unused]] WORD usage,
                                            [[maybe_unused]] std::span<const BYTE> dib) {
        return nullptr;
    }

    // The object table while a metafile plays: mtNoObjects slots.
    const std::vector<HGDIOBJ>& ObjectTable() const { return objects_; }
    bool SlotUsed(size_t slot) const { return slot < used_.size() && used_[slot]; }

private:
    friend class WinMetafilePlayer;
    std::vector<HGDIOBJ> objects_;
    std::vector<bool> used_;
};

// Plays every record through `visitor`; false when the visitor stopped.
PLATFORM_API bool PlayWinMetafileRecords(const WinMetafile& metafile, WinMetafileVisitor& visitor);
// Checks `bytes` first; false (and nothing played) when invalid.
PLATFORM_API bool PlayWinMetafileRecords(std::span<const BYTE> bytes, WinMetafileVisitor& visitor);
// Plays one record with `objects` as the object table: a slot counts as
// taken when it holds an object, created objects go to the lowest free
// slot, deleted ones are cleared (and destroyed through the visitor).  For
// the enumeration functions, whose callers keep the object table.
PLATFORM_API void PlayWinMetafileRecord(const WmfRecord& record, WinMetafileVisitor& visitor,
                                        std::span<HGDIOBJ> objects);

// An HMETAFILE: a metafile in the GDI object table.
class PLATFORM_API WinMetafileObject : public GdiObject {
public:
    explicit WinMetafileObject(std::shared_ptr<const WinMetafile> metafile) : metafile_(std::move(metafile)) {}
    DWORD ObjectType() const override { return OBJ_METAFILE; }
    const WinMetafile& Metafile() const { return *metafile_; }
    std::shared_ptr<const WinMetafile> Shared() const { return metafile_; }

private:
    std::shared_ptr<const WinMetafile> metafile_;
};

PLATFORM_API HMETAFILE InsertWinMetafile(std::shared_ptr<const WinMetafile> metafile);
// The metafile an HMETAFILE names, or null (last error ERROR_INVALID_HANDLE).
PLATFORM_API std::shared_ptr<const WinMetafile> LookupWinMetafile(HMETAFILE handle);

}  // namespace platform::gdi
