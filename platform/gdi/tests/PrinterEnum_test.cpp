// EnumPrinters, OpenPrinter, GetPrinter and ClosePrinter.
#include "PrinterTestSupport.h"

#include <windows.h>
#include <winspool.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace platform::gdi;
using printer_test::PrinterTest;

namespace {

// Exercises the buffer protocol of EnumPrinters and GetPrinter, and the life of a handle from
// OpenPrinter to ClosePrinter. A call with too little room fails but reports the bytes needed, and
// a second call with that size succeeds. The records stand at the start of the buffer, and the
// strings and DEVMODEs they point to lie in the same buffer, which Inside checks. SetUp adds one
// CUPS printer to the PDF one, and the expected counts rely on there being exactly two.
class PrinterEnum : public PrinterTest {
protected:
    void SetUp() override {
        PrinterTest::SetUp();
        SetCupsPrintersForTesting({printer_test::OfficePrinter()}, "");
    }
};

// True when p points inside [buffer, buffer + size).
bool Inside(const void* p, const std::vector<std::uint64_t>& buffer, DWORD size) {
    auto* b = reinterpret_cast<const BYTE*>(buffer.data());
    auto* q = static_cast<const BYTE*>(p);
    return q >= b && q < b + size;
}

TEST_F(PrinterEnum, BufferSizeProtocolAtEachLevel) {
    for (DWORD level : {1u, 2u, 4u, 5u}) {
        for (bool wide : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (wide ? " W" : " A"));
            // returned starts at 7 so that the zero expected after the failed call must have been
            // written by it.
            DWORD needed = 0, returned = 7;
            // Hides the choice between the A and W forms. needed and returned are captured by
            // reference, so each call overwrites the values of the one before.
            auto call = [&](LPBYTE buffer, DWORD size) {
                return wide ? EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, level, buffer,
                                            size, &needed, &returned)
                            : EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, level, buffer,
                                            size, &needed, &returned);
            };
            SetLastError(0);
            EXPECT_FALSE(call(nullptr, 0));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
            EXPECT_EQ(returned, 0u);
            ASSERT_GT(needed, 0u);
            // Kept apart because the next calls write to needed again.
            const DWORD size = needed;
            // Elements of 64 bits give the records the alignment their pointers need. The extra
            // element covers the remainder: 100 bytes take 100 / 8 + 1 = 13 elements, or 104
            // bytes.
            std::vector<std::uint64_t> buffer(size / 8 + 1);
            // One byte too few must fail and report the same need as before; the exact size must
            // then be enough.
            EXPECT_FALSE(call(reinterpret_cast<LPBYTE>(buffer.data()), size - 1));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
            EXPECT_EQ(needed, size);
            ASSERT_TRUE(call(reinterpret_cast<LPBYTE>(buffer.data()), size));
            EXPECT_EQ(returned, 2u);
            if (!wide && level == 2) {
                auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
                EXPECT_STREQ(info[0].pPrinterName, "Print to PDF");
                EXPECT_STREQ(info[1].pPrinterName, "Office Laser");
                EXPECT_STREQ(info[1].pLocation, "Room 2.14");
                EXPECT_STREQ(info[1].pComment, "Second floor");
                for (int i = 0; i < 2; ++i) {
                    EXPECT_TRUE(Inside(info[i].pPrinterName, buffer, size));
                    // Asserted because the checks below read through this pointer.
                    ASSERT_TRUE(Inside(info[i].pDevMode, buffer, size));
                    // The DEVMODE shares the buffer with strings of arbitrary length, so its
                    // position has to be aligned explicitly.
                    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(info[i].pDevMode) % alignof(DEVMODEA), 0u);
                    EXPECT_STREQ(reinterpret_cast<const char*>(info[i].pDevMode->dmDeviceName), info[i].pPrinterName);
                    EXPECT_EQ(info[i].pDevMode->dmSize, sizeof(DEVMODEA));
                }
                EXPECT_EQ(info[1].pDevMode->dmPaperSize, DMPAPER_LETTER);
                EXPECT_EQ(info[0].Attributes & PRINTER_ATTRIBUTE_DEFAULT, 0u);  // the CUPS printer is the default
                EXPECT_NE(info[1].Attributes & PRINTER_ATTRIBUTE_DEFAULT, 0u);
            }
            if (wide && level == 1) {
                auto* info = reinterpret_cast<PRINTER_INFO_1W*>(buffer.data());
                EXPECT_EQ(std::u16string(info[0].pName), u"Print to PDF");
                // Checks just that the description lies in the buffer, not what it says.
                EXPECT_TRUE(Inside(info[1].pDescription, buffer, size));
            }
            if (!wide && level == 5) {
                auto* info = reinterpret_cast<PRINTER_INFO_5A*>(buffer.data());
                EXPECT_STREQ(info[0].pPortName, "PDF:");
                EXPECT_EQ(info[0].DeviceNotSelectedTimeout, 15000u);
            }
        }
    }
}

