// Recording into metafile DCs: the records made, and pictures played back
// giving the pixels of the same calls drawn directly.
#include <wingdi.h>
#include <winbase.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "MetafileDCTestSupport.h"

using namespace metafile_test;

namespace {

HENHMETAFILE RecordPicture() {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &kFrame, nullptr);
    EXPECT_NE(dc, nullptr);
    DrawPicture(dc);
    return CloseEnhMetaFile(dc);
}

// The metafile through its bits, as it would come back from a file or the
// clipboard.
HENHMETAFILE ThroughBits(HENHMETAFILE emf) {
    const UINT size = GetEnhMetaFileBits(emf, 0, nullptr);
    std::vector<BYTE> bits(size);
    EXPECT_EQ(GetEnhMetaFileBits(emf, size, bits.data()), size);
    return SetEnhMetaFileBits(size, bits.data());
}

TEST(EnhMetafileDC, PlayedPictureHasThePixelsOfTheDirectDrawing) {
    DibCanvas direct(96, 96);
    DrawPicture(direct.dc());

    HENHMETAFILE recorded = RecordPicture();
    ASSERT_NE(recorded, nullptr);
    HENHMETAFILE copy = ThroughBits(recorded);
    ASSERT_NE(copy, nullptr);
    DibCanvas played(96, 96);
    const RECT rect{0, 0, 96, 96};
    ASSERT_TRUE(PlayEnhMetaFile(played.dc(), copy, &rect));
    EXPECT_EQ(Differences(direct, played), std::vector<std::string>{});
    DeleteEnhMetaFile(copy);
    DeleteEnhMetaFile(recorded);
}

}  // namespace

