#include <uisupport/DibSection.h>
#include <uisupport/MemoryDCPool.h>
#include <uisupport/OffScreenBuffer.h>
#include <uisupport/OffScreenBufferDC.h>

#include <gtest/gtest.h>

#include <vector>


namespace {

bool IsLiveDC(HDC hDC) {
    return ::GetObjectType(hDC) == OBJ_MEMDC;
}

}  // namespace

TEST(MemoryDCPool, KeepsTheFourReleasedLastAndDeletesTheOneDisplacedFromTheLastSlot) {
    CMemoryDCPool pool;
    std::vector<HDC> dcs;
    for (int i = 0; i < 5; ++i) dcs.push_back(pool.AcquireDC());
    for (HDC hDC : dcs) ASSERT_TRUE(IsLiveDC(hDC));
    for (HDC hDC : dcs) pool.ReleaseDC(hDC);

    EXPECT_FALSE(IsLiveDC(dcs[0])) << "the first released is pushed out of slot 3 and deleted";
    // Slot order is the order of release, latest first.
    EXPECT_EQ(pool.AcquireDC(), dcs[4]);
    EXPECT_EQ(pool.AcquireDC(), dcs[3]);
    EXPECT_EQ(pool.AcquireDC(), dcs[2]);
    EXPECT_EQ(pool.AcquireDC(), dcs[1]);
    HDC fresh = pool.AcquireDC();
    EXPECT_TRUE(IsLiveDC(fresh));
    for (HDC hDC : {dcs[1], dcs[2], dcs[3], dcs[4], fresh}) pool.ReleaseDC(hDC);
}

TEST(MemoryDCPool, AcquireTakesTheFirstHeldSlotAndReleasingNullChangesNothing) {
    CMemoryDCPool pool;
    HDC a = pool.AcquireDC();
    HDC b = pool.AcquireDC();
    pool.ReleaseDC(a);
    pool.ReleaseDC(nullptr);
    pool.ReleaseDC(b);  // slot 0 = b, slot 1 = a
    EXPECT_EQ(pool.AcquireDC(), b);
    pool.ReleaseDC(b);
    EXPECT_EQ(pool.AcquireDC(), b);
    EXPECT_EQ(pool.AcquireDC(), a);
    pool.ReleaseDC(a);
    pool.ReleaseDC(b);
}

TEST(DibSection, NestedUsesShareOneDCAndDeselectOnlyAfterTheLast) {
    CDibSection dib;
    ASSERT_TRUE(dib.Create(8, 4));
    HBITMAP hBitmap = dib.GetSafeHandle();

    HDC first = dib.GetDC();
    HDC second = dib.GetDC();
    EXPECT_EQ(first, second);
    EXPECT_EQ(::GetCurrentObject(first, OBJ_BITMAP), hBitmap);
    dib.ReleaseDC();
    EXPECT_EQ(::GetCurrentObject(first, OBJ_BITMAP), hBitmap);
    dib.ReleaseDC();
    EXPECT_NE(::GetCurrentObject(first, OBJ_BITMAP), hBitmap);
    // A stray release does not unbalance the next use.
    dib.ReleaseDC();
    HDC again = dib.GetDC();
    EXPECT_EQ(::GetCurrentObject(again, OBJ_BITMAP), hBitmap);
    dib.ReleaseDC();
}

TEST(DibSection, CreateMakesABottomUp24BitSectionAndFailsOnABadSize) {
    CDibSection dib;
    ASSERT_TRUE(dib.Create(100, 50));
    DIBSECTION ds{};
    ASSERT_EQ(::GetObjectA(dib.GetSafeHandle(), sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
    EXPECT_EQ(ds.dsBmih.biHeight, 50);
    EXPECT_EQ(dib.GetSize(), CSize(100, 50));

    CDibSection bad;
    EXPECT_FALSE(bad.Create(0, 10));
    EXPECT_TRUE(bad.IsEmpty());
    EXPECT_EQ(bad.GetSize(), CSize(0, 0));
    EXPECT_EQ(bad.GetPixel(0, 0), CLR_INVALID);
}

TEST(OffScreenBuffer, DrawWithoutTargetCopiesTheWholeBufferToTheOrigin) {
    COffScreenBuffer buffer;
    CRect target(0, 0, 120, 70);
    EXPECT_FALSE(buffer.Draw(nullptr)) << "an empty buffer draws nothing";
    ASSERT_TRUE(buffer.Create(100, 50));
    EXPECT_EQ(buffer.GetSize(), CSize(100, 50));
    {
        COffScreenBufferDC dc(buffer);
        EXPECT_EQ(buffer.GetDCCount(), 1);
        dc.FillSolidRect(0, 0, 100, 50, RGB(200, 0, 0));
    }
    EXPECT_EQ(buffer.GetDCCount(), 0);

    COffScreenBuffer screen;
    ASSERT_TRUE(screen.Create(target.Width(), target.Height()));
    COffScreenBufferDC out(screen);
    out.FillSolidRect(target, RGB(255, 255, 255));
    ASSERT_TRUE(buffer.Draw(&out));
    EXPECT_EQ(out.GetPixel(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(out.GetPixel(99, 49), RGB(200, 0, 0));
    EXPECT_EQ(out.GetPixel(100, 20), RGB(255, 255, 255));
    EXPECT_EQ(out.GetPixel(20, 50), RGB(255, 255, 255));

    // A source offset is read in the buffer DC's logical coordinates.
    COffScreenBuffer sub;
    ASSERT_TRUE(sub.Create(10, 10));
    {
        COffScreenBufferDC dc(sub);
        dc.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 255));
        dc.FillSolidRect(5, 5, 5, 5, RGB(0, 255, 0));
    }
    CRect corner(110, 60, 115, 65);
    ASSERT_TRUE(sub.Draw(&out, &corner, 5, 5));
    EXPECT_EQ(out.GetPixel(110, 60), RGB(0, 255, 0));
    EXPECT_EQ(out.GetPixel(114, 64), RGB(0, 255, 0));
    EXPECT_EQ(out.GetPixel(115, 65), RGB(255, 255, 255));
}

TEST(OffScreenBufferDC, TextLandsInTheBufferAndTheStateIsRestored) {
    COffScreenBuffer buffer;
    ASSERT_TRUE(buffer.Create(60, 30));
    int blackPixels = 0;
    {
        COffScreenBufferDC dc(buffer);
        EXPECT_EQ(dc.m_hDC, dc.m_hAttribDC);
        dc.FillSolidRect(0, 0, 60, 30, RGB(255, 255, 255));
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        dc.SetWindowOrg(-5, -5);
        EXPECT_TRUE(dc.TextOut(0, 0, CString("Wx")));
        CRect r(0, 0, 50, 20);
        EXPECT_GT(dc.DrawText(CString("W"), &r, DT_LEFT | DT_TOP), 0);
    }
    {
        COffScreenBufferDC dc(buffer);
        EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0)) << "the state saved on opening comes back on closing";
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x)
                if (dc.GetPixel(x, y) == RGB(0, 0, 0)) ++blackPixels;
        EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 255, 255)) << "text is offset by the window origin";
    }
    EXPECT_GT(blackPixels, 10);
}
