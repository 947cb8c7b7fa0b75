// PlayMetaFile, EnumMetaFile and PlayMetaFileRecord: Windows-metafile
// records played through the public functions on the target DC, with the
// metafile's own mapping records applied to the target as they stand.
// Playback saves the target's state and restores it at the end, then
// deletes the objects left in the object table.
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/WinMetafile.h>
#include <winbase.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <platform/gdi/LittleEndian.h>

#include "EnhMetafileDCBitmaps.h"

namespace platform::gdi {
namespace {

using bytes::U16;
using metafile::TargetPalette;

// A packed DIB of a record split into a BITMAPINFO and bits the drawing
// functions can read in full (both padded as a header or size claims).
struct WinRecordDib {
    std::vector<BYTE> info;
    std::vector<BYTE> bits;
    DibLayout layout;

    bool Load(std::span<const BYTE> packed, UINT usage, const std::vector<PALETTEENTRY>& palette) {
        if (!ParseDibHeader(packed.data(), packed.size(), usage, &palette, layout) ||
            layout.headerBytes > packed.size())
            return false;
        const uint64_t needed = (layout.compression == BI_RLE8 || layout.compression == BI_RLE4)
                                    ? layout.sizeImage
                                    : uint64_t{layout.StrideBytes()} * static_cast<uint64_t>(layout.height);
        if (needed > (uint64_t{1} << 28)) return false;
        info.assign(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(layout.headerBytes));
        info.resize(info.size() + 256 * 4 + 16, 0);
        bits.assign(packed.begin() + static_cast<std::ptrdiff_t>(layout.headerBytes), packed.end());
        if (bits.size() < needed) bits.resize(static_cast<size_t>(needed), 0);
        if (bits.empty()) bits.push_back(0);
        return true;
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

// The region object of META_CREATEREGION: a header (next in chain, object
// type, object count, size, scan count, largest scan, bounds) and its
// scans, each a count, top and bottom, count / 2 left-right pairs and the
// count again.
HRGN RegionFromRecord(const WmfRecord& r) {
    const auto d = r.ParamBytes(0);
    constexpr size_t kHeader = 22;
    if (d.size() < kHeader) return nullptr;
    const size_t scans = U16(d, 10);
    size_t at = kHeader;
    std::vector<RECT> rects;
    for (size_t s = 0; s < scans; ++s) {
        if (at + 6 > d.size()) return nullptr;
        const size_t count = U16(d, at);
        const auto top = static_cast<SHORT>(U16(d, at + 2)), bottom = static_cast<SHORT>(U16(d, at + 4));
        at += 6;
        if (count % 2 || at + 2 * count + 2 > d.size()) return nullptr;
        for (size_t k = 0; k < count; k += 2) {
            const auto left = static_cast<SHORT>(U16(d, at + 2 * k)), right = static_cast<SHORT>(U16(d, at + 2 * k + 2));
            rects.push_back(RECT{left, top, right, bottom});
        }
        at += 2 * count + 2;
    }
    return InsertRegion(Region::FromRects(rects.data(), rects.size()));
}

class WinMetafilePlayback final : public WinMetafileVisitor {
public:
    explicit WinMetafilePlayback(HDC hdc) : hdc_(hdc) {}
    bool damaged = false;

    void OnDamagedRecord(size_t, const WmfRecord&) override { damaged = true; }
    void DestroyObject(HGDIOBJ object) override {
        if (auto dc = LookupDC(hdc_)) {
            if (dc->state.penHandle == object) ::SelectObject(hdc_, GetStockObject(BLACK_PEN));
            if (dc->state.brushHandle == object) ::SelectObject(hdc_, GetStockObject(WHITE_BRUSH));
            if (dc->state.fontHandle == object) ::SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
            if (dc->state.paletteHandle == object)
                ::SelectPalette(hdc_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        }
        ::DeleteObject(object);
    }

    void OnSetBkMode(WORD m) override { ::SetBkMode(hdc_, m); }
    void OnSetMapMode(WORD m) override { ::SetMapMode(hdc_, m); }
    void OnSetROP2(WORD m) override { ::SetROP2(hdc_, m); }
    void OnSetRelAbs(WORD m) override { ::SetRelAbs(hdc_, m); }
    void OnSetPolyFillMode(WORD m) override { ::SetPolyFillMode(hdc_, m); }
    void OnSetStretchBltMode(WORD m) override { ::SetStretchBltMode(hdc_, m); }
    void OnSetTextCharExtra(SHORT e) override { ::SetTextCharacterExtra(hdc_, e); }
    void OnSetTextAlign(WORD a) override { ::SetTextAlign(hdc_, a); }
    void OnSetMapperFlags(DWORD f) override { ::SetMapperFlags(hdc_, f); }
    void OnSetBkColor(COLORREF c) override { ::SetBkColor(hdc_, c); }
    void OnSetTextColor(COLORREF c) override { ::SetTextColor(hdc_, c); }
    void OnSetTextJustification(SHORT extra, SHORT count) override { ::SetTextJustification(hdc_, extra, count); }
    void OnSetWindowOrg(WmfPoint p) override { ::SetWindowOrgEx(hdc_, p.x, p.y, nullptr); }
    void OnSetWindowExt(WmfPoint p) override { ::SetWindowExtEx(hdc_, p.x, p.y, nullptr); }
    void OnSetViewportOrg(WmfPoint p) override { ::SetViewportOrgEx(hdc_, p.x, p.y, nullptr); }
    void OnSetViewportExt(WmfPoint p) override { ::SetViewportExtEx(hdc_, p.x, p.y, nullptr); }
    void OnOffsetWindowOrg(WmfPoint p) override { ::OffsetWindowOrgEx(hdc_, p.x, p.y, nullptr); }
    void OnOffsetViewportOrg(WmfPoint p) override { ::OffsetViewportOrgEx(hdc_, p.x, p.y, nullptr); }
    void OnScaleWindowExt(WmfScale s) override { ::ScaleWindowExtEx(hdc_, s.xNum, s.xDenom, s.yNum, s.yDenom, nullptr); }
    void OnScaleViewportExt(WmfScale s) override {
        ::ScaleViewportExtEx(hdc_, s.xNum, s.xDenom, s.yNum, s.yDenom, nullptr);
    }
    void OnSaveDC() override { ::SaveDC(hdc_); }
    void OnRestoreDC(SHORT n) override { ::RestoreDC(hdc_, n); }
    void OnExcludeClipRect(WmfRect r) override { ::ExcludeClipRect(hdc_, r.left, r.top, r.right, r.bottom); }
    void OnIntersectClipRect(WmfRect r) override { ::IntersectClipRect(hdc_, r.left, r.top, r.right, r.bottom); }
    void OnOffsetClipRgn(WmfPoint p) override { ::OffsetClipRgn(hdc_, p.x, p.y); }
    void OnMoveTo(WmfPoint p) override { ::MoveToEx(hdc_, p.x, p.y, nullptr); }
    void OnLineTo(WmfPoint p) override { ::LineTo(hdc_, p.x, p.y); }
    void OnSetPixel(WmfPoint p, COLORREF c) override { ::SetPixel(hdc_, p.x, p.y, c); }
    void OnRectangle(WmfRect r) override { ::Rectangle(hdc_, r.left, r.top, r.right, r.bottom); }
    void OnEllipse(WmfRect r) override { ::Ellipse(hdc_, r.left, r.top, r.right, r.bottom); }
    void OnRoundRect(WmfRect r, WmfPoint c) override { ::RoundRect(hdc_, r.left, r.top, r.right, r.bottom, c.x, c.y); }
    void OnArc(WmfRect r, WmfPoint s, WmfPoint e) override {
        ::Arc(hdc_, r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
    }
    void OnPie(WmfRect r, WmfPoint s, WmfPoint e) override {
        ::Pie(hdc_, r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
    }
    void OnChord(WmfRect r, WmfPoint s, WmfPoint e) override {
        ::Chord(hdc_, r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
    }
    void OnPolyline(std::span<const POINT> p) override { ::Polyline(hdc_, p.data(), static_cast<int>(p.size())); }
    void OnPolygon(std::span<const POINT> p) override { ::Polygon(hdc_, p.data(), static_cast<int>(p.size())); }
    void OnPolyPolygon(std::span<const INT> counts, std::span<const POINT> p) override {
        ::PolyPolygon(hdc_, p.data(), counts.data(), static_cast<int>(counts.size()));
    }
    void OnTextOut(WmfPoint p, std::string_view text) override {
        ::TextOutA(hdc_, p.x, p.y, text.data(), static_cast<int>(text.size()));
    }
    void OnExtTextOut(const WmfExtTextOut& t) override {
        std::vector<INT> dx(t.dx.begin(), t.dx.end());
        const RECT rect{t.rect.left, t.rect.top, t.rect.right, t.rect.bottom};
        // The record holds one advance per character: an ETO_PDY among its
        // options would make the text read pairs past the array.
        const UINT options = t.options & ~static_cast<UINT>(ETO_PDY);
        ::ExtTextOutA(hdc_, t.origin.x, t.origin.y, options, t.hasRect ? &rect : nullptr, t.text.data(),
                      static_cast<UINT>(t.text.size()), dx.empty() ? nullptr : dx.data());
    }
    void OnPatBlt(WmfPoint o, WmfPoint s, DWORD rop) override { ::PatBlt(hdc_, o.x, o.y, s.x, s.y, rop); }
    void OnStretchDib(const WmfDibBlt& b) override {
        WinRecordDib dib;
        if (!dib.Load(b.dib, b.usage, TargetPalette(hdc_))) {
            damaged = true;
            return;
        }
        ::StretchDIBits(hdc_, b.xDest, b.yDest, b.cxDest, b.cyDest, b.xSrc, b.ySrc, b.cxSrc, b.cySrc, dib.bits.data(),
                        dib.Info(), b.usage, b.rop);
    }
    void OnDibStretchBlt(const WmfDibBlt& b) override { Blit(b); }
    void OnDibBitBlt(const WmfDibBlt& b) override { Blit(b); }
    void OnSetDibToDev(const WmfDibBlt& b) override {
        WinRecordDib dib;
        if (!dib.Load(b.dib, b.usage, TargetPalette(hdc_))) {
            damaged = true;
            return;
        }
        const UINT lines = std::min<UINT>(b.scanCount, static_cast<UINT>(dib.layout.height));
        ::SetDIBitsToDevice(hdc_, b.xDest, b.yDest, static_cast<DWORD>(b.cxDest), static_cast<DWORD>(b.cyDest),
                            b.xSrc, b.ySrc, b.startScan, lines, dib.bits.data(), dib.Info(), b.usage);
    }
    void OnRealizePalette() override { ::RealizePalette(hdc_); }
    void OnSelectObject(HGDIOBJ object) override {
        if (object) ::SelectObject(hdc_, object);
    }
    void OnSelectPalette(HGDIOBJ palette) override {
        if (palette) ::SelectPalette(hdc_, static_cast<HPALETTE>(palette), FALSE);
    }
    void OnSelectClipRegion(HGDIOBJ region) override { ::SelectClipRgn(hdc_, static_cast<HRGN>(region)); }
    void OnFillRegion(HGDIOBJ region, HGDIOBJ brush) override {
        ::FillRgn(hdc_, static_cast<HRGN>(region), static_cast<HBRUSH>(brush));
    }
    void OnFrameRegion(HGDIOBJ region, HGDIOBJ brush, SHORT w, SHORT h) override {
        ::FrameRgn(hdc_, static_cast<HRGN>(region), static_cast<HBRUSH>(brush), w, h);
    }
    void OnInvertRegion(HGDIOBJ region) override { ::InvertRgn(hdc_, static_cast<HRGN>(region)); }
    void OnPaintRegion(HGDIOBJ region) override { ::PaintRgn(hdc_, static_cast<HRGN>(region)); }
    void OnEscape(WORD function, std::span<const BYTE> data) override {
        if (function == MFCOMMENT) ::GdiComment(hdc_, static_cast<UINT>(data.size()), data.data());
    }

    HGDIOBJ OnCreatePenIndirect(const LOGPEN& pen) override { return Keep(CreatePenIndirect(&pen)); }
    HGDIOBJ OnCreateBrushIndirect(const LOGBRUSH32& b) override {
        // Only the styles whose LOGBRUSH holds no pointer or handle.
        if (b.lbStyle != BS_SOLID && b.lbStyle != BS_HATCHED && b.lbStyle != BS_NULL) return Placeholder();
        const LOGBRUSH brush{b.lbStyle, b.lbColor, b.lbHatch};
        return Keep(CreateBrushIndirect(&brush));
    }
    HGDIOBJ OnCreateFontIndirect(const LOGFONTA& font) override { return Keep(CreateFontIndirectA(&font)); }
    HGDIOBJ OnCreatePalette(std::span<const PALETTEENTRY> entries) override {
        std::vector<BYTE> block(4 + 4 * std::max<size_t>(entries.size(), 1), 0);
        bytes::Poke16(block, 0, 0x300);
        bytes::Poke16(block, 2, static_cast<WORD>(entries.size()));
        if (!entries.empty()) std::memcpy(block.data() + 4, entries.data(), 4 * entries.size());
        return Keep(CreatePalette(reinterpret_cast<const LOGPALETTE*>(block.data())));
    }
    HGDIOBJ OnCreateRegion(const WmfRecord& record) override {
        HRGN region = RegionFromRecord(record);
        if (!region) damaged = true;
        return region ? region : Placeholder();
    }
    // The old device-dependent pattern form is not read; its slot holds a
    // null brush so that later slot numbers stay right.
    HGDIOBJ OnCreatePatternBrush(const WmfRecord&) override { return Placeholder(); }
    HGDIOBJ OnDibCreatePatternBrush(WORD style, WORD usage, std::span<const BYTE> packed) override {
        WinRecordDib dib;
        if (!dib.Load(packed, usage, TargetPalette(hdc_))) {
            damaged = true;
            return Placeholder();
        }
        if (style == BS_PATTERN && dib.layout.bitsPerPixel == 1 && dib.layout.compression == BI_RGB) {
            const int w = dib.layout.width, h = dib.layout.height;
            const size_t stride = dib.layout.StrideBytes(), rowBytes = ((static_cast<size_t>(w) + 15) / 16) * 2;
            std::vector<BYTE> rows(rowBytes * h, 0);
            for (int y = 0; y < h; ++y) {
                const int from = dib.layout.topDown ? y : h - 1 - y;
                std::memcpy(rows.data() + rowBytes * y, dib.bits.data() + stride * from, std::min(rowBytes, stride));
            }
            HBITMAP bitmap = CreateBitmap(w, h, 1, 1, rows.data());
            HBRUSH brush = bitmap ? CreatePatternBrush(bitmap) : nullptr;
            if (bitmap) ::DeleteObject(bitmap);
            return Keep(brush);
        }
        std::vector<BYTE> all(dib.info.begin(), dib.info.begin() + static_cast<std::ptrdiff_t>(dib.layout.headerBytes));
        all.insert(all.end(), dib.bits.begin(), dib.bits.end());
        return Keep(CreateDIBPatternBrushPt(all.data(), usage));
    }

private:
    // An object that could not be made keeps its slot taken: the caller's
    // table counts a slot as taken when it holds an object.
    HGDIOBJ Keep(HGDIOBJ object) { return object ? object : Placeholder(); }
    HGDIOBJ Placeholder() {
        const LOGBRUSH none{BS_NULL, 0, 0};
        return CreateBrushIndirect(&none);
    }

    void Blit(const WmfDibBlt& b) {
        if (b.dib.empty()) {
            ::PatBlt(hdc_, b.xDest, b.yDest, b.cxDest, b.cyDest, b.rop);
            return;
        }
        WinRecordDib dib;
        if (!dib.Load(b.dib, DIB_RGB_COLORS, TargetPalette(hdc_)) || dib.layout.compression == BI_RLE8 ||
            dib.layout.compression == BI_RLE4) {
            damaged = true;
            return;
        }
        void* pixels = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, dib.Info(), DIB_RGB_COLORS, &pixels, nullptr, 0);
        if (!bitmap || !pixels) {
            if (bitmap) ::DeleteObject(bitmap);
            damaged = true;
            return;
        }
        std::memcpy(pixels, dib.bits.data(),
                    std::min(dib.bits.size(), dib.layout.StrideBytes() * static_cast<size_t>(dib.layout.height)));
        HDC source = CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(source, bitmap);
        ::StretchBlt(hdc_, b.xDest, b.yDest, b.cxDest, b.cyDest, source, b.xSrc, b.ySrc, b.cxSrc, b.cySrc, b.rop);
        ::SelectObject(source, old);
        DeleteDC(source);
        ::DeleteObject(bitmap);
    }

    HDC hdc_;
};

int CALLBACK PlayEachWinRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM) {
    PlayMetaFileRecord(hdc, table, record, static_cast<UINT>(objects));
    return 1;
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" BOOL WINAPI EnumMetaFile(HDC hdc, HMETAFILE hmf, MFENUMPROC proc, LPARAM param) {
    auto metafile = LookupWinMetafile(hmf);
    if (!metafile) return FALSE;
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (hdc && !LookupDC(hdc)) return FALSE;
    const int objects = metafile->Header().mtNoObjects;
    std::vector<HGDIOBJ> table(std::max(1, objects), nullptr);
    auto* handleTable = reinterpret_cast<HANDLETABLE*>(table.data());
    const int saved = hdc ? SaveDC(hdc) : 0;
    BOOL completed = TRUE;
    std::vector<DWORD> aligned;  // each record copied to DWORD alignment for the callback
    for (size_t i = 0; i < metafile->RecordCount(); ++i) {
        const WmfRecord record = metafile->Record(i);
        aligned.assign((record.bytes.size() + 3) / 4, 0);
        std::memcpy(aligned.data(), record.bytes.data(), record.bytes.size());
        if (proc(hdc, handleTable, reinterpret_cast<METARECORD*>(aligned.data()), objects, param) == 0) {
            completed = FALSE;
            break;
        }
    }
    if (saved) RestoreDC(hdc, saved);
    for (HGDIOBJ object : table)
        if (object) DeleteObject(object);
    return completed;
}

extern "C" BOOL WINAPI PlayMetaFile(HDC hdc, HMETAFILE hmf) {
    if (!LookupDC(hdc) || !LookupWinMetafile(hmf)) return FALSE;
    return EnumMetaFile(hdc, hmf, PlayEachWinRecord, 0);
}

// Unknown records are skipped (TRUE); damaged ones fail with
// ERROR_INVALID_DATA.
extern "C" BOOL WINAPI PlayMetaFileRecord(HDC hdc, LPHANDLETABLE lpHandleTable, LPMETARECORD lpMR, UINT noObjs) {
    if (!lpMR || (noObjs > 0 && !lpHandleTable)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!LookupDC(hdc)) return FALSE;
    if (lpMR->rdSize < 3 || lpMR->rdSize > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    WmfRecord record;
    record.function = lpMR->rdFunction;
    record.bytes = std::span<const BYTE>(reinterpret_cast<const BYTE*>(lpMR), size_t{lpMR->rdSize} * 2);
    WinMetafilePlayback playback(hdc);
    std::span<HGDIOBJ> objects(noObjs > 0 ? &lpHandleTable->objectHandle[0] : nullptr, noObjs);
    PlayWinMetafileRecord(record, playback, objects);
    if (playback.damaged) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    return TRUE;
}
