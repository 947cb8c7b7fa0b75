// CImageList over the image-list functions: ownership, temporaries and
// drawing through a CDC.
#include <afxcmn.h>

#include <gtest/gtest.h>

namespace {

TEST(CImageList, OwnsItsListAndWrapsOthers) {
    HIMAGELIST handle = nullptr;
    {
        CImageList list;
        ASSERT_TRUE(list.Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1));
        handle = list.GetSafeHandle();
        EXPECT_EQ(CImageList::FromHandlePermanent(handle), &list);
        EXPECT_EQ(CImageList::FromHandle(handle), &list);
        CImageList copy;
        ASSERT_TRUE(copy.Create(&list));
        EXPECT_NE(copy.GetSafeHandle(), handle);
    }
    EXPECT_EQ(ImageList_GetImageCount(handle), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << "destroyed with its object";

    HIMAGELIST foreign = ImageList_Create(4, 4, ILC_COLOR, 1, 1);
    CImageList* temporary = CImageList::FromHandle(foreign);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(CImageList::FromHandlePermanent(foreign), nullptr);
    CImageList::DeleteTempMap();
    EXPECT_TRUE(ImageList_Destroy(foreign)) << "temporaries leave their lists alone";
    EXPECT_EQ(CImageList::FromHandle(nullptr), nullptr);
}

TEST(CImageList, AddsBitmapsAndDrawsThroughADC) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap canvas, image;
    ASSERT_TRUE(canvas.CreateBitmap(4, 2, 1, 32, nullptr));
    const std::uint32_t pixels[] = {0x00FF0000, 0x00FF00FF, 0x0000FF00, 0x00FF00FF};  // red, magenta, green, magenta
    ASSERT_TRUE(image.CreateBitmap(4, 1, 1, 32, pixels));
    CImageList list;
    ASSERT_TRUE(list.Create(2, 1, ILC_COLOR24 | ILC_MASK, 2, 1));
    EXPECT_EQ(list.Add(&image, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);

    CBitmap* old = dc.SelectObject(&canvas);
    dc.FillSolidRect(0, 0, 4, 2, RGB(0, 0, 255));
    EXPECT_TRUE(list.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_TRUE(list.DrawEx(&dc, 1, CPoint(2, 1), CSize(0, 0), RGB(255, 255, 255), CLR_NONE, ILD_NORMAL));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(3, 1), RGB(255, 255, 255));
    dc.SelectObject(old);
    CGdiObject::DeleteTempMap();
}

}  // namespace
