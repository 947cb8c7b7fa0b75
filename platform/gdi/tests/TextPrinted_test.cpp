// Text on a printed page: a job on "Print to PDF" whose words pdftotext
// reads back at the places the DC's extents give, in points.
#include "PrinterTestSupport.h"
#include "TextTestSupport.h"

#include <string>

namespace {

class TextPrintedTest : public printer_test::PrinterTest {
protected:
    void SetUp() override {
        PrinterTest::SetUp();
        ::setenv("CVDESK_PRINT_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("CVDESK_PRINT_DIR");
        PrinterTest::TearDown();
    }
};

TEST_F(TextPrintedTest, WordsReadBackAtTheMeasuredPlaces) {
    HDC dc = CreateDCA("WINSPOOL", platform::gdi::kPdfPrinterName, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    const int offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    const int offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    const std::string output = (dir_ / "letter.pdf").string();
    DOCINFOA doc{sizeof(DOCINFOA), "Letter", output.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    HFONT font = text_test::MakeFont("Times New Roman", -(12 * dpi / 72));
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const std::string line = "Dear hiring manager";
    ASSERT_TRUE(TextOutA(dc, dpi, dpi, line.data(), static_cast<int>(line.size())));
    SIZE dear{}, upToHiring{}, whole{};
    GetTextExtentPoint32A(dc, "Dear", 4, &dear);
    GetTextExtentPoint32A(dc, "Dear ", 5, &upToHiring);
    GetTextExtentPoint32A(dc, line.data(), static_cast<int>(line.size()), &whole);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(font);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    const auto words = text_test::ReadPdfWords(output);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].text, "Dear");
    EXPECT_EQ(words[1].text, "hiring");
    EXPECT_EQ(words[2].text, "manager");
    // One device dot of tolerance: the PDF's own advance of a word's last
    // glyph is unrounded.
    const double points = 72.0 / dpi, dot = points;
    EXPECT_NEAR(words[0].xMin, (offsetX + dpi) * points, dot);
    EXPECT_NEAR(words[0].xMax, (offsetX + dpi + dear.cx) * points, dot);
    EXPECT_NEAR(words[1].xMin, (offsetX + dpi + upToHiring.cx) * points, dot);
    EXPECT_NEAR(words[2].xMax, (offsetX + dpi + whole.cx) * points, dot);
    // The words' boxes span the font's cell from the top of the line.
    EXPECT_NEAR(words[0].yMin, (offsetY + dpi) * points, 2.0);
    EXPECT_LT(words[0].yMax, (offsetY + dpi + tm.tmHeight) * points + 2.0);
}

}  // namespace
