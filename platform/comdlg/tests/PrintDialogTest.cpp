// PrintDlg: the default printer's settings, the page range and its
// refusal, copies and collate, print setup, and the errors.
#include "CommonDialogTestSupport.h"

#include <winspool.h>
#include <platform/gdi/devnames.h>

#include <cstring>

namespace comdlg_test {
namespace {

using platform::testing::PrintDialogAnswer;
using platform::testing::PushPrintDialogAnswer;
using platform::testing::RecordedMessageBoxes;

class PrintDialogTest : public CommonDialogTest {
protected:
    void TearDown() override {
        Free(pd_);
        CommonDialogTest::TearDown();
    }
    PRINTDLGA& Pd(DWORD flags) {
        Free(pd_);
        pd_ = PRINTDLGA{};
        pd_.lStructSize = sizeof pd_;
        pd_.Flags = flags;
        pd_.nMinPage = 1;
        pd_.nMaxPage = 9;
        pd_.nFromPage = 1;
        pd_.nToPage = 9;
        pd_.nCopies = 1;
        return pd_;
    }
    static void Free(PRINTDLGA& pd) {
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        if (pd.hDC) DeleteDC(pd.hDC);
        pd.hDevMode = pd.hDevNames = nullptr;
        pd.hDC = nullptr;
    }
    static std::string Device(HGLOBAL names, int which) {
        auto* dn = static_cast<DEVNAMES*>(GlobalLock(names));
        WORD offsets[3] = {dn->wDriverOffset, dn->wDeviceOffset, dn->wOutputOffset};
        std::string s = reinterpret_cast<const char*>(dn) + offsets[which];
        GlobalUnlock(names);
        return s;
    }
    static std::string DefaultPrinter() {
        char name[256] = {};
        DWORD size = sizeof name;
        return GetDefaultPrinterA(name, &size) ? name : "";
    }
    PRINTDLGA pd_{};
};

TEST_F(PrintDialogTest, ArgumentErrors) {
    struct Case {
        const char* what;
        DWORD size;
        DWORD flags;
        WORD minPage, maxPage, from, to;
        DWORD error;
    };
    const Case cases[] = {
        {"size", sizeof(PRINTDLGA) - 8, 0, 1, 9, 1, 9, CDERR_STRUCTSIZE},
        {"print hook without procedure", sizeof(PRINTDLGA), PD_ENABLEPRINTHOOK, 1, 9, 1, 9, CDERR_NOHOOK},
        {"template", sizeof(PRINTDLGA), PD_ENABLEPRINTTEMPLATE, 1, 9, 1, 9, CDERR_NOTEMPLATE},
        {"min above max", sizeof(PRINTDLGA), 0, 5, 2, 1, 1, PDERR_INITFAILURE},
        {"from below min", sizeof(PRINTDLGA), PD_PAGENUMS, 2, 9, 1, 3, PDERR_INITFAILURE},
        {"to above max", sizeof(PRINTDLGA), PD_PAGENUMS, 1, 9, 2, 10, PDERR_INITFAILURE},
    };
    for (const Case& c : cases) {
        PRINTDLGA& pd = Pd(c.flags);
        pd.lStructSize = c.size;
        pd.nMinPage = c.minPage;
        pd.nMaxPage = c.maxPage;
        pd.nFromPage = c.from;
        pd.nToPage = c.to;
        EXPECT_FALSE(PrintDlgA(&pd)) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
    }
    EXPECT_FALSE(PrintDlgA(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}

TEST_F(PrintDialogTest, ReturnDefaultGivesDefaultPrinterWithoutDialog) {
    PRINTDLGA& pd = Pd(PD_RETURNDEFAULT | PD_RETURNIC);
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_TRUE(platform::testing::RecordedCommonDialogs().empty());
    ASSERT_NE(pd.hDevMode, nullptr);
    ASSERT_NE(pd.hDevNames, nullptr);
    EXPECT_NE(pd.hDC, nullptr);
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
    EXPECT_STREQ(reinterpret_cast<const char*>(dm->dmDeviceName), DefaultPrinter().c_str());
    EXPECT_EQ(dm->dmSize, sizeof(DEVMODEA));
    GlobalUnlock(pd.hDevMode);
    EXPECT_EQ(Device(pd.hDevNames, 1), DefaultPrinter());
    auto* dn = static_cast<DEVNAMES*>(GlobalLock(pd.hDevNames));
    EXPECT_EQ(dn->wDefault & DN_DEFAULTPRN, DN_DEFAULTPRN);
    GlobalUnlock(pd.hDevNames);
    // With handles given, PD_RETURNDEFAULT is an error.
    PRINTDLGA again = pd;
    again.hDC = nullptr;
    EXPECT_FALSE(PrintDlgA(&again));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(PDERR_RETDEFFAILURE));
}

TEST_F(PrintDialogTest, PageRangeCopiesAndCollate) {
    PRINTDLGA& pd = Pd(PD_RETURNDC | PD_NOSELECTION);
    PrintDialogAnswer a;
    a.printer = "Print to PDF";
    a.range = PD_PAGENUMS;
    a.fromPage = 2;
    a.toPage = 4;
    a.copies = 3;
    a.collate = true;
    PushPrintDialogAnswer(a);
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION), DWORD(PD_PAGENUMS));
    EXPECT_EQ(pd.nFromPage, 2);
    EXPECT_EQ(pd.nToPage, 4);
    EXPECT_EQ(pd.nCopies, 3);
    EXPECT_TRUE(pd.Flags & PD_COLLATE);
    EXPECT_NE(pd.hDC, nullptr);
    EXPECT_EQ(Device(pd.hDevNames, 1), "Print to PDF");
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
    EXPECT_EQ(dm->dmCopies, 1);  // the program makes the copies
    GlobalUnlock(pd.hDevMode);
}

// When the printer is to make the copies, the DEVMODE carries them; a
// printer that makes none ("Print to PDF" writes a file once) has the
// copies disabled, and the answer's copies never reach the DEVMODE.
TEST_F(PrintDialogTest, DevModeCopiesAndCollate) {
    const char* office = OfferCopyingPrinter();
    struct Case {
        const char* printer;
        short copies;
        short collate;
    };
    for (const Case& c : {Case{office, 2, DMCOLLATE_TRUE}, Case{"Print to PDF", 1, DMCOLLATE_FALSE}}) {
        PRINTDLGA& pd = Pd(PD_USEDEVMODECOPIESANDCOLLATE);
        PrintDialogAnswer a;
        a.printer = c.printer;
        a.copies = 2;
        a.collate = true;
        PushPrintDialogAnswer(a);
        ASSERT_TRUE(PrintDlgA(&pd)) << c.printer;
        EXPECT_EQ(Device(pd.hDevNames, 1), c.printer);
        EXPECT_EQ(pd.nCopies, 1) << c.printer;
        auto* dm = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
        EXPECT_EQ(dm->dmCopies, c.copies) << c.printer;
        EXPECT_EQ(dm->dmCollate, c.collate) << c.printer;
        GlobalUnlock(pd.hDevMode);
    }
    platform::gdi::SetCupsPrintersForTesting({}, "");
}

TEST_F(PrintDialogTest, PageOutOfRangeIsRefusedWithMessage) {
    struct Case {
        int from, to;
        bool accepted;
    };
    const Case cases[] = {{1, 9, true}, {0, 3, false}, {3, 10, false}, {9, 9, true}, {5, 2, true}};
    for (const Case& c : cases) {
        Clear();
        PRINTDLGA& pd = Pd(0);
        PrintDialogAnswer a;
        a.range = PD_PAGENUMS;
        a.fromPage = c.from;
        a.toPage = c.to;
        PushPrintDialogAnswer(a);
        EXPECT_EQ(PrintDlgA(&pd), c.accepted ? TRUE : FALSE) << c.from << "-" << c.to;
        if (c.accepted) {
            EXPECT_LE(pd.nFromPage, pd.nToPage);  // a reversed range comes back in order
            continue;
        }
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(RecordedMessageBoxes()[0].text,
                  "This value is not within the page range.\nEnter a number between 1 and 9.");
    }
}

TEST_F(PrintDialogTest, PrintToFileNamesFilePort) {
    PRINTDLGA& pd = Pd(0);
    PrintDialogAnswer a;
    a.printToFile = true;
    PushPrintDialogAnswer(a);
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_TRUE(pd.Flags & PD_PRINTTOFILE);
    EXPECT_EQ(Device(pd.hDevNames, 2), "FILE:");
}

TEST_F(PrintDialogTest, UnknownPrinterInDevNames) {
    std::vector<BYTE> bad(64, 0);
    DEVNAMES dn{8, 17, 25, 0};
    std::memcpy(bad.data(), &dn, sizeof dn);
    std::memcpy(bad.data() + 8, "winspool", 9);
    std::memcpy(bad.data() + 17, "Nowhere", 8);
    std::memcpy(bad.data() + 25, "LPT9:", 6);
    PRINTDLGA& pd = Pd(0);
    pd.hDevNames = GlobalAlloc(GMEM_MOVEABLE, bad.size());
    std::memcpy(GlobalLock(pd.hDevNames), bad.data(), bad.size());
    GlobalUnlock(pd.hDevNames);
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(PDERR_PRINTERNOTFOUND));
}

