// The seed corpus of the metafile fuzz target: small metafiles built with
// the recorders that use every kind of record the players decode.  The
// blits, lines and clipping are recorded by a metafile DC from the drawing
// calls, one small metafile for each kind of record, since their fixed
// portions are too long for mutations to reach from other records.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <platform/gdi/EnhMetafile.h>
#include <platform/gdi/WinMetafile.h>
#include <wingdi.h>

#include "MetafileFuzz.h"

using namespace platform::gdi;

namespace {

template <class T>
T Rec(DWORD type) {
    T r{};
    r.emr.iType = type;
    return r;
}

template <class T>
std::span<const BYTE> Bytes(const std::vector<T>& v) {
    return {reinterpret_cast<const BYTE*>(v.data()), v.size() * sizeof(T)};
}

std::vector<BYTE> Emf() {
    EnhMetafileRecorder rec({800, 600}, {200, 150}, nullptr, u"seed\0drawing\0\0");
    auto mode = Rec<EMRSETMAPMODE>(EMR_SETMAPMODE);
    mode.iMode = MM_ANISOTROPIC;
    rec.Append(mode);
    auto ext = Rec<EMRSETWINDOWEXTEX>(EMR_SETWINDOWEXTEX);
    ext.szlExtent = {1000, 1000};
    rec.Append(ext);
    auto pen = Rec<EMRCREATEPEN>(EMR_CREATEPEN);
    pen.ihPen = rec.AllocateHandle();
    rec.Append(pen);
    auto select = Rec<EMRSELECTOBJECT>(EMR_SELECTOBJECT);
    select.ihObject = pen.ihPen;
    rec.Append(select);
    auto xpen = Rec<EMREXTCREATEPEN>(EMR_EXTCREATEPEN);
    xpen.ihPen = rec.AllocateHandle();
    xpen.elp.elpNumEntries = 2;
    const std::vector<DWORD> styles = {4, 2};
    rec.Append(&xpen, offsetof(EMREXTCREATEPEN, elp.elpStyleEntry), Bytes(styles));
    auto brush = Rec<EMRCREATEBRUSHINDIRECT>(EMR_CREATEBRUSHINDIRECT);
    brush.ihBrush = rec.AllocateHandle();
    rec.Append(brush);
    auto font = Rec<EMREXTCREATEFONTINDIRECTW>(EMR_EXTCREATEFONTINDIRECTW);
    font.ihFont = rec.AllocateHandle();
    font.elfw.elfLogFont.lfHeight = -12;
    rec.Append(&font, offsetof(EMREXTCREATEFONTINDIRECTW, elfw) + sizeof(LOGFONTW));
    auto pal = Rec<EMRCREATEPALETTE>(EMR_CREATEPALETTE);
    pal.ihPal = rec.AllocateHandle();
    pal.lgpl.palVersion = 0x300;
    pal.lgpl.palNumEntries = 2;
    const std::vector<DWORD> entries = {0x00FF0000, 0x0000FF00};
    rec.Append(&pal, offsetof(EMRCREATEPALETTE, lgpl.palPalEntry), Bytes(entries));
    auto rect = Rec<EMRRECTANGLE>(EMR_RECTANGLE);
    rect.rclBox = {1, 2, 30, 40};
    rec.Append(rect);
    rec.AddBounds(rect.rclBox);
    auto line = Rec<EMRPOLYLINE>(EMR_POLYLINE);
    line.cptl = 2;
    const std::vector<POINTL> pts = {{1, 1}, {5, 9}};
    rec.Append(&line, offsetof(EMRPOLYLINE, aptl), Bytes(pts));
    auto poly = Rec<EMRPOLYPOLYGON16>(EMR_POLYPOLYGON16);
    poly.nPolys = 2;
    poly.cpts = 5;
    std::vector<BYTE> tail;
    const std::vector<DWORD> counts = {3, 2};
    const std::vector<POINTS> spts = {{0, 0}, {4, 0}, {4, 4}, {1, 1}, {2, 2}};
    tail.insert(tail.end(), Bytes(counts).begin(), Bytes(counts).end());
    tail.insert(tail.end(), Bytes(spts).begin(), Bytes(spts).end());
    rec.Append(&poly, offsetof(EMRPOLYPOLYLINE16, aPolyCounts), tail);
    auto text = Rec<EMREXTTEXTOUTW>(EMR_EXTTEXTOUTW);
    text.emrtext.nChars = 2;
    text.emrtext.offString = sizeof(EMREXTTEXTOUTW);
    text.emrtext.offDx = sizeof(EMREXTTEXTOUTW) + 4;
    const std::vector<DWORD> textTail = {'H' | ('i' << 16), 7, 7};
    rec.Append(&text, sizeof text, Bytes(textTail));
    auto dib = Rec<EMRSTRETCHDIBITS>(EMR_STRETCHDIBITS);
    BITMAPINFOHEADER bih{};
    bih.biSize = sizeof bih;
    bih.biWidth = 1;
    bih.biHeight = 1;
    bih.biPlanes = 1;
    bih.biBitCount = 32;
    dib.offBmiSrc = sizeof dib;
    dib.cbBmiSrc = sizeof bih;
    dib.offBitsSrc = sizeof dib + sizeof bih;
    dib.cbBitsSrc = 4;
    std::vector<BYTE> dibTail(sizeof bih + 4, 0x7F);
    std::memcpy(dibTail.data(), &bih, sizeof bih);
    rec.Append(&dib, sizeof dib, dibTail);
    auto grad = Rec<EMRGRADIENTFILL>(EMR_GRADIENTFILL);
    grad.nVer = 2;
    grad.nTri = 1;
    grad.ulMode = GRADIENT_FILL_RECT_H;
    const std::vector<DWORD> gradTail = {0, 0, 0, 0, 10, 10, 0xFFFF, 0xFFFF, 0, 1};
    rec.Append(&grad, offsetof(EMRGRADIENTFILL, Ver), Bytes(gradTail));
    auto clip = Rec<EMREXTSELECTCLIPRGN>(EMR_EXTSELECTCLIPRGN);
    clip.cbRgnData = 48;
    clip.iMode = 5;
    rec.Append(&clip, offsetof(EMREXTSELECTCLIPRGN, RgnData), std::vector<BYTE>(48, 0));
    auto del = Rec<EMRDELETEOBJECT>(EMR_DELETEOBJECT);
    del.ihObject = pen.ihPen;
    rec.Append(del);
    auto comment = Rec<EMRGDICOMMENT>(EMR_GDICOMMENT);
    comment.cbData = 3;
    rec.Append(&comment, offsetof(EMRGDICOMMENT, Data), std::vector<BYTE>{1, 2, 3});
    const PALETTEENTRY palette[1] = {{9, 8, 7, 0}};
    return rec.Finish(palette);
}

// Records `draw` into a metafile DC and returns the metafile's bytes (empty
// when a call failed).  `draw` gets the metafile DC, a memory DC holding a
// 4 x 4 32-bpp source with premultiplied alpha (opaque red, half-covered
// green, transparent, opaque white, a column each) and a 4 x 4 monochrome
// mask.
template <class Draw>
std::vector<BYTE> RecordSeedEmf(const char* description, Draw draw) {
    std::vector<BYTE> out;
    HDC source = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = -4;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = source ? CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    // Rows of 1-bpp pixels padded to 16 bits, as CreateBitmap takes them.
    static const BYTE kMaskRows[8] = {0xA0, 0, 0x50, 0, 0xF0, 0, 0x00, 0};
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, kMaskRows);
    const RECT frame{0, 0, 1000, 1000};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, "seed\0recorded\0");
    if (dib && mask && dc) {
        static const DWORD kColumns[4] = {0xFFFF0000, 0x80008000, 0x00000000, 0xFFFFFFFF};
        for (int i = 0; i < 16; ++i) static_cast<DWORD*>(bits)[i] = kColumns[i % 4];
        HGDIOBJ old = SelectObject(source, dib);
        const bool drawn = draw(dc, source, mask);
        SelectObject(source, old);
        HENHMETAFILE emf = CloseEnhMetaFile(dc);
        dc = nullptr;
        if (drawn && emf) {
            out.resize(GetEnhMetaFileBits(emf, 0, nullptr));
            if (GetEnhMetaFileBits(emf, static_cast<UINT>(out.size()), out.data()) != out.size()) out.clear();
        }
        if (emf) DeleteEnhMetaFile(emf);
    }
    if (dc) DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    if (mask) DeleteObject(mask);
    if (dib) DeleteObject(dib);
    if (source) DeleteDC(source);
    if (out.empty()) std::fprintf(stderr, "metafile seeds: could not record %s\n", description);
    return out;
}

