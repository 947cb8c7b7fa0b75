// Bitmap arrays, the resource DIB view, the picture wrapper and the
// screen metrics.
#include "KvBitmapArray.h"
#include "KvDIBBasic.h"
#include "KvPicture.h"
#include "KvTwipsPerPixel.h"

#include "KvToolsDib_test_ids.h"

#include <afxctl.h>

#include <gtest/gtest.h>

namespace {

// Expected colour of strip cell i, counted row by row from 0 to 11. Cell 7 is RGB(70, 130, 35) and
// cell 11 is RGB(110, 90, 55). All twelve colours differ, so a read from a neighbouring cell fails
// the comparison.
COLORREF CellColor(int i) { return RGB(10 * i, 200 - 10 * i, 5 * i); }

// The screen's device context, for bitmaps in the screen's format.
class ScreenDC : public CDC {
public:
    ScreenDC() { Attach(::GetDC(nullptr)); }
    // Detach empties the CDC first, so its base destructor finds no handle to delete. A DC from
    // GetDC has to go back through ReleaseDC.
    ~ScreenDC() override { ::ReleaseDC(nullptr, Detach()); }
};

// Reads one pixel by selecting the bitmap into a temporary memory DC, so the bitmap must not be
// selected into another DC at that time. A failed GetPixel gives CLR_INVALID, which the mask turns
// into white, a colour no caller here expects.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y) & 0xFFFFFF;
    // Deselecting the bitmap lets the caller delete it afterwards.
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

CSize SizeOf(HBITMAP bitmap) {
    // Zeroed first, so a handle GetObject rejects is reported as 0 x 0.
    BITMAP bm{};
    GetObjectA(bitmap, sizeof bm, &bm);
    return CSize(bm.bmWidth, bm.bmHeight);
}

HINSTANCE Module() { return GetModuleHandleA(nullptr); }

TEST(KvBitmapArray, CutsTheResourceStripIntoCellsRowByRow) {
    ScreenDC screen;
    // Six columns and two rows over a 96 x 32 bitmap give cells of 96 / 6 = 16 by 32 / 2 = 16
    // pixels.
    CKvBitmapArray cells(Module(), IDB_TEST_STRIP, 6, 2, &screen);
    ASSERT_TRUE(cells.IsOk());
    EXPECT_EQ(cells.GetCellSize(), CSize(16, 16));

    CBitmap bitmap;
    // A single index counts along the rows: 7 = 1 * 6 + 1.
    ASSERT_TRUE(cells.GetBmp(&bitmap, &screen, 7));  // column 1, row 1: (16, 16)-(32, 32)
    HBITMAP cell = static_cast<HBITMAP>(bitmap.GetSafeHandle());
    EXPECT_EQ(SizeOf(cell), CSize(16, 16));
    EXPECT_EQ(PixelOf(cell, 0, 0), CellColor(7));
    EXPECT_EQ(PixelOf(cell, 15, 15), CellColor(7));
    // With two numbers the column comes first, then the row, so (1, 0) is cell 1.
    ASSERT_TRUE(cells.GetBmp(&bitmap, &screen, 1, 0));  // the CBitmap's earlier bitmap is replaced
    EXPECT_EQ(PixelOf(static_cast<HBITMAP>(bitmap.GetSafeHandle()), 3, 3), CellColor(1));

    // Columns run from 0 to 5 and rows from 0 to 1. These calls go one past each end, and index 12
    // is one past the last cell.
    EXPECT_FALSE(cells.GetBmp(&bitmap, &screen, 6, 0));
    EXPECT_FALSE(cells.GetBmp(&bitmap, &screen, 0, 2));
    EXPECT_EQ(cells.GetBmp(&screen, 12), nullptr);
    EXPECT_FALSE(cells.GetBmp(nullptr, &screen, 0));
    // This overload returns a bitmap the caller owns and must delete, unlike the one that fills a
    // CBitmap.
    HBITMAP last = cells.GetBmp(&screen, 11);  // the strip is intact
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(PixelOf(last, 8, 8), CellColor(11));
    DeleteObject(last);

    // The constructor cannot return a failure, so a resource that is not found shows in IsOk, and
    // later cell requests give null.
    CKvBitmapArray missing(Module(), 1, 6, 2, &screen);
    EXPECT_FALSE(missing.IsOk());
    EXPECT_EQ(missing.GetBmp(&screen, 0), nullptr);
}

TEST(KvBitmapArray, UsesAGivenBitmapWithoutOwningIt) {
    ScreenDC screen;
    HBITMAP strip = CreateCompatibleBitmap(screen.GetSafeHdc(), 100, 10);
    {
        // The inner block destroys all three arrays before the handle is checked below.
        CKvBitmapArray cells(strip, 3, 1);
        // 100 / 3 is 33 with one column left over, and 10 / 1 is 10.
        EXPECT_EQ(cells.GetCellSize(), CSize(33, 10));  // the last pixel column is never handed out
        // A size passed in replaces the division, so cells need not cover the whole strip.
        CKvBitmapArray fixed(strip, 3, 1, CSize(20, 5));
        EXPECT_EQ(fixed.GetCellSize(), CSize(20, 5));
        CKvBitmapArray copy(cells);
        EXPECT_TRUE(copy.IsOk());
    }
    // GetObjectType returns 0 for a deleted handle, so this shows that none of the three
    // destructors deleted the strip.
    EXPECT_EQ(GetObjectType(strip), DWORD(OBJ_BITMAP));
    DeleteObject(strip);

    // A copy of an owning array owns a strip of its own.
    CKvBitmapArray* original = new CKvBitmapArray(Module(), IDB_TEST_STRIP, 6, 2, &screen);
    // The original is deleted before the copy is read. If both shared one handle, GetBmp would
    // find it gone.
    CKvBitmapArray copy(*original);
    delete original;
    HBITMAP cell = copy.GetBmp(&screen, 4);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(PixelOf(cell, 2, 2), CellColor(4));
    DeleteObject(cell);
}

TEST(KvBitmapArray, CopiesABitmapPictureAndRefusesOtherPictures) {
    ScreenDC screen;
    HBITMAP source = CreateCompatibleBitmap(screen.GetSafeHdc(), 40, 20);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, source);
        // Only the right half, x from 20 to 39, is painted, which is cell 1 when the bitmap is cut
        // into two columns.
        RECT right{20, 0, 40, 20};
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dc, &right, blue);
        // The brush was passed to FillRect and not selected into the DC, so it can be deleted
        // straight away.
        DeleteObject(blue);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    CPictureHolder picture;
    // TRUE hands the bitmap to the picture, which is why source is not deleted in this test.
    ASSERT_TRUE(picture.CreateFromBitmap(source, nullptr, TRUE));
    CKvBitmapArray cells(Module(), &picture, 2, 1, &screen);
    ASSERT_TRUE(cells.IsOk());
    EXPECT_EQ(cells.GetCellSize(), CSize(20, 20));
    HBITMAP cell = cells.GetBmp(&screen, 1);
    // Pixel (5, 5) of cell 1 is pixel (25, 5) of the source, inside the blue half.
    EXPECT_EQ(PixelOf(cell, 5, 5), RGB(0, 0, 255));
    DeleteObject(cell);

    CPictureHolder icon;
    // LoadIcon returns a shared system icon, so FALSE keeps the picture from destroying it.
    ASSERT_TRUE(icon.CreateFromIcon(LoadIconA(nullptr, IDI_APPLICATION), FALSE));
    EXPECT_FALSE(CKvBitmapArray(Module(), &icon, 2, 1, &screen).IsOk());
    CPictureHolder empty;
    EXPECT_FALSE(CKvBitmapArray(Module(), &empty, 2, 1, &screen).IsOk());
    EXPECT_FALSE(CKvBitmapArray(Module(), static_cast<CPictureHolder*>(nullptr), 2, 1, &screen).IsOk());

    // The dispatch wrapper reads the same picture.
    CKvPicture wrapper(picture.GetPictureDispatch());
    EXPECT_EQ(wrapper.GetType(), PICTYPE_BITMAP);
    // OLE_HANDLE has 32 bits. Both sides are widened through UINT_PTR before the cast to a pointer
    // type.
    EXPECT_EQ(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(wrapper.GetHandle())),
              reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>([&] {
                  OLE_HANDLE h = 0;
                  picture.m_pPict->get_Handle(&h);
                  return h;
              }())));
    EXPECT_GT(wrapper.GetWidth(), 0);
    // Picture sizes are in HIMETRIC and not in pixels, so the test compares the 40 : 20 proportion
    // instead of fixed numbers.
    EXPECT_EQ(wrapper.GetWidth(), 2 * wrapper.GetHeight());
}

