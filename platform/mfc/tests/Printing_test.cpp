// The view's print job: what reaches "Print to PDF" (pages read back from
// the file), the print dialog's range and copies, a cancelled dialog, a
// view that ends the job early, the order of the view's printing calls,
// the "Printing" dialog and its Cancel, print to file, the application's
// printer and print setup, and /p and /pt on the command line.
#include "PrintingTestSupport.h"

#include <afxdlgs.h>
#include <winspool.h>
#include <platform/comdlg/testing.h>
#include <platform/testing.h>

#include <gmock/gmock.h>

#include <fstream>

namespace printing_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
namespace pt = platform::testing;

std::vector<UINT> PagesPrinted(const CPagesView* view) {
    std::vector<UINT> pages;
    for (const PrintedPage& p : view->printed) pages.push_back(p.page);
    return pages;
}

TEST_F(PrintingTest, PrintDirectPrintsEveryPageWithTheViewsCallsInOrder) {
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(pt::RecordedCommonDialogs().empty());  // no dialog
    EXPECT_THAT(View()->calls, ElementsAre("prepare", "begin", "dc 1", "dc 1", "print 1", "dc 2", "dc 2", "print 2",
                                           "dc 3", "dc 3", "print 3", "end"));
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(PdfPageCount(pdfs[0]), 3);
    const std::string text = PdfText(pdfs[0]);
    EXPECT_THAT(text, HasSubstr("Page 1"));
    EXPECT_THAT(text, HasSubstr("Page 3"));
    // OnPrint saw the printer: its resolution, its printable area as the
    // drawing rectangle (MM_TEXT), its offsets.
    const PrintedPage& page = View()->printed[0];
    EXPECT_EQ(page.logPixelsX, 600);
    EXPECT_EQ(page.rectDraw.left, 0);
    EXPECT_EQ(page.rectDraw.Width(), page.horzRes);
    EXPECT_EQ(page.printingOffset.x, page.physicalOffsetX);
    EXPECT_TRUE(page.printing);
    EXPECT_FALSE(page.preview);
    EXPECT_TRUE(Frame()->IsWindowEnabled());
}

TEST_F(PrintingTest, PrintDialogRangeChoosesThePages) {
    pt::PrintDialogAnswer answer;
    answer.range = PD_PAGENUMS;
    answer.fromPage = 2;
    answer.toPage = 3;
    pt::PushPrintDialogAnswer(answer);
    Command(ID_FILE_PRINT);
    const auto dialogs = pt::RecordedCommonDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, pt::CommonDialogKind::Print);
    EXPECT_THAT(PagesPrinted(View()), ElementsAre(2u, 3u));
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(PdfPageCount(pdfs[0]), 2);
    EXPECT_THAT(PdfText(pdfs[0]), Not(HasSubstr("Page 1")));
}

TEST_F(PrintingTest, CancelledPrintDialogPrintsNothing) {
    pt::PushPrintDialogCancel();
    Command(ID_FILE_PRINT);
    EXPECT_THAT(View()->calls, ElementsAre("prepare"));
    EXPECT_TRUE(Pdfs().empty());
    EXPECT_TRUE(pt::RecordedMessageBoxes().empty());
}

// OnPrepareDC ends the job: the view's own choice, or the default for a
// document whose length is not known (its first page only).
TEST_F(PrintingTest, OnPrepareDCEndsTheJob) {
    struct Case {
        bool unknownLength;
        UINT stopAfter;
        std::vector<UINT> pages;
    };
    for (const Case& c : {Case{false, 2, {1, 2}}, Case{true, 0, {1}}}) {
        View()->calls.clear();
        View()->printed.clear();
        View()->unknownLength = c.unknownLength;
        View()->stopAfter = c.stopAfter;
        Command(ID_FILE_PRINT_DIRECT);
        EXPECT_THAT(PagesPrinted(View()), ElementsAreArray(c.pages));
        EXPECT_EQ(View()->calls.back(), "end");
    }
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 2u);
    int total = 0;
    for (const auto& pdf : pdfs) total += PdfPageCount(pdf);
    EXPECT_EQ(total, 3);
}

// Copies the dialog leaves to the program are made by the loop: page by
// page, or the whole range again when collated.
TEST_F(PrintingTest, TheLoopMakesTheCopiesTheDialogLeavesToIt) {
    struct Case {
        bool collate;
        std::vector<UINT> pages;
    };
    for (const Case& c : {Case{false, {1, 1, 2, 2, 3, 3}}, Case{true, {1, 2, 3, 1, 2, 3}}}) {
        View()->printed.clear();
        View()->clearDialogFlags = PD_USEDEVMODECOPIESANDCOLLATE;
        pt::PrintDialogAnswer answer;
        answer.copies = 2;
        answer.collate = c.collate;
        pt::PushPrintDialogAnswer(answer);
        Command(ID_FILE_PRINT);
        EXPECT_THAT(PagesPrinted(View()), ElementsAreArray(c.pages)) << "collate " << c.collate;
    }
    for (const auto& pdf : Pdfs()) EXPECT_EQ(PdfPageCount(pdf), 6);
}

