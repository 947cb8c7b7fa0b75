// Fuzz target for the metafile readers and players.
//
// Every input is read as an enhanced metafile and as a Windows metafile
// (with or without a placeable header), through the internal readers, the
// players and the public functions.  Rejection is the expected outcome of
// bad input.  A crash, a sanitizer report, or a broken promise of the
// players is a finding: the visitors here check that every count and offset
// the player passed on really lies inside its record, and that every object
// a metafile created is destroyed exactly once.  Each metafile the public
// functions accept is then drawn: played into a memory DC, converted to the
// other form (GetWinMetaFileBits, SetWinMetaFileBits, which play it into a
// metafile DC) and the conversion played again.
#include "MetafileFuzz.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>
#include <platform/gdi/EnhMetafile.h>
#include <platform/gdi/WinMetafile.h>

using namespace platform::gdi;

namespace {

// Aborting makes the fuzzer record the input as a crash; the message goes out first, to tell which
// check failed.
[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "metafile fuzz: %s\n", what);
    std::abort();
}

void Require(bool ok, const char* what) {
    if (!ok) Broken(what);
}

// Fake object handles, tracked so that each is destroyed once.
class ObjectLedger {
public:
    // Handles count up from 0x1000 and are never reused, so none is null and a second destroy of
    // an old handle cannot hit a newer object. They are only compared, never dereferenced.
    HGDIOBJ Make() {
        HGDIOBJ h = reinterpret_cast<HGDIOBJ>(next_++);
        live_.insert(h);
        return h;
    }
    // Erasing returns 0 for a handle that is not live, which catches both a repeated destroy and a
    // handle that Make never gave out.
    void Destroy(HGDIOBJ h) { Require(live_.erase(h) == 1, "object destroyed twice or never created"); }
    void CheckEmpty() const { Require(live_.empty(), "object outlived playback"); }

private:
    uintptr_t next_ = 0x1000;
    std::set<HGDIOBJ> live_;
};

// Receives each record with its raw bytes and recomputes the ranges its counts and offsets
// describe. A range passes when the record helpers return a span of the full requested length. The
// create callbacks hand out ledger handles, which the player has to give back through
// DestroyObject.
class EnhChecker : public EnhMetafileVisitor {
public:
    ObjectLedger ledger;