TEST(KvDIBBasic, ReadsTheResourceAsADib) {
    struct Case {
        UINT id;
        int colors;
        CSize size;
    } cases[] = {
        {IDB_TEST_STRIP, 256, {96, 32}},  {IDB_TEST_CLR20, 20, {4, 2}}, {IDB_TEST_CLR300, 256, {4, 2}},
        {IDB_TEST_RGB24, 0, {4, 2}},      {IDB_TEST_RGB24T16, 16, {4, 2}},
    };
    for (const Case& c : cases) {
        CKvDIBBasic dib(Module(), c.id);
        ASSERT_TRUE(dib.IsOk()) << c.id;
        EXPECT_EQ(dib.NumDIBColorEntries(), c.colors) << c.id;
        EXPECT_EQ(dib.GetSize(), c.size) << c.id;
    }

    CKvDIBBasic strip(Module(), IDB_TEST_STRIP);
    // Coordinates start at the top left: (16, 16) falls in column 1 of row 1, cell 7, and (95, 31)
    // is the last pixel of cell 11.
    EXPECT_EQ(strip.GetPixel(16, 16), CellColor(7));
    EXPECT_EQ(strip.GetPixel(95, 31), CellColor(11));
    EXPECT_EQ(strip.GetPixel(0, 0), CellColor(0));
    // Outside the bitmap the answer is 0, the same value as black, and not CLR_INVALID.
    EXPECT_EQ(strip.GetPixel(-1, 0), 0u);
    EXPECT_EQ(strip.GetPixel(96, 0), 0u);
    EXPECT_EQ(strip.GetPixel(0, 32), 0u);
    // The point lies inside the 4 x 2 bitmap, but a DIB without a colour table also reads as 0.
    EXPECT_EQ(CKvDIBBasic(Module(), IDB_TEST_RGB24).GetPixel(1, 1), 0u);

    CKvDIBBasic small(Module(), IDB_TEST_CLR20);
    // Pixel (3, 1) of the 4-wide bitmap is number 1 * 4 + 3 = 7.
    EXPECT_EQ(small.GetPixel(3, 1), CellColor(7));
    HPALETTE palette = small.CreatePaletteFromBitmap();
    ASSERT_NE(palette, nullptr);
    WORD entries = 0;
    // For a palette GetObject writes just the entry count, as a WORD.
    GetObjectA(palette, sizeof entries, &entries);
    EXPECT_EQ(entries, 20);
    DeleteObject(palette);
    ScreenDC screen;
    HBITMAP bitmap = small.CreateBitmap(&screen);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(PixelOf(bitmap, 1, 0), CellColor(1));
    DeleteObject(bitmap);

    CKvDIBBasic none(Module(), 1);
    EXPECT_FALSE(none.IsOk());
    EXPECT_EQ(none.GetSize(), CSize(0, 0));
    EXPECT_EQ(none.NumDIBColorEntries(), 0);
    EXPECT_EQ(none.CreatePaletteFromBitmap(), nullptr);
    EXPECT_EQ(none.CreateBitmap(&screen), nullptr);
    EXPECT_EQ(none.GetPixel(0, 0), 0u);

    // Dynamic creation goes through the default constructor, so the object exists but holds no
    // DIB.
    CObject* created = RUNTIME_CLASS(CKvDIBBasic)->CreateObject();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CKvDIBBasic)));
    EXPECT_FALSE(static_cast<CKvDIBBasic*>(created)->IsOk());
    delete created;
}