TEST_F(PrintingTest, CancelInThePrintingDialogAbortsTheJob) {
    bool frameEnabled = true;
    std::string printerText, documentText;
    View()->onPrint = [&](CPrintInfo* pInfo) {
        if (pInfo->m_nCurPage != 2) return;
        frameEnabled = Frame()->IsWindowEnabled() != FALSE;
        HWND hDocName = pt::FindWindowById(nullptr, AFX_IDC_PRINT_DOCNAME);
        ASSERT_NE(hDocName, nullptr);
        HWND hDialog = ::GetParent(hDocName);
        char text[128] = {};
        ::GetDlgItemTextA(hDialog, AFX_IDC_PRINT_PRINTERNAME, text, sizeof text);
        printerText = text;
        ::GetDlgItemTextA(hDialog, AFX_IDC_PRINT_DOCNAME, text, sizeof text);
        documentText = text;
        pt::Click(::GetDlgItem(hDialog, IDCANCEL));
    };
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_FALSE(frameEnabled);
    EXPECT_EQ(printerText, "on Print to PDF");
    EXPECT_EQ(documentText, Doc()->GetTitle().GetString());
    EXPECT_THAT(PagesPrinted(View()), ElementsAre(1u, 2u));  // page 3 never starts
    EXPECT_EQ(View()->calls.back(), "end");
    EXPECT_TRUE(Pdfs().empty());
    EXPECT_TRUE(Frame()->IsWindowEnabled());
    EXPECT_EQ(pt::FindWindowById(nullptr, AFX_IDC_PRINT_DOCNAME), nullptr);
}

TEST_F(PrintingTest, PrintToFileAsksForTheFile) {
    pt::PrintDialogAnswer answer;
    answer.printToFile = true;
    pt::PushPrintDialogAnswer(answer);
    const std::filesystem::path target = folder / "job.pdf";
    pt::PushFileDialogAnswer(target.string());
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(Pdfs().empty());
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(PdfPageCount(target), 3);

    // Cancelling the file's name cancels the job.
    View()->calls.clear();
    pt::PushPrintDialogAnswer(answer);
    pt::PushFileDialogCancel();
    Command(ID_FILE_PRINT);
    EXPECT_THAT(View()->calls, ElementsAre("prepare"));
}

TEST_F(PrintingTest, TheApplicationsPrinterIsTheDefaultUntilPrintSetupChangesIt) {
    PRINTDLGA pd{};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
    EXPECT_EQ(AfxGetDevNamesString(pd.hDevNames, 1), "Print to PDF");
    CDC dc;
    ASSERT_TRUE(app.CreatePrinterDC(dc));
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);

    // Print setup keeps the printer and its settings for the next jobs.
    pt::PrintDialogAnswer setup;
    setup.orientation = DMORIENT_LANDSCAPE;
    pt::PushPrintDialogAnswer(setup);
    Command(ID_FILE_PRINT_SETUP);
    ASSERT_EQ(pt::RecordedCommonDialogs().size(), 1u);
    EXPECT_EQ(pt::RecordedCommonDialogs()[0].kind, pt::CommonDialogKind::PrintSetup);
    Command(ID_FILE_PRINT_DIRECT);
    ASSERT_FALSE(View()->printed.empty());
    EXPECT_GT(View()->printed[0].rectDraw.Width(), View()->printed[0].rectDraw.Height());

    // A printer given to the application replaces it.
    CPrintDialog other(TRUE);
    ASSERT_TRUE(other.GetDefaults());
    app.SelectPrinter(other.m_pd.hDevNames, other.m_pd.hDevMode);
    EXPECT_EQ(app.m_hDevNames, other.m_pd.hDevNames);
    View()->printed.clear();
    Command(ID_FILE_PRINT_DIRECT);
    ASSERT_FALSE(View()->printed.empty());
    EXPECT_LT(View()->printed[0].rectDraw.Width(), View()->printed[0].rectDraw.Height());
}

