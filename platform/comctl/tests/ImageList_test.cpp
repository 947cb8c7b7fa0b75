// Image-list storage: counts as images are added, replaced and removed, the
// cells GetImageInfo reports, the depths and masks of the bitmaps, masks
// made from a colour, Merge and Duplicate.
#include "ImageListTestSupport.h"

#include <platform/gdi/Bitmap.h>
#include <platform/gdi/Icon.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace imagelist_test;

namespace {

// The stored colour and mask bit of pixel (x, y) of image i.
struct Stored {
    COLORREF color;
    bool masked;
};
Stored StoredPixel(HIMAGELIST himl, int i, int x, int y) {
    IMAGEINFO info{};
    EXPECT_TRUE(ImageList_GetImageInfo(himl, i, &info));
    auto image = platform::gdi::LookupBitmap(info.hbmImage);
    auto mask = info.hbmMask ? platform::gdi::LookupBitmap(info.hbmMask) : nullptr;
    const int px = info.rcImage.left + x, py = info.rcImage.top + y;
    return Stored{image->Pixels().GetColor(px, py), mask && mask->Pixels().GetRaw(px, py) != 0};
}

TEST(ImageList, CountsFollowAddReplaceAndRemove) {
    HIMAGELIST himl = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1);
    ASSERT_NE(himl, nullptr);
    Dib three(12, 4), one(4, 4), narrow(3, 4);
    three.Fill(kRed);
    one.Fill(kGreen);
    narrow.Fill(kBlue);

    EXPECT_EQ(ImageList_Add(himl, three.handle, nullptr), 0);  // three images in a 12-wide bitmap
    EXPECT_EQ(ImageList_GetImageCount(himl), 3);
    EXPECT_EQ(ImageList_AddMasked(himl, one.handle, kWhite), 3);
    EXPECT_EQ(ImageList_Add(himl, narrow.handle, nullptr), 4);  // narrower than one image: one
    EXPECT_EQ(ImageList_GetImageCount(himl), 5);

    EXPECT_TRUE(ImageList_Replace(himl, 1, one.handle, nullptr));
    EXPECT_EQ(StoredPixel(himl, 1, 0, 0).color, kGreen);
    EXPECT_FALSE(ImageList_Replace(himl, 5, one.handle, nullptr));

    EXPECT_TRUE(ImageList_Remove(himl, 0));  // later images move down
    EXPECT_EQ(ImageList_GetImageCount(himl), 4);
    EXPECT_EQ(StoredPixel(himl, 0, 0, 0).color, kGreen);
    EXPECT_EQ(StoredPixel(himl, 3, 2, 0).color, kBlue);
    EXPECT_EQ(StoredPixel(himl, 3, 3, 0).color, kBlack);  // the part the narrow bitmap left blank
    EXPECT_FALSE(ImageList_Remove(himl, 4));

    EXPECT_TRUE(ImageList_SetImageCount(himl, 6));
    EXPECT_EQ(ImageList_GetImageCount(himl), 6);
    EXPECT_EQ(StoredPixel(himl, 5, 0, 0).color, kBlack);
    EXPECT_TRUE(ImageList_RemoveAll(himl));
    EXPECT_EQ(ImageList_GetImageCount(himl), 0);

    EXPECT_TRUE(ImageList_SetIconSize(himl, 8, 8));
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(himl, &cx, &cy));
    EXPECT_EQ(cx, 8);
    EXPECT_EQ(cy, 8);
    EXPECT_TRUE(ImageList_Destroy(himl));
}

