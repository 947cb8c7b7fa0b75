// Print jobs on CUPS printers: the IPP options a DEVMODE asks for, and a job
// that finds no server failing cleanly at EndDoc.
#include "PrintJobTestSupport.h"

#include "../CupsSubmit.h"

using platform::gdi::CupsJobOptions;
using platform::gdi::CupsOptions;
using print_test::FilesIn;

namespace {

class PrintJobCups : public print_test::PrintJobTest {};

DEVMODEA Fields(DWORD fields) {
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = fields;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmCopies = 1;
    return dm;
}

TEST_F(PrintJobCups, OptionsFollowTheDevMode) {
    const platform::gdi::Printer office = printer_test::OfficePrinter();  // duplex, monochrome, 99 copies
    platform::gdi::Printer simplex = office;
    simplex.duplex = false;
    struct Case {
        const char* what;
        const platform::gdi::Printer* printer;
        DEVMODEA dm;
        CupsOptions expected;
    };
    auto with = [](DWORD fields, auto set) {
        DEVMODEA dm = Fields(fields);
        set(dm);
        return dm;
    };
    const Case cases[] = {
        {"nothing asked: the paper only", &office, Fields(0), {{"media", "na_letter_8.5x11in"}}},
        {"A4", &office, with(DM_PAPERSIZE, [](DEVMODEA& d) { d.dmPaperSize = DMPAPER_A4; }),
         {{"media", "iso_a4_210x297mm"}}},
        {"landscape names the portrait paper", &office,
         with(DM_PAPERSIZE | DM_ORIENTATION, [](DEVMODEA& d) { d.dmOrientation = DMORIENT_LANDSCAPE; }),
         {{"media", "na_letter_8.5x11in"}}},
        {"collated copies", &office,
         with(DM_COPIES | DM_COLLATE,
              [](DEVMODEA& d) {
                  d.dmCopies = 3;
                  d.dmCollate = DMCOLLATE_TRUE;
              }),
         {{"copies", "3"}, {"multiple-document-handling", "separate-documents-collated-copies"},
          {"media", "na_letter_8.5x11in"}}},
        {"uncollated copies, capped at the printer's most", &office,
         with(DM_COPIES | DM_COLLATE,
              [](DEVMODEA& d) {
                  d.dmCopies = 500;
                  d.dmCollate = DMCOLLATE_FALSE;
              }),
         {{"copies", "99"}, {"multiple-document-handling", "separate-documents-uncollated-copies"},
          {"media", "na_letter_8.5x11in"}}},
        {"one copy sends no count", &office, with(DM_COPIES, [](DEVMODEA& d) { d.dmCopies = 1; }),
         {{"media", "na_letter_8.5x11in"}}},
        {"long-edge duplex", &office, with(DM_DUPLEX, [](DEVMODEA& d) { d.dmDuplex = DMDUP_VERTICAL; }),
         {{"sides", "two-sided-long-edge"}, {"media", "na_letter_8.5x11in"}}},
        {"short-edge duplex", &office, with(DM_DUPLEX, [](DEVMODEA& d) { d.dmDuplex = DMDUP_HORIZONTAL; }),
         {{"sides", "two-sided-short-edge"}, {"media", "na_letter_8.5x11in"}}},
        {"simplex", &office, with(DM_DUPLEX, [](DEVMODEA& d) { d.dmDuplex = DMDUP_SIMPLEX; }),
         {{"sides", "one-sided"}, {"media", "na_letter_8.5x11in"}}},
        {"duplex on a simplex printer is not asked", &simplex,
         with(DM_DUPLEX, [](DEVMODEA& d) { d.dmDuplex = DMDUP_VERTICAL; }), {{"media", "na_letter_8.5x11in"}}},
        {"monochrome", &office, with(DM_COLOR, [](DEVMODEA& d) { d.dmColor = DMCOLOR_MONOCHROME; }),
         {{"media", "na_letter_8.5x11in"}, {"print-color-mode", "monochrome"}}},
        {"colour on a monochrome printer is not asked", &office,
         with(DM_COLOR, [](DEVMODEA& d) { d.dmColor = DMCOLOR_COLOR; }), {{"media", "na_letter_8.5x11in"}}},
        {"resolution", &office,
         with(DM_PRINTQUALITY | DM_YRESOLUTION,
              [](DEVMODEA& d) {
                  d.dmPrintQuality = 1200;
                  d.dmYResolution = 600;
              }),
         {{"media", "na_letter_8.5x11in"}, {"printer-resolution", "1200x600dpi"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(CupsJobOptions(*c.printer, c.dm), c.expected) << c.what;
}

TEST_F(PrintJobCups, EndDocWithNoServerFailsAndRemovesItsFile) {
    // Nothing listens on this port: the connection is refused at once.
    const char* server = ::getenv("CUPS_SERVER");
    const std::optional<std::string> savedServer = server ? std::optional<std::string>(server) : std::nullopt;
    ::setenv("CUPS_SERVER", "127.0.0.1:1", 1);
    platform::gdi::SetCupsPrintersForTesting({printer_test::OfficePrinter()}, "");
    HDC dc = CreateDCA(nullptr, "Office Laser", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    ASSERT_GT(StartNamedDoc(dc, "To the office"), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_TRUE(TextOutA(dc, 100, 100, "Memo", 4));
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_EQ(FilesIn(tmp_).size(), 1u);  // the job's PDF, being written
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
    EXPECT_TRUE(FilesIn(tmp_).empty());
    EXPECT_TRUE(FilesIn(out_).empty());
    // The DC can start another job.
    EXPECT_GT(StartNamedDoc(dc, "Again"), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_TRUE(FilesIn(tmp_).empty());
    DeleteDC(dc);
    if (savedServer)
        ::setenv("CUPS_SERVER", savedServer->c_str(), 1);
    else
        ::unsetenv("CUPS_SERVER");
}

}  // namespace