namespace {

struct Recorded {
    DWORD type;
    std::vector<BYTE> bytes;
    DWORD Word(size_t i) const {
        DWORD v = 0;
        if (4 * i + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + 4 * i, 4);
        return v;
    }
};

int CALLBACK Collect(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data) {
    const auto* b = reinterpret_cast<const BYTE*>(r);
    reinterpret_cast<std::vector<Recorded>*>(data)->push_back(Recorded{r->iType, std::vector<BYTE>(b, b + r->nSize)});
    return 1;
}

std::vector<Recorded> Records(HENHMETAFILE emf) {
    std::vector<Recorded> out;
    EnumEnhMetaFile(nullptr, emf, Collect, &out, nullptr);
    return out;
}

const Recorded* Find(const std::vector<Recorded>& records, DWORD type, size_t nth = 0) {
    for (const auto& r : records)
        if (r.type == type && nth-- == 0) return &r;
    return nullptr;
}

TEST(EnhMetafileDC, CallsBecomeTheirDocumentedRecords) {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_ENHMETADC));
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, pen);
    const POINT small[2] = {{1, 2}, {30, 40}};
    const POINT large[2] = {{1, 2}, {70000, 40}};
    Polyline(dc, small, 2);
    Polyline(dc, large, 2);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, old);
    DeleteObject(pen);
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(dc, font);
    TextOutA(dc, 3, 4, "Ab\xe9", 3);
    const BYTE comment[5] = {1, 2, 3, 4, 5};
    EXPECT_TRUE(GdiComment(dc, 5, comment));
    struct {
        WORD version = 0x300, count = 2;
        PALETTEENTRY entries[2] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    } logical;
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
    HPALETTE oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    SelectPalette(dc, oldPalette, FALSE);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ASSERT_NE(emf, nullptr);
    DeleteObject(palette);
    const auto records = Records(emf);

    const Recorded* create = Find(records, EMR_CREATEPEN);
    ASSERT_NE(create, nullptr);
    const DWORD penSlot = create->Word(2);
    EXPECT_EQ(create->Word(3), static_cast<DWORD>(PS_DASH));
    EXPECT_EQ(create->Word(6), RGB(1, 2, 3));
    EXPECT_EQ(Find(records, EMR_SELECTOBJECT, 0)->Word(2), penSlot);
    // Points that fit in 16 bits take the short form.
    ASSERT_NE(Find(records, EMR_POLYLINE16), nullptr);
    ASSERT_NE(Find(records, EMR_POLYLINE), nullptr);
    EXPECT_EQ(Find(records, EMR_POLYLINE)->Word(9), 70000u);  // the second point's x
    // Stock objects are named, not created.
    EXPECT_EQ(Find(records, EMR_SELECTOBJECT, 1)->Word(2), ENHMETA_STOCK_OBJECT | BLACK_BRUSH);
    EXPECT_EQ(Find(records, EMR_SELECTOBJECT, 2)->Word(2), ENHMETA_STOCK_OBJECT | BLACK_PEN);
    ASSERT_NE(Find(records, EMR_DELETEOBJECT), nullptr);
    EXPECT_EQ(Find(records, EMR_DELETEOBJECT)->Word(2), penSlot);

    const Recorded* fontRecord = Find(records, EMR_EXTCREATEFONTINDIRECTW);
    ASSERT_NE(fontRecord, nullptr);
    EMREXTCREATEFONTINDIRECTW f;
    std::memcpy(&f, fontRecord->bytes.data(), sizeof f);
    EXPECT_EQ(f.elfw.elfLogFont.lfHeight, -12);
    EXPECT_EQ(f.elfw.elfLogFont.lfWeight, FW_BOLD);
    EXPECT_EQ(std::u16string(f.elfw.elfLogFont.lfFaceName), u"Arial");

    // Text is recorded wide, with its advances.
    const Recorded* text = Find(records, EMR_EXTTEXTOUTW);
    ASSERT_NE(text, nullptr);
    EMREXTTEXTOUTW t;
    std::memcpy(&t, text->bytes.data(), sizeof t);
    EXPECT_EQ(t.emrtext.ptlReference.x, 3);
    EXPECT_EQ(t.emrtext.nChars, 3u);
    char16_t chars[3];
    std::memcpy(chars, text->bytes.data() + t.emrtext.offString, sizeof chars);
    EXPECT_EQ(std::u16string(chars, 3), u"Ab\u00e9");
    ASSERT_NE(t.emrtext.offDx, 0u);
    SIZE extent{};
    {
        HDC screen = CreateCompatibleDC(nullptr);
        HGDIOBJ was = SelectObject(screen, font);
        GetTextExtentPoint32A(screen, "Ab\xe9", 3, &extent);
        SelectObject(screen, was);
        DeleteDC(screen);
    }
    INT dx[3];
    std::memcpy(dx, text->bytes.data() + t.emrtext.offDx, sizeof dx);
    EXPECT_EQ(dx[0] + dx[1] + dx[2], extent.cx);
    DeleteObject(font);

    const Recorded* pal = Find(records, EMR_CREATEPALETTE);
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(pal->Word(3), 0x300u | (2u << 16));  // version and entry count
    EXPECT_EQ(pal->Word(5), 40u | (50u << 8) | (60u << 16));
    EXPECT_EQ(Find(records, EMR_SELECTPALETTE, 0)->Word(2), pal->Word(2));
    EXPECT_EQ(Find(records, EMR_SELECTPALETTE, 1)->Word(2), ENHMETA_STOCK_OBJECT | DEFAULT_PALETTE);
    EXPECT_NE(Find(records, EMR_REALIZEPALETTE), nullptr);

    const Recorded* c = Find(records, EMR_GDICOMMENT);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Word(2), 5u);
    EXPECT_EQ(std::memcmp(c->bytes.data() + 12, comment, 5), 0);
    DeleteEnhMetaFile(emf);
}

