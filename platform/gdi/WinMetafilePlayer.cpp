// Playing a Windows metafile through a visitor: each known record's WORD
// parameters (stored last argument first) are decoded into the call's
// arguments, and object slots are kept by the lowest-free-slot rule.
// Records too short for their parameters, naming empty slots, or creating
// an object when every slot is taken are reported as damaged and skipped.
#include <platform/gdi/WinMetafile.h>

#include <cstring>

namespace platform::gdi {

class WinMetafilePlayer {
public:
    WinMetafilePlayer(const WinMetafile* mf, WinMetafileVisitor& visitor) : mf_(mf), v_(visitor) {}

    bool Play() {
        v_.objects_.assign(mf_->Header().mtNoObjects, nullptr);
        v_.used_.assign(mf_->Header().mtNoObjects, false);
        bool completed = true;
        for (size_t i = 0; i < mf_->RecordCount(); ++i) {
            const WmfRecord r = mf_->Record(i);
            if (!v_.BeforeRecord(i, r)) {
                completed = false;
                break;
            }
            index_ = i;
            if (!Dispatch(r)) v_.OnDamagedRecord(i, r);
        }
        for (size_t slot = 0; slot < v_.objects_.size(); ++slot) {
            if (v_.used_[slot] && v_.objects_[slot]) v_.DestroyObject(v_.objects_[slot]);
            v_.objects_[slot] = nullptr;
            v_.used_[slot] = false;
        }
        return completed;
    }

    // One record against an object table the caller keeps: a slot counts
    // as taken when it holds an object.
    void PlayOne(const WmfRecord& r, std::span<HGDIOBJ> objects) {
        std::vector<HGDIOBJ> savedObjects = std::move(v_.objects_);
        std::vector<bool> savedUsed = std::move(v_.used_);
        v_.objects_.assign(objects.begin(), objects.end());
        v_.used_.assign(v_.objects_.size(), false);
        for (size_t slot = 0; slot < v_.objects_.size(); ++slot) v_.used_[slot] = v_.objects_[slot] != nullptr;
        index_ = 0;
        if (!Dispatch(r)) v_.OnDamagedRecord(0, r);
        for (size_t slot = 0; slot < objects.size(); ++slot) objects[slot] = v_.objects_[slot];
        v_.objects_ = std::move(savedObjects);
        v_.used_ = std::move(savedUsed);
    }

private:
    static COLORREF Color(const WmfRecord& r, size_t i) { return r.Param(i) | (DWORD{r.Param(i + 1)} << 16); }
    static WmfPoint Point(const WmfRecord& r, size_t i) { return {r.SignedParam(i + 1), r.SignedParam(i)}; }
    // left, top, right, bottom stored as bottom, right, top, left.
    static WmfRect ReversedRect(const WmfRecord& r, size_t i) {
        return {r.SignedParam(i + 3), r.SignedParam(i + 2), r.SignedParam(i + 1), r.SignedParam(i)};
    }
    static std::vector<POINT> Points(const WmfRecord& r, size_t first, size_t count) {
        std::vector<POINT> pts(count);
        for (size_t k = 0; k < count; ++k) pts[k] = {r.SignedParam(first + 2 * k), r.SignedParam(first + 2 * k + 1)};
        return pts;
    }
    static std::string_view Text(const WmfRecord& r, size_t first, size_t count) {
        return {reinterpret_cast<const char*>(r.ParamBytes(first).data()), count};
    }

    bool Resolve(WORD slot, HGDIOBJ& object) const {
        if (slot >= v_.used_.size() || !v_.used_[slot]) return false;
        object = v_.objects_[slot];
        return true;
    }

    template <class Make>
    bool Create(Make make) {
        size_t slot = 0;
        while (slot < v_.used_.size() && v_.used_[slot]) ++slot;
        if (slot == v_.used_.size()) return false;  // more objects than the header allows
        HGDIOBJ object = make();
        v_.objects_[slot] = object;
        v_.used_[slot] = true;
        return true;
    }

