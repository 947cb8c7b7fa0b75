// Playing an enhanced metafile through a visitor: each known record is
// decoded into its structure, its variable portion checked against the
// record's size, and its handle-table indexes resolved before the visitor
// sees it.  Damaged and unknown records are reported and skipped.
#include <platform/gdi/EnhMetafile.h>

#include <cstddef>

#include "MetafileBytes.h"

namespace platform::gdi {

using bytes::U32;

class EnhMetafilePlayer {
public:
    EnhMetafilePlayer(const EnhMetafile* mf, EnhMetafileVisitor& visitor) : mf_(mf), v_(visitor) {}

    bool Play() {
        v_.handles_.assign(std::max<size_t>(1, mf_->Header().nHandles), nullptr);
        v_.used_.assign(v_.handles_.size(), false);
        bool completed = true;
        for (size_t i = 0; i < mf_->RecordCount(); ++i) {
            const EnhRecord r = mf_->Record(i);
            if (!v_.BeforeRecord(i, r)) {
                completed = false;
                break;
            }
            Dispatch(i, r);
        }
        // Objects the metafile created and did not delete die with playback.
        for (size_t slot = 1; slot < v_.handles_.size(); ++slot) {
            if (v_.handles_[slot]) v_.DestroyObject(v_.handles_[slot]);
            v_.handles_[slot] = nullptr;
            v_.used_[slot] = false;
        }
        return completed;
    }

    // One record against a handle table the caller keeps: a slot counts as
    // created when it holds an object.
    void PlayOne(const EnhRecord& r, size_t index, std::span<HGDIOBJ> handles) {
        std::vector<HGDIOBJ> savedHandles = std::move(v_.handles_);
        std::vector<bool> savedUsed = std::move(v_.used_);
        v_.handles_.assign(handles.begin(), handles.end());
        if (v_.handles_.empty()) v_.handles_.push_back(nullptr);
        v_.used_.assign(v_.handles_.size(), false);
        for (size_t slot = 1; slot < v_.handles_.size(); ++slot) v_.used_[slot] = v_.handles_[slot] != nullptr;
        Dispatch(index, r);
        for (size_t slot = 1; slot < handles.size(); ++slot) handles[slot] = v_.handles_[slot];
        v_.handles_ = std::move(savedHandles);
        v_.used_ = std::move(savedUsed);
    }

private:
    static constexpr DWORD kEtoPdy = 0x2000;  // ExtTextOut: a y offset follows each x offset

    static bool Fits(const EnhRecord& r, uint64_t offset, uint64_t size) {
        return offset <= r.bytes.size() && size <= r.bytes.size() - offset;
    }
    static bool BitmapFits(const EnhRecord& r, DWORD offBmi, DWORD cbBmi, DWORD offBits, DWORD cbBits) {
        return (cbBmi == 0 || Fits(r, offBmi, cbBmi)) && (cbBits == 0 || Fits(r, offBits, cbBits));
    }
    // nPolys counts at countsAt that add up to `total`, then the points.
    static bool PolyPolyFits(const EnhRecord& r, uint64_t countsAt, DWORD nPolys, DWORD total, uint64_t pointSize) {
        if (!Fits(r, countsAt, 4ull * nPolys)) return false;
        uint64_t points = 0;
        for (DWORD k = 0; k < nPolys; ++k) points += U32(r.bytes, countsAt + 4ull * k);
        return points == total && Fits(r, countsAt + 4ull * nPolys, pointSize * total);
    }
    template <class T>
    static bool TextFits(const EnhRecord& r, const T& x, uint64_t charSize) {
        const EMRTEXT& t = x.emrtext;
        if (t.nChars == 0) return true;
        if (!Fits(r, t.offString, charSize * t.nChars)) return false;
        return t.offDx == 0 || Fits(r, t.offDx, 4ull * t.nChars * ((t.fOptions & kEtoPdy) ? 2 : 1));
    }

    bool IsSlot(DWORD index) const { return index != 0 && index < v_.handles_.size(); }

    // The object an index names: true with null for a stock object, false
    // for an index outside the table or a slot no record created.
    bool Resolve(DWORD index, HGDIOBJ& object) const {
        object = nullptr;
        if (index & ENHMETA_STOCK_OBJECT) return true;
        if (!IsSlot(index) || !v_.used_[index]) return false;
        object = v_.handles_[index];
        return true;
    }