// A program that changes a printer's default settings (DocumentProperties
// with DM_UPDATE) makes every top-level window hear of it; the main frame
// has the application read its printer of that name again.
TEST_F(PrintingTest, AChangedDefaultReachesTheApplicationsPrinter) {
    PRINTDLGA pd{};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
    auto orientation = [](HGLOBAL hDevMode) {
        const auto* pDevMode = static_cast<const DEVMODEA*>(::GlobalLock(hDevMode));
        const int value = pDevMode != nullptr ? pDevMode->dmOrientation : -1;
        ::GlobalUnlock(hDevMode);
        return value;
    };
    ASSERT_EQ(orientation(app.m_hDevMode), DMORIENT_PORTRAIT);

    char name[] = "Print to PDF";
    HANDLE hPrinter = nullptr;
    ASSERT_TRUE(::OpenPrinterA(name, &hPrinter, nullptr));
    DEVMODEA in{};
    in.dmSize = sizeof in;
    in.dmFields = DM_ORIENTATION;
    in.dmOrientation = DMORIENT_LANDSCAPE;
    DEVMODEA out{};
    EXPECT_EQ(::DocumentPropertiesA(nullptr, hPrinter, name, &out, &in, DM_IN_BUFFER | DM_OUT_BUFFER | DM_UPDATE), IDOK);
    EXPECT_EQ(orientation(app.m_hDevMode), DMORIENT_LANDSCAPE);
    Command(ID_FILE_PRINT_DIRECT);
    ASSERT_FALSE(View()->printed.empty());
    EXPECT_GT(View()->printed[0].rectDraw.Width(), View()->printed[0].rectDraw.Height());
    // The default is kept for every program, in WIN.INI.
    char stored[16] = {};
    ::GetProfileStringA("Print to PDF Settings", "Orientation", "", stored, sizeof stored);
    EXPECT_STREQ(stored, "2");
    DEVMODEA fresh{};
    EXPECT_EQ(::DocumentPropertiesA(nullptr, nullptr, name, &fresh, nullptr, DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(fresh.dmOrientation, DMORIENT_LANDSCAPE);

    // Back to the printer's own default: the entry goes, and the
    // application follows again.
    in.dmOrientation = DMORIENT_PORTRAIT;
    EXPECT_EQ(::DocumentPropertiesA(nullptr, hPrinter, name, nullptr, &in, DM_IN_BUFFER | DM_UPDATE), IDOK);
    EXPECT_EQ(::GetProfileStringA("Print to PDF Settings", "Orientation", "", stored, sizeof stored), 0u);
    EXPECT_EQ(orientation(app.m_hDevMode), DMORIENT_PORTRAIT);
    // Without DM_UPDATE nothing changes for anyone.
    in.dmOrientation = DMORIENT_LANDSCAPE;
    EXPECT_EQ(::DocumentPropertiesA(nullptr, hPrinter, name, &out, &in, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(orientation(app.m_hDevMode), DMORIENT_PORTRAIT);
    // A damaged entry is passed over.
    ::WriteProfileStringA("Print to PDF Settings", "Orientation", "sideways");
    EXPECT_EQ(::DocumentPropertiesA(nullptr, nullptr, name, &fresh, nullptr, DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(fresh.dmOrientation, DMORIENT_PORTRAIT);
    ::ClosePrinter(hPrinter);
}

class CommandLinePrintTest : public PrintingTest {
protected:
    // Saves a document of nPages and closes the program's window, as a
    // program started with /p has none.
    void SaveDocument(int nPages) {
        Doc()->m_nPages = nPages;
        file = folder / "report.pages";
        ASSERT_TRUE(Doc()->OnSaveDocument(file.c_str()));
        Frame()->DestroyWindow();
        pt::PumpUntilIdle();
        ASSERT_EQ(app.m_pMainWnd, nullptr);
        // The program starts afresh: the quit of the closed window is gone.
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    BOOL RunCommandLine(const std::string& commandLine) {
        line = commandLine;
        app.m_lpCmdLine = line.data();
        CCommandLineInfo cmdInfo;
        app.ParseCommandLine(cmdInfo);
        return app.ProcessShellCommand(cmdInfo);
    }
    std::filesystem::path file;
    std::string line;
};

TEST_F(CommandLinePrintTest, SlashPPrintsTheDocumentHiddenAndCloses) {
    SaveDocument(2);
    CPagesView::s_frameVisibleAtBegin = -1;
    EXPECT_FALSE(RunCommandLine("/p \"" + file.string() + "\""));
    EXPECT_EQ(CPagesView::s_frameVisibleAtBegin, 0);  // its frame was never shown
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(PdfPageCount(pdfs[0]), 2);
    pt::PumpUntilIdle();
    EXPECT_EQ(app.m_pMainWnd, nullptr);  // closed after printing
    EXPECT_TRUE(pt::RecordedCommonDialogs().empty());
    EXPECT_EQ(app.m_pCmdInfo, nullptr);
}

TEST_F(CommandLinePrintTest, SlashPtPrintsOnThePrinterNamed) {
    SaveDocument(1);
    EXPECT_FALSE(RunCommandLine("/pt \"" + file.string() + "\" \"Print to PDF\" \"cvdesk\" \"PDF:\""));
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(PdfPageCount(pdfs[0]), 1);
    EXPECT_TRUE(pt::RecordedMessageBoxes().empty());
}

TEST_F(CommandLinePrintTest, SlashPtOnAPrinterThatIsNotThereSaysSo) {
    SaveDocument(1);
    EXPECT_FALSE(RunCommandLine("/pt \"" + file.string() + "\" \"No Such Printer\" \"none\" \"LPT9:\""));
    EXPECT_TRUE(Pdfs().empty());
    const auto boxes = pt::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Could not start print job.");
}

}  // namespace
}  // namespace printing_test
