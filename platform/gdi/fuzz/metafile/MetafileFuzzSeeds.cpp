// The seed corpus of the metafile fuzz target: small metafiles built with
// the recorders that use every kind of record the players decode.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <platform/gdi/EnhMetafile.h>
#include <platform/gdi/WinMetafile.h>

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
    };
    int written = 0;
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (out) ++written;
    }
    return written;
}

}  // namespace metafile_fuzz