// EMR_BITBLT with a source bitmap (a copy of the same size) and without
// one (a pattern fill).
bool DrawSeedBitBlt(HDC dc, HDC source, HBITMAP) {
    return BitBlt(dc, 10, 10, 4, 4, source, 0, 0, SRCCOPY) && PatBlt(dc, 20, 20, 6, 3, PATCOPY);
}

// EMR_MASKBLT with the source and the mask: the source where the mask is
// set, the destination kept elsewhere.
bool DrawSeedMaskBlt(HDC dc, HDC source, HBITMAP mask) {
    constexpr DWORD kSeedDestinationKept = 0x00AA0029;  // the raster operation D
    return MaskBlt(dc, 5, 5, 4, 4, source, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, kSeedDestinationKept));
}

// EMR_ALPHABLEND with per-pixel alpha and a constant alpha, stretched.
bool DrawSeedAlphaBlend(HDC dc, HDC source, HBITMAP) {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 0xC0, AC_SRC_ALPHA};
    return AlphaBlend(dc, 0, 0, 8, 8, source, 0, 0, 4, 4, blend);
}

// EMR_TRANSPARENTBLT leaving out the white pixels, stretched.
bool DrawSeedTransparentBlt(HDC dc, HDC source, HBITMAP) {
    return TransparentBlt(dc, 2, 2, 8, 6, source, 0, 0, 4, 4, RGB(255, 255, 255));
}