    // False when the record is damaged.
    bool Dispatch(const WmfRecord& r) {
        const size_t n = r.ParamCount();
        HGDIOBJ a = nullptr, b = nullptr;
        switch (r.function) {
        case META_EOF: return true;
        case META_SETBKMODE: return n >= 1 && (v_.OnSetBkMode(r.Param(0)), true);
        case META_SETMAPMODE: return n >= 1 && (v_.OnSetMapMode(r.Param(0)), true);
        case META_SETROP2: return n >= 1 && (v_.OnSetROP2(r.Param(0)), true);
        case META_SETRELABS: return n >= 1 && (v_.OnSetRelAbs(r.Param(0)), true);
        case META_SETPOLYFILLMODE: return n >= 1 && (v_.OnSetPolyFillMode(r.Param(0)), true);
        case META_SETSTRETCHBLTMODE: return n >= 1 && (v_.OnSetStretchBltMode(r.Param(0)), true);
        case META_SETTEXTCHAREXTRA: return n >= 1 && (v_.OnSetTextCharExtra(r.SignedParam(0)), true);
        case META_SETTEXTALIGN: return n >= 1 && (v_.OnSetTextAlign(r.Param(0)), true);
        case META_SETMAPPERFLAGS: return n >= 2 && (v_.OnSetMapperFlags(Color(r, 0)), true);
        case META_SETBKCOLOR: return n >= 2 && (v_.OnSetBkColor(Color(r, 0)), true);
        case META_SETTEXTCOLOR: return n >= 2 && (v_.OnSetTextColor(Color(r, 0)), true);
        case META_SETTEXTJUSTIFICATION:
            return n >= 2 && (v_.OnSetTextJustification(r.SignedParam(1), r.SignedParam(0)), true);
        case META_SETWINDOWORG: return n >= 2 && (v_.OnSetWindowOrg(Point(r, 0)), true);
        case META_SETWINDOWEXT: return n >= 2 && (v_.OnSetWindowExt(Point(r, 0)), true);
        case META_SETVIEWPORTORG: return n >= 2 && (v_.OnSetViewportOrg(Point(r, 0)), true);
        case META_SETVIEWPORTEXT: return n >= 2 && (v_.OnSetViewportExt(Point(r, 0)), true);
        case META_OFFSETWINDOWORG: return n >= 2 && (v_.OnOffsetWindowOrg(Point(r, 0)), true);
        case META_OFFSETVIEWPORTORG: return n >= 2 && (v_.OnOffsetViewportOrg(Point(r, 0)), true);
        case META_SCALEWINDOWEXT:
        case META_SCALEVIEWPORTEXT: {
            if (n < 4) return false;
            const WmfScale s{r.SignedParam(3), r.SignedParam(2), r.SignedParam(1), r.SignedParam(0)};
            if (r.function == META_SCALEWINDOWEXT) v_.OnScaleWindowExt(s);
            else v_.OnScaleViewportExt(s);
            return true;
        }
        case META_SAVEDC: return v_.OnSaveDC(), true;
        case META_RESTOREDC: return n >= 1 && (v_.OnRestoreDC(r.SignedParam(0)), true);
        case META_EXCLUDECLIPRECT: return n >= 4 && (v_.OnExcludeClipRect(ReversedRect(r, 0)), true);
        case META_INTERSECTCLIPRECT: return n >= 4 && (v_.OnIntersectClipRect(ReversedRect(r, 0)), true);
        case META_OFFSETCLIPRGN: return n >= 2 && (v_.OnOffsetClipRgn(Point(r, 0)), true);
        case META_MOVETO: return n >= 2 && (v_.OnMoveTo(Point(r, 0)), true);
        case META_LINETO: return n >= 2 && (v_.OnLineTo(Point(r, 0)), true);
        case META_SETPIXEL: return n >= 4 && (v_.OnSetPixel(Point(r, 2), Color(r, 0)), true);
        case META_RECTANGLE: return n >= 4 && (v_.OnRectangle(ReversedRect(r, 0)), true);
        case META_ELLIPSE: return n >= 4 && (v_.OnEllipse(ReversedRect(r, 0)), true);
        case META_ROUNDRECT:
            return n >= 6 && (v_.OnRoundRect(ReversedRect(r, 2), {r.SignedParam(1), r.SignedParam(0)}), true);
        case META_ARC: return n >= 8 && (v_.OnArc(ReversedRect(r, 4), Point(r, 2), Point(r, 0)), true);
        case META_PIE: return n >= 8 && (v_.OnPie(ReversedRect(r, 4), Point(r, 2), Point(r, 0)), true);
        case META_CHORD: return n >= 8 && (v_.OnChord(ReversedRect(r, 4), Point(r, 2), Point(r, 0)), true);
        case META_POLYLINE:
        case META_POLYGON: {
            if (n < 1 || n - 1 < 2ull * r.Param(0)) return false;
            const auto pts = Points(r, 1, r.Param(0));
            if (r.function == META_POLYLINE) v_.OnPolyline(pts);
            else v_.OnPolygon(pts);
            return true;
        }
        case META_POLYPOLYGON: {
            if (n < 1) return false;
            const size_t polys = r.Param(0);
            if (n - 1 < polys) return false;
            std::vector<INT> counts(polys);
            size_t total = 0;
            for (size_t k = 0; k < polys; ++k) total += counts[k] = r.Param(1 + k);
            if (n - 1 - polys < 2 * total) return false;
            v_.OnPolyPolygon(counts, Points(r, 1 + polys, total));
            return true;
        }
        case META_TEXTOUT: {
            if (n < 1) return false;
            const size_t count = r.Param(0), words = (count + 1) / 2;
            if (n < 1 + words + 2) return false;
            v_.OnTextOut(Point(r, 1 + words), Text(r, 1, count));
            return true;
        }
        case META_EXTTEXTOUT: return ExtTextOut(r);
        case META_PATBLT:
            return n >= 6 && (v_.OnPatBlt(Point(r, 4), {r.SignedParam(3), r.SignedParam(2)}, Color(r, 0)), true);
        case META_STRETCHDIB: {
            if (n < 11) return false;
            WmfDibBlt bl;
            bl.rop = Color(r, 0);
            bl.usage = r.Param(2);
            bl.cySrc = r.SignedParam(3), bl.cxSrc = r.SignedParam(4), bl.ySrc = r.SignedParam(5), bl.xSrc = r.SignedParam(6);
            bl.cyDest = r.SignedParam(7), bl.cxDest = r.SignedParam(8), bl.yDest = r.SignedParam(9), bl.xDest = r.SignedParam(10);
            bl.dib = r.ParamBytes(11);
            v_.OnStretchDib(bl);
            return true;
        }
        case META_DIBSTRETCHBLT: {
            if (n < 10) return false;
            const size_t skip = n == 11 ? 1 : 0;  // the form without a bitmap has a reserved word
            WmfDibBlt bl;
            bl.rop = Color(r, 0);
            bl.cySrc = r.SignedParam(2), bl.cxSrc = r.SignedParam(3), bl.ySrc = r.SignedParam(4), bl.xSrc = r.SignedParam(5);
            bl.cyDest = r.SignedParam(6 + skip), bl.cxDest = r.SignedParam(7 + skip);
            bl.yDest = r.SignedParam(8 + skip), bl.xDest = r.SignedParam(9 + skip);
            if (!skip) bl.dib = r.ParamBytes(10);
            v_.OnDibStretchBlt(bl);
            return true;
        }
        case META_DIBBITBLT: {
            if (n < 8) return false;
            const size_t skip = n == 9 ? 1 : 0;
            WmfDibBlt bl;
            bl.rop = Color(r, 0);
            bl.ySrc = r.SignedParam(2), bl.xSrc = r.SignedParam(3);
            bl.cyDest = bl.cySrc = r.SignedParam(4 + skip), bl.cxDest = bl.cxSrc = r.SignedParam(5 + skip);
            bl.yDest = r.SignedParam(6 + skip), bl.xDest = r.SignedParam(7 + skip);
            if (!skip) bl.dib = r.ParamBytes(8);
            v_.OnDibBitBlt(bl);
            return true;
        }
        case META_SETDIBTODEV: {
            if (n < 9) return false;
            WmfDibBlt bl;
            bl.usage = r.Param(0), bl.scanCount = r.Param(1), bl.startScan = r.Param(2);
            bl.ySrc = r.SignedParam(3), bl.xSrc = r.SignedParam(4);
            bl.cyDest = bl.cySrc = r.SignedParam(5), bl.cxDest = bl.cxSrc = r.SignedParam(6);
            bl.yDest = r.SignedParam(7), bl.xDest = r.SignedParam(8);
            bl.dib = r.ParamBytes(9);
            v_.OnSetDibToDev(bl);
            return true;
        }
        case META_REALIZEPALETTE: return v_.OnRealizePalette(), true;
        case META_SELECTOBJECT: return n >= 1 && Resolve(r.Param(0), a) && (v_.OnSelectObject(a), true);
        case META_SELECTPALETTE: return n >= 1 && Resolve(r.Param(0), a) && (v_.OnSelectPalette(a), true);
        case META_SELECTCLIPREGION: return n >= 1 && Resolve(r.Param(0), a) && (v_.OnSelectClipRegion(a), true);
        case META_INVERTREGION: return n >= 1 && Resolve(r.Param(0), a) && (v_.OnInvertRegion(a), true);
        case META_PAINTREGION: return n >= 1 && Resolve(r.Param(0), a) && (v_.OnPaintRegion(a), true);
        case META_FILLREGION:
            return n >= 2 && Resolve(r.Param(0), a) && Resolve(r.Param(1), b) && (v_.OnFillRegion(a, b), true);
        case META_FRAMEREGION:
            return n >= 4 && Resolve(r.Param(0), a) && Resolve(r.Param(1), b) &&
                   (v_.OnFrameRegion(a, b, r.SignedParam(3), r.SignedParam(2)), true);
        case META_DELETEOBJECT: {
            if (n < 1 || !Resolve(r.Param(0), a)) return false;
            v_.objects_[r.Param(0)] = nullptr;
            v_.used_[r.Param(0)] = false;
            if (a) v_.DestroyObject(a);
            return true;
        }
        case META_ESCAPE: {
            if (n < 2 || n - 2 < (size_t{r.Param(1)} + 1) / 2) return false;
            v_.OnEscape(r.Param(0), r.ParamBytes(2).first(r.Param(1)));
            return true;
        }
        case META_CREATEPENINDIRECT: {
            if (n < 5) return false;
            LOGPEN pen{};
            pen.lopnStyle = r.Param(0);
            pen.lopnWidth = {r.SignedParam(1), 0};
            pen.lopnColor = Color(r, 3);
            return Create([&] { return v_.OnCreatePenIndirect(pen); });
        }
        case META_CREATEBRUSHINDIRECT: {
            if (n < 4) return false;
            LOGBRUSH32 brush{r.Param(0), Color(r, 1), r.Param(3)};
            return Create([&] { return v_.OnCreateBrushIndirect(brush); });
        }
        case META_CREATEFONTINDIRECT: return CreateFont(r);
        case META_CREATEPALETTE: {
            if (n < 2 || (n - 2) / 2 < r.Param(1)) return false;
            std::vector<PALETTEENTRY> entries(r.Param(1));
            if (!entries.empty()) std::memcpy(entries.data(), r.ParamBytes(2).data(), entries.size() * 4);
            return Create([&] { return v_.OnCreatePalette(entries); });
        }
        case META_CREATEREGION: return Create([&] { return v_.OnCreateRegion(r); });
        case META_CREATEPATTERNBRUSH: return Create([&] { return v_.OnCreatePatternBrush(r); });
        case META_DIBCREATEPATTERNBRUSH:
            if (n < 2) return false;
            return Create([&] { return v_.OnDibCreatePatternBrush(r.Param(0), r.Param(1), r.ParamBytes(2)); });
        default: v_.OnUnknownRecord(index_, r); return true;
        }
    }

