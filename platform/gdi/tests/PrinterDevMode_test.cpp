// The default DEVMODE, DocumentProperties and its merge rules, A/W forms.
#include "PrinterTestSupport.h"

#include <windows.h>
#include <winspool.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <cstring>

using namespace platform::gdi;
using printer_test::PrinterTest;

namespace {

// Builds default DEVMODEs from printers and merges callers' records into them through
// DocumentProperties. SetUp puts a CUPS printer beside the PDF one, so a test can open either by
// name, and each test closes the handle it opened. In a merge, DM_IN_BUFFER supplies the caller's
// record and DM_OUT_BUFFER receives the result; a field that is unmarked or unsupported keeps the
// printer's default. PageLayoutFor then turns a DEVMODE into sheet size and margins. A separate
// test without the fixture changes LC_ALL to see the default paper follow the locale.
class PrinterDevMode : public PrinterTest {
protected:
    // The base SetUp runs first, so the list with Office Laser is installed last and is the one
    // the tests see.
    void SetUp() override {
        PrinterTest::SetUp();
        SetCupsPrintersForTesting({printer_test::OfficePrinter()}, "");
    }
    // OpenPrinterA takes a non-const string, so the name is copied into writable storage. A failed
    // open is recorded but does not stop the test. The caller must pass the handle to
    // ClosePrinter.
    HANDLE Open(const char* name) {
        std::string copy = name;
        HANDLE h = nullptr;
        EXPECT_TRUE(OpenPrinterA(copy.data(), &h, nullptr));
        return h;
    }
};

TEST_F(PrinterDevMode, PdfDefaults) {
    const DEVMODEA dm = DefaultDevMode(PdfPrinter());
    EXPECT_STREQ(reinterpret_cast<const char*>(dm.dmDeviceName), "Print to PDF");
    EXPECT_EQ(dm.dmSpecVersion, 0x0401);
    EXPECT_EQ(dm.dmSize, sizeof(DEVMODEA));
    // The two forms differ by 64 bytes: the device and form names have 32 characters each, and
    // each character takes one byte more in the wide record.
    EXPECT_EQ(sizeof(DEVMODEA), 156u);
    EXPECT_EQ(sizeof(DEVMODEW), 220u);
    EXPECT_EQ(dm.dmDriverExtra, 0);
    // The default paper follows the user's measurement system.
    const bool inches = DefaultPaperForUserLocale() == DMPAPER_LETTER;
    EXPECT_EQ(dm.dmPaperSize, inches ? DMPAPER_LETTER : DMPAPER_A4);
    EXPECT_EQ(dm.dmPaperWidth, inches ? 2159 : 2100);
    EXPECT_EQ(dm.dmPaperLength, inches ? 2794 : 2970);
    EXPECT_STREQ(reinterpret_cast<const char*>(dm.dmFormName), inches ? "Letter" : "A4");
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm.dmCopies, 1);
    EXPECT_EQ(dm.dmDefaultSource, DMBIN_AUTO);
    EXPECT_EQ(dm.dmPrintQuality, 600);
    EXPECT_EQ(dm.dmYResolution, 600);
    EXPECT_EQ(dm.dmColor, DMCOLOR_COLOR);
    EXPECT_EQ(dm.dmDuplex, DMDUP_SIMPLEX);
    // dmFields says which members count, so a default paper without this bit would be ignored by
    // code that follows the mask.
    EXPECT_NE(dm.dmFields & DM_PAPERSIZE, 0u);
}

