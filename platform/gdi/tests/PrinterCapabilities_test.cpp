// DeviceCapabilities of "Print to PDF" and of a CUPS-described printer.
#include "PrinterTestSupport.h"

#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <vector>

using namespace platform::gdi;
using printer_test::PrinterTest;

namespace {

// Queries DeviceCapabilities by printer name, with no handle open, first for the built-in PDF
// printer and then for a CUPS printer put in place by SetCupsPrintersForTesting. A list capability
// is asked for twice: a null buffer yields the number of entries, and a second call fills storage
// whose element type and slot width depend on the capability. A scalar capability is answered by
// the return value itself, and -1 reports failure.
class PrinterCapabilities : public PrinterTest {};

TEST_F(PrinterCapabilities, PdfPapersNamesAndSizesAgree) {
    struct Row {
        WORD id;
        const char* name;
        POINT size;  // tenths of a millimetre
    };
    // Rows are compared by index, so their order must be the order in which the printer lists its
    // papers. Inch sizes are rounded to whole tenths: Executive is 7.25 in wide, 184.15 mm, which
    // gives 1842.
    const Row expected[] = {
        {DMPAPER_LETTER, "Letter", {2159, 2794}},
        {DMPAPER_LEGAL, "Legal", {2159, 3556}},
        {DMPAPER_A4, "A4", {2100, 2970}},
        {DMPAPER_A5, "A5", {1480, 2100}},
        {DMPAPER_B5, "B5 (JIS)", {1820, 2570}},
        {DMPAPER_EXECUTIVE, "Executive", {1842, 2667}},
        {DMPAPER_ENV_10, "Envelope #10", {1048, 2413}},
        {DMPAPER_ENV_DL, "Envelope DL", {1100, 2200}},
        {DMPAPER_ENV_C5, "Envelope C5", {1620, 2290}},
        {DMPAPER_ENV_MONARCH, "Envelope Monarch", {984, 1905}},
    };
    const int n = DeviceCapabilitiesA("Print to PDF", nullptr, DC_PAPERS, nullptr, nullptr);
    // Asserted because n sizes the vectors below and indexes the table; a failure value of -1 or a
    // longer list must not get that far.
    ASSERT_EQ(n, static_cast<int>(std::size(expected)));
    EXPECT_EQ(DeviceCapabilitiesA("Print to PDF", nullptr, DC_PAPERNAMES, nullptr, nullptr), n);
    EXPECT_EQ(DeviceCapabilitiesA("Print to PDF", nullptr, DC_PAPERSIZE, nullptr, nullptr), n);

    std::vector<WORD> ids(n);
    // Names come in fixed slots of 64 bytes, so A4 at index 2 starts at byte 128. The 'x' fill
    // means a NUL found at the end of a slot was written by the call.
    std::vector<char> names(n * 64, 'x');
    std::vector<POINT> sizes(n);
    EXPECT_EQ(DeviceCapabilitiesA("Print to PDF", nullptr, DC_PAPERS, reinterpret_cast<LPSTR>(ids.data()), nullptr), n);
    EXPECT_EQ(DeviceCapabilitiesA("Print to PDF", nullptr, DC_PAPERNAMES, names.data(), nullptr), n);
    // The lower-case name shows that the printer lookup ignores case.
    EXPECT_EQ(DeviceCapabilitiesA("print to pdf", nullptr, DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes.data()), nullptr), n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(ids[i], expected[i].id);
        EXPECT_STREQ(&names[i * 64], expected[i].name);
        EXPECT_EQ(names[i * 64 + 63], '\0');  // each slot is NUL padded to 64
        EXPECT_EQ(sizes[i].x, expected[i].size.x);
        EXPECT_EQ(sizes[i].y, expected[i].size.y);
    }
}

TEST_F(PrinterCapabilities, PdfScalarAnswers) {
    struct Row {
        WORD capability;
        int expected;
    };
    // With no buffer, the bins and resolutions entries return counts. The extents pack the width
    // into the low word and the length into the high word, in tenths of a millimetre, so
    // MAKELONG(100, 100) is a sheet of 10 by 10 mm.
    const Row rows[] = {
        {DC_ORIENTATION, 90},
        {DC_COPIES, 1},
        {DC_DUPLEX, 0},
        {DC_COLORDEVICE, 1},
        {DC_COLLATE, 1},
        {DC_SIZE, static_cast<int>(sizeof(DEVMODEA))},
        {DC_EXTRA, 0},
        {DC_VERSION, DM_SPECVERSION},
        {DC_DRIVER, kPrinterDriverVersion},
        {DC_BINS, 1},
        {DC_ENUMRESOLUTIONS, 2},
        {DC_MINEXTENT, MAKELONG(100, 100)},
        {DC_MAXEXTENT, MAKELONG(9999, 9999)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.capability);
        EXPECT_EQ(DeviceCapabilitiesA("Print to PDF", nullptr, row.capability, nullptr, nullptr), row.expected);
    }
    // Only the listed bits are compared, so further bits in the mask do not fail the test.
    const DWORD fields = DeviceCapabilitiesA("Print to PDF", nullptr, DC_FIELDS, nullptr, nullptr);
    EXPECT_EQ(fields & (DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION),
              static_cast<DWORD>(DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION));
    EXPECT_EQ(fields & DM_DUPLEX, 0u);  // the PDF printer has no duplex
    // The wide call must report the size of the wide record, or a caller allocating by it would
    // get too little room.
    EXPECT_EQ(DeviceCapabilitiesW(u"Print to PDF", nullptr, DC_SIZE, nullptr, nullptr),
              static_cast<int>(sizeof(DEVMODEW)));
}

