// The default printer, GetDefaultPrinter/SetDefaultPrinter, the WIN.INI
// Device entry and the PDF output folder.
#include "PrinterTestSupport.h"

#include <windows.h>
#include <winspool.h>

#include <cstdlib>
#include <string>

using namespace platform::gdi;
using printer_test::PrinterTest;

namespace {

// Checks how the default printer is chosen and how the choice is kept in the WIN.INI Device entry,
// written as name, driver and port. The tests share two pieces of state, the CUPS printer list and
// that entry, and change one before reading the default back. Looking up the default can itself
// write the entry, so the order of lookups and DeviceEntry calls matters.
class PrinterDefault : public PrinterTest {};

TEST_F(PrinterDefault, PdfIsTheDefaultWithoutCupsPrinters) {
    // Must be read before the first lookup, which fills the entry in.
    EXPECT_EQ(DeviceEntry(), "");
    char name[64] = {};
    DWORD cch = sizeof name;
    ASSERT_TRUE(GetDefaultPrinterA(name, &cch));
    EXPECT_STREQ(name, "Print to PDF");
    EXPECT_EQ(cch, 13u);  // characters with the terminating NUL
    EXPECT_EQ(DeviceEntry(), "Print to PDF,winspool,PDF:");
}

TEST_F(PrinterDefault, BufferRules) {
    DWORD cch = 0;
    EXPECT_FALSE(GetDefaultPrinterA(nullptr, &cch));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(cch, 13u);
    // Twelve bytes hold the name but not its NUL, so the buffer is one short. The count is both
    // input and output and is set again before each attempt.
    char small[12];
    cch = sizeof small;
    EXPECT_FALSE(GetDefaultPrinterA(small, &cch));
    EXPECT_EQ(cch, 13u);
    EXPECT_FALSE(GetDefaultPrinterA(small, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The wide form counts characters, not bytes, so 13 is an exact fit.
    WCHAR wide[13];
    cch = 13;
    ASSERT_TRUE(GetDefaultPrinterW(wide, &cch));
    EXPECT_EQ(std::u16string(wide), u"Print to PDF");
}

TEST_F(PrinterDefault, CupsDefaultThenFirstCupsPrinter) {
    SetCupsPrintersForTesting({printer_test::OfficePrinter("A"), printer_test::OfficePrinter("B")}, "B");
    // The default that CUPS names wins over the first printer in the list.
    EXPECT_EQ(DefaultPrinterName(), "B");
    EXPECT_EQ(DeviceEntry(), "B,winspool,CUPS:");
    // With no CUPS default and an entry naming a printer that has gone,
    // the first CUPS printer is taken and the entry rewritten.
    WriteProfileStringA("windows", "Device", "Gone,winspool,LPT1:");
    SetCupsPrintersForTesting({printer_test::OfficePrinter("A"), printer_test::OfficePrinter("B")}, "");
    EXPECT_EQ(DefaultPrinterName(), "A");
    EXPECT_EQ(DeviceEntry(), "A,winspool,CUPS:");
}

TEST_F(PrinterDefault, SetDefaultPrinterWritesTheDeviceEntry) {
    SetCupsPrintersForTesting({printer_test::OfficePrinter()}, "Office Laser");
    // The name is matched without regard to case, but the entry gets the printer's own spelling.
    ASSERT_TRUE(SetDefaultPrinterA("print to pdf"));
    EXPECT_EQ(DeviceEntry(), "Print to PDF,winspool,PDF:");
    char name[64];
    DWORD cch = sizeof name;
    ASSERT_TRUE(GetDefaultPrinterA(name, &cch));
    EXPECT_STREQ(name, "Print to PDF");  // the user's choice beats CUPS's default

    // A refused name must leave the default as it was, which the DefaultPrinterName check below
    // confirms.
    EXPECT_FALSE(SetDefaultPrinterA("Nowhere"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    EXPECT_TRUE(SetDefaultPrinterA(nullptr));  // keeps the default there is
    EXPECT_EQ(DefaultPrinterName(), "Print to PDF");
    ASSERT_TRUE(SetDefaultPrinterW(u"Office Laser"));
    EXPECT_EQ(DeviceEntry(), "Office Laser,winspool,CUPS:");
}

TEST_F(PrinterDefault, PdfOutputFolderFollowsTheEnvironment) {
    ::setenv("CVDESK_PRINT_DIR", "/tmp/cvdesk-prints", 1);
    // The variable is read at call time, so setting or removing it takes effect on the next call.
    // Without it there is still a non-empty folder.
    EXPECT_EQ(PdfOutputFolder(), "/tmp/cvdesk-prints");
    ::unsetenv("CVDESK_PRINT_DIR");
    EXPECT_NE(PdfOutputFolder(), "/tmp/cvdesk-prints");
    EXPECT_FALSE(PdfOutputFolder().empty());
}

}  // namespace