    bool ExtTextOut(const WmfRecord& r) {
        constexpr WORD kOpaque = 0x0002, kClipped = 0x0004;  // ETO_OPAQUE, ETO_CLIPPED
        const size_t n = r.ParamCount();
        if (n < 4) return false;
        WmfExtTextOut t;
        t.origin = Point(r, 0);
        const size_t count = r.Param(2);
        t.options = r.Param(3);
        size_t at = 4;
        if (t.options & (kOpaque | kClipped)) {
            if (n < 8) return false;
            t.hasRect = true;
            t.rect = {r.SignedParam(4), r.SignedParam(5), r.SignedParam(6), r.SignedParam(7)};
            at = 8;
        }
        const size_t words = (count + 1) / 2;
        if (n - at < words) return false;
        t.text = Text(r, at, count);
        at += words;
        if (n - at >= count) {
            t.dx.resize(count);
            for (size_t k = 0; k < count; ++k) t.dx[k] = r.SignedParam(at + k);
        }
        v_.OnExtTextOut(t);
        return true;
    }

    bool CreateFont(const WmfRecord& r) {
        constexpr size_t kFixedWords = 9;  // five SHORTs and eight BYTEs
        if (r.ParamCount() < kFixedWords) return false;
        LOGFONTA f{};
        f.lfHeight = r.SignedParam(0);
        f.lfWidth = r.SignedParam(1);
        f.lfEscapement = r.SignedParam(2);
        f.lfOrientation = r.SignedParam(3);
        f.lfWeight = r.SignedParam(4);
        const auto bytes = r.ParamBytes(5);
        f.lfItalic = bytes[0];
        f.lfUnderline = bytes[1];
        f.lfStrikeOut = bytes[2];
        f.lfCharSet = bytes[3];
        f.lfOutPrecision = bytes[4];
        f.lfClipPrecision = bytes[5];
        f.lfQuality = bytes[6];
        f.lfPitchAndFamily = bytes[7];
        const size_t face = std::min<size_t>(bytes.size() - 8, LF_FACESIZE - 1);
        std::memcpy(f.lfFaceName, bytes.data() + 8, face);
        return Create([&] { return v_.OnCreateFontIndirect(f); });
    }

    const WinMetafile* mf_;  // null while playing single records
    WinMetafileVisitor& v_;
    size_t index_ = 0;  // of the record being dispatched
};

bool PlayWinMetafileRecords(const WinMetafile& metafile, WinMetafileVisitor& visitor) {
    return WinMetafilePlayer(&metafile, visitor).Play();
}

void PlayWinMetafileRecord(const WmfRecord& record, WinMetafileVisitor& visitor, std::span<HGDIOBJ> objects) {
    WinMetafilePlayer(nullptr, visitor).PlayOne(record, objects);
}

bool PlayWinMetafileRecords(std::span<const BYTE> bytes, WinMetafileVisitor& visitor) {
    auto metafile = WinMetafile::FromBytes(bytes);
    if (!metafile) return false;
    return PlayWinMetafileRecords(*metafile, visitor);
}

}  // namespace platform::gdi
