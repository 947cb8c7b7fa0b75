// The application of the printing and print preview tests.
#include "PrintingTestSupport.h"

#include <platform/gdi/Printers.h>
#include <platform/comdlg/testing.h>
#include <platform/testing.h>

#include <cstdio>
#include <cstdlib>

namespace printing_test {

IMPLEMENT_DYNCREATE(CPagesDoc, CDocument)

void CPagesDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_nPages;
    else
        ar >> m_nPages;
}

IMPLEMENT_DYNCREATE(CPagesView, CView)
BEGIN_MESSAGE_MAP(CPagesView, CView)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

void CPagesView::OnDraw(CDC* pDC) { pDC->TextOut(10, 10, "Pages"); }

void CPagesView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    if (pInfo == nullptr) return;
    calls.push_back("dc " + std::to_string(pInfo->m_nCurPage));
    if (stopAfter != 0 && pInfo->m_nCurPage > stopAfter) pInfo->m_bContinuePrinting = FALSE;
}

BOOL CPagesView::OnPreparePrinting(CPrintInfo* pInfo) {
    calls.push_back("prepare");
    if (!unknownLength) pInfo->SetMaxPage(static_cast<UINT>(static_cast<CPagesDoc*>(GetDocument())->m_nPages));
    pInfo->m_pPD->m_pd.Flags = (pInfo->m_pPD->m_pd.Flags & ~clearDialogFlags) | setDialogFlags;
    if (previewPages != 0) pInfo->m_nNumPreviewPages = previewPages;
    return DoPreparePrinting(pInfo);
}

int CPagesView::s_frameVisibleAtBegin = -1;

void CPagesView::OnBeginPrinting(CDC*, CPrintInfo*) {
    calls.push_back("begin");
    s_frameVisibleAtBegin = GetParentFrame()->IsWindowVisible() ? 1 : 0;
}

void CPagesView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    calls.push_back("print " + std::to_string(pInfo->m_nCurPage));
    PrintedPage page;
    page.page = pInfo->m_nCurPage;
    page.rectDraw = pInfo->m_rectDraw;
    page.logPixelsX = pDC->GetDeviceCaps(LOGPIXELSX);
    page.horzRes = pDC->GetDeviceCaps(HORZRES);
    page.physicalOffsetX = pDC->GetDeviceCaps(PHYSICALOFFSETX);
    pDC->Escape(GETPRINTINGOFFSET, 0, nullptr, &page.printingOffset);
    page.preview = pInfo->m_bPreview;
    page.printing = pDC->IsPrinting();
    printed.push_back(page);
    // A frame around the printable area and the page's number in large type.
    CRect rect = pInfo->m_rectDraw;
    rect.DeflateRect(rect.Width() / 20, rect.Width() / 20);
    pDC->Rectangle(rect);
    CFont font;
    font.CreatePointFont(480, "Arial", pDC);
    CFont* pOld = pDC->SelectObject(&font);
    const CString text = "Page " + CString(std::to_string(pInfo->m_nCurPage).c_str());
    pDC->DrawText(text, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(pOld);
    if (onPrint) onPrint(pInfo);
}

void CPagesView::OnEndPrinting(CDC*, CPrintInfo*) { calls.push_back("end"); }

IMPLEMENT_DYNCREATE(CPagesFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CPagesFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

int CPagesFrame::OnCreate(LPCREATESTRUCTA lpcs) {
    if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 1)) return -1;
    if (!m_wndBar.Create(this, IDD_PAGES_BAR, CBRS_TOP | WS_VISIBLE, AFX_IDW_PAGES_BAR)) return -1;
    RecalcLayout();
    return 0;
}

BEGIN_MESSAGE_MAP(CPagesApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

BOOL CPagesApp::InitInstance() {
    AddDocTemplate(new CSingleDocTemplate(IDR_PAGES, RUNTIME_CLASS(CPagesDoc), RUNTIME_CLASS(CPagesFrame),
                                          RUNTIME_CLASS(CPagesView)));
    return TRUE;
}

namespace {

void ClearDialogs() {
    platform::testing::ClearCommonDialogAnswers();
    platform::testing::ClearRecordedCommonDialogs();
    platform::testing::ClearMessageBoxAnswers();
    platform::testing::ClearRecordedMessageBoxes();
}

}  // namespace

void PrintingSandbox::EnterSandbox() {
    folder = std::filesystem::temp_directory_path() /
             ("mfc-printing-" + std::to_string(::GetCurrentProcessId()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    out = folder / "out";
    std::filesystem::create_directories(out);
    ::setenv("CVDESK_WINDOWS_DIR", folder.c_str(), 1);
    ::setenv("CVDESK_PRINT_DIR", out.c_str(), 1);
    // "Print to PDF" alone, whatever CUPS the machine has.
    platform::gdi::SetCupsPrintersForTesting({}, "");
    ClearDialogs();
}

void PrintingSandbox::LeaveSandbox() {
    platform::testing::PumpUntilIdle();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
    ClearDialogs();
    ::unsetenv("CVDESK_PRINT_DIR");
    ::unsetenv("CVDESK_WINDOWS_DIR");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void PrintingTest::SetUp() {
    EnterSandbox();
    app.m_nCmdShow = SW_SHOWNORMAL;
    ASSERT_TRUE(app.InitInstance());
    app.OnFileNew();
    ASSERT_NE(app.m_pMainWnd, nullptr);
    Frame()->MoveWindow(0, 0, 800, 600);
    platform::testing::PumpUntilIdle();
}

void PrintingTest::TearDown() {
    if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
    LeaveSandbox();
}

CPagesView* PrintingTest::View() {
    CWnd* pWnd = Frame()->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CPagesView)) ? static_cast<CPagesView*>(pWnd) : nullptr;
}

std::vector<std::filesystem::path> PrintingTest::Pdfs() const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(out, ec))
        if (entry.path().extension() == ".pdf") files.push_back(entry.path());
    return files;
}

namespace {
std::string RunCommand(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}
}  // namespace

int PrintingTest::PdfPageCount(const std::filesystem::path& pdf) {
    const std::string info = RunCommand("pdfinfo '" + pdf.string() + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

std::string PrintingTest::PdfText(const std::filesystem::path& pdf) { return RunCommand("pdftotext '" + pdf.string() + "' -"); }

}  // namespace printing_test
