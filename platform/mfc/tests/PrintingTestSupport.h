// The application of the printing and print preview tests: a document of
// N pages, a view that prints "Page n" on each and records what the print
// loop asked of it, and a frame with a status bar and a dialog bar.  The
// fixture gives each test its own Windows folder (so "Print to PDF" is the
// default printer) and its own output folder for the PDF files.
#pragma once
#include <afxwin.h>
#include <afxext.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PrintingResources.h"

namespace printing_test {

class CPagesDoc : public CDocument {
    DECLARE_DYNCREATE(CPagesDoc)
public:
    int m_nPages = 3;
    void Serialize(CArchive& ar) override;
};

// What OnPrint saw, for each page it drew.
struct PrintedPage {
    UINT page = 0;
    CRect rectDraw;
    int logPixelsX = 0;
    int horzRes = 0;
    int physicalOffsetX = 0;
    POINT printingOffset{};
    BOOL preview = FALSE;
    BOOL printing = FALSE;
};

class CPagesView : public CView {
    DECLARE_DYNCREATE(CPagesView)
public:
    // The calls of the print loop in order: "prepare", "begin", "dc 2",
    // "print 2", "end" ...
    std::vector<std::string> calls;
    std::vector<PrintedPage> printed;
    bool unknownLength = false;        // leaves the maximum page unknown
    UINT stopAfter = 0;                // OnPrepareDC ends the job after this page
    DWORD clearDialogFlags = 0;        // taken out of the print dialog's flags
    DWORD setDialogFlags = 0;          // put into them
    UINT previewPages = 0;             // CPrintInfo::m_nNumPreviewPages
    std::function<void(CPrintInfo*)> onPrint;
    // Whether the frame of the last view that began printing was visible.
    static int s_frameVisibleAtBegin;

    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    DECLARE_MESSAGE_MAP()
};

class CPagesFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CPagesFrame)
public:
    CStatusBar m_wndStatusBar;
    CDialogBar m_wndBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    DECLARE_MESSAGE_MAP()
};

class CPagesApp : public CWinApp {
public:
    CPagesApp() : CWinApp("Pages") {}
    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};

// The test's own Windows folder and output folder, with no common-dialog
// or message-box answers left from another test.
class PrintingSandbox {
protected:
    void EnterSandbox();
    void LeaveSandbox();

    std::filesystem::path folder;  // the test's own
    std::filesystem::path out;     // where "Print to PDF" writes
};

class PrintingTest : public ::testing::Test, protected PrintingSandbox {
protected:
    void SetUp() override;
    void TearDown() override;

    CFrameWnd* Frame() { return static_cast<CFrameWnd*>(app.m_pMainWnd); }
    CPagesView* View();
    CPagesDoc* Doc() { return static_cast<CPagesDoc*>(View()->GetDocument()); }
    // Sends a command to the frame as a menu item does.
    void Command(UINT nID) { Frame()->SendMessage(WM_COMMAND, nID); }
    // The PDF files "Print to PDF" wrote.
    std::vector<std::filesystem::path> Pdfs() const;
    // The pages of a PDF file, read back with pdfinfo (-1 when unreadable).
    static int PdfPageCount(const std::filesystem::path& pdf);
    static std::string PdfText(const std::filesystem::path& pdf);

    CPagesApp app;
};

}  // namespace printing_test
