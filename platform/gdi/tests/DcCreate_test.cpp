// Making, resetting and deleting device contexts: the kinds, the default
// selections and attributes, printer settings, and what DeleteDC releases.
#include "DcTestSupport.h"
#include "PrintJobTestSupport.h"
#include "PrinterTestSupport.h"

#include <platform/gdi/DeviceContext.h>

using dc_test::PaperDevMode;
using dc_test::ScopedDC;

TEST(DcCreate, KindsAndNames) {
    struct Row {
        const char* what;
        HDC hdc;
        DWORD type;
        bool surface;
    } rows[] = {
        {"memory", CreateCompatibleDC(nullptr), OBJ_MEMDC, true},
        {"DISPLAY driver", CreateDCA("DISPLAY", nullptr, nullptr, nullptr), OBJ_DC, true},
        {"display device", CreateDCA(nullptr, "display", nullptr, nullptr), OBJ_DC, true},
        {"display device name", CreateDCA(nullptr, "\\\\.\\DISPLAY1", nullptr, nullptr), OBJ_DC, true},
        {"display IC", CreateICA("Display", nullptr, nullptr, nullptr), OBJ_DC, false},
        {"wide display", CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr), OBJ_DC, true},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.hdc, nullptr) << row.what;
        EXPECT_EQ(GetObjectType(row.hdc), row.type) << row.what;
        auto dc = platform::gdi::LookupDC(row.hdc);
        EXPECT_EQ(dc->surface != nullptr, row.surface) << row.what;
        POINT org{-1, -1};
        EXPECT_TRUE(GetDCOrgEx(row.hdc, &org));
        EXPECT_EQ(org.x, 0);
        EXPECT_EQ(org.y, 0);
        EXPECT_TRUE(DeleteDC(row.hdc)) << row.what;
        EXPECT_EQ(GetObjectType(row.hdc), 0u) << row.what;
    }
    // The display DC draws on a surface of the screen's size.
    ScopedDC screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    const SIZE size = platform::gdi::LookupDC(screen)->surface->Size();
    EXPECT_EQ(size.cx, GetDeviceCaps(screen, HORZRES));
    EXPECT_EQ(size.cy, GetDeviceCaps(screen, VERTRES));
    // A memory DC compatible with another DC that does not exist fails.
    EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(0x1234)), nullptr);
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(0x1234)));
    EXPECT_FALSE(GetDCOrgEx(screen, nullptr));
}

