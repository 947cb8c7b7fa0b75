// Drawing images into a memory DC: each ILD_* style and background colour
// over a blue canvas, blending, overlays and 32-bpp alpha.
#include "ImageListTestSupport.h"

using namespace imagelist_test;

namespace {

// A 2x2 masked image: red, magenta (masked) / green, masked.  Overlay 1 is
// image 1: yellow top-left, masked elsewhere.
class ImageListDraw : public ::testing::Test {
protected:
    void SetUp() override {
        himl = ImageList_Create(2, 2, ILC_COLOR24 | ILC_MASK, 2, 1);
        Dib dib(4, 2);
        dib.Paint({"rmym", "gmmm"});
        ASSERT_EQ(ImageList_AddMasked(himl, dib.handle, kMagenta), 0);
        ASSERT_TRUE(ImageList_SetOverlayImage(himl, 1, 1));
    }
    void TearDown() override { ImageList_Destroy(himl); }

    // The 2x2 pixels drawn at (1, 1) of a blue 4x4 canvas.
    std::vector<COLORREF> Drawn(const std::function<BOOL(HDC)>& draw) {
        Canvas canvas(4, 4, kBlue);
        EXPECT_TRUE(draw(canvas.dc));
        EXPECT_EQ(canvas.At(0, 0), kBlue);  // nothing outside the image
        EXPECT_EQ(canvas.At(3, 3), kBlue);
        return {canvas.At(1, 1), canvas.At(2, 1), canvas.At(1, 2), canvas.At(2, 2)};
    }

    HIMAGELIST himl = nullptr;
};

TEST_F(ImageListDraw, StylesAndBackgrounds) {
    const struct {
        const char* name;
        COLORREF listBackground;
        UINT style;
        std::vector<COLORREF> expected;
    } cases[] = {
        {"transparent", CLR_NONE, ILD_TRANSPARENT, {kRed, kBlue, kGreen, kBlue}},
        {"transparent ignores the background", kWhite, ILD_TRANSPARENT, {kRed, kBlue, kGreen, kBlue}},
        {"normal without a background is transparent", CLR_NONE, ILD_NORMAL, {kRed, kBlue, kGreen, kBlue}},
        {"normal fills the background", kYellow, ILD_NORMAL, {kRed, kYellow, kGreen, kYellow}},
        {"mask", kYellow, ILD_MASK, {kBlack, kWhite, kBlack, kWhite}},
        {"image ignores the mask", CLR_NONE, ILD_IMAGE, {kRed, kBlack, kGreen, kBlack}},
        {"overlay", CLR_NONE, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(1), {kYellow, kBlue, kGreen, kBlue}},
    };
    for (const auto& c : cases) {
        ImageList_SetBkColor(himl, c.listBackground);
        EXPECT_EQ(Drawn([&](HDC dc) { return ImageList_Draw(himl, 0, dc, 1, 1, c.style); }), c.expected) << c.name;
    }
}

TEST_F(ImageListDraw, DrawExTakesColoursAndPart) {
    // An explicit background replaces the list's; CLR_NONE draws transparently.
    ImageList_SetBkColor(himl, kYellow);
    EXPECT_EQ(Drawn([&](HDC dc) { return ImageList_DrawEx(himl, 0, dc, 1, 1, 0, 0, kWhite, CLR_NONE, ILD_NORMAL); }),
              (std::vector<COLORREF>{kRed, kWhite, kGreen, kWhite}));
    EXPECT_EQ(Drawn([&](HDC dc) { return ImageList_DrawEx(himl, 0, dc, 1, 1, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL); }),
              (std::vector<COLORREF>{kRed, kBlue, kGreen, kBlue}));
    // dx, dy draw the top-left part only.
    EXPECT_EQ(Drawn([&](HDC dc) { return ImageList_DrawEx(himl, 0, dc, 1, 1, 1, 1, kWhite, CLR_NONE, ILD_NORMAL); }),
              (std::vector<COLORREF>{kRed, kBlue, kBlue, kBlue}));
}

TEST_F(ImageListDraw, BlendingMixesImagePixelsOnly) {
    // ILD_BLEND50 with a colour: half image, half blend colour, rounded.
    EXPECT_EQ(Drawn([&](HDC dc) {
                  return ImageList_DrawEx(himl, 0, dc, 1, 1, 0, 0, CLR_NONE, kWhite, ILD_TRANSPARENT | ILD_BLEND50);
              }),
              (std::vector<COLORREF>{RGB(255, 128, 128), kBlue, RGB(128, 255, 128), kBlue}));
    // ILD_BLEND25: a quarter of the blend colour.
    EXPECT_EQ(Drawn([&](HDC dc) {
                  return ImageList_DrawEx(himl, 0, dc, 1, 1, 0, 0, CLR_NONE, kBlack, ILD_TRANSPARENT | ILD_BLEND25);
              }),
              (std::vector<COLORREF>{RGB(191, 0, 0), kBlue, RGB(0, 191, 0), kBlue}));
    // CLR_NONE as the blend colour blends with the destination.
    const std::vector<COLORREF> withBlue = Drawn([&](HDC dc) {
        return ImageList_DrawEx(himl, 0, dc, 1, 1, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT | ILD_BLEND50);
    });
    EXPECT_NEAR(GetRValue(withBlue[0]), 128, 1);
    EXPECT_NEAR(GetBValue(withBlue[0]), 127, 1);
    EXPECT_EQ(withBlue[1], kBlue);
}

TEST_F(ImageListDraw, DrawIndirectStatesAndScaling) {
    IMAGELISTDRAWPARAMS p{};
    p.cbSize = sizeof(p);
    p.himl = himl;
    p.x = p.y = 1;
    p.rgbBk = CLR_NONE;
    p.rgbFg = CLR_NONE;
    p.fStyle = ILD_TRANSPARENT;
    // ILS_SATURATE draws grey by luminance.
    p.fState = ILS_SATURATE;
    EXPECT_EQ(Drawn([&](HDC dc) { p.hdcDst = dc; return ImageList_DrawIndirect(&p); }),
              (std::vector<COLORREF>{RGB(76, 76, 76), kBlue, RGB(150, 150, 150), kBlue}));
    // ILS_ALPHA blends with the destination by Frame.
    p.fState = ILS_ALPHA;
    p.Frame = 128;
    const std::vector<COLORREF> faded = Drawn([&](HDC dc) { p.hdcDst = dc; return ImageList_DrawIndirect(&p); });
    EXPECT_EQ(faded[0], RGB(128, 0, 127));
    EXPECT_EQ(faded[1], kBlue);
    // Glow and shadow are refused rather than drawn wrongly.
    p.fState = ILS_GLOW;
    Canvas canvas(4, 4, kBlue);
    p.hdcDst = canvas.dc;
    EXPECT_FALSE(ImageList_DrawIndirect(&p));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));

    // ILD_SCALE stretches the whole image to cx x cy.
    p.fState = ILS_NORMAL;
    p.fStyle = ILD_TRANSPARENT | ILD_SCALE;
    p.x = p.y = 0;
    p.cx = p.cy = 4;
    ASSERT_TRUE(ImageList_DrawIndirect(&p));
    EXPECT_EQ(canvas.At(0, 0), kRed);
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_EQ(canvas.At(3, 0), kBlue);
    EXPECT_EQ(canvas.At(0, 3), kGreen);
    EXPECT_EQ(canvas.At(3, 3), kBlue);
}