    void DestroyObject(HGDIOBJ object) override { ledger.Destroy(object); }
    // Offsets and sizes are 64-bit, and callers multiply with `ull`, so a huge count cannot wrap
    // into a small valid-looking size. With nPolys = 0x40000001, a 32-bit product by 4 would be 4,
    // while here it is 0x100000004.
    static void Data(const EnhRecord& raw, uint64_t off, uint64_t size, const char* what) {
        Require(EnhRecordData(raw, off, size).size() == size, what);
    }
    static void Points(const EnhRecord& raw, uint64_t off, uint64_t n, bool small, const char* what) {
        Require(EnhRecordPoints(raw, off, n, small).size() == n, what);
    }
    void OnPolyline(const EMRPOLYLINE& r, const EnhRecord& raw) override {
        Points(raw, offsetof(EMRPOLYLINE, aptl), r.cptl, false, "polyline points");
    }
    // The 16-bit polygon record has the same layout as EMRPOLYLINE16, whose name supplies the
    // offset. The `true` selects 16-bit points.
    void OnPolygon16(const EMRPOLYGON16& r, const EnhRecord& raw) override {
        Points(raw, offsetof(EMRPOLYLINE16, apts), r.cpts, true, "polygon16 points");
    }
    // The points follow the variable-length count array directly, so their offset depends on
    // nPolys: three polygons put them 12 bytes past aPolyCounts.
    void OnPolyPolygon16(const EMRPOLYPOLYGON16& r, const EnhRecord& raw) override {
        const uint64_t counts = offsetof(EMRPOLYPOLYLINE16, aPolyCounts);
        Data(raw, counts, 4ull * r.nPolys, "polypolygon16 counts");
        Points(raw, counts + 4ull * r.nPolys, r.cpts, true, "polypolygon16 points");
    }
    void OnPolyPolyline(const EMRPOLYPOLYLINE& r, const EnhRecord& raw) override {
        const uint64_t counts = offsetof(EMRPOLYPOLYLINE, aPolyCounts);
        Points(raw, counts + 4ull * r.nPolys, r.cptl, false, "polypolyline points");
    }
    // The offsets matter only when there are characters, and offDx = 0 means that there is no
    // spacing array. Text takes 2 bytes per character and spacing 4.
    void OnExtTextOutW(const EMREXTTEXTOUTW& r, const EnhRecord& raw) override {
        if (r.emrtext.nChars) Data(raw, r.emrtext.offString, 2ull * r.emrtext.nChars, "text string");
        if (r.emrtext.nChars && r.emrtext.offDx) Data(raw, r.emrtext.offDx, 4ull * r.emrtext.nChars, "text dx");
    }
    // Header and bits are separate ranges, each with its own offset from the start of the record,
    // so both are checked. The blit callbacks below do the same.
    void OnStretchDIBits(const EMRSTRETCHDIBITS& r, const EnhRecord& raw) override {
        Data(raw, r.offBmiSrc, r.cbBmiSrc, "dib header");
        Data(raw, r.offBitsSrc, r.cbBitsSrc, "dib bits");
    }
    void OnBitBlt(const EMRBITBLT& r, const EnhRecord& raw) override {
        Data(raw, r.offBmiSrc, r.cbBmiSrc, "blt header");
        Data(raw, r.offBitsSrc, r.cbBitsSrc, "blt bits");
    }
    void OnStretchBlt(const EMRSTRETCHBLT& r, const EnhRecord& raw) override {
        Data(raw, r.offBmiSrc, r.cbBmiSrc, "stretch blt header");
        Data(raw, r.offBitsSrc, r.cbBitsSrc, "stretch blt bits");
    }
    void OnAlphaBlend(const EMRALPHABLEND& r, const EnhRecord& raw) override {
        Data(raw, r.offBmiSrc, r.cbBmiSrc, "alpha blend header");
        Data(raw, r.offBitsSrc, r.cbBitsSrc, "alpha blend bits");
    }
    void OnTransparentBlt(const EMRTRANSPARENTBLT& r, const EnhRecord& raw) override {
        Data(raw, r.offBmiSrc, r.cbBmiSrc, "transparent blt header");
        Data(raw, r.offBitsSrc, r.cbBitsSrc, "transparent blt bits");
    }
    // This record carries two bitmaps, source and mask, and so four ranges.
    void OnMaskBlt(const EMRMASKBLT& r, const EnhRecord& raw) override {
        Data(raw, r.offBmiSrc, r.cbBmiSrc, "mask blt source header");
        Data(raw, r.offBitsSrc, r.cbBitsSrc, "mask blt source bits");
        Data(raw, r.offBmiMask, r.cbBmiMask, "mask blt mask header");
        Data(raw, r.offBitsMask, r.cbBitsMask, "mask blt mask bits");
    }
    // A vertex takes 16 bytes: two 32-bit coordinates and four 16-bit colour channels.
    void OnGradientFill(const EMRGRADIENTFILL& r, const EnhRecord& raw) override {
        Data(raw, offsetof(EMRGRADIENTFILL, Ver), 16ull * r.nVer, "gradient vertices");
    }
    void OnExtSelectClipRgn(const EMREXTSELECTCLIPRGN& r, const EnhRecord& raw) override {
        Data(raw, offsetof(EMREXTSELECTCLIPRGN, RgnData), r.cbRgnData, "clip region");
    }
    void OnFillRgn(const EMRFILLRGN& r, HGDIOBJ, const EnhRecord& raw) override {
        Data(raw, offsetof(EMRFILLRGN, RgnData), r.cbRgnData, "fill region");
    }
    void OnGdiComment(const EMRGDICOMMENT& r, const EnhRecord& raw) override {
        Data(raw, offsetof(EMRGDICOMMENT, Data), r.cbData, "comment");
    }
    HGDIOBJ OnCreatePen(const EMRCREATEPEN&, const EnhRecord&) override { return ledger.Make(); }
    // The style entries are a trailing array of 4-byte values, checked before a handle is made.
    HGDIOBJ OnExtCreatePen(const EMREXTCREATEPEN& r, const EnhRecord& raw) override {
        Data(raw, offsetof(EMREXTCREATEPEN, elp.elpStyleEntry), 4ull * r.elp.elpNumEntries, "pen style");
        return ledger.Make();
    }
    HGDIOBJ OnCreateBrushIndirect(const EMRCREATEBRUSHINDIRECT&, const EnhRecord&) override { return ledger.Make(); }
    HGDIOBJ OnExtCreateFontIndirectW(const EMREXTCREATEFONTINDIRECTW&, const EnhRecord&) override {
        return ledger.Make();
    }
    HGDIOBJ OnCreatePalette(const EMRCREATEPALETTE& r, const EnhRecord& raw) override {
        Data(raw, offsetof(EMRCREATEPALETTE, lgpl.palPalEntry), 4ull * r.lgpl.palNumEntries, "palette");
        return ledger.Make();
    }
};