TEST(EnhMetafileDC, HeaderHoldsBoundsDescriptionAndTheReferenceDevice) {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, "App\0Picture\0");
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 10, 12, 20, 30);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ENHMETAHEADER h{};
    ASSERT_EQ(GetEnhMetaFileHeader(emf, sizeof h, &h), sizeof h);
    // Inclusive device bounds of what was drawn.
    EXPECT_EQ(h.rclBounds.left, 10);
    EXPECT_EQ(h.rclBounds.top, 12);
    EXPECT_EQ(h.rclBounds.right, 19);
    EXPECT_EQ(h.rclBounds.bottom, 29);
    // Computed frame: the bounds' pixels in .01 mm at 96 dpi.
    EXPECT_EQ(h.rclFrame.left, 265);
    EXPECT_EQ(h.rclFrame.right, 529);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(h.szlDevice.cx, GetDeviceCaps(screen, HORZRES));
    EXPECT_EQ(h.szlMillimeters.cx, GetDeviceCaps(screen, HORZSIZE));
    DeleteDC(screen);
    char16_t text[16] = {};
    EXPECT_EQ(GetEnhMetaFileDescriptionW(emf, 16, text), 13u);
    EXPECT_EQ(std::u16string(text, 13), std::u16string(u"App\0Picture\0\0", 13));
    DeleteEnhMetaFile(emf);
}

TEST(EnhMetafileDC, NamedMetafileIsWrittenWhenClosed) {
    char folder[] = "/tmp/metafile_dc_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/picture.emf";
    HDC dc = CreateEnhMetaFileA(nullptr, path.c_str(), &kFrame, nullptr);
    ASSERT_NE(dc, nullptr);
    Rectangle(dc, 1, 1, 5, 5);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ASSERT_NE(emf, nullptr);
    HENHMETAFILE read = GetEnhMetaFileA(path.c_str());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(GetEnhMetaFileBits(read, 0, nullptr), GetEnhMetaFileBits(emf, 0, nullptr));
    DeleteEnhMetaFile(read);
    DeleteEnhMetaFile(emf);
    std::remove(path.c_str());
    rmdir(folder);
    // A file that cannot be made fails at once.
    EXPECT_EQ(CreateEnhMetaFileA(nullptr, "/nonexistent-folder/x.emf", nullptr, nullptr), nullptr);
}

TEST(EnhMetafileDC, CloseRefusesOtherDCs) {
    HDC memory = CreateCompatibleDC(nullptr);
    SetLastError(0);
    EXPECT_EQ(CloseEnhMetaFile(memory), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(CloseMetaFile(memory), nullptr);
    DeleteDC(memory);
}

TEST(WinMetafileDC, CoordinatesOutsideSixteenBitsFailTheCall) {
    HDC dc = CreateMetaFileA(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_METADC));
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_METAFILE);
    SetLastError(0);
    EXPECT_FALSE(LineTo(dc, 40000, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 10, -40000));
    EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 32767));
    // Calls the format has no record for fail.
    const TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {4, 4, 0xFF00, 0, 0, 0}};
    const GRADIENT_RECT mesh{0, 1};
    EXPECT_FALSE(GradientFill(dc, const_cast<TRIVERTEX*>(v), 2, const_cast<GRADIENT_RECT*>(&mesh), 1,
                              GRADIENT_FILL_RECT_H));
    HMETAFILE wmf = CloseMetaFile(dc);
    ASSERT_NE(wmf, nullptr);
    DeleteMetaFile(wmf);
}

// A box in GM_ADVANCED includes its far edges, which the format excludes:
// it is widened by one unit, except where an edge already stands at the end
// of the plane, and such a box is refused like any other beyond 16 bits.
TEST(WinMetafileDC, AdvancedBoxesAtTheEndOfThePlaneAreRefusedWithoutOverflow) {
    HDC dc = CreateMetaFileA(nullptr);
    ASSERT_NE(dc, nullptr);
    ASSERT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
    EXPECT_FALSE(Rectangle(dc, 0, 0, INT32_MAX, INT32_MAX));
    EXPECT_FALSE(Ellipse(dc, INT32_MAX, INT32_MAX, 0, 0));
    EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 10));
    HMETAFILE wmf = CloseMetaFile(dc);
    ASSERT_NE(wmf, nullptr);
    DeleteMetaFile(wmf);
}

}  // namespace