TEST(ImageList, BadHandlesAndArgumentsFail) {
    Dib dib(4, 4);
    EXPECT_EQ(ImageList_Create(0, 4, ILC_COLOR, 1, 1), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    HIMAGELIST himl = ImageList_Create(4, 4, ILC_COLOR, 1, 1);
    EXPECT_TRUE(ImageList_Destroy(himl));
    EXPECT_FALSE(ImageList_Destroy(himl));
    EXPECT_EQ(ImageList_Add(himl, dib.handle, nullptr), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(ImageList_GetImageCount(himl), 0);

    // Absurd sizes fail instead of allocating; a huge grow step still adds.
    EXPECT_EQ(ImageList_Create(100000, 100000, ILC_COLOR32, 1, 1), nullptr);
    himl = ImageList_Create(4, 4, ILC_COLOR, 1, 0x7FFFFFFF);
    EXPECT_EQ(ImageList_Add(himl, dib.handle, nullptr), 0);
    EXPECT_EQ(ImageList_Add(himl, dib.handle, nullptr), 1);
    EXPECT_FALSE(ImageList_SetImageCount(himl, 0x7FFFFFF0u));
    EXPECT_EQ(ImageList_GetImageCount(himl), 2);
    EXPECT_EQ(ImageList_Add(himl, reinterpret_cast<HBITMAP>(0x1234), nullptr), -1);
    IMAGEINFO info;
    EXPECT_FALSE(ImageList_GetImageInfo(himl, 2, &info));  // past the last image
    EXPECT_FALSE(ImageList_SetOverlayImage(himl, 2, 1));
    EXPECT_FALSE(ImageList_SetOverlayImage(himl, 0, 16));  // overlays are 1 to 15
    ImageList_Destroy(himl);
}

TEST(ImageList, ImageInfoGivesTheCellOfEachImage) {
    HIMAGELIST himl = ImageList_Create(16, 10, ILC_COLOR8 | ILC_MASK, 2, 3);
    Dib strip(16 * 6, 10);
    ASSERT_EQ(ImageList_Add(himl, strip.handle, nullptr), 0);
    // Four images a row, as the bitmaps are laid out.
    const struct {
        int index;
        RECT rect;
    } cases[] = {
        {0, {0, 0, 16, 10}},
        {3, {48, 0, 64, 10}},
        {4, {0, 10, 16, 20}},
        {5, {16, 10, 32, 20}},
    };
    for (const auto& c : cases) {
        IMAGEINFO info{};
        ASSERT_TRUE(ImageList_GetImageInfo(himl, c.index, &info)) << c.index;
        EXPECT_EQ(info.rcImage.left, c.rect.left) << c.index;
        EXPECT_EQ(info.rcImage.top, c.rect.top) << c.index;
        EXPECT_EQ(info.rcImage.right, c.rect.right) << c.index;
        EXPECT_EQ(info.rcImage.bottom, c.rect.bottom) << c.index;
        EXPECT_NE(info.hbmMask, nullptr);
        BITMAP bm{};
        ASSERT_EQ(GetObject(info.hbmImage, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
        EXPECT_EQ(bm.bmWidth, 64);
        EXPECT_GE(bm.bmHeight, 20);
    }
    ImageList_Destroy(himl);
}

TEST(ImageList, DepthFlagsChooseTheImageBitmap) {
    const struct {
        UINT flags;
        int bitsPerPixel;
        bool section;
    } cases[] = {
        {ILC_COLOR, 4, true},   {ILC_COLOR4, 4, true},   {ILC_COLOR8, 8, true},       {ILC_COLOR16, 16, true},
        {ILC_COLOR24, 24, true}, {ILC_COLOR32, 32, true}, {ILC_COLORDDB, 32, false},
    };
    Dib dib(2, 2);
    for (const auto& c : cases) {
        HIMAGELIST himl = ImageList_Create(2, 2, c.flags, 1, 1);
        ASSERT_EQ(ImageList_Add(himl, dib.handle, nullptr), 0);
        IMAGEINFO info{};
        ASSERT_TRUE(ImageList_GetImageInfo(himl, 0, &info));
        auto bitmap = platform::gdi::LookupBitmap(info.hbmImage);
        EXPECT_EQ(bitmap->BitsPerPixel(), c.bitsPerPixel) << c.flags;
        EXPECT_EQ(bitmap->IsDibSection(), c.section) << c.flags;
        EXPECT_EQ(info.hbmMask, nullptr) << "no ILC_MASK";
        ImageList_Destroy(himl);
    }
}

TEST(ImageList, AddMaskedMasksAndBlackensTheMaskColour) {
    HIMAGELIST himl = ImageList_Create(3, 2, ILC_COLOR24 | ILC_MASK, 1, 1);
    Dib dib(3, 2);
    dib.Paint({"mrm", "gmb"});
    ASSERT_EQ(ImageList_AddMasked(himl, dib.handle, kMagenta), 0);
    const struct {
        int x, y;
        COLORREF color;
        bool masked;
    } pixels[] = {
        {0, 0, kBlack, true}, {1, 0, kRed, false}, {2, 0, kBlack, true},
        {0, 1, kGreen, false}, {1, 1, kBlack, true}, {2, 1, kBlue, false},
    };
    for (const auto& p : pixels) {
        const Stored s = StoredPixel(himl, 0, p.x, p.y);
        EXPECT_EQ(s.color, p.color) << p.x << "," << p.y;
        EXPECT_EQ(s.masked, p.masked) << p.x << "," << p.y;
    }
    // CLR_DEFAULT takes the top-left pixel's colour.
    dib.Paint({"gbg", "ggr"});
    ASSERT_EQ(ImageList_AddMasked(himl, dib.handle, CLR_DEFAULT), 1);
    EXPECT_TRUE(StoredPixel(himl, 1, 2, 0).masked);
    EXPECT_FALSE(StoredPixel(himl, 1, 1, 0).masked);
    ImageList_Destroy(himl);
}

TEST(ImageList, AddTakesTheMaskBitmap) {
    HIMAGELIST himl = ImageList_Create(2, 1, ILC_COLOR32 | ILC_MASK, 1, 1);
    Dib image(2, 1), mask(2, 1);
    image.Paint({"rg"});
    mask.Paint({"wk"});  // white is transparent
    ASSERT_EQ(ImageList_Add(himl, image.handle, mask.handle), 0);
    EXPECT_TRUE(StoredPixel(himl, 0, 0, 0).masked);
    EXPECT_FALSE(StoredPixel(himl, 0, 1, 0).masked);
    EXPECT_EQ(StoredPixel(himl, 0, 1, 0).color, kGreen);
    ImageList_Destroy(himl);
}

TEST(ImageList, IconsStoreTheirMask) {
    // A 2x2 icon: opaque red on the left column, transparent on the right.
    std::vector<platform::gdi::Bgra> color{0xFFFF0000u, 0, 0xFFFF0000u, 0};
    std::vector<std::uint8_t> andMask{0, 1, 0, 1};
    HICON icon = platform::gdi::InsertIcon(std::make_shared<platform::gdi::IconObject>(
        2, 2, std::move(color), std::move(andMask), false, false, true, POINT{1, 1}));
    HIMAGELIST himl = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 1, 1);
    EXPECT_EQ(ImageList_AddIcon(himl, icon), 0);
    EXPECT_EQ(ImageList_ReplaceIcon(himl, 0, icon), 0);
    EXPECT_EQ(ImageList_ReplaceIcon(himl, 3, icon), -1);
    EXPECT_EQ(StoredPixel(himl, 0, 0, 1).color, kRed);
    EXPECT_TRUE(StoredPixel(himl, 0, 1, 1).masked);

    // And come back out as icons with the same mask.
    HICON back = ImageList_GetIcon(himl, 0, ILD_TRANSPARENT);
    auto object = platform::gdi::LookupIcon(back);
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->MaskAt(0, 0));
    EXPECT_TRUE(object->MaskAt(1, 0));
    EXPECT_EQ(object->ColorAt(0, 0) & 0xFFFFFFu, 0xFF0000u);
    DestroyIcon(back);
    DestroyIcon(icon);
    ImageList_Destroy(himl);
}

TEST(ImageList, MergeCoversBothImages) {
    HIMAGELIST big = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
    HIMAGELIST small = ImageList_Create(8, 8, ILC_COLOR24 | ILC_MASK, 1, 1);
    Dib a(16, 16), b(8, 8);
    a.Fill(kRed);
    b.Fill(kBlue);
    ImageList_Add(big, a.handle, nullptr);
    ImageList_Add(small, b.handle, nullptr);
    const struct {
        int dx, dy, cx, cy;
        POINT red, blue, clear;  // a pixel of each part of the merged image
    } cases[] = {
        {4, 4, 16, 16, {0, 0}, {4, 4}, {-1, -1}},
        {12, -4, 20, 20, {0, 4}, {12, 0}, {19, 19}},
        {-3, -2, 19, 18, {18, 17}, {0, 0}, {-1, -1}},
    };
    for (const auto& c : cases) {
        HIMAGELIST merged = ImageList_Merge(big, 0, small, 0, c.dx, c.dy);
        ASSERT_NE(merged, nullptr);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(merged, &cx, &cy);
        EXPECT_EQ(cx, c.cx) << c.dx << "," << c.dy;
        EXPECT_EQ(cy, c.cy) << c.dx << "," << c.dy;
        EXPECT_EQ(ImageList_GetImageCount(merged), 1);
        EXPECT_EQ(StoredPixel(merged, 0, c.red.x, c.red.y).color, kRed);
        EXPECT_EQ(StoredPixel(merged, 0, c.blue.x, c.blue.y).color, kBlue);  // the second image is on top
        if (c.clear.x >= 0) {
            EXPECT_TRUE(StoredPixel(merged, 0, c.clear.x, c.clear.y).masked);
        }
        ImageList_Destroy(merged);
    }
    EXPECT_EQ(ImageList_Merge(big, 1, small, 0, 0, 0), nullptr);
    ImageList_Destroy(big);
    ImageList_Destroy(small);
}

TEST(ImageList, DuplicateCopiesImagesAndSettings) {
    HIMAGELIST himl = ImageList_Create(2, 1, ILC_COLOR16 | ILC_MASK, 1, 1);
    Dib dib(10, 1);
    dib.Paint({"rrggbbwwmk"});
    ImageList_AddMasked(himl, dib.handle, kMagenta);
    ImageList_SetBkColor(himl, kYellow);
    HIMAGELIST copy = ImageList_Duplicate(himl);
    ImageList_Destroy(himl);
    ASSERT_EQ(ImageList_GetImageCount(copy), 5);
    EXPECT_EQ(ImageList_GetBkColor(copy), kYellow);
    EXPECT_EQ(StoredPixel(copy, 2, 0, 0).color, kBlue);
    EXPECT_TRUE(StoredPixel(copy, 4, 0, 0).masked);
    EXPECT_FALSE(StoredPixel(copy, 4, 1, 0).masked);
    ImageList_Destroy(copy);
}

}  // namespace

namespace {

// A 24-bpp bottom-up .bmp file of one row of colours.
std::string WriteBmp(const std::string& name, const std::vector<COLORREF>& row) {
    const int width = static_cast<int>(row.size());
    const int stride = (width * 3 + 3) & ~3;
    std::vector<BYTE> file(54 + stride, 0);
    const auto put32 = [&](size_t at, DWORD v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<DWORD>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<DWORD>(width));
    put32(22, 1);
    file[26] = 1;   // planes
    file[28] = 24;  // bits per pixel
    for (int x = 0; x < width; ++x) {
        file[54 + x * 3] = GetBValue(row[x]);
        file[55 + x * 3] = GetGValue(row[x]);
        file[56 + x * 3] = GetRValue(row[x]);
    }
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    return path;
}

TEST(ImageListLoad, BitmapFileCutIntoMaskedImages) {
    const std::string path = WriteBmp("imagelist_load_" + std::to_string(::getpid()) + ".bmp",
                                      {kRed, kMagenta, kRed, kRed, kGreen, kMagenta, kGreen, kGreen});
    HIMAGELIST himl = ImageList_LoadImageA(nullptr, path.c_str(), 4, 1, kMagenta, IMAGE_BITMAP, LR_LOADFROMFILE);
    ASSERT_NE(himl, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(himl), 2);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(himl, &cx, &cy);
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 1);
    EXPECT_EQ(StoredPixel(himl, 1, 0, 0).color, kGreen);
    EXPECT_TRUE(StoredPixel(himl, 1, 1, 0).masked);
    EXPECT_FALSE(StoredPixel(himl, 1, 2, 0).masked);
    ImageList_Destroy(himl);

    // CLR_NONE makes no mask.
    himl = ImageList_LoadImageA(nullptr, path.c_str(), 4, 1, CLR_NONE, IMAGE_BITMAP, LR_LOADFROMFILE);
    IMAGEINFO info{};
    ASSERT_TRUE(ImageList_GetImageInfo(himl, 0, &info));
    EXPECT_EQ(info.hbmMask, nullptr);
    ImageList_Destroy(himl);
    std::filesystem::remove(path);

    EXPECT_EQ(ImageList_LoadImageA(nullptr, "/nonexistent/none.bmp", 4, 1, CLR_NONE, IMAGE_BITMAP, LR_LOADFROMFILE),
              nullptr);
    EXPECT_EQ(ImageList_LoadImageA(nullptr, path.c_str(), 4, 1, CLR_NONE, 7, LR_LOADFROMFILE), nullptr);
}

}  // namespace
