// The validated enhanced metafile: framing checks over its bytes, the
// fixed-portion size of every record type this layer decodes, and access to
// records, the description and the EMR_EOF palette.
#include <platform/gdi/EnhMetafile.h>

#include <cstddef>

#include "MetafileBytes.h"

namespace platform::gdi {

using bytes::U32;

namespace {

// The header as first documented ends after szlMillimeters; later versions
// add the pixel-format fields and then szlMicrometers.
constexpr size_t kMinHeaderSize = offsetof(ENHMETAHEADER, cbPixelFormat);
static_assert(kMinHeaderSize == 88);
static_assert(sizeof(ENHMETAHEADER) == 108);
static_assert(sizeof(EMRBITBLT) == 100 && sizeof(EMRSTRETCHBLT) == 108 && sizeof(EMRALPHABLEND) == 108);
static_assert(sizeof(EMRSTRETCHDIBITS) == 80 && sizeof(EMRSETDIBITSTODEVICE) == 76);
static_assert(sizeof(EMREXTTEXTOUTW) == 76 && sizeof(EMREOF) == 20 && sizeof(EMRCREATEPEN) == 28);
static_assert(sizeof(EXTLOGFONTW) == 320);
static_assert(sizeof(EMRMASKBLT) == 128 && sizeof(EMRTRANSPARENTBLT) == 108 && sizeof(EMRCREATEDIBPATTERNBRUSHPT) == 32);
static_assert(sizeof(EMRMODIFYWORLDTRANSFORM) == 36);

}  // namespace

size_t EnhRecordFixedSize(DWORD type) {
    switch (type) {
    case EMR_HEADER: return kMinHeaderSize;
    case EMR_EOF: return sizeof(EMREOF);
    case EMR_POLYBEZIER:
    case EMR_POLYGON:
    case EMR_POLYLINE:
    case EMR_POLYBEZIERTO:
    case EMR_POLYLINETO: return offsetof(EMRPOLYLINE, aptl);
    case EMR_POLYBEZIER16:
    case EMR_POLYGON16:
    case EMR_POLYLINE16:
    case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16: return offsetof(EMRPOLYLINE16, apts);
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON: return offsetof(EMRPOLYPOLYLINE, aPolyCounts);
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16: return offsetof(EMRPOLYPOLYLINE16, aPolyCounts);
    case EMR_SETWINDOWEXTEX:
    case EMR_SETVIEWPORTEXTEX: return sizeof(EMRSETWINDOWEXTEX);
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_SETBRUSHORGEX: return sizeof(EMRSETWINDOWORGEX);
    case EMR_SETPIXELV: return sizeof(EMRSETPIXELV);
    case EMR_SETMAPPERFLAGS: return sizeof(EMRSETMAPPERFLAGS);
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETROP2:
    case EMR_SETSTRETCHBLTMODE:
    case EMR_SETTEXTALIGN: return sizeof(EMRSETMAPMODE);
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR: return sizeof(EMRSETTEXTCOLOR);
    case EMR_OFFSETCLIPRGN: return sizeof(EMROFFSETCLIPRGN);
    case EMR_MOVETOEX:
    case EMR_LINETO: return sizeof(EMRLINETO);
    case EMR_EXCLUDECLIPRECT:
    case EMR_INTERSECTCLIPRECT: return sizeof(EMRINTERSECTCLIPRECT);
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: return sizeof(EMRSCALEWINDOWEXTEX);
    case EMR_SAVEDC:
    case EMR_REALIZEPALETTE: return sizeof(EMRSAVEDC);
    case EMR_RESTOREDC: return sizeof(EMRRESTOREDC);
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT: return sizeof(EMRSELECTOBJECT);
    case EMR_SELECTPALETTE: return sizeof(EMRSELECTPALETTE);
    case EMR_CREATEPEN: return sizeof(EMRCREATEPEN);
    case EMR_EXTCREATEPEN: return offsetof(EMREXTCREATEPEN, elp.elpStyleEntry);
    case EMR_CREATEBRUSHINDIRECT: return sizeof(EMRCREATEBRUSHINDIRECT);
    case EMR_EXTCREATEFONTINDIRECTW: return offsetof(EMREXTCREATEFONTINDIRECTW, elfw) + sizeof(LOGFONTW);
    case EMR_CREATEPALETTE: return offsetof(EMRCREATEPALETTE, lgpl.palPalEntry);
    case EMR_ELLIPSE:
    case EMR_RECTANGLE: return sizeof(EMRRECTANGLE);
    case EMR_ROUNDRECT: return sizeof(EMRROUNDRECT);
    case EMR_ARC:
    case EMR_ARCTO:
    case EMR_CHORD:
    case EMR_PIE: return sizeof(EMRARC);
    case EMR_GDICOMMENT: return offsetof(EMRGDICOMMENT, Data);
    case EMR_EXTSELECTCLIPRGN: return offsetof(EMREXTSELECTCLIPRGN, RgnData);
    case EMR_FILLRGN: return offsetof(EMRFILLRGN, RgnData);
    case EMR_FRAMERGN: return offsetof(EMRFRAMERGN, RgnData);
    case EMR_INVERTRGN:
    case EMR_PAINTRGN: return offsetof(EMRINVERTRGN, RgnData);
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: return sizeof(EMREXTTEXTOUTW);
    case EMR_BITBLT: return sizeof(EMRBITBLT);
    case EMR_STRETCHBLT: return sizeof(EMRSTRETCHBLT);
    case EMR_ALPHABLEND: return sizeof(EMRALPHABLEND);
    case EMR_STRETCHDIBITS: return sizeof(EMRSTRETCHDIBITS);
    case EMR_SETDIBITSTODEVICE: return sizeof(EMRSETDIBITSTODEVICE);
    case EMR_GRADIENTFILL: return offsetof(EMRGRADIENTFILL, Ver);
    case EMR_SETARCDIRECTION: return sizeof(EMRSETARCDIRECTION);
    case EMR_SETWORLDTRANSFORM: return sizeof(EMRSETWORLDTRANSFORM);
    case EMR_MODIFYWORLDTRANSFORM: return sizeof(EMRMODIFYWORLDTRANSFORM);
    case EMR_SETTEXTJUSTIFICATION: return sizeof(EMRSETTEXTJUSTIFICATION);
    case EMR_MASKBLT: return sizeof(EMRMASKBLT);
    case EMR_TRANSPARENTBLT: return sizeof(EMRTRANSPARENTBLT);
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH: return sizeof(EMRCREATEDIBPATTERNBRUSHPT);
    default: return 0;
    }
}

std::span<const BYTE> EnhRecordData(const EnhRecord& record, uint64_t offset, uint64_t size) {
    if (offset > record.bytes.size() || size > record.bytes.size() - offset) return {};
    return record.bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(size));
}

