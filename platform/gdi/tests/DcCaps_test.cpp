// GetDeviceCaps on the display, on memory DCs and on printer DCs and ICs.
#include "DcTestSupport.h"
#include "PrinterTestSupport.h"

#include <platform/gdi/DeviceContext.h>

using dc_test::PaperDevMode;
using dc_test::ScopedDC;
using dc_test::ScopedObject;

namespace {

struct CapsRow {
    int index;
    int expected;
};

void ExpectCaps(HDC hdc, std::initializer_list<CapsRow> rows) {
    for (const CapsRow& row : rows) EXPECT_EQ(GetDeviceCaps(hdc, row.index), row.expected) << "index " << row.index;
}

}  // namespace

TEST(DcCaps, DisplayIsATrueColourScreen) {
    const platform::gdi::DeviceCaps display = platform::gdi::DisplayCaps();
    ScopedDC screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    ScopedDC info(CreateICA("display", nullptr, nullptr, nullptr));
    ASSERT_NE(screen.get(), nullptr);
    ASSERT_NE(info.get(), nullptr);
    for (HDC hdc : {screen.get(), info.get()}) {
        ExpectCaps(hdc, {
                            {TECHNOLOGY, DT_RASDISPLAY},
                            {HORZRES, display.horzRes},
                            {VERTRES, display.vertRes},
                            {LOGPIXELSX, 96},
                            {LOGPIXELSY, 96},
                            {BITSPIXEL, 32},
                            {PLANES, 1},
                            {NUMCOLORS, -1},
                            {SIZEPALETTE, 0},
                            {PHYSICALWIDTH, 0},
                            {PHYSICALOFFSETX, 0},
                            {CLIPCAPS, 1},
                        });
        const int raster = GetDeviceCaps(hdc, RASTERCAPS);
        EXPECT_EQ(raster & RC_PALETTE, 0);
        EXPECT_EQ(raster & (RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_STRETCHDIB),
                  RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_STRETCHDIB);
        EXPECT_NE(GetDeviceCaps(hdc, SHADEBLENDCAPS) & SB_PIXEL_ALPHA, 0);
        EXPECT_EQ(GetDeviceCaps(hdc, 9999), 0);
    }
}

TEST(DcCaps, MemoryDCAnswersThePixelFormatOfItsBitmap) {
    ScopedDC screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    ScopedObject<HBITMAP> colour(CreateCompatibleBitmap(screen, 8, 8));
    ScopedObject<HBITMAP> mono(CreateBitmap(8, 8, 1, 1, nullptr));
    ScopedObject<HBITMAP> dib8(dc_test::DibSection(8, 8, 8));
    ScopedObject<HBITMAP> dib4(dc_test::DibSection(8, 8, 4));
    ScopedDC memory(CreateCompatibleDC(nullptr));
    ASSERT_NE(memory.get(), nullptr);
    struct Row {
        const char* what;
        HBITMAP bitmap;  // null: the bitmap a new memory DC holds
        int bitsPixel;
        int numColors;
    } rows[] = {
        {"initial", nullptr, 1, 2},  {"colour", colour, 32, -1}, {"monochrome", mono, 1, 2},
        {"8-bpp DIB", dib8, 8, 256}, {"4-bpp DIB", dib4, 4, 16},
    };
    const HGDIOBJ initial = GetCurrentObject(memory, OBJ_BITMAP);
    for (const Row& row : rows) {
        SelectObject(memory, row.bitmap ? row.bitmap : static_cast<HBITMAP>(initial));
        EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), row.bitsPixel) << row.what;
        EXPECT_EQ(GetDeviceCaps(memory, NUMCOLORS), row.numColors) << row.what;
        EXPECT_EQ(GetDeviceCaps(memory, PLANES), 1) << row.what;
        // The device stays the screen.
        EXPECT_EQ(GetDeviceCaps(memory, TECHNOLOGY), DT_RASDISPLAY) << row.what;
        EXPECT_EQ(GetDeviceCaps(memory, HORZRES), GetDeviceCaps(screen, HORZRES)) << row.what;
        EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), 96) << row.what;
    }
    SelectObject(memory, initial);
}

class DcPrinterCaps : public printer_test::PrinterTest {};

// "Print to PDF" has no unprintable margin: the printable area is the paper.
TEST_F(DcPrinterCaps, PdfPrinterPapersAndResolutions) {
    struct Row {
        const char* what;
        short paper;
        short dpi;
        short orientation;
        int physicalWidth, physicalHeight;
        int horzSize, vertSize;
    } rows[] = {
        {"A4 300", DMPAPER_A4, 300, DMORIENT_PORTRAIT, 2480, 3508, 210, 297},
        {"A4 600", DMPAPER_A4, 600, DMORIENT_PORTRAIT, 4961, 7016, 210, 297},
        {"Letter 300", DMPAPER_LETTER, 300, DMORIENT_PORTRAIT, 2550, 3300, 216, 279},
        {"Letter 600", DMPAPER_LETTER, 600, DMORIENT_PORTRAIT, 5100, 6600, 216, 279},
        {"A4 600 landscape", DMPAPER_A4, 600, DMORIENT_LANDSCAPE, 7016, 4961, 297, 210},
    };
    for (const Row& row : rows) {
        const DEVMODEA dm = PaperDevMode(row.paper, row.dpi, row.orientation);
        ScopedDC printer(CreateDCA("WINSPOOL", "Print to PDF", nullptr, &dm));
        ScopedDC info(CreateICA(nullptr, "print to pdf", nullptr, &dm));
        ASSERT_NE(printer.get(), nullptr) << row.what;
        ASSERT_NE(info.get(), nullptr) << row.what;
        for (HDC hdc : {printer.get(), info.get()}) {
            SCOPED_TRACE(row.what);
            ExpectCaps(hdc, {
                                {TECHNOLOGY, DT_RASPRINTER},
                                {LOGPIXELSX, row.dpi},
                                {LOGPIXELSY, row.dpi},
                                {PHYSICALWIDTH, row.physicalWidth},
                                {PHYSICALHEIGHT, row.physicalHeight},
                                {PHYSICALOFFSETX, 0},
                                {PHYSICALOFFSETY, 0},
                                {HORZRES, row.physicalWidth},
                                {VERTRES, row.physicalHeight},
                                {HORZSIZE, row.horzSize},
                                {VERTSIZE, row.vertSize},
                                {BITSPIXEL, 24},
                                {NUMCOLORS, -1},
                                {SIZEPALETTE, 0},
                            });
            EXPECT_EQ(GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE, 0);
        }
    }
}

