// CDC through memory DCs: the objects selection returns, temporary DCs,
// the split between the output and attribute contexts, the HIMETRIC
// conversions, and drawing through CDC against the same direct calls.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A memory DC drawing into a 32-bpp top-down DIB section of its own.
struct MemoryDC {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* bits = nullptr;
    int width, height;
    MemoryDC(int w, int h) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<std::uint32_t*>(p);
        for (int i = 0; i < w * h; ++i) bits[i] = 0x00FFFFFF;
        dc = ::CreateCompatibleDC(nullptr);
        old = ::SelectObject(dc, bitmap);
    }
    ~MemoryDC() {
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::DeleteObject(bitmap);
    }
    COLORREF At(int x, int y) const {
        const std::uint32_t p = bits[y * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    bool SamePixels(const MemoryDC& other) const {
        return std::memcmp(bits, other.bits, sizeof(std::uint32_t) * width * height) == 0;
    }
};

TEST(DC, SelectObjectReturnsThePreviousObjects) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 32, nullptr));
    CBitmap* stockBitmap = dc.SelectObject(&bitmap);
    ASSERT_NE(stockBitmap, nullptr);  // a temporary for the DC's first bitmap
    EXPECT_NE(stockBitmap, &bitmap);
    EXPECT_EQ(dc.GetCurrentBitmap(), &bitmap);

    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    ASSERT_NE(oldPen, nullptr);
    EXPECT_EQ(AfxGetSafeGdiHandle(oldPen), ::GetStockObject(BLACK_PEN));
    EXPECT_TRUE(oldPen->IsKindOf(RUNTIME_CLASS(CPen)));
    EXPECT_EQ(dc.SelectObject(oldPen), &pen);  // the permanent object comes back

    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    ASSERT_NE(oldBrush, nullptr);
    EXPECT_EQ(AfxGetSafeGdiHandle(oldBrush), ::GetStockObject(WHITE_BRUSH));

    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 4, 4));
    EXPECT_EQ(dc.SelectObject(&rgn), SIMPLEREGION);
    CRect clip;
    EXPECT_EQ(dc.GetClipBox(&clip), SIMPLEREGION);
    EXPECT_EQ(clip, CRect(0, 0, 4, 4));

    EXPECT_EQ(dc.SelectObject(stockBitmap), &bitmap);
    CGdiObject::DeleteTempMap();
}

TEST(DC, TemporaryDCsWrapForeignHandles) {
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
    HDC hdc = ::CreateCompatibleDC(nullptr);
    CDC* temporary = CDC::FromHandle(hdc);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hDC, hdc);
    EXPECT_EQ(temporary->m_hAttribDC, hdc);
    EXPECT_EQ(CDC::FromHandle(hdc), temporary);
    CDC::DeleteTempMap();
    EXPECT_EQ(::GetDeviceCaps(hdc, LOGPIXELSX), 96) << "the DC outlives its temporary";

    CDC attached;
    ASSERT_TRUE(attached.Attach(hdc));
    EXPECT_EQ(CDC::FromHandle(hdc), &attached);
    EXPECT_EQ(attached.Detach(), hdc);
    EXPECT_EQ(attached.GetSafeHdc(), nullptr);
    EXPECT_TRUE(::DeleteDC(hdc));
    CDC empty;
    EXPECT_FALSE(empty.IsPrinting());
    EXPECT_EQ(empty.SetTextColor(RGB(1, 2, 3)), CLR_INVALID) << "no DC: the platform's failure";
    EXPECT_FALSE(empty.DeleteDC());
}

// Output goes to m_hDC; queries to m_hAttribDC; setters change both.
TEST(DC, OutputAndAttributeContextsSplitTheCalls) {
    MemoryDC output(8, 8), attrib(8, 8);
    CDC dc;
    dc.SetOutputDC(output.dc);
    dc.SetAttribDC(attrib.dc);

    ::SetTextColor(attrib.dc, RGB(0, 255, 0));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 255, 0));
    EXPECT_EQ(dc.SetTextColor(RGB(255, 0, 0)), RGB(0, 255, 0)) << "the attribute DC's previous colour";
    EXPECT_EQ(::GetTextColor(output.dc), RGB(255, 0, 0));
    EXPECT_EQ(::GetTextColor(attrib.dc), RGB(255, 0, 0));

    ::SetMapMode(attrib.dc, MM_TWIPS);
    EXPECT_EQ(dc.GetMapMode(), MM_TWIPS);
    CPoint point(1440, -1440);
    dc.LPtoDP(&point);
    EXPECT_EQ(point, CPoint(96, 96)) << "mapped by the attribute DC";
    EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_TWIPS);
    EXPECT_EQ(::GetMapMode(output.dc), MM_TEXT);

    dc.SetPixel(2, 3, RGB(0, 0, 255));
    EXPECT_EQ(output.At(2, 3), RGB(0, 0, 255));
    EXPECT_EQ(attrib.At(2, 3), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(2, 3), RGB(0, 0, 255)) << "pixels are read from the output DC";

    dc.MoveTo(1, 1);
    dc.LineTo(5, 1);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(5, 1)) << "the attribute DC follows the pen";
    EXPECT_EQ(output.At(4, 1), RGB(0, 0, 0));
    EXPECT_EQ(attrib.At(4, 1), RGB(255, 255, 255));

    CFont small, large;
    ASSERT_TRUE(small.CreatePointFont(80, "Arial", &dc));
    ASSERT_TRUE(large.CreatePointFont(240, "Arial", &dc));
    ::SelectObject(output.dc, large.GetSafeHandle());
    ::SelectObject(attrib.dc, small.GetSafeHandle());
    EXPECT_LT(dc.GetTextExtent("Word").cx, dc.GetOutputTextExtent(CString("Word")).cx);
    TEXTMETRIC attribMetrics{}, outputMetrics{};
    dc.GetTextMetrics(&attribMetrics);
    dc.GetOutputTextMetrics(&outputMetrics);
    EXPECT_LT(attribMetrics.tmHeight, outputMetrics.tmHeight);
    ::SelectObject(output.dc, ::GetStockObject(SYSTEM_FONT));
    ::SelectObject(attrib.dc, ::GetStockObject(SYSTEM_FONT));

    EXPECT_EQ(dc.SaveDC(), -1) << "both saved: only the latest state restores both";
    dc.SetBkMode(TRANSPARENT);
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(::GetBkMode(output.dc), OPAQUE);
    EXPECT_EQ(::GetBkMode(attrib.dc), OPAQUE);

    dc.ReleaseOutputDC();
    dc.ReleaseAttribDC();
}