// EMR_MOVETOEX then EMR_LINETO, twice.
bool DrawSeedLineTo(HDC dc, HDC, HBITMAP) {
    return MoveToEx(dc, 1, 1, nullptr) && LineTo(dc, 30, 20) && LineTo(dc, 5, 40);
}

// EMR_INTERSECTCLIPRECT, then a rectangle that crosses the clip.
bool DrawSeedIntersectClipRect(HDC dc, HDC, HBITMAP) {
    return IntersectClipRect(dc, 4, 4, 20, 16) != ERROR && Rectangle(dc, 0, 0, 30, 30);
}

// `emf` with the 32-bit field at `offset` of its first record of `type`
// set to `value` (empty when it has no such record).
std::vector<BYTE> WithField(std::vector<BYTE> emf, DWORD type, size_t offset, DWORD value) {
    for (size_t at = 0; at + 8 <= emf.size();) {
        DWORD recordType, size;
        std::memcpy(&recordType, emf.data() + at, 4);
        std::memcpy(&size, emf.data() + at + 4, 4);
        if (size < 8 || size > emf.size() - at) break;
        if (recordType == type && offset + 4 <= size) {
            std::memcpy(emf.data() + at + offset, &value, 4);
            return emf;
        }
        at += size;
    }
    return {};
}

// Blits whose destination is far larger than any bitmap or surface: a
// BitBlt of 65540 x 16777220 (its source area a 4 TB bitmap when played
// into a metafile DC) and a TransparentBlt 2^31 - 1 pixels wide.
std::vector<BYTE> HugeBitBlt() {
    const auto emf = RecordSeedEmf("bitblt-huge.emf", DrawSeedBitBlt);
    return WithField(WithField(emf, EMR_BITBLT, offsetof(EMRBITBLT, cxDest), 65540), EMR_BITBLT,
                     offsetof(EMRBITBLT, cyDest), 16777220);
}

std::vector<BYTE> HugeTransparentBlt() {
    const auto emf = RecordSeedEmf("transparentblt-huge.emf", DrawSeedTransparentBlt);
    return WithField(emf, EMR_TRANSPARENTBLT, offsetof(EMRTRANSPARENTBLT, cxDest), 0x7FFFFFFF);
}

