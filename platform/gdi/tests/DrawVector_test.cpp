// Drawing on a printer page: the figures reach the PDF as vector paths
// (no images) in the same geometry as on a bitmap, checked by rendering
// the page back at the printer's resolution.
#include "DrawTestSupport.h"
#include "PrintJobTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// A rendered grey-scale window of the page (pdftoppm's PGM output).
struct Gray {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    int At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Gray Render(const std::filesystem::path& pdf, int dpi, int x, int y, int w, int h, const std::filesystem::path& dir) {
    const auto base = dir / "page";
    print_test::Run("pdftoppm -gray -aa no -aaVector no -singlefile -r " + std::to_string(dpi) + " -x " +
                    std::to_string(x) + " -y " + std::to_string(y) + " -W " + std::to_string(w) + " -H " +
                    std::to_string(h) + " " + print_test::Quoted(pdf) + " " + print_test::Quoted(base));
    Gray g;
    std::ifstream in(base.string() + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> g.width >> g.height >> maxValue;
    in.get();
    g.pixels.assign(std::istreambuf_iterator<char>(in), {});
    if (magic != "P5" || g.pixels.size() < static_cast<size_t>(g.width) * g.height) g = Gray{};
    return g;
}

}  // namespace

class DrawVector : public print_test::PrintJobTest {};

TEST_F(DrawVector, RectangleAndLineArePathsWithTheRasterGeometry) {
    HDC dc = PdfPrinterDC(DMPAPER_A4);
    ASSERT_NE(dc, nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    const int offX = GetDeviceCaps(dc, PHYSICALOFFSETX), offY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    const auto pdf = out_ / "drawing.pdf";
    ASSERT_GT(StartNamedDoc(dc, "drawing", pdf.c_str()), 0);
    ASSERT_GT(StartPage(dc), 0);
    // A filled rectangle with a one-pixel pen, and a wide horizontal line.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    ASSERT_TRUE(Rectangle(dc, 10, 10, 60, 40));
    HPEN wide = CreatePen(PS_SOLID, 9, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, wide);
    MoveToEx(dc, 100, 50, nullptr);
    ASSERT_TRUE(LineTo(dc, 200, 50));
    SelectObject(dc, old);
    DeleteObject(wide);
    // A hatched brush: its 8-pixel tile in device pixels, lines on row 7.
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 0));
    const RECT area{0, 64, 32, 80};
    FillRect(dc, &area, hatch);
    DeleteObject(hatch);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    // Vector output: the page holds no images.
    const std::string images = print_test::Run("pdfimages -list " + print_test::Quoted(pdf));
    EXPECT_EQ(images.find(" image "), std::string::npos) << images;

    const Gray g = Render(pdf, dpi, offX, offY, 240, 80, tmp_);
    ASSERT_EQ(g.width, 240);
    // The rectangle covers [10, 60) x [10, 40), right and bottom excluded.
    EXPECT_LT(g.At(10, 10), 128);
    EXPECT_LT(g.At(59, 39), 128);
    EXPECT_LT(g.At(35, 25), 128);
    EXPECT_GT(g.At(60, 25), 128);
    EXPECT_GT(g.At(35, 40), 128);
    EXPECT_GT(g.At(9, 25), 128);
    // The 9-pixel line is centred on row 50: rows 46 to 54; round caps
    // reach 4 pixels past its ends.
    EXPECT_LT(g.At(150, 46), 128);
    EXPECT_LT(g.At(150, 54), 128);
    EXPECT_GT(g.At(150, 44), 128);
    EXPECT_GT(g.At(150, 56), 128);
    EXPECT_LT(g.At(98, 50), 128);
    EXPECT_GT(g.At(94, 50), 128);
    // Image patterns are rendered back at twice the resolution: at the
    // printer's own, the renderer's rounding may move a one-pixel tile row
    // by a pixel.  Each hatch line's lower half is dark, the rows between
    // the lines light.
    const Gray fine = Render(pdf, 2 * dpi, 2 * offX, 2 * offY + 128, 64, 32, tmp_);
    ASSERT_EQ(fine.width, 64);
    for (int line : {71, 79}) EXPECT_LT(fine.At(32, 2 * line + 1 - 128), 128) << line;
    for (int gap : {67, 75}) EXPECT_GT(fine.At(32, 2 * gap - 128), 128) << gap;
}