TEST(KvDIBBasic, ColourConversionsAndBitmapSizes) {
    const RGBQUAD quad{0x11, 0x22, 0x33, 0x44};
    // RGBQUAD stores blue, green, red, while COLORREF keeps red in the low byte. Blue 0x11
    // therefore lands in bits 16 to 23, and the reserved 0x44 is dropped.
    EXPECT_EQ(CKvDIBBasic::QUADtoCOLORREF(quad), COLORREF(0x00112233));
    const RGBQUAD back = CKvDIBBasic::COLORREFtoQUAD(0x00112233);
    EXPECT_EQ(back.rgbBlue, 0x11);
    EXPECT_EQ(back.rgbGreen, 0x22);
    EXPECT_EQ(back.rgbRed, 0x33);
    EXPECT_EQ(back.rgbReserved, 0);

    EXPECT_EQ(CKvDIBBasic::GetBmpDims(nullptr), CSize(0, 0));
    CBitmap bitmap;
    bitmap.CreateBitmap(7, 3, 1, 32, nullptr);
    EXPECT_EQ(CKvDIBBasic::GetBmpDims(&bitmap), CSize(7, 3));
}

TEST(KvTwipsPerPixel, MeasuresTheScreenOnce) {
    CKvTwipsPerPixel& metrics = CKvTwipsPerPixel::GetTwipsPerPixel();
    // Equal addresses show that both calls return the same object.
    EXPECT_EQ(&metrics, &CKvTwipsPerPixel::GetTwipsPerPixel());
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(metrics.GetLogPixelsX(), GetDeviceCaps(screen, LOGPIXELSX));
    EXPECT_EQ(metrics.GetLogPixelsY(), GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    // An inch has 1440 twips, so 96 pixels per inch give 15 twips per pixel. The literal 15 is
    // checked further down only on such a screen.
    EXPECT_FLOAT_EQ(metrics.GetX(), 1440.0f / static_cast<float>(metrics.GetLogPixelsX()));
    EXPECT_FLOAT_EQ(metrics.GetY(), 1440.0f / static_cast<float>(metrics.GetLogPixelsY()));
    if (metrics.GetLogPixelsX() == 96) {
        EXPECT_FLOAT_EQ(metrics.GetX(), 15.0f);
    }
}

}  // namespace
