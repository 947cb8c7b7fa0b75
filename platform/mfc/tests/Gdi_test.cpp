// The GDI object classes: permanent and temporary objects behind handles,
// creation failures, and the point-size fonts.
#include <afxwin.h>

#include "AfxThrow.h"

#include <gtest/gtest.h>

namespace {

TEST(GdiObject, FromHandleWrapsForeignHandlesInTemporariesOfTheirClass) {
    EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);
    EXPECT_EQ(CPen::FromHandle(nullptr), nullptr);

    HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    CGdiObject* temporary = CGdiObject::FromHandle(hPen);
    ASSERT_NE(temporary, nullptr);
    EXPECT_TRUE(temporary->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(CGdiObject::FromHandle(hPen), temporary);  // one temporary per handle
    EXPECT_EQ(CBrush::FromHandle(reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)))->GetObjectType(),
              static_cast<UINT>(OBJ_BRUSH));

    // Deleting the temporaries leaves the handles alone.
    CGdiObject::DeleteTempMap();
    EXPECT_EQ(::GetObjectType(hPen), static_cast<DWORD>(OBJ_PEN));
    ::DeleteObject(hPen);
}

TEST(GdiObject, AttachedObjectsOwnTheirHandles) {
    HGDIOBJ handle = nullptr;
    {
        CPen pen(PS_DASH, 0, RGB(255, 0, 0));
        handle = pen.GetSafeHandle();
        EXPECT_EQ(CGdiObject::FromHandle(handle), &pen);
        LOGPEN logPen{};
        EXPECT_EQ(pen.GetLogPen(&logPen), static_cast<int>(sizeof(LOGPEN)));
        EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_DASH));
        EXPECT_EQ(logPen.lopnColor, RGB(255, 0, 0));
    }
    EXPECT_EQ(::GetObjectType(handle), 0u) << "the destructor deletes the pen";

    CBrush brush;
    EXPECT_FALSE(brush.DeleteObject());  // nothing attached
    ASSERT_TRUE(brush.CreateSolidBrush(RGB(0, 0, 255)));
    HGDIOBJ detached = brush.Detach();
    EXPECT_EQ(brush.GetSafeHandle(), nullptr);
    EXPECT_NE(CGdiObject::FromHandle(detached), &brush);
    CGdiObject::DeleteTempMap();
    EXPECT_TRUE(::DeleteObject(detached));

}

TEST(GdiObject, FailedCreationReturnsFalseOrThrows) {
    CBitmap empty;
    CBrush brush;
    EXPECT_FALSE(brush.CreatePatternBrush(&empty));
    EXPECT_EQ(brush.GetSafeHandle(), nullptr);
    EXPECT_AFX_THROW(CBrush(&empty), CResourceException);
    CRgn rgn;
    EXPECT_FALSE(rgn.CreatePolygonRgn(nullptr, 0, ALTERNATE));
    CFont font;
    EXPECT_FALSE(font.CreateFontIndirect(nullptr));
}

TEST(GdiFont, PointFontsAreTenthsOfAPointOnTheDevice) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    const struct {
        int mapMode;
        int tenths;
        LONG height;
    } cases[] = {
        {MM_TEXT, 120, -16},   // 12 points at 96 dpi
        {MM_TEXT, 100, -13},   // 13.33 rounds down
        {MM_TEXT, 75, -10},    // exactly 10
        {MM_TWIPS, 120, -240},  // 16 pixels as twips of the mapping
    };
    for (const auto& c : cases) {
        dc.SetMapMode(c.mapMode);
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(c.tenths, "Arial", &dc));
        LOGFONT logFont{};
        ASSERT_EQ(font.GetLogFont(&logFont), static_cast<int>(sizeof(LOGFONT)));
        EXPECT_EQ(logFont.lfHeight, c.height) << c.mapMode << " " << c.tenths;
        EXPECT_STREQ(logFont.lfFaceName, "Arial");
    }
    CFont screen;
    ASSERT_TRUE(screen.CreatePointFont(120, "Arial"));  // no DC: the screen's resolution
    LOGFONT logFont{};
    screen.GetLogFont(&logFont);
    EXPECT_EQ(logFont.lfHeight, -16);
}

TEST(GdiRegion, OperationsWorkOnTheAttachedRegion) {
    CRgn a, b, sum, copy;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgn(5, 5, 20, 20));
    ASSERT_TRUE(sum.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(sum.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    CRect box;
    EXPECT_EQ(sum.GetRgnBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(0, 0, 20, 20));
    EXPECT_TRUE(sum.PtInRegion(CPoint(15, 15)));
    EXPECT_FALSE(sum.PtInRegion(15, 2));
    ASSERT_TRUE(copy.CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(copy.CopyRgn(&sum), COMPLEXREGION);
    EXPECT_TRUE(copy.EqualRgn(&sum));
    EXPECT_EQ(copy.OffsetRgn(CPoint(1, 0)), COMPLEXREGION);
    EXPECT_FALSE(copy.EqualRgn(&sum));
}

TEST(GdiPalette, EntryCountComesFromTheObject) {
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[2];
    } logPalette{};
    logPalette.header.palVersion = 0x300;
    logPalette.header.palNumEntries = 3;
    logPalette.header.palPalEntry[0] = {255, 0, 0, 0};
    logPalette.more[0] = {0, 255, 0, 0};
    logPalette.more[1] = {0, 0, 255, 0};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&logPalette.header));
    EXPECT_EQ(palette.GetEntryCount(), 3);
    EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(0, 250, 5)), 1u);
    EXPECT_TRUE(palette.ResizePalette(5));
    EXPECT_EQ(palette.GetEntryCount(), 5);
}

}  // namespace