TEST_F(DcPrinterCaps, DefaultSettingsAndWideNames) {
    // No DEVMODE: the printer's default, A4 at 600 dpi in a metric locale.
    ScopedDC printer(CreateDCA("WINSPOOL", "Print to PDF", nullptr, nullptr));
    ASSERT_NE(printer.get(), nullptr);
    EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), 4961);
    EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 600);

    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmPrintQuality = 300;
    ScopedDC wide(CreateDCW(u"WINSPOOL", u"Print to PDF", nullptr, &dm));
    ASSERT_NE(wide.get(), nullptr);
    EXPECT_EQ(GetDeviceCaps(wide, PHYSICALWIDTH), 2550);
    EXPECT_EQ(GetDeviceCaps(wide, LOGPIXELSY), 300);
}

// A CUPS printer with margins: the physical offset is the left and top
// margin, the printable area what the margins leave.
TEST_F(DcPrinterCaps, MarginsAndMonochrome) {
    platform::gdi::SetCupsPrintersForTesting({printer_test::OfficePrinter()}, "");
    const DEVMODEA dm = PaperDevMode(DMPAPER_A4, 300);
    ScopedDC info(CreateICA("WINSPOOL", "Office Laser", nullptr, &dm));
    ASSERT_NE(info.get(), nullptr);
    // A4 with margins of 4 mm left and right, 5 mm top and bottom, at 300 dpi.
    ExpectCaps(info, {
                         {PHYSICALWIDTH, 2480},
                         {PHYSICALHEIGHT, 3508},
                         {PHYSICALOFFSETX, 47},
                         {PHYSICALOFFSETY, 59},
                         {HORZRES, 2480 - 47 - 47},
                         {VERTRES, 3508 - 59 - 59},
                         {HORZSIZE, 202},
                         {VERTSIZE, 287},
                         {BITSPIXEL, 1},
                         {NUMCOLORS, 2},
                     });
    // Compatible bitmaps of a monochrome printer are monochrome.
    ScopedObject<HBITMAP> bitmap(CreateCompatibleBitmap(info, 4, 4));
    BITMAP bm{};
    ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
}

TEST_F(DcPrinterCaps, MemoryDCCompatibleWithAPrinterMeasuresInPrinterUnits) {
    const DEVMODEA dm = PaperDevMode(DMPAPER_LETTER, 600);
    ScopedDC info(CreateICA("WINSPOOL", "Print to PDF", nullptr, &dm));
    ScopedDC memory(CreateCompatibleDC(info));
    ASSERT_NE(memory.get(), nullptr);
    EXPECT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));
    ExpectCaps(memory, {{TECHNOLOGY, DT_RASPRINTER}, {LOGPIXELSX, 600}, {LOGPIXELSY, 600}, {HORZRES, 5100}});
}

TEST_F(DcPrinterCaps, UnknownDevicesFail) {
    SetLastError(0);
    EXPECT_EQ(CreateDCA("WINSPOOL", "No Such Printer", nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(CreateICA(nullptr, nullptr, nullptr, nullptr), nullptr);
    DEVMODEA bad{};  // dmSize 0: not a DEVMODE
    SetLastError(0);
    EXPECT_EQ(CreateDCA("WINSPOOL", "Print to PDF", nullptr, &bad), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    EXPECT_EQ(GetDeviceCaps(reinterpret_cast<HDC>(0x1234), HORZRES), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// An enhanced-metafile DC answers like its reference device.
TEST_F(DcPrinterCaps, MetafileDCsAnswerTheirReferenceDevice) {
    const DEVMODEA dm = PaperDevMode(DMPAPER_A4, 300);
    ScopedDC info(CreateICA("WINSPOOL", "Print to PDF", nullptr, &dm));
    struct Row {
        const char* what;
        HDC reference;
        int technology, logPixels, horzRes;
    } rows[] = {
        {"screen", nullptr, DT_RASDISPLAY, 96, platform::gdi::DisplayCaps().horzRes},
        {"printer", info, DT_RASPRINTER, 300, 2480},
    };
    for (const Row& row : rows) {
        HDC meta = CreateEnhMetaFileA(row.reference, nullptr, nullptr, nullptr);
        ASSERT_NE(meta, nullptr) << row.what;
        EXPECT_EQ(GetObjectType(meta), static_cast<DWORD>(OBJ_ENHMETADC)) << row.what;
        ExpectCaps(meta, {{TECHNOLOGY, row.technology}, {LOGPIXELSX, row.logPixels}, {HORZRES, row.horzRes}});
        // A memory DC made compatible with it takes the same device.
        ScopedDC memory(CreateCompatibleDC(meta));
        EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), row.logPixels) << row.what;
        DeleteEnhMetaFile(CloseEnhMetaFile(meta));
    }
}