TEST_F(PrinterDevMode, SizeQueryAndOutput) {
    HANDLE h = Open("Print to PDF");
    // Mode 0 returns the number of bytes to allocate, which differs between the A and W forms.
    EXPECT_EQ(DocumentPropertiesA(nullptr, h, nullptr, nullptr, nullptr, 0), static_cast<LONG>(sizeof(DEVMODEA)));
    EXPECT_EQ(DocumentPropertiesW(nullptr, h, nullptr, nullptr, nullptr, 0), static_cast<LONG>(sizeof(DEVMODEW)));
    DEVMODEA out{};
    EXPECT_EQ(DocumentPropertiesA(nullptr, h, nullptr, &out, nullptr, DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(out.dmPaperSize, DMPAPER_A4);
    // No user interface: a prompt is answered as if OK were pressed at once.
    EXPECT_EQ(DocumentPropertiesA(nullptr, h, nullptr, &out, nullptr, DM_OUT_BUFFER | DM_IN_PROMPT), IDOK);
    // Asking for output without giving a buffer is an error, not a size query.
    EXPECT_EQ(DocumentPropertiesA(nullptr, h, nullptr, nullptr, nullptr, DM_OUT_BUFFER), -1);
    ClosePrinter(h);
    // The handle has just been closed, so the same call that succeeded above must now be refused.
    EXPECT_EQ(DocumentPropertiesA(nullptr, h, nullptr, &out, nullptr, DM_OUT_BUFFER), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(PrinterDevMode, MergeTakesSupportedValidFieldsOnly) {
    // One merge case. set edits the input record and check inspects the merged result. fields is
    // kept apart from set so that a row can give a member a value without marking it in dmFields.
    struct Row {
        const char* what;
        DWORD fields;
        void (*set)(DEVMODEA&);
        void (*check)(const DEVMODEA&);
    };
    // The "kept" rows expect the defaults of Office Laser: portrait, Letter, one copy, 300 dpi,
    // monochrome and the automatic bin. DMRES_DRAFT and DMRES_HIGH are codes, not dots per inch,
    // and are replaced by a real resolution, 300 and 1200 here.
    const Row rows[] = {
        {"landscape taken", DM_ORIENTATION, [](DEVMODEA& d) { d.dmOrientation = DMORIENT_LANDSCAPE; },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmOrientation, DMORIENT_LANDSCAPE); }},
        {"bad orientation kept", DM_ORIENTATION, [](DEVMODEA& d) { d.dmOrientation = 3; },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmOrientation, DMORIENT_PORTRAIT); }},
        {"unmarked field ignored", 0, [](DEVMODEA& d) { d.dmOrientation = DMORIENT_LANDSCAPE; },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmOrientation, DMORIENT_PORTRAIT); }},
        {"A4 taken with its size", DM_PAPERSIZE, [](DEVMODEA& d) { d.dmPaperSize = DMPAPER_A4; },
         [](const DEVMODEA& d) {
             // Only the id was marked, yet the size and the form name change too, because these
             // members must describe the same paper.
             EXPECT_EQ(d.dmPaperSize, DMPAPER_A4);
             EXPECT_EQ(d.dmPaperWidth, 2100);
             EXPECT_STREQ(reinterpret_cast<const char*>(d.dmFormName), "A4");
         }},
        {"paper the printer lacks kept", DM_PAPERSIZE, [](DEVMODEA& d) { d.dmPaperSize = DMPAPER_A3; },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmPaperSize, DMPAPER_LETTER); }},
        {"length and width win over the id", DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH,
         [](DEVMODEA& d) {
             // The id says Letter while the measurements are those of A4. With all three marked
             // the measurements decide, and the id is corrected to match.
             d.dmPaperSize = DMPAPER_LETTER;
             d.dmPaperWidth = 2100;
             d.dmPaperLength = 2970;
         },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmPaperSize, DMPAPER_A4); }},
        {"form name selects paper", DM_FORMNAME,
         [](DEVMODEA& d) { std::strcpy(reinterpret_cast<char*>(d.dmFormName), "a4"); },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmPaperSize, DMPAPER_A4); }},
        {"copies within the maximum", DM_COPIES, [](DEVMODEA& d) { d.dmCopies = 5; },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmCopies, 5); }},
        {"copies over the maximum kept", DM_COPIES, [](DEVMODEA& d) { d.dmCopies = 500; },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmCopies, 1); }},
        {"supported resolution pair", DM_PRINTQUALITY | DM_YRESOLUTION,
         [](DEVMODEA& d) {
             // The two values are accepted as a pair, 1200 across and 600 down, which the printer
             // lists.
             d.dmPrintQuality = 1200;
             d.dmYResolution = 600;
         },
         [](const DEVMODEA& d) {
             EXPECT_EQ(d.dmPrintQuality, 1200);
             EXPECT_EQ(d.dmYResolution, 600);
         }},
        {"unsupported resolution kept", DM_PRINTQUALITY, [](DEVMODEA& d) { d.dmPrintQuality = 150; },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmPrintQuality, 300); }},
        {"draft is the coarsest resolution", DM_PRINTQUALITY, [](DEVMODEA& d) { d.dmPrintQuality = DMRES_DRAFT; },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmPrintQuality, 300); }},
        {"high is the finest resolution", DM_PRINTQUALITY, [](DEVMODEA& d) { d.dmPrintQuality = DMRES_HIGH; },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmPrintQuality, 1200); }},
        {"colour on a monochrome printer kept", DM_COLOR, [](DEVMODEA& d) { d.dmColor = DMCOLOR_COLOR; },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmColor, DMCOLOR_MONOCHROME); }},
        {"duplex on a duplex printer", DM_DUPLEX, [](DEVMODEA& d) { d.dmDuplex = DMDUP_VERTICAL; },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmDuplex, DMDUP_VERTICAL); }},
        {"unknown bin kept", DM_DEFAULTSOURCE, [](DEVMODEA& d) { d.dmDefaultSource = DMBIN_LOWER; },
         [](const DEVMODEA& d) { EXPECT_EQ(d.dmDefaultSource, DMBIN_AUTO); }},
    };
    // One handle serves all rows, so a merge must not alter the handle's settings: the first row
    // gets landscape, and the second must start from portrait again.
    HANDLE h = Open("Office Laser");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts from zeros so that a row supplies just the members it sets. dmSize has to be
        // filled in, since a record too short to hold dmFields is refused.
        DEVMODEA in{};
        in.dmSize = sizeof in;
        in.dmFields = row.fields;
        row.set(in);
        DEVMODEA out{};
        ASSERT_EQ(DocumentPropertiesA(nullptr, h, nullptr, &out, &in, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
        row.check(out);
        // The input leaves the device name blank, so the name in the result must come from the
        // printer.
        EXPECT_STREQ(reinterpret_cast<const char*>(out.dmDeviceName), "Office Laser");
    }
    ClosePrinter(h);
}

