// Pens, brushes and stock objects: what creation accepts and what GetObject
// reports; the brush as the pixel engine sees it.
#include <platform/gdi/DeviceContext.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

using namespace platform::gdi;

TEST(Pen, CreatePenReportsLogPen) {
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObject(pen, 0, nullptr), static_cast<int>(sizeof(LOGPEN)));
    LOGPEN log{};
    ASSERT_EQ(GetObject(pen, sizeof log, &log), static_cast<int>(sizeof log));
    EXPECT_EQ(log.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(log.lopnWidth.x, 3);
    EXPECT_EQ(log.lopnColor, RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(CreatePen(PS_USERSTYLE, 1, 0), nullptr);  // only ExtCreatePen makes user styles
}

TEST(Pen, ExtCreatePenValidatesAndReportsStyleEntries) {
    const LOGBRUSH solid{BS_SOLID, RGB(9, 8, 7), 0};
    const DWORD dashes[3] = {4, 2, 1};
    struct Case {
        DWORD style;
        DWORD width;
        DWORD count;
        const DWORD* entries;
        bool ok;
    } cases[] = {
        {PS_COSMETIC | PS_SOLID, 1, 0, nullptr, true},
        {PS_COSMETIC | PS_SOLID, 2, 0, nullptr, false},  // cosmetic pens are one pixel wide
        {PS_COSMETIC | PS_ALTERNATE, 1, 0, nullptr, true},
        {PS_GEOMETRIC | PS_ALTERNATE, 3, 0, nullptr, false},
        {PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, 5, 3, dashes, true},
        {PS_GEOMETRIC | PS_USERSTYLE, 5, 0, nullptr, false},  // user styles need entries
        {PS_GEOMETRIC | PS_SOLID, 5, 3, dashes, false},       // and only they take them
        {PS_GEOMETRIC | PS_SOLID | 0x00000F00, 5, 0, nullptr, false},  // unknown end cap
    };
    for (const Case& c : cases) {
        HPEN pen = ExtCreatePen(c.style, c.width, &solid, c.count, c.entries);
        EXPECT_EQ(pen != nullptr, c.ok) << std::hex << c.style << " width " << c.width;
        if (pen) DeleteObject(pen);
    }
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 5, &solid, 3, dashes);
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_EXTPEN));
    const int size = GetObject(pen, 0, nullptr);
    ASSERT_EQ(size, static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry) + 3 * sizeof(DWORD)));
    std::vector<BYTE> buffer(static_cast<std::size_t>(size));
    ASSERT_EQ(GetObject(pen, size, buffer.data()), size);
    const auto* ext = reinterpret_cast<const EXTLOGPEN*>(buffer.data());
    EXPECT_EQ(ext->elpWidth, 5u);
    EXPECT_EQ(ext->elpColor, RGB(9, 8, 7));
    ASSERT_EQ(ext->elpNumEntries, 3u);
    EXPECT_EQ(ext->elpStyleEntry[2], 1u);
    EXPECT_EQ(GetObject(pen, size - 1, buffer.data()), 0);
    DeleteObject(pen);
}

TEST(Brush, CreationReportsLogBrush) {
    struct Case {
        HBRUSH brush;
        UINT style;
        COLORREF color;
        ULONG_PTR hatch;
    } cases[] = {
        {CreateSolidBrush(RGB(10, 20, 30)), BS_SOLID, RGB(10, 20, 30), 0},
        {CreateHatchBrush(HS_DIAGCROSS, RGB(1, 1, 1)), BS_HATCHED, RGB(1, 1, 1), HS_DIAGCROSS},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.brush, nullptr);
        LOGBRUSH log{};
        ASSERT_EQ(GetObject(c.brush, sizeof log, &log), static_cast<int>(sizeof log));
        EXPECT_EQ(log.lbStyle, c.style);
        EXPECT_EQ(log.lbColor, c.color);
        EXPECT_EQ(log.lbHatch, c.hatch);
        DeleteObject(c.brush);
    }
    EXPECT_EQ(CreateHatchBrush(HS_DIAGCROSS + 1, 0), nullptr);
    EXPECT_EQ(CreatePatternBrush(nullptr), nullptr);
}