TEST_F(PrinterCapabilities, BinsAndResolutions) {
    WORD bin = 0;
    char binName[24];
    // A bin name has a slot of 24 bytes. "Automatic" fills nine of them, and the 'x' fill shows
    // whether the rest was padded up to byte 23.
    std::memset(binName, 'x', sizeof binName);
    EXPECT_EQ(DeviceCapabilitiesA("Print to PDF", nullptr, DC_BINS, reinterpret_cast<LPSTR>(&bin), nullptr), 1);
    EXPECT_EQ(bin, DMBIN_AUTO);
    EXPECT_EQ(DeviceCapabilitiesA("Print to PDF", nullptr, DC_BINNAMES, binName, nullptr), 1);
    EXPECT_STREQ(binName, "Automatic");
    EXPECT_EQ(binName[23], '\0');

    // Each resolution is a pair of LONGs, horizontal then vertical, so two entries need four
    // elements.
    LONG res[4] = {};
    EXPECT_EQ(DeviceCapabilitiesA("Print to PDF", nullptr, DC_ENUMRESOLUTIONS, reinterpret_cast<LPSTR>(res), nullptr), 2);
    EXPECT_EQ(res[0], 300);
    EXPECT_EQ(res[1], 300);
    EXPECT_EQ(res[2], 600);
    EXPECT_EQ(res[3], 600);

    // For the wide form the slot is 24 characters, not 24 bytes.
    WCHAR wideName[24] = {};
    EXPECT_EQ(DeviceCapabilitiesW(u"Print to PDF", nullptr, DC_BINNAMES, wideName, nullptr), 1);
    EXPECT_EQ(std::u16string(wideName), u"Automatic");
}

TEST_F(PrinterCapabilities, CupsPrinterAnswersFromItsDescription) {
    // Puts a single CUPS printer in the list; the answers below differ from those of the PDF
    // printer for duplex, colour and copies.
    SetCupsPrintersForTesting({printer_test::OfficePrinter()}, "");
    EXPECT_EQ(DeviceCapabilitiesA("Office Laser", nullptr, DC_DUPLEX, nullptr, nullptr), 1);
    EXPECT_EQ(DeviceCapabilitiesA("Office Laser", nullptr, DC_COLORDEVICE, nullptr, nullptr), 0);
    EXPECT_EQ(DeviceCapabilitiesA("Office Laser", nullptr, DC_COPIES, nullptr, nullptr), 99);
    LONG res[4] = {};
    ASSERT_EQ(DeviceCapabilitiesA("Office Laser", nullptr, DC_ENUMRESOLUTIONS, reinterpret_cast<LPSTR>(res), nullptr), 2);
    // The second pair is 1200 by 600, and being unequal it also proves that the horizontal value
    // is stored first.
    EXPECT_EQ(res[2], 1200);
    EXPECT_EQ(res[3], 600);
    WORD ids[3] = {};
    ASSERT_EQ(DeviceCapabilitiesA("Office Laser", nullptr, DC_PAPERS, reinterpret_cast<LPSTR>(ids), nullptr), 3);
    EXPECT_EQ(ids[0], DMPAPER_LETTER);
    EXPECT_EQ(ids[1], DMPAPER_A4);
    // A paper without a standard id is still listed, under DMPAPER_USER.
    EXPECT_EQ(ids[2], DMPAPER_USER);
}

TEST_F(PrinterCapabilities, ErrorsAreMinusOne) {
    // Clears the error left by earlier calls, so the code read below comes from the failed lookup.
    SetLastError(0);
    EXPECT_EQ(DeviceCapabilitiesA("No Such Printer", nullptr, DC_PAPERS, nullptr, nullptr), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(DeviceCapabilitiesA(nullptr, nullptr, DC_PAPERS, nullptr, nullptr), -1);
    // Here the printer exists but the capability number does not, which gives a different error
    // from an unknown name.
    EXPECT_EQ(DeviceCapabilitiesA("Print to PDF", nullptr, 999, nullptr, nullptr), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

}  // namespace