TEST_F(PrinterDevMode, MergeHonoursTheInputSize) {
    HANDLE h = Open("Office Laser");
    DEVMODEA in{};
    // Both bits are set, so the record's size is all that can keep dmCollate from being read.
    in.dmFields = DM_ORIENTATION | DM_COLLATE;
    in.dmOrientation = DMORIENT_LANDSCAPE;
    in.dmCollate = DMCOLLATE_TRUE;
    // A record that ends before dmCollate carries only the orientation.
    in.dmSize = offsetof(DEVMODEA, dmCollate);
    DEVMODEA out{};
    ASSERT_EQ(DocumentPropertiesA(nullptr, h, nullptr, &out, &in, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(out.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(out.dmCollate, DMCOLLATE_FALSE);
    // One too short to hold dmFields is not a DEVMODE.
    in.dmSize = 20;
    // dmFields starts at byte 40, after the 32-byte device name and four WORDs, so a record of 20
    // bytes ends inside the name.
    EXPECT_EQ(DocumentPropertiesA(nullptr, h, nullptr, &out, &in, DM_IN_BUFFER | DM_OUT_BUFFER), -1);
    ClosePrinter(h);
}

TEST_F(PrinterDevMode, WideFormsRoundTrip) {
    HANDLE h = Open("Office Laser");
    DEVMODEW in{};
    in.dmSize = sizeof in;
    in.dmFields = DM_FORMNAME | DM_COPIES;
    // Six bytes are two UTF-16 characters and the NUL.
    std::memcpy(in.dmFormName, u"A4", 6);
    in.dmCopies = 3;
    DEVMODEW out{};
    ASSERT_EQ(DocumentPropertiesW(nullptr, h, nullptr, &out, &in, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(std::u16string(out.dmDeviceName), u"Office Laser");
    EXPECT_EQ(std::u16string(out.dmFormName), u"A4");
    EXPECT_EQ(out.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(out.dmCopies, 3);
    EXPECT_EQ(out.dmSize, sizeof(DEVMODEW));
    // The conversion must set dmSize to that of the narrow record, not carry over the wide one.
    const DEVMODEA back = DevModeToAnsi(out);
    EXPECT_EQ(back.dmSize, sizeof(DEVMODEA));
    EXPECT_STREQ(reinterpret_cast<const char*>(back.dmFormName), "A4");
    EXPECT_EQ(back.dmCopies, 3);
    EXPECT_EQ(back.dmYResolution, out.dmYResolution);
    ClosePrinter(h);
}

TEST_F(PrinterDevMode, PageLayoutTurnsForLandscape) {
    const Printer office = printer_test::OfficePrinter();
    DEVMODEA dm = DefaultDevMode(office);
    PageLayout portrait = PageLayoutFor(office, dm);
    EXPECT_EQ(portrait.width, 2159);
    EXPECT_EQ(portrait.length, 2794);
    EXPECT_EQ(portrait.margins.left, 63);
    // No merge runs here to keep the paper members in step, so the id and both measurements are
    // set by hand.
    dm.dmPaperSize = DMPAPER_A4;
    dm.dmPaperWidth = 2100;
    dm.dmPaperLength = 2970;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    // The DEVMODE keeps the portrait measurements, 2100 by 2970; the layout swaps them for
    // landscape and turns the margins with the sheet.
    PageLayout landscape = PageLayoutFor(office, dm);
    EXPECT_EQ(landscape.width, 2970);
    EXPECT_EQ(landscape.length, 2100);
    // A4's portrait margins are 40 left/right and 50 top/bottom.
    EXPECT_EQ(landscape.margins.left, 50);
    EXPECT_EQ(landscape.margins.top, 40);
}

}  // namespace

namespace {

// The measurement system of the user's locale picks the PDF printer's paper.
TEST(PrinterDefaults, PaperFollowsTheLocaleMeasurementSystem) {
    struct Row {
        const char* lang;
        short paper;
    };
    const Row rows[] = {{"en_US.UTF-8", DMPAPER_LETTER}, {"en_GB.UTF-8", DMPAPER_A4}, {"de_DE.UTF-8", DMPAPER_A4}};
    const char* saved = std::getenv("LC_ALL");
    // Copied before the loop because setenv may invalidate the pointer from getenv. Afterwards
    // saved serves only to tell whether the variable was set.
    std::string keep = saved ? saved : "";
    for (const Row& row : rows) {
        setenv("LC_ALL", row.lang, 1);
        // Expected, not asserted, so that a mismatch does not leave the test before LC_ALL is
        // restored.
        EXPECT_EQ(platform::gdi::DefaultPaperForUserLocale(), row.paper) << row.lang;
    }
    // A variable that was unset is removed again, as setting it to an empty string would not be
    // the same state.
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

}  // namespace