// Unlike the enhanced visitor, this one gets data already decoded into spans. It therefore checks
// how the spans relate to each other and reads the text and escape bytes, so that a sanitizer
// notices a span reaching outside its buffer.
class WinChecker : public WinMetafileVisitor {
public:
    ObjectLedger ledger;

    void DestroyObject(HGDIOBJ object) override { ledger.Destroy(object); }
    // The counts must use up the points exactly: counts of 3 and 4 need seven points.
    void OnPolyPolygon(std::span<const INT> counts, std::span<const POINT> points) override {
        size_t total = 0;
        for (INT c : counts) total += static_cast<size_t>(c);
        Require(total == points.size(), "polypolygon counts");
    }
    void OnTextOut(WmfPoint, std::string_view text) override {
        // The volatile sink keeps the compiler from dropping the loop, whose only purpose is the
        // reads.
        volatile char sink = 0;
        for (char c : text) sink = static_cast<char>(sink ^ c);  // touches every byte
    }
    void OnExtTextOut(const WmfExtTextOut& t) override {
        volatile char sink = 0;
        for (char c : t.text) sink = static_cast<char>(sink ^ c);
        // Spacing is optional, but when present it has one entry per byte of text.
        Require(t.dx.empty() || t.dx.size() == t.text.size(), "exttextout dx");
    }
    void OnEscape(WORD, std::span<const BYTE> data) override {
        volatile BYTE sink = 0;
        for (BYTE b : data) sink = static_cast<BYTE>(sink ^ b);
    }
    HGDIOBJ OnCreatePenIndirect(const LOGPEN&) override { return ledger.Make(); }
    HGDIOBJ OnCreateBrushIndirect(const LOGBRUSH32&) override { return ledger.Make(); }
    HGDIOBJ OnCreateFontIndirect(const LOGFONTA& f) override {
        // A zero in the last element guarantees that code reading the face name as a C string
        // stops inside the array.
        Require(f.lfFaceName[LF_FACESIZE - 1] == 0, "face name terminated");
        return ledger.Make();
    }
    HGDIOBJ OnCreatePalette(std::span<const PALETTEENTRY>) override { return ledger.Make(); }
    HGDIOBJ OnCreateRegion(const WmfRecord&) override { return ledger.Make(); }
    HGDIOBJ OnDibCreatePatternBrush(WORD, WORD, std::span<const BYTE>) override { return ledger.Make(); }
};