TEST(DcCreate, NewDCsHoldTheStockObjectsAndDefaultAttributes) {
    ScopedDC memory(CreateCompatibleDC(nullptr));
    ScopedDC screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    for (HDC hdc : {memory.get(), screen.get()}) {
        EXPECT_EQ(GetCurrentObject(hdc, OBJ_PEN), GetStockObject(BLACK_PEN));
        EXPECT_EQ(GetCurrentObject(hdc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(GetCurrentObject(hdc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
        EXPECT_EQ(GetCurrentObject(hdc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
        EXPECT_EQ(GetTextColor(hdc), RGB(0, 0, 0));
        EXPECT_EQ(GetBkColor(hdc), RGB(255, 255, 255));
        EXPECT_EQ(GetBkMode(hdc), OPAQUE);
        EXPECT_EQ(GetROP2(hdc), R2_COPYPEN);
        EXPECT_EQ(GetTextAlign(hdc), static_cast<UINT>(TA_LEFT | TA_TOP | TA_NOUPDATECP));
    }
    // A new memory DC holds the 1x1 monochrome bitmap, the same in every one.
    const HGDIOBJ bitmap = GetCurrentObject(memory, OBJ_BITMAP);
    BITMAP bm{};
    ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    ScopedDC another(CreateCompatibleDC(memory));
    EXPECT_EQ(GetCurrentObject(another, OBJ_BITMAP), bitmap);
    EXPECT_EQ(GetCurrentObject(screen, OBJ_BITMAP), nullptr);
}

class DcPrinter : public printer_test::PrinterTest {};

TEST_F(DcPrinter, PrinterDCKeepsItsNameAndSettingsAndHasNoSurfaceOutsideAJob) {
    const DEVMODEA dm = PaperDevMode(DMPAPER_LETTER, 300, DMORIENT_LANDSCAPE);
    ScopedDC printer(CreateDCA("WINSPOOL", "PRINT TO PDF", "PDF:", &dm));
    ASSERT_NE(printer.get(), nullptr);
    EXPECT_EQ(GetObjectType(printer), static_cast<DWORD>(OBJ_DC));
    auto dc = platform::gdi::LookupDC(printer);
    EXPECT_TRUE(dc->IsPrinter());
    EXPECT_EQ(dc->deviceName, "Print to PDF");
    EXPECT_EQ(dc->surface, nullptr);
    ASSERT_EQ(dc->devMode.size(), sizeof(DEVMODEA));
    DEVMODEA kept{};
    std::memcpy(&kept, dc->devMode.data(), sizeof kept);
    EXPECT_EQ(kept.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(kept.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(kept.dmPrintQuality, 300);
    // Attributes and selections work with no page open.
    EXPECT_EQ(SetTextColor(printer, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SaveDC(printer), 1);
}

TEST_F(DcPrinter, ResetDCTakesNewSettingsAndResetsTheAttributes) {
    const DEVMODEA a4 = PaperDevMode(DMPAPER_A4, 600);
    ScopedDC printer(CreateDCA("WINSPOOL", "Print to PDF", nullptr, &a4));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    SelectObject(printer, pen);
    SetTextColor(printer, RGB(1, 2, 3));
    SaveDC(printer);

    const DEVMODEA letter = PaperDevMode(DMPAPER_LETTER, 300, DMORIENT_LANDSCAPE);
    EXPECT_EQ(ResetDCA(printer, &letter), printer.get());
    EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), 3300);
    EXPECT_EQ(GetDeviceCaps(printer, PHYSICALHEIGHT), 2550);
    EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 300);
    EXPECT_EQ(GetTextColor(printer), RGB(0, 0, 0));
    EXPECT_EQ(GetCurrentObject(printer, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(RestoreDC(printer, -1));  // the saved states went too
    EXPECT_TRUE(DeleteObject(pen));

    DEVMODEW wide{};
    wide.dmSize = sizeof wide;
    wide.dmFields = DM_PAPERSIZE;
    wide.dmPaperSize = DMPAPER_A4;
    EXPECT_EQ(ResetDCW(printer, &wide), printer.get());
    // The new settings are merged over the printer's defaults, as CreateDC
    // merges them: A4 in its default portrait at 600 dpi.
    EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), 4961);

    // Only printer DCs and ICs take printer settings.
    ScopedDC memory(CreateCompatibleDC(nullptr));
    EXPECT_EQ(ResetDCA(memory, &a4), nullptr);
    ScopedDC info(CreateICA(nullptr, "Print to PDF", nullptr, nullptr));
    EXPECT_EQ(ResetDCA(info, &letter), info.get());
    EXPECT_EQ(GetDeviceCaps(info, PHYSICALWIDTH), 3300);
}

// The job object of a printer DC is the printing code's; deleting the DC
// drops it, which aborts an open job.
TEST_F(DcPrinter, DeleteDCDropsTheJob) {
    HDC printer = CreateDCA("WINSPOOL", "Print to PDF", nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    bool aborted = false;
    platform::gdi::LookupDC(printer)->job = std::shared_ptr<void>(new int(0), [&](void* p) {
        aborted = true;
        delete static_cast<int*>(p);
    });
    EXPECT_TRUE(DeleteDC(printer));
    EXPECT_TRUE(aborted);
}

// ResetDC is refused while a page is open and takes effect between pages;
// deleting the DC in the middle of a job aborts it, leaving no file.
TEST_F(DcPrinter, ResetDCBetweenPagesAndDeleteDCDuringAJob) {
    const std::string output = (dir_ / "reset.pdf").string();
    const std::string aborted = (dir_ / "aborted.pdf").string();
    const DEVMODEA a4 = PaperDevMode(DMPAPER_A4, 300);
    const DEVMODEA letter = PaperDevMode(DMPAPER_LETTER, 300);
    {
        ScopedDC printer(CreateDCA("WINSPOOL", "Print to PDF", nullptr, &a4));
        DOCINFOA doc{};
        doc.cbSize = sizeof doc;
        doc.lpszDocName = "Reset";
        doc.lpszOutput = output.c_str();
        ASSERT_GT(StartDocA(printer, &doc), 0);
        ASSERT_GT(StartPage(printer), 0);
        EXPECT_EQ(ResetDCA(printer, &letter), nullptr);
        EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), 2480);
        ASSERT_GT(EndPage(printer), 0);
        EXPECT_EQ(ResetDCA(printer, &letter), printer.get());
        EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), 2550);
        ASSERT_GT(StartPage(printer), 0);
        ASSERT_GT(EndPage(printer), 0);
        ASSERT_GT(EndDoc(printer), 0);
    }
    // The page after the reset has the new paper: A4, then Letter.
    const auto sizes = print_test::PageSizes(output);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[0].first, 595.28, 0.01);
    EXPECT_NEAR(sizes[0].second, 841.89, 0.01);
    EXPECT_NEAR(sizes[1].first, 612, 0.01);
    EXPECT_NEAR(sizes[1].second, 792, 0.01);

    HDC printer = CreateDCA("WINSPOOL", "Print to PDF", nullptr, &a4);
    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = "Aborted";
    doc.lpszOutput = aborted.c_str();
    ASSERT_GT(StartDocA(printer, &doc), 0);
    ASSERT_GT(StartPage(printer), 0);
    EXPECT_TRUE(DeleteDC(printer));
    EXPECT_FALSE(std::filesystem::exists(aborted));
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec))
        EXPECT_EQ(entry.path().filename().string().find("aborted"), std::string::npos) << entry.path();
}