std::vector<POINTL> EnhRecordPoints(const EnhRecord& record, uint64_t offset, uint64_t count, bool sixteenBit) {
    const uint64_t each = sixteenBit ? 4 : 8;
    if (count > record.bytes.size() / each) return {};
    auto data = EnhRecordData(record, offset, count * each);
    if (data.size() != count * each) return {};
    std::vector<POINTL> points(static_cast<size_t>(count));
    for (size_t i = 0; i < points.size(); ++i) {
        if (sixteenBit) {
            points[i].x = static_cast<SHORT>(bytes::U16(data, i * 4));
            points[i].y = static_cast<SHORT>(bytes::U16(data, i * 4 + 2));
        } else {
            points[i].x = static_cast<LONG>(U32(data, i * 8));
            points[i].y = static_cast<LONG>(U32(data, i * 8 + 4));
        }
    }
    return points;
}

std::shared_ptr<const EnhMetafile> EnhMetafile::FromBytes(std::span<const BYTE> bytes) {
    if (bytes.size() < kMinHeaderSize) return nullptr;
    if (U32(bytes, 0) != EMR_HEADER) return nullptr;
    const DWORD headerSize = U32(bytes, 4);
    if (U32(bytes, offsetof(ENHMETAHEADER, dSignature)) != ENHMETA_SIGNATURE) return nullptr;
    const DWORD total = U32(bytes, offsetof(ENHMETAHEADER, nBytes));
    if (headerSize < kMinHeaderSize || headerSize % 4 != 0 || total % 4 != 0 || total > bytes.size() ||
        headerSize > total)
        return nullptr;

    std::shared_ptr<EnhMetafile> mf(new EnhMetafile);
    mf->bytes_.assign(bytes.begin(), bytes.begin() + total);
    std::memcpy(&mf->header_, mf->bytes_.data(), std::min<size_t>(headerSize, sizeof(ENHMETAHEADER)));
    const ENHMETAHEADER& h = mf->header_;

    // The description and the pixel format lie inside the header record.
    auto insideHeader = [&](uint64_t off, uint64_t size) { return off <= headerSize && size <= headerSize - off; };
    if (h.nDescription != 0 && (h.offDescription < kMinHeaderSize || !insideHeader(h.offDescription, 2ull * h.nDescription)))
        return nullptr;
    if (headerSize >= offsetof(ENHMETAHEADER, szlMicrometers) && h.cbPixelFormat != 0 &&
        (h.offPixelFormat < kMinHeaderSize || !insideHeader(h.offPixelFormat, h.cbPixelFormat)))
        return nullptr;

    // Walk the records: each at least an EMR, a multiple of 4, inside the
    // metafile; the last one, and only it, EMR_EOF.
    size_t offset = 0;
    bool sawEof = false;
    while (offset < total) {
        if (sawEof) return nullptr;  // records after EMR_EOF
        if (total - offset < sizeof(EMR)) return nullptr;
        const DWORD type = U32(mf->bytes_, offset);
        const DWORD size = U32(mf->bytes_, offset + 4);
        if (size < sizeof(EMR) || size % 4 != 0 || size > total - offset) return nullptr;
        if (offset != 0 && type == EMR_HEADER) return nullptr;
        if (type == EMR_EOF) {
            if (size < sizeof(EMREOF)) return nullptr;
            const DWORD count = U32(mf->bytes_, offset + offsetof(EMREOF, nPalEntries));
            const DWORD palOffset = U32(mf->bytes_, offset + offsetof(EMREOF, offPalEntries));
            if (count != 0 && (palOffset < offsetof(EMREOF, nSizeLast) || palOffset > size ||
                               uint64_t(count) * 4 > size - palOffset))
                return nullptr;
            sawEof = true;
        }
        mf->offsets_.push_back(offset);
        offset += size;
    }
    if (!sawEof) return nullptr;
    return mf;
}

EnhRecord EnhMetafile::Record(size_t index) const {
    const size_t off = offsets_.at(index);
    EnhRecord r;
    r.type = U32(bytes_, off);
    r.bytes = std::span<const BYTE>(bytes_).subspan(off, U32(bytes_, off + 4));
    return r;
}

std::u16string EnhMetafile::Description() const {
    std::u16string text;
    if (header_.nDescription == 0) return text;
    text.resize(header_.nDescription);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(bytes::U16(bytes_, header_.offDescription + 2 * i));
    return text;
}

std::vector<PALETTEENTRY> EnhMetafile::Palette() const {
    const EnhRecord eof = Record(RecordCount() - 1);
    const DWORD count = U32(eof.bytes, offsetof(EMREOF, nPalEntries));
    const DWORD off = U32(eof.bytes, offsetof(EMREOF, offPalEntries));
    std::vector<PALETTEENTRY> entries(count);
    if (count != 0) std::memcpy(entries.data(), eof.bytes.data() + off, 4ull * count);
    return entries;
}

}  // namespace platform::gdi