std::vector<BYTE> Wmf() {
    WinMetafileRecorder rec;
    auto p = [](std::initializer_list<WORD> w) { return std::vector<WORD>(w); };
    rec.Append(META_SETMAPMODE, p({MM_ANISOTROPIC}));
    rec.Append(META_SETWINDOWEXT, p({100, 200}));
    rec.Append(META_SETBKCOLOR, p({0x00FF, 0}));
    rec.AllocateObject();
    rec.Append(META_CREATEPENINDIRECT, p({0, 1, 0, 0, 0}));
    rec.AllocateObject();
    rec.Append(META_CREATEBRUSHINDIRECT, p({0, 0xFF, 0, 0}));
    rec.AllocateObject();
    std::vector<WORD> font = {static_cast<WORD>(-12), 0, 0, 0, 700, 0, 0, 0, 0, 'A' | ('r' << 8), 'i' | ('a' << 8), 'l'};
    rec.Append(META_CREATEFONTINDIRECT, font);
    rec.AllocateObject();
    rec.Append(META_CREATEPALETTE, p({0x300, 1, 0x00FF, 0}));
    rec.Append(META_SELECTOBJECT, p({0}));
    rec.Append(META_RECTANGLE, p({40, 30, 20, 10}));
    rec.Append(META_ROUNDRECT, p({5, 5, 40, 30, 20, 10}));
    rec.Append(META_ARC, p({0, 0, 10, 10, 40, 30, 20, 10}));
    rec.Append(META_POLYGON, p({3, 0, 0, 10, 0, 5, 5}));
    rec.Append(META_POLYPOLYGON, p({2, 3, 2, 0, 0, 10, 0, 5, 5, 1, 1, 2, 2}));
    rec.Append(META_TEXTOUT, p({2, 'o' | ('k' << 8), 7, 6}));
    rec.Append(META_EXTTEXTOUT, p({5, 4, 2, 4, 1, 2, 3, 4, 'h' | ('i' << 8), 7, 8}));
    rec.Append(META_PATBLT, p({0x0021, 0x00F0, 10, 10, 0, 0}));
    rec.Append(META_STRETCHDIB, p({0x0020, 0x00CC, 0, 1, 1, 0, 0, 1, 1, 0, 0, 40, 0, 1, 0, 1, 0, 1, 32, 0, 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F7F, 0x7F7F}));
    rec.Append(META_DELETEOBJECT, p({0}));
    rec.Append(META_ESCAPE, p({15, 3, 1, 2}));
    rec.Append(META_SAVEDC, {});
    rec.Append(META_RESTOREDC, p({static_cast<WORD>(-1)}));
    return rec.Finish();
}

}  // namespace

namespace metafile_fuzz {

int WriteSeedCorpus(const char* dir) {
    std::filesystem::create_directories(dir);
    const std::vector<BYTE> wmf = Wmf();
    WmfPlaceableHeader ph;
    ph.right = 100;
    ph.bottom = 200;
    ph.inch = 1440;
    std::vector<BYTE> placeable = WriteWmfPlaceableHeader(ph);
    placeable.insert(placeable.end(), wmf.begin(), wmf.end());
    EnhMetafileRecorder empty({100, 100}, {10, 10}, nullptr, {});
    const std::pair<const char*, std::vector<BYTE>> seeds[] = {
        {"drawing.emf", Emf()},
        {"empty.emf", empty.Finish()},
        {"drawing.wmf", wmf},
        {"placeable.wmf", placeable},
        {"bitblt.emf", RecordSeedEmf("bitblt.emf", DrawSeedBitBlt)},
        {"maskblt.emf", RecordSeedEmf("maskblt.emf", DrawSeedMaskBlt)},
        {"alphablend.emf", RecordSeedEmf("alphablend.emf", DrawSeedAlphaBlend)},
        {"transparentblt.emf", RecordSeedEmf("transparentblt.emf", DrawSeedTransparentBlt)},
        {"lineto.emf", RecordSeedEmf("lineto.emf", DrawSeedLineTo)},
        {"intersectcliprect.emf", RecordSeedEmf("intersectcliprect.emf", DrawSeedIntersectClipRect)},
        {"bitblt-huge.emf", HugeBitBlt()},
        {"transparentblt-huge.emf", HugeTransparentBlt()},
    };
    int written = 0;
    for (const auto& [name, bytes] : seeds) {
        // A seed that could not be made fails the whole corpus rather than
        // leave an empty file in it.
        if (bytes.empty()) return 0;
        std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (out) ++written;
    }
    return written;
}

}  // namespace metafile_fuzz