TEST(DC, DrawingThroughCDCMatchesTheDirectCalls) {
    MemoryDC direct(40, 20), wrapped(40, 20);
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
    HBRUSH brush = ::CreateSolidBrush(RGB(0, 0, 200));
    HGDIOBJ oldPen = ::SelectObject(direct.dc, pen);
    HGDIOBJ oldBrush = ::SelectObject(direct.dc, brush);
    ::Rectangle(direct.dc, 2, 2, 12, 9);
    ::SetBkMode(direct.dc, TRANSPARENT);
    ::TextOutA(direct.dc, 14, 2, "Hi", 2);
    ::SelectObject(direct.dc, oldPen);
    ::SelectObject(direct.dc, oldBrush);

    CDC* dc = CDC::FromHandle(wrapped.dc);
    CPen* previousPen = dc->SelectObject(CPen::FromHandle(pen));
    CBrush* previousBrush = dc->SelectObject(CBrush::FromHandle(brush));
    dc->Rectangle(CRect(2, 2, 12, 9));
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(14, 2, CString("Hi"));
    dc->SelectObject(previousPen);
    dc->SelectObject(previousBrush);

    EXPECT_EQ(wrapped.At(2, 2), RGB(200, 0, 0));
    EXPECT_EQ(wrapped.At(5, 5), RGB(0, 0, 200));
    bool inked = false;  // the text drew something
    for (int y = 0; y < 20; ++y)
        for (int x = 14; x < 40; ++x) inked = inked || wrapped.At(x, y) != RGB(255, 255, 255);
    EXPECT_TRUE(inked);
    EXPECT_TRUE(direct.SamePixels(wrapped));
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    ::DeleteObject(pen);
    ::DeleteObject(brush);
}

TEST(DC, SolidAnd3dRectangles) {
    MemoryDC memory(6, 6);
    CDC* dc = CDC::FromHandle(memory.dc);
    dc->FillSolidRect(1, 1, 2, 2, RGB(0, 255, 0));
    EXPECT_EQ(memory.At(1, 1), RGB(0, 255, 0));
    EXPECT_EQ(memory.At(2, 2), RGB(0, 255, 0));
    EXPECT_EQ(memory.At(3, 3), RGB(255, 255, 255));
    EXPECT_EQ(dc->GetBkColor(), RGB(0, 255, 0)) << "FillSolidRect leaves the colour as the background";

    const COLORREF light = RGB(255, 0, 0), dark = RGB(0, 0, 255), white = RGB(255, 255, 255);
    dc->FillSolidRect(0, 0, 6, 6, white);
    dc->Draw3dRect(CRect(0, 0, 4, 4), light, dark);
    const struct {
        int x, y;
        COLORREF color;
    } pixels[] = {{0, 0, light}, {2, 0, light}, {3, 0, dark}, {0, 2, light}, {0, 3, dark},
                  {3, 3, dark},  {1, 1, white}, {4, 4, white}};
    for (const auto& p : pixels) EXPECT_EQ(memory.At(p.x, p.y), p.color) << p.x << "," << p.y;
    CDC::DeleteTempMap();
}

TEST(DC, HalftoneBrushAlternatesPixels) {
    MemoryDC memory(4, 2);
    CDC* dc = CDC::FromHandle(memory.dc);
    CBrush* halftone = CDC::GetHalftoneBrush();
    ASSERT_NE(halftone, nullptr);
    EXPECT_EQ(CDC::GetHalftoneBrush(), halftone);
    CBrush* old = dc->SelectObject(halftone);
    dc->PatBlt(0, 0, 4, 2, PATCOPY);
    dc->SelectObject(old);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    EXPECT_EQ(memory.At(0, 0), black);
    EXPECT_EQ(memory.At(1, 0), white);
    EXPECT_EQ(memory.At(0, 1), white);
    EXPECT_EQ(memory.At(1, 1), black);
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}

TEST(DC, HimetricGoesThroughTheDeviceResolution) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CSize size(96, 48);
    dc.LPtoHIMETRIC(&size);
    EXPECT_EQ(size, CSize(2540, 1270));
    dc.HIMETRICtoLP(&size);
    EXPECT_EQ(size, CSize(96, 48));

    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, -2);  // two device pixels a logical unit
    size = CSize(48, 24);
    dc.LPtoHIMETRIC(&size);
    EXPECT_EQ(size, CSize(2540, 1270));
}

}  // namespace