TEST(ImageListDrawAlpha, ThirtyTwoBitImagesBlendByTheirAlpha) {
    HIMAGELIST himl = ImageList_Create(2, 1, ILC_COLOR32, 1, 1);
    Dib dib(2, 1);
    dib.Set(0, 0, kRed, 255);
    dib.Set(1, 0, kRed, 128);  // straight colour, half opaque
    ASSERT_EQ(ImageList_Add(himl, dib.handle, nullptr), 0);
    Canvas canvas(2, 1, kWhite);
    ASSERT_TRUE(ImageList_Draw(himl, 0, canvas.dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(canvas.At(0, 0), kRed);
    const COLORREF half = canvas.At(1, 0);
    EXPECT_EQ(GetRValue(half), 255);
    EXPECT_NEAR(GetGValue(half), 127, 1);
    ImageList_Destroy(himl);
}

TEST(ImageListDrawAlpha, PreserveAlphaKeepsTheDestinationsAlpha) {
    HIMAGELIST himl = ImageList_Create(1, 1, ILC_COLOR24, 1, 1);
    Dib dib(1, 1);
    dib.Fill(kRed);
    ImageList_Add(himl, dib.handle, nullptr);
    for (const UINT style : {UINT(ILD_NORMAL), UINT(ILD_PRESERVEALPHA)}) {
        Canvas canvas(1, 1, kWhite);
        canvas.dib.Set(0, 0, kWhite, 0x40);
        ASSERT_TRUE(ImageList_Draw(himl, 0, canvas.dc, 0, 0, style));
        EXPECT_EQ(canvas.At(0, 0), kRed);
        // A plain copy writes the image's own (opaque) alpha.
        EXPECT_EQ(canvas.dib.bits[0] >> 24, style == ILD_PRESERVEALPHA ? 0x40u : 0xFFu);
    }
    ImageList_Destroy(himl);
}

TEST(ImageListDrawErrors, BadIndexOrHandleFails) {
    HIMAGELIST himl = ImageList_Create(2, 2, ILC_COLOR24, 1, 1);
    Canvas canvas(2, 2, kWhite);
    EXPECT_FALSE(ImageList_Draw(himl, 0, canvas.dc, 0, 0, ILD_NORMAL));
    ImageList_Destroy(himl);
    EXPECT_FALSE(ImageList_Draw(himl, 0, canvas.dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(canvas.At(0, 0), kWhite);
}

}  // namespace