TEST(Brush, DibPatternBrushTakesItsOwnColours) {
    // A 2x2 1-bpp DIB, bottom-up: red/green colour table, pixels 1 0 / 0 1.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
        DWORD rows[2];
    } dib{};
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = 2;
    dib.header.biHeight = 2;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 1;
    dib.colors[0] = RGBQUAD{0, 0, 255, 0};
    dib.colors[1] = RGBQUAD{0, 255, 0, 0};
    dib.rows[0] = 0x40;  // bottom row: 0 1
    dib.rows[1] = 0x80;  // top row: 1 0
    HBRUSH brush = CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS);
    ASSERT_NE(brush, nullptr);
    auto object = LookupBrush(brush);
    ASSERT_TRUE(object && object->pattern);
    const PixelBuffer& view = object->pattern->View();
    EXPECT_EQ(view.GetColor(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(view.GetColor(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(view.GetColor(1, 1), RGB(0, 255, 0));
    LOGBRUSH log{};
    GetObject(brush, sizeof log, &log);
    EXPECT_EQ(log.lbStyle, static_cast<UINT>(BS_DIBPATTERNPT));
    EXPECT_EQ(log.lbColor, static_cast<COLORREF>(DIB_RGB_COLORS));
    DeleteObject(brush);

    dib.header.biBitCount = 7;  // not a depth a DIB has
    EXPECT_EQ(CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS), nullptr);
}

TEST(StockObjects, EveryIndexAnswersAndSurvivesDeletion) {
    struct Case {
        int index;
        DWORD type;
    } cases[] = {
        {WHITE_BRUSH, OBJ_BRUSH},  {LTGRAY_BRUSH, OBJ_BRUSH},   {GRAY_BRUSH, OBJ_BRUSH},
        {DKGRAY_BRUSH, OBJ_BRUSH}, {BLACK_BRUSH, OBJ_BRUSH},    {NULL_BRUSH, OBJ_BRUSH},
        {WHITE_PEN, OBJ_PEN},      {BLACK_PEN, OBJ_PEN},        {NULL_PEN, OBJ_PEN},
        {OEM_FIXED_FONT, OBJ_FONT}, {ANSI_FIXED_FONT, OBJ_FONT}, {ANSI_VAR_FONT, OBJ_FONT},
        {SYSTEM_FONT, OBJ_FONT},   {DEVICE_DEFAULT_FONT, OBJ_FONT}, {DEFAULT_PALETTE, OBJ_PAL},
        {SYSTEM_FIXED_FONT, OBJ_FONT}, {DEFAULT_GUI_FONT, OBJ_FONT}, {DC_BRUSH, OBJ_BRUSH},
        {DC_PEN, OBJ_PEN},
    };
    for (const Case& c : cases) {
        HGDIOBJ object = GetStockObject(c.index);
        ASSERT_NE(object, nullptr) << c.index;
        EXPECT_EQ(GetObjectType(object), c.type) << c.index;
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_EQ(GetStockObject(c.index), object);
        EXPECT_EQ(GetObjectType(object), c.type) << "stock object " << c.index << " was deleted";
    }
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(STOCK_LAST + 1), nullptr);
    LOGBRUSH gray{};
    GetObject(GetStockObject(GRAY_BRUSH), sizeof gray, &gray);
    EXPECT_EQ(gray.lbColor, RGB(128, 128, 128));
}

TEST(Brush, Rop3FromRop2MatchesTheNamedPatternOperations) {
    struct Case {
        int rop2;
        DWORD rop3;
    } cases[] = {
        {R2_BLACK, BLACKNESS},   {R2_WHITE, WHITENESS},        {R2_COPYPEN, PATCOPY},
        {R2_XORPEN, PATINVERT},  {R2_NOT, DSTINVERT},          {R2_NOP, 0x00AA0029},
        {R2_MERGEPEN, 0x00FA0089}, {R2_MASKPEN, 0x00A000C9},   {R2_NOTCOPYPEN, 0x000F0001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rop3Index(Rop3FromRop2(c.rop2)), Rop3Index(c.rop3)) << "rop2 " << c.rop2;
}

TEST(Matrix, ComposesAndInverts) {
    Matrix scale;
    scale.m11 = 2;
    scale.m22 = -3;
    scale.dx = 5;
    Matrix shift;
    shift.dx = 1;
    shift.dy = 2;
    const Matrix both = scale.Then(shift);
    double x = 1, y = 1;
    both.Apply(x, y);
    EXPECT_DOUBLE_EQ(x, 8);   // 1*2 + 5 + 1
    EXPECT_DOUBLE_EQ(y, -1);  // 1*-3 + 2
    Matrix inverse;
    ASSERT_TRUE(both.Invert(inverse));
    inverse.Apply(x, y);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    Matrix singular;
    singular.m22 = 0;
    EXPECT_FALSE(singular.Invert(inverse));
}