TEST_F(PrintDialogTest, PrintSetupChangesPaperAndOrientation) {
    struct Case {
        short paper;
        short orientation;
    };
    for (const Case& c : {Case{DMPAPER_A4, DMORIENT_PORTRAIT}, Case{DMPAPER_LETTER, DMORIENT_LANDSCAPE},
                          Case{DMPAPER_A4, DMORIENT_LANDSCAPE}}) {
        PRINTDLGA& pd = Pd(PD_PRINTSETUP);
        PrintDialogAnswer a;
        a.paper = c.paper;
        a.orientation = c.orientation;
        PushPrintDialogAnswer(a);
        ASSERT_TRUE(PrintDlgA(&pd));
        auto* dm = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
        EXPECT_EQ(dm->dmPaperSize, c.paper);
        EXPECT_EQ(dm->dmOrientation, c.orientation);
        GlobalUnlock(pd.hDevMode);
    }
    PRINTDLGA& pd = Pd(PD_PRINTSETUP);
    PrintDialogAnswer a;
    a.paper = DMPAPER_LETTER;
    a.orientation = DMORIENT_LANDSCAPE;
    PushPrintDialogAnswer(a);
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_EQ(platform::testing::RecordedCommonDialogs().at(0).kind, platform::testing::CommonDialogKind::PrintSetup);
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    GlobalUnlock(pd.hDevMode);
    // The settings come back in through hDevMode.
    PushPrintDialogAnswer(PrintDialogAnswer{});
    ASSERT_TRUE(PrintDlgA(&pd));
    dm = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    GlobalUnlock(pd.hDevMode);
}