// A memory DC holding a small 32-bpp picture to play on.
class Canvas {
public:
    static constexpr int kSize = 48;
    // A negative height makes the bitmap top-down. If the DC cannot be created, bitmap_ stays
    // null, so one check covers both failures; it aborts, so the destructor never meets a
    // half-built canvas.
    Canvas() {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kSize;
        info.bmiHeader.biHeight = -kSize;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = dc_ ? CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
        Require(bitmap_ != nullptr, "canvas");
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        // The bitmap must be deselected before it is deleted, because GDI does not delete a bitmap
        // still selected into a DC.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // The canvas owns its DC and bitmap, so a copy would release them twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return dc_; }
    // A 44-pixel square from 2 to 46, leaving a margin of two pixels on each side.
    static RECT Area() { return RECT{2, 2, kSize - 2, kSize - 2}; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// The result is ignored on purpose: a metafile that was accepted may still fail to play, and that
// is not a finding.
void PlayWindows(HMETAFILE h, const Canvas& canvas) {
    PlayMetaFile(canvas.dc(), h);
}

void PlayEnhanced(HENHMETAFILE h, const Canvas& canvas) {
    const RECT area = Canvas::Area();
    PlayEnhMetaFile(canvas.dc(), h, &area);
}

// An enhanced metafile drawn, converted to a Windows metafile, whose bits
// must read back, and that drawn.
void DrawEnhanced(HENHMETAFILE h) {
    Canvas canvas;
    PlayEnhanced(h, canvas);
    // The first call asks only for the size, and 0 means that no conversion was made, which is
    // allowed. Once a size is reported, the second call must deliver exactly that many bytes, and
    // from then on each failure is a finding.
    const UINT size = GetWinMetaFileBits(h, 0, nullptr, MM_ANISOTROPIC, canvas.dc());
    if (size == 0) return;
    std::vector<BYTE> bits(size);
    Require(GetWinMetaFileBits(h, size, bits.data(), MM_ANISOTROPIC, canvas.dc()) == size, "converted size");
    HMETAFILE converted = SetMetaFileBitsEx(size, bits.data());
    Require(converted != nullptr, "converted metafile reads back");
    PlayWindows(converted, canvas);
    Require(DeleteMetaFile(converted), "converted delete");
}

// A Windows metafile drawn, converted to an enhanced metafile and that
// drawn.
void DrawWindows(HMETAFILE h, std::span<const BYTE> bytes) {
    Canvas canvas;
    PlayWindows(h, canvas);
    // The suggested extents are in hundredths of a millimetre, so 2540 is 25.4 mm, or one inch.
    const METAFILEPICT picture{MM_ANISOTROPIC, 2540, 2540, nullptr};
    // The conversion starts from the raw input bytes rather than from the handle, and it may
    // refuse them.
    HENHMETAFILE converted =
        SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), canvas.dc(), &picture);
    if (!converted) return;
    PlayEnhanced(converted, canvas);
    Require(DeleteEnhMetaFile(converted), "converted delete");
}

// Takes the handle through the public queries, most of them called first for a size and then with
// a buffer of that size. The handle stays owned here: DrawEnhanced only borrows it, and it is
// deleted last.
void CheckEnhFunctions(std::span<const BYTE> bytes) {
    HENHMETAFILE h = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    if (!h) return;
    std::vector<BYTE> back(GetEnhMetaFileBits(h, 0, nullptr));
    Require(GetEnhMetaFileBits(h, static_cast<UINT>(back.size()), back.data()) == back.size(), "bits size");
    ENHMETAHEADER header;
    GetEnhMetaFileHeader(h, sizeof header, &header);
    // The extra element keeps the buffer non-empty when there is no description.
    std::vector<WCHAR> wide(GetEnhMetaFileDescriptionW(h, 0, nullptr) + 1);
    GetEnhMetaFileDescriptionW(h, static_cast<UINT>(wide.size()), wide.data());
    // Four bytes per wide character leave room for a multibyte encoding; an empty description
    // still gets 5 bytes.
    std::vector<char> narrow(4 * wide.size() + 1);
    GetEnhMetaFileDescriptionA(h, static_cast<UINT>(narrow.size()), narrow.data());
    std::vector<PALETTEENTRY> palette(GetEnhMetaFilePaletteEntries(h, 0, nullptr));
    GetEnhMetaFilePaletteEntries(h, static_cast<UINT>(palette.size()), palette.data());
    DrawEnhanced(h);
    Require(DeleteEnhMetaFile(h), "delete");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const BYTE> bytes(data, size);

    if (auto emf = EnhMetafile::FromBytes(bytes)) {
        // The smallest metafile the reader may accept has a header record and an end record.
        Require(emf->RecordCount() >= 2, "header and EOF");
        EnhChecker v;
        PlayEnhMetafileRecords(*emf, v);
        // Checked after playback, so the player must also have destroyed the objects that the
        // metafile itself never deleted.
        v.ledger.CheckEmpty();
        (void)emf->Description();
        (void)emf->Palette();
    }
    // Runs whether or not the internal reader accepted the bytes, so the public entry point meets
    // rejected input too.
    CheckEnhFunctions(bytes);

    // The same bytes are tried again as a Windows metafile, first through the internal reader and
    // then through the public functions.
    if (auto wmf = WinMetafileFromFileBytes(bytes, nullptr)) {
        WinChecker v;
        PlayWinMetafileRecords(*wmf, v);
        v.ledger.CheckEmpty();
    }
    if (HMETAFILE h = SetMetaFileBitsEx(static_cast<UINT>(size), data)) {
        std::vector<BYTE> back(GetMetaFileBitsEx(h, 0, nullptr));
        Require(GetMetaFileBitsEx(h, static_cast<UINT>(back.size()), back.data()) == back.size(), "wmf bits");
        DrawWindows(h, bytes);
        Require(DeleteMetaFile(h), "wmf delete");
    }
    return 0;
}
