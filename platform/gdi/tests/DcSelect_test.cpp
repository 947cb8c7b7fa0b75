// SelectObject, GetCurrentObject, and deleting objects while they are
// selected.
#include "DcTestSupport.h"

using dc_test::ScopedDC;
using dc_test::ScopedObject;

TEST(DcSelect, ReturnsThePreviousObjectOfTheSameKind) {
    ScopedObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    ScopedObject<HBRUSH> brush(CreateSolidBrush(RGB(0, 255, 0)));
    LOGFONTA lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Arial");
    ScopedObject<HFONT> font(CreateFontIndirectA(&lf));
    ScopedObject<HBITMAP> bitmap(CreateBitmap(4, 4, 1, 32, nullptr));
    ScopedDC memory(CreateCompatibleDC(nullptr));
    ScopedDC other(CreateCompatibleDC(nullptr));
    const HGDIOBJ stockBitmap = GetCurrentObject(other, OBJ_BITMAP);
    ASSERT_NE(stockBitmap, nullptr);

    struct Row {
        HGDIOBJ object;
        UINT type;
        HGDIOBJ initial;
    } rows[] = {
        {pen, OBJ_PEN, GetStockObject(BLACK_PEN)},
        {brush, OBJ_BRUSH, GetStockObject(WHITE_BRUSH)},
        {font, OBJ_FONT, GetStockObject(SYSTEM_FONT)},
        {bitmap, OBJ_BITMAP, stockBitmap},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetCurrentObject(memory, row.type), row.initial) << row.type;
        EXPECT_EQ(SelectObject(memory, row.object), row.initial) << row.type;
        EXPECT_EQ(GetCurrentObject(memory, row.type), row.object) << row.type;
        EXPECT_EQ(SelectObject(memory, row.object), row.object) << row.type;  // selecting again
        EXPECT_EQ(SelectObject(memory, row.initial), row.object) << row.type;
    }
    EXPECT_EQ(GetCurrentObject(memory, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(GetCurrentObject(memory, OBJ_REGION), nullptr);
}

TEST(DcSelect, BitmapsGoIntoOneMemoryDCAtATime) {
    ScopedObject<HBITMAP> bitmap(CreateBitmap(4, 4, 1, 32, nullptr));
    ScopedObject<HBITMAP> mono(CreateBitmap(4, 4, 1, 1, nullptr));
    ScopedObject<HBITMAP> dib(dc_test::DibSection(4, 4, 24));
    ScopedDC first(CreateCompatibleDC(nullptr));
    ScopedDC second(CreateCompatibleDC(nullptr));
    ScopedDC screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    ScopedDC info(CreateICA("DISPLAY", nullptr, nullptr, nullptr));

    const HGDIOBJ initial = SelectObject(first, bitmap);
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);  // already in `first`
    // The stock bitmap is in every new memory DC at once.
    EXPECT_EQ(GetCurrentObject(second, OBJ_BITMAP), initial);
    // Only memory DCs take bitmaps.
    EXPECT_EQ(SelectObject(screen, mono), nullptr);
    EXPECT_EQ(SelectObject(info, mono), nullptr);
    // Monochrome bitmaps and DIB sections are selected like any other.
    EXPECT_EQ(SelectObject(second, mono), initial);
    EXPECT_EQ(SelectObject(second, dib), mono.get());
    // Once `first` lets go, `second` may take it.
    SelectObject(first, initial);
    EXPECT_EQ(SelectObject(second, bitmap), dib.get());
    SelectObject(second, initial);
}

TEST(DcSelect, WrongObjectsFail) {
    ScopedDC memory(CreateCompatibleDC(nullptr));
    ScopedDC other(CreateCompatibleDC(nullptr));
    SetLastError(0);
    EXPECT_EQ(SelectObject(memory, reinterpret_cast<HGDIOBJ>(0x1234)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SelectObject(memory, GetStockObject(DEFAULT_PALETTE)), nullptr);  // SelectPalette's job
    EXPECT_EQ(SelectObject(memory, other.get()), nullptr);                      // a DC is no object to select
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(0x1234), GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(GetCurrentObject(memory, 77), nullptr);
}

TEST(DcSelect, RegionsBecomeTheClipRegion) {
    ScopedObject<HBITMAP> bitmap(CreateBitmap(16, 16, 1, 32, nullptr));
    ScopedDC memory(CreateCompatibleDC(nullptr));
    const HGDIOBJ initial = SelectObject(memory, bitmap);
    ScopedObject<HRGN> rect(CreateRectRgn(2, 2, 6, 6));
    ScopedObject<HRGN> empty(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(SelectObject(memory, rect), reinterpret_cast<HGDIOBJ>(SIMPLEREGION));
    RECT box{};
    EXPECT_EQ(GetClipBox(memory, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 6);
    EXPECT_EQ(SelectObject(memory, empty), reinterpret_cast<HGDIOBJ>(NULLREGION));
    // The DC holds a copy: the region can be deleted while it clips.
    EXPECT_TRUE(DeleteObject(rect.get()));
    SelectObject(memory, initial);
}

TEST(DcSelect, SelectedObjectsCannotBeDeletedUntilDeselected) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    LOGFONTA lf{};
    lf.lfHeight = -10;
    HFONT font = CreateFontIndirectA(&lf);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    const HGDIOBJ objects[] = {pen, brush, font, bitmap};

    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ initial[4];
    for (int i = 0; i < 4; ++i) initial[i] = SelectObject(memory, objects[i]);
    for (HGDIOBJ object : objects) EXPECT_FALSE(DeleteObject(object));
    // A DC is deleted with DeleteDC only.
    EXPECT_FALSE(DeleteObject(memory));
    // Deselect the pen and brush by selecting the initial ones back...
    SelectObject(memory, initial[0]);
    SelectObject(memory, initial[1]);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    // ... and the font and bitmap by deleting the DC.
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(bitmap));
    // Stock objects are never deleted.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
}