TEST_F(PrintDialogTest, FlagsShapeTheControls) {
    constexpr int kAll = 0x0420, kSelection = 0x0421, kPages = 0x0422;
    struct Case {
        const char* what;
        DWORD flags;
        WORD minPage, maxPage;
        bool selection, pages, toFileShown, toFileEnabled, help;
        int checked;
    };
    const Case cases[] = {
        {"plain", 0, 1, 9, true, true, true, true, false, kAll},
        {"no selection", PD_NOSELECTION, 1, 9, false, true, true, true, false, kAll},
        {"no page numbers", PD_NOPAGENUMS, 1, 9, true, false, true, true, false, kAll},
        {"one page", 0, 3, 3, true, false, true, true, false, kAll},
        {"pages chosen", PD_PAGENUMS, 1, 9, true, true, true, true, false, kPages},
        {"selection chosen", PD_SELECTION, 1, 9, true, true, true, true, false, kSelection},
        {"print to file disabled", PD_DISABLEPRINTTOFILE, 1, 9, true, true, true, false, false, kAll},
        {"print to file hidden", PD_HIDEPRINTTOFILE, 1, 9, true, true, false, false, false, kAll},
        {"help", PD_SHOWHELP, 1, 9, true, true, true, true, true, kAll},
    };
    for (const Case& c : cases) {
        PRINTDLGA& pd = Pd(c.flags);
        pd.nMinPage = c.minPage;
        pd.nMaxPage = c.maxPage;
        pd.nFromPage = c.minPage;
        pd.nToPage = c.maxPage;
        bool seen = false;
        platform::testing::SetCommonDialogObserver([&](HWND dlg, platform::testing::CommonDialogKind) {
            seen = true;
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(dlg, kSelection)) != 0, c.selection) << c.what;
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(dlg, kPages)) != 0, c.pages) << c.what;
            HWND toFile = GetDlgItem(dlg, chx1);
            EXPECT_EQ(toFile != nullptr, c.toFileShown) << c.what;
            if (toFile != nullptr) {
                EXPECT_EQ(IsWindowEnabled(toFile) != 0, c.toFileEnabled) << c.what;
            }
            EXPECT_EQ(GetDlgItem(dlg, pshHelp) != nullptr, c.help) << c.what;
            EXPECT_EQ(IsDlgButtonChecked(dlg, c.checked), UINT(BST_CHECKED)) << c.what;
        });
        EXPECT_FALSE(PrintDlgA(&pd)) << c.what;  // no answer: cancelled after the look
        EXPECT_TRUE(seen) << c.what;
    }
}

UINT_PTR CALLBACK PrintHook(HWND, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) reinterpret_cast<PRINTDLGA*>(lParam)->lCustData = 42;
    return 0;
}

TEST_F(PrintDialogTest, PrintHookGetsStructure) {
    PRINTDLGA& pd = Pd(PD_ENABLEPRINTHOOK);
    pd.lpfnPrintHook = PrintHook;
    EXPECT_FALSE(PrintDlgA(&pd));  // no answer: cancelled
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.lCustData, 42);
}

TEST_F(PrintDialogTest, PicturesOfBothDialogs) {
    TakePictures("print");
    PRINTDLGA& pd = Pd(PD_SHOWHELP);
    PushPrintDialogAnswer(PrintDialogAnswer{});
    ASSERT_TRUE(PrintDlgA(&pd));
    pd.Flags = PD_PRINTSETUP;
    PushPrintDialogAnswer(PrintDialogAnswer{});
    ASSERT_TRUE(PrintDlgA(&pd));
    ASSERT_EQ(pictures_.size(), 2u);
    for (const std::string& p : pictures_) EXPECT_TRUE(IsPicture(p, 400, 200)) << p;
}

}  // namespace
}  // namespace comdlg_test