TEST_F(PrinterEnum, FlagsSelectPrinters) {
    struct Row {
        DWORD flags;
        DWORD count;
    };
    // Selecting nothing is a success with a count of zero, not an error. Connections alone find no
    // printer, so in the test above, where they are combined with local printers, both results
    // come from the local flag.
    const Row rows[] = {
        {PRINTER_ENUM_LOCAL, 2},
        {PRINTER_ENUM_DEFAULT, 1},
        {PRINTER_ENUM_CONNECTIONS, 0},
        {PRINTER_ENUM_NETWORK | PRINTER_ENUM_REMOTE, 0},
        {PRINTER_ENUM_NAME, 2},
    };
    // 4096 elements of 8 bytes make 32768 bytes, ample for two printers, so the size protocol
    // plays no part here. The calls take the size in bytes, hence 4096 * 8.
    std::vector<std::uint64_t> buffer(4096);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flags);
        DWORD needed = 0, returned = 0;
        EXPECT_TRUE(EnumPrintersA(row.flags, nullptr, 4, reinterpret_cast<LPBYTE>(buffer.data()), 4096 * 8, &needed,
                                  &returned));
        EXPECT_EQ(returned, row.count);
    }
    DWORD needed = 0, returned = 0;
    ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_DEFAULT, nullptr, 4, reinterpret_cast<LPBYTE>(buffer.data()), 4096 * 8,
                              &needed, &returned));
    // The single printer returned for the default flag is the CUPS one, not the PDF printer that
    // comes first in the full list.
    EXPECT_STREQ(reinterpret_cast<PRINTER_INFO_4A*>(buffer.data())->pPrinterName, "Office Laser");
}

TEST_F(PrinterEnum, BadArgumentsAreRefused) {
    DWORD needed = 0, returned = 0;
    // The level is judged before the buffer: with no room at all the error is still the invalid
    // level, not the insufficient buffer.
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 3, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
    // A writable array, as the parameter is not const. Enumerating by name works with a null
    // server, but another machine's name is refused.
    char server[] = "\\\\elsewhere";
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_NAME, server, 1, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    // Without a place to store the needed size the protocol cannot work, so the call fails.
    EXPECT_FALSE(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 1, nullptr, 0, nullptr, &returned));
}

TEST_F(PrinterEnum, OpenGetClose) {
    char unknown[] = "Nowhere";
    // Starts as a non-null value so that the null seen below proves the failed open cleared it.
    HANDLE h = reinterpret_cast<HANDLE>(1);
    EXPECT_FALSE(OpenPrinterA(unknown, &h, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(h, nullptr);

    // PRINTER_DEFAULTS' DEVMODE becomes the handle's settings.
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    dm.dmPaperSize = DMPAPER_A4;
    PRINTER_DEFAULTSA defaults{nullptr, &dm, PRINTER_ACCESS_USE};
    // Differs in case from the printer's name; the level 2 record below still reports "Office
    // Laser".
    char name[] = "office laser";
    ASSERT_TRUE(OpenPrinterA(name, &h, &defaults));
    ASSERT_NE(h, nullptr);

    for (DWORD level : {1u, 2u, 4u, 5u}) {
        SCOPED_TRACE(level);
        DWORD needed = 0;
        EXPECT_FALSE(GetPrinterA(h, level, nullptr, 0, &needed));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        std::vector<std::uint64_t> buffer(needed / 8 + 1);
        // needed is passed by value as the size and by address as the result. The failed call must
        // write the full need back, or the next call would be given too small a size.
        EXPECT_FALSE(GetPrinterA(h, level, reinterpret_cast<LPBYTE>(buffer.data()), needed - 1, &needed));
        ASSERT_TRUE(GetPrinterA(h, level, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
        if (level == 2) {
            auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
            EXPECT_STREQ(info->pPrinterName, "Office Laser");
            EXPECT_STREQ(info->pDriverName, "winspool");
            ASSERT_TRUE(Inside(info->pDevMode, buffer, needed));
            // Landscape and A4 come from the DEVMODE given at opening, not from the printer's own
            // defaults, so the handle must have kept them.
            EXPECT_EQ(info->pDevMode->dmOrientation, DMORIENT_LANDSCAPE);
            EXPECT_EQ(info->pDevMode->dmPaperSize, DMPAPER_A4);
        }
    }
    DWORD needed = 0;
    EXPECT_FALSE(GetPrinterA(h, 3, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));

    EXPECT_TRUE(ClosePrinter(h));
    // h still holds the old value. Once closed it must be refused by both ClosePrinter and
    // GetPrinter with the same error.
    EXPECT_FALSE(ClosePrinter(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GetPrinterA(h, 1, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