    template <class T, class Check, class Call>
    void Visit(size_t i, const EnhRecord& r, Check check, Call call) {
        T x;
        if (!DecodeEnhRecord(r, x) || !check(x)) {
            v_.OnDamagedRecord(i, r);
            return;
        }
        call(x);
    }

    template <class T, class Check, class Call>
    void Create(size_t i, const EnhRecord& r, Check check, Call call) {
        T x;
        if (!DecodeEnhRecord(r, x) || !check(x)) {
            v_.OnDamagedRecord(i, r);
            return;
        }
        // Every object-creating record holds its handle-table index right after the EMR.
        const DWORD index = U32(r.bytes, sizeof(EMR));
        if (!IsSlot(index)) {
            v_.OnDamagedRecord(i, r);
            return;
        }
        HGDIOBJ object = call(x);
        if (v_.handles_[index]) v_.DestroyObject(v_.handles_[index]);
        v_.handles_[index] = object;
        v_.used_[index] = true;
    }

    void Dispatch(size_t i, const EnhRecord& r) {
        auto always = [](const auto&) { return true; };
#define PLAIN(TYPE, Struct, Name) \
    case TYPE: Visit<Struct>(i, r, always, [&](const Struct& x) { v_.On##Name(x, r); }); break;
#define CHECKED(TYPE, Struct, Name, check)                                                 \
    case TYPE:                                                                              \
        Visit<Struct>(i, r, [&](const Struct& x) { return check; }, [&](const Struct& x) { v_.On##Name(x, r); }); \
        break;
#define CREATE(TYPE, Struct, Name, check)                                                    \
    case TYPE:                                                                                \
        Create<Struct>(i, r, [&]([[maybe_unused]] const Struct& x) { return check; }, [&](const Struct& x) { return v_.On##Name(x, r); }); \
        break;
        switch (r.type) {
        case EMR_HEADER:
            if (i != 0) {
                v_.OnDamagedRecord(i, r);
            } else if (mf_) {
                v_.OnHeader(mf_->Header(), r);
            } else {
                Visit<ENHMETAHEADER>(i, r, always, [&](const ENHMETAHEADER& x) { v_.OnHeader(x, r); });
            }
            break;
            PLAIN(EMR_EOF, EMREOF, Eof)
            PLAIN(EMR_SETMAPMODE, EMRSETMAPMODE, SetMapMode)
            PLAIN(EMR_SETWINDOWEXTEX, EMRSETWINDOWEXTEX, SetWindowExtEx)
            PLAIN(EMR_SETWINDOWORGEX, EMRSETWINDOWORGEX, SetWindowOrgEx)
            PLAIN(EMR_SETVIEWPORTEXTEX, EMRSETVIEWPORTEXTEX, SetViewportExtEx)
            PLAIN(EMR_SETVIEWPORTORGEX, EMRSETVIEWPORTORGEX, SetViewportOrgEx)
            PLAIN(EMR_SCALEVIEWPORTEXTEX, EMRSCALEVIEWPORTEXTEX, ScaleViewportExtEx)
            PLAIN(EMR_SCALEWINDOWEXTEX, EMRSCALEWINDOWEXTEX, ScaleWindowExtEx)
            PLAIN(EMR_SETBRUSHORGEX, EMRSETBRUSHORGEX, SetBrushOrgEx)
            PLAIN(EMR_SETMAPPERFLAGS, EMRSETMAPPERFLAGS, SetMapperFlags)
            PLAIN(EMR_SETBKMODE, EMRSETBKMODE, SetBkMode)
            PLAIN(EMR_SETPOLYFILLMODE, EMRSETPOLYFILLMODE, SetPolyFillMode)
            PLAIN(EMR_SETROP2, EMRSETROP2, SetROP2)
            PLAIN(EMR_SETSTRETCHBLTMODE, EMRSETSTRETCHBLTMODE, SetStretchBltMode)
            PLAIN(EMR_SETTEXTALIGN, EMRSETTEXTALIGN, SetTextAlign)
            PLAIN(EMR_SETTEXTCOLOR, EMRSETTEXTCOLOR, SetTextColor)
            PLAIN(EMR_SETBKCOLOR, EMRSETBKCOLOR, SetBkColor)
            PLAIN(EMR_SAVEDC, EMRSAVEDC, SaveDC)
            PLAIN(EMR_RESTOREDC, EMRRESTOREDC, RestoreDC)
            PLAIN(EMR_INTERSECTCLIPRECT, EMRINTERSECTCLIPRECT, IntersectClipRect)
            PLAIN(EMR_EXCLUDECLIPRECT, EMREXCLUDECLIPRECT, ExcludeClipRect)
            PLAIN(EMR_OFFSETCLIPRGN, EMROFFSETCLIPRGN, OffsetClipRgn)
            CHECKED(EMR_EXTSELECTCLIPRGN, EMREXTSELECTCLIPRGN, ExtSelectClipRgn,
                    Fits(r, offsetof(EMREXTSELECTCLIPRGN, RgnData), x.cbRgnData))
            PLAIN(EMR_MOVETOEX, EMRMOVETOEX, MoveToEx)
            PLAIN(EMR_LINETO, EMRLINETO, LineTo)
            PLAIN(EMR_SETPIXELV, EMRSETPIXELV, SetPixelV)
            PLAIN(EMR_RECTANGLE, EMRRECTANGLE, Rectangle)
            PLAIN(EMR_ROUNDRECT, EMRROUNDRECT, RoundRect)
            PLAIN(EMR_ELLIPSE, EMRELLIPSE, Ellipse)
            PLAIN(EMR_ARC, EMRARC, Arc)
            PLAIN(EMR_ARCTO, EMRARCTO, ArcTo)
            PLAIN(EMR_CHORD, EMRCHORD, Chord)
            PLAIN(EMR_PIE, EMRPIE, Pie)
            PLAIN(EMR_REALIZEPALETTE, EMRREALIZEPALETTE, RealizePalette)
            CHECKED(EMR_POLYLINE, EMRPOLYLINE, Polyline, Fits(r, offsetof(EMRPOLYLINE, aptl), 8ull * x.cptl))
            CHECKED(EMR_POLYGON, EMRPOLYGON, Polygon, Fits(r, offsetof(EMRPOLYLINE, aptl), 8ull * x.cptl))
            CHECKED(EMR_POLYBEZIER, EMRPOLYBEZIER, PolyBezier, Fits(r, offsetof(EMRPOLYLINE, aptl), 8ull * x.cptl))
            CHECKED(EMR_POLYBEZIERTO, EMRPOLYBEZIERTO, PolyBezierTo,
                    Fits(r, offsetof(EMRPOLYLINE, aptl), 8ull * x.cptl))
            CHECKED(EMR_POLYLINETO, EMRPOLYLINETO, PolylineTo, Fits(r, offsetof(EMRPOLYLINE, aptl), 8ull * x.cptl))
            CHECKED(EMR_POLYLINE16, EMRPOLYLINE16, Polyline16, Fits(r, offsetof(EMRPOLYLINE16, apts), 4ull * x.cpts))
            CHECKED(EMR_POLYGON16, EMRPOLYGON16, Polygon16, Fits(r, offsetof(EMRPOLYLINE16, apts), 4ull * x.cpts))
            CHECKED(EMR_POLYBEZIER16, EMRPOLYBEZIER16, PolyBezier16,
                    Fits(r, offsetof(EMRPOLYLINE16, apts), 4ull * x.cpts))
            CHECKED(EMR_POLYBEZIERTO16, EMRPOLYBEZIERTO16, PolyBezierTo16,
                    Fits(r, offsetof(EMRPOLYLINE16, apts), 4ull * x.cpts))
            CHECKED(EMR_POLYLINETO16, EMRPOLYLINETO16, PolylineTo16,
                    Fits(r, offsetof(EMRPOLYLINE16, apts), 4ull * x.cpts))
            CHECKED(EMR_POLYPOLYLINE, EMRPOLYPOLYLINE, PolyPolyline, PolyPolyFits(r, offsetof(EMRPOLYPOLYLINE, aPolyCounts), x.nPolys, x.cptl, 8))
            CHECKED(EMR_POLYPOLYGON, EMRPOLYPOLYGON, PolyPolygon, PolyPolyFits(r, offsetof(EMRPOLYPOLYLINE, aPolyCounts), x.nPolys, x.cptl, 8))
            CHECKED(EMR_POLYPOLYLINE16, EMRPOLYPOLYLINE16, PolyPolyline16, PolyPolyFits(r, offsetof(EMRPOLYPOLYLINE16, aPolyCounts), x.nPolys, x.cpts, 4))
            CHECKED(EMR_POLYPOLYGON16, EMRPOLYPOLYGON16, PolyPolygon16, PolyPolyFits(r, offsetof(EMRPOLYPOLYLINE16, aPolyCounts), x.nPolys, x.cpts, 4))
            CHECKED(EMR_INVERTRGN, EMRINVERTRGN, InvertRgn, Fits(r, offsetof(EMRINVERTRGN, RgnData), x.cbRgnData))
            CHECKED(EMR_PAINTRGN, EMRPAINTRGN, PaintRgn, Fits(r, offsetof(EMRPAINTRGN, RgnData), x.cbRgnData))
            CHECKED(EMR_EXTTEXTOUTA, EMREXTTEXTOUTA, ExtTextOutA, TextFits(r, x, 1))
            CHECKED(EMR_EXTTEXTOUTW, EMREXTTEXTOUTW, ExtTextOutW, TextFits(r, x, 2))
            CHECKED(EMR_BITBLT, EMRBITBLT, BitBlt, BitmapFits(r, x.offBmiSrc, x.cbBmiSrc, x.offBitsSrc, x.cbBitsSrc))
            CHECKED(EMR_STRETCHBLT, EMRSTRETCHBLT, StretchBlt,
                    BitmapFits(r, x.offBmiSrc, x.cbBmiSrc, x.offBitsSrc, x.cbBitsSrc))
            CHECKED(EMR_ALPHABLEND, EMRALPHABLEND, AlphaBlend,
                    BitmapFits(r, x.offBmiSrc, x.cbBmiSrc, x.offBitsSrc, x.cbBitsSrc))
            CHECKED(EMR_STRETCHDIBITS, EMRSTRETCHDIBITS, StretchDIBits,
                    BitmapFits(r, x.offBmiSrc, x.cbBmiSrc, x.offBitsSrc, x.cbBitsSrc))
            CHECKED(EMR_SETDIBITSTODEVICE, EMRSETDIBITSTODEVICE, SetDIBitsToDevice,
                    BitmapFits(r, x.offBmiSrc, x.cbBmiSrc, x.offBitsSrc, x.cbBitsSrc))
            CHECKED(EMR_GRADIENTFILL, EMRGRADIENTFILL, GradientFill,
                    Fits(r, offsetof(EMRGRADIENTFILL, Ver), 16ull * x.nVer) &&
                        Fits(r, offsetof(EMRGRADIENTFILL, Ver) + 16ull * x.nVer,
                             uint64_t(x.nTri) * (x.ulMode == GRADIENT_FILL_TRIANGLE ? 12 : 8)))
            CHECKED(EMR_GDICOMMENT, EMRGDICOMMENT, GdiComment, Fits(r, offsetof(EMRGDICOMMENT, Data), x.cbData))
            PLAIN(EMR_SETARCDIRECTION, EMRSETARCDIRECTION, SetArcDirection)
            PLAIN(EMR_SETWORLDTRANSFORM, EMRSETWORLDTRANSFORM, SetWorldTransform)
            PLAIN(EMR_MODIFYWORLDTRANSFORM, EMRMODIFYWORLDTRANSFORM, ModifyWorldTransform)
            PLAIN(EMR_SETTEXTJUSTIFICATION, EMRSETTEXTJUSTIFICATION, SetTextJustification)
            CHECKED(EMR_MASKBLT, EMRMASKBLT, MaskBlt,
                    BitmapFits(r, x.offBmiSrc, x.cbBmiSrc, x.offBitsSrc, x.cbBitsSrc) &&
                        BitmapFits(r, x.offBmiMask, x.cbBmiMask, x.offBitsMask, x.cbBitsMask))
            CHECKED(EMR_TRANSPARENTBLT, EMRTRANSPARENTBLT, TransparentBlt,
                    BitmapFits(r, x.offBmiSrc, x.cbBmiSrc, x.offBitsSrc, x.cbBitsSrc))
            CREATE(EMR_CREATEDIBPATTERNBRUSHPT, EMRCREATEDIBPATTERNBRUSHPT, CreateDibPatternBrushPt,
                   BitmapFits(r, x.offBmi, x.cbBmi, x.offBits, x.cbBits))
            CREATE(EMR_CREATEMONOBRUSH, EMRCREATEMONOBRUSH, CreateMonoBrush,
                   BitmapFits(r, x.offBmi, x.cbBmi, x.offBits, x.cbBits))

            CREATE(EMR_CREATEPEN, EMRCREATEPEN, CreatePen, true)
            CREATE(EMR_EXTCREATEPEN, EMREXTCREATEPEN, ExtCreatePen,
                   Fits(r, offsetof(EMREXTCREATEPEN, elp.elpStyleEntry), 4ull * x.elp.elpNumEntries) &&
                       BitmapFits(r, x.offBmi, x.cbBmi, x.offBits, x.cbBits))
            CREATE(EMR_CREATEBRUSHINDIRECT, EMRCREATEBRUSHINDIRECT, CreateBrushIndirect, true)
            CREATE(EMR_EXTCREATEFONTINDIRECTW, EMREXTCREATEFONTINDIRECTW, ExtCreateFontIndirectW, true)
            CREATE(EMR_CREATEPALETTE, EMRCREATEPALETTE, CreatePalette,
                   Fits(r, offsetof(EMRCREATEPALETTE, lgpl.palPalEntry), 4ull * x.lgpl.palNumEntries))

        case EMR_SELECTOBJECT:
            Visit<EMRSELECTOBJECT>(i, r, always, [&](const EMRSELECTOBJECT& x) {
                HGDIOBJ object;
                if (Resolve(x.ihObject, object)) v_.OnSelectObject(x, object);
                else v_.OnDamagedRecord(i, r);
            });
            break;
        case EMR_SELECTPALETTE:
            Visit<EMRSELECTPALETTE>(i, r, always, [&](const EMRSELECTPALETTE& x) {
                HGDIOBJ object;
                if (Resolve(x.ihPal, object)) v_.OnSelectPalette(x, object);
                else v_.OnDamagedRecord(i, r);
            });
            break;
        case EMR_DELETEOBJECT:
            Visit<EMRDELETEOBJECT>(i, r, always, [&](const EMRDELETEOBJECT& x) {
                if (!IsSlot(x.ihObject) || !v_.used_[x.ihObject]) {
                    v_.OnDamagedRecord(i, r);
                    return;
                }
                HGDIOBJ object = v_.handles_[x.ihObject];
                v_.handles_[x.ihObject] = nullptr;
                v_.used_[x.ihObject] = false;
                if (object) v_.DestroyObject(object);
            });
            break;
        case EMR_FILLRGN:
            Visit<EMRFILLRGN>(
                i, r, [&](const EMRFILLRGN& x) { return Fits(r, offsetof(EMRFILLRGN, RgnData), x.cbRgnData); },
                [&](const EMRFILLRGN& x) {
                    HGDIOBJ brush;
                    if (Resolve(x.ihBrush, brush)) v_.OnFillRgn(x, brush, r);
                    else v_.OnDamagedRecord(i, r);
                });
            break;
        case EMR_FRAMERGN:
            Visit<EMRFRAMERGN>(
                i, r, [&](const EMRFRAMERGN& x) { return Fits(r, offsetof(EMRFRAMERGN, RgnData), x.cbRgnData); },
                [&](const EMRFRAMERGN& x) {
                    HGDIOBJ brush;
                    if (Resolve(x.ihBrush, brush)) v_.OnFrameRgn(x, brush, r);
                    else v_.OnDamagedRecord(i, r);
                });
            break;
        default: v_.OnUnknownRecord(i, r); break;
        }
#undef PLAIN
#undef CHECKED
#undef CREATE
    }

    const EnhMetafile* mf_;  // null while playing single records
    EnhMetafileVisitor& v_;
};

bool PlayEnhMetafileRecords(const EnhMetafile& metafile, EnhMetafileVisitor& visitor) {
    return EnhMetafilePlayer(&metafile, visitor).Play();
}

void PlayEnhMetafileRecord(const EnhRecord& record, size_t index, EnhMetafileVisitor& visitor,
                           std::span<HGDIOBJ> handles) {
    EnhMetafilePlayer(nullptr, visitor).PlayOne(record, index, handles);
}

bool PlayEnhMetafileRecords(std::span<const BYTE> bytes, EnhMetafileVisitor& visitor) {
    auto metafile = EnhMetafile::FromBytes(bytes);
    if (!metafile) return false;
    return PlayEnhMetafileRecords(*metafile, visitor);
}

}  // namespace platform::gdi
