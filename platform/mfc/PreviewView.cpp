// Print preview: CView::DoPrintPreview and its command, the preview view
// that shows the print view's pages (drawn through OnPrint into a metafile
// DC with the printer as reference, then played back scaled), its bar's
// commands (pages, zoom, print, close), and the preview's DC.
#include <afxwin.h>
#include <afxext.h>
#include <afxpriv.h>

#include <platform/mfc/afx_frame.h>

#include <algorithm>
#include <cmath>

namespace {

// Shows a print view's pages on screen by recording each into an enhanced metafile and playing it
// back scaled. DoPrintPreview puts the main frame into preview mode, creates the bar and the
// preview view, and calls SetPrintView, which prepares printing and picks the first page. Painting
// asks GetPagePicture, which records a page on first use and keeps it in m_pages. The zoom state
// decides scale, layout and whether scrolling moves pixels or turns pages. Closing runs through
// OnPreviewClose and OnEndPrintPreview, after which the view, its print info and the shared state
// are deleted.
constexpr int kGap = 8;      // screen pixels around and between the pages
constexpr int kShadow = 3;   // the shadow beneath each sheet

// The frame's close while it shows a preview: the preview closes instead.
void CALLBACK PreviewCloseProc(CFrameWnd* pFrameWnd) {
    // The class is tested because the cast below is unchecked and the frame's active view may be
    // an ordinary one.
    CView* pView = pFrameWnd->GetActiveView();
    if (pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(CPreviewView)))
        static_cast<CPreviewView*>(pView)->OnPreviewClose();
}

// Falls back to 96 when there is no screen DC or it reports no resolution, so GetScale does not
// get a zero.
int ScreenPixelsPerInch() {
    HDC hDC = ::GetDC(nullptr);
    const int dpi = hDC != nullptr ? ::GetDeviceCaps(hDC, LOGPIXELSX) : 96;
    if (hDC != nullptr) ::ReleaseDC(nullptr, hDC);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

// ---------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CPreviewDC, CDC)

CPreviewDC::CPreviewDC(HDC hPrinterDC) : m_hPrinterDC(hPrinterDC) {
    // Makes the view's drawing code see a printing DC, although it draws into a metafile.
    m_bPrinting = TRUE;
    if (hPrinterDC == nullptr) return;
    // The picture's frame is the printable area, in .01 mm.
    const int dpiX = std::max(1, ::GetDeviceCaps(hPrinterDC, LOGPIXELSX));
    const int dpiY = std::max(1, ::GetDeviceCaps(hPrinterDC, LOGPIXELSY));
    // Pixels times 2540 divided by dpi gives .01 mm: 4800 pixels at 600 dpi give 20320, which is
    // 203.2 mm or 8 inches.
    const RECT frame{0, 0, ::MulDiv(::GetDeviceCaps(hPrinterDC, HORZRES), 2540, dpiX),
                     ::MulDiv(::GetDeviceCaps(hPrinterDC, VERTRES), 2540, dpiY)};
    Attach(::CreateEnhMetaFileA(hPrinterDC, nullptr, &frame, nullptr));
}

CPreviewDC::~CPreviewDC() {
    // Matters when Close was not called, as when GetPagePicture gives up on a page; the unfinished
    // recording is then ended and deleted.
    if (HENHMETAFILE hPicture = Close(); hPicture != nullptr) ::DeleteEnhMetaFile(hPicture);
}

// Detaches first, because CloseEnhMetaFile uses up the DC and the base class must not delete it
// again. The caller owns the returned metafile; a second call returns null.
HENHMETAFILE CPreviewDC::Close() { return m_hDC != nullptr ? ::CloseEnhMetaFile(Detach()) : nullptr; }

int CPreviewDC::Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData) {
    // The page queries are the printer's.
    return ::Escape(m_hPrinterDC, nEscape, nCount, lpszInData, lpOutData);
}

// ---------------------------------------------------------------------------
// The view's side of the preview.
void CView::OnFilePrintPreview() {
    // The state outlives this call: the preview view deletes it.
    auto* pState = new CPrintPreviewState;
    if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), pState)) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        delete pState;
    }
}

BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState) {
    if (pPrintView == nullptr || pPreviewViewClass == nullptr || pState == nullptr) return FALSE;
    // The preview fills the program's main frame (in an MDI program the
    // whole frame, its client area included).
    CFrameWnd* pParent = nullptr;
    if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        pParent = static_cast<CFrameWnd*>(pMain);
    // A minimized main frame has no room to show pages, so the view's own frame is used.
    if (pParent == nullptr || pParent->IsIconic()) pParent = GetParentFrame();
    if (pParent == nullptr) return FALSE;
    auto* pView = static_cast<CPreviewView*>(pPreviewViewClass->CreateObject());
    // The class comes from the caller, so an object of the wrong kind is refused here, before the
    // frame is changed.
    if (pView == nullptr || !pView->IsKindOf(RUNTIME_CLASS(CPreviewView))) {
        delete pView;
        return FALSE;
    }
    pView->m_pPreviewState = pState;
    pView->m_pOrigView = this;
    // A close procedure set by the caller is kept.
    if (pState->lpfnCloseProc == nullptr) pState->lpfnCloseProc = PreviewCloseProc;
    pParent->OnSetPreviewMode(TRUE, pState);

    pView->m_pToolBar = new CDialogBar;
    if (!pView->m_pToolBar->Create(pParent, nIDResource, CBRS_TOP, AFX_IDW_PREVIEW_BAR)) {
        pParent->OnSetPreviewMode(FALSE, pState);
        delete pView->m_pToolBar;
        pView->m_pToolBar = nullptr;
        // The view's destructor deletes m_pPreviewState, so without this line the state would be
        // deleted twice.
        pView->m_pPreviewState = nullptr;  // the caller deletes it
        delete pView;
        return FALSE;
    }
    // Set after Create has worked, so that the failure branch above can delete the bar itself.
    // From here on, destroying its window deletes it.
    pView->m_pToolBar->m_bAutoDelete = TRUE;

    CCreateContext context;
    context.m_pCurrentFrame = pParent;
    context.m_pCurrentDoc = GetDocument();
    context.m_pLastView = this;
    // The empty rectangle is enough, since RecalcLayout sizes the pane later; the pane ID makes
    // the frame treat this view as its main content.
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), pParent, AFX_IDW_PANE_FIRST,
                       &context)) {
        // A view that cannot be made has deleted itself.
        pView->m_pToolBar->DestroyWindow();
        pParent->OnSetPreviewMode(FALSE, pState);
        return FALSE;
    }
    // Must be read before SetActiveView below replaces it; OnEndPrintPreview restores this view.
    pState->pViewActiveOld = pParent->GetActiveView();
    // In an MDI program the active view sits in a child frame, which pParent's SetActiveView does
    // not deal with, so it is told directly that it loses activation.
    if (CView* pActive = pParent->GetActiveFrame()->GetActiveView(); pActive != nullptr)
        pActive->OnActivateView(FALSE, pActive, pActive);

    if (!pView->SetPrintView(pPrintView)) {
        // OnEndPrintPreview gives everything back and deletes the state.
        pView->OnPreviewClose();
        // TRUE although no preview is showing: the state is already deleted, and FALSE would make
        // OnFilePrintPreview delete it again.
        return TRUE;
    }
    pParent->SetActiveView(pView);
    pView->m_pToolBar->ShowWindow(SW_SHOWNOACTIVATE);
    // Updates the bar's buttons at once instead of at the next idle time.
    pView->m_pToolBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    pParent->RecalcLayout();
    pView->ShowPageNumber();
    pParent->UpdateWindow();
    return TRUE;
}

// Undoes DoPrintPreview, and runs on the original view, which outlives the preview. Everything
// that reads pView or its state must come before DestroyWindow, which deletes the view and with it
// pDC, pInfo and the state.
void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView) {
    if (pView == nullptr) return;
    // pDC can be null here, when SetPrintView gave up before it made the preview DC.
    if (pView->m_pPrintView != nullptr) pView->m_pPrintView->OnEndPrinting(pDC, pInfo);
    CFrameWnd* pParent = pView->GetParentFrame();
    if (pParent == nullptr) {
        pView->DestroyWindow();
        return;
    }
    pParent->OnSetPreviewMode(FALSE, pView->m_pPreviewState);
    pParent->SetActiveView(pView->m_pPreviewState->pViewActiveOld);
    // When the original view lives in another frame, such as an MDI child, the call above does not
    // activate it, so it is told here.
    if (pParent != GetParentFrame()) OnActivateView(TRUE, this, this);
    pView->DestroyWindow();  // the object goes with its window
    pParent->RecalcLayout();
    pParent->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    pParent->UpdateWindow();
}

// ---------------------------------------------------------------------------
IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CPreviewView::OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnNumPageChange)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnUpdateNumPageChange)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, &CPreviewView::OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnUpdateZoomOut)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CPreviewView::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CPreviewView::CPreviewView()
    : m_pOrigView(nullptr), m_pPrintView(nullptr), m_pPreviewInfo(nullptr), m_pPreviewState(nullptr),
      m_pToolBar(nullptr), m_pPreviewDC(nullptr), m_nCurrentPage(1), m_nPages(1), m_nMaxPages(2),
      m_nZoomState(ZOOM_OUT), m_bInLayout(FALSE) {}

CPreviewView::~CPreviewView() {
    ClearPages();
    // This DC was made with the printer's DC as reference, so it goes before the print info that
    // owns that one.
    delete m_pPreviewDC;
    m_dcPrint.Detach();  // the print info deletes the printer's DC
    delete m_pPreviewInfo;
    delete m_pPreviewState;
}

int CPreviewView::OnCreate(LPCREATESTRUCTA lpcs) {
    if (CScrollView::OnCreate(lpcs) == -1) return -1;
    // CScrollView needs a mapping mode before it can paint or scroll; UpdateLayout sets the real
    // sizes later.
    SetScrollSizes(MM_TEXT, CSize(1, 1));
    return 0;
}

// Prepares printing as a print job would, but with preview DCs. On FALSE the members made so far
// stay in place, and closing the view deletes them.
BOOL CPreviewView::SetPrintView(CView* pPrintView) {
    m_pPrintView = pPrintView;
    // The preview prints on the application's printer without asking.
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_pPD->m_pd.Flags = (m_pPreviewInfo->m_pPD->m_pd.Flags | PD_PRINTSETUP) & ~PD_RETURNDC;
    m_pPreviewInfo->m_bPreview = TRUE;
    if (m_pPrintView == nullptr || !m_pPrintView->OnPreparePrinting(m_pPreviewInfo)) return FALSE;
    // The print view's OnPreparePrinting has to leave a printer DC here; without one, pages cannot
    // be measured or recorded.
    HDC hPrinterDC = m_pPreviewInfo->m_pPD->m_pd.hDC;
    if (hPrinterDC == nullptr) return FALSE;
    // The handle is only borrowed: the print info still owns it, and the destructor detaches it.
    m_dcPrint.Attach(hPrinterDC);
    m_dcPrint.m_bPrinting = TRUE;
    // This DC lasts for the whole preview and is passed to OnBeginPrinting and OnEndPrinting; the
    // pages are recorded on DCs of their own.
    m_pPreviewDC = new CPreviewDC(hPrinterDC);
    m_pPrintView->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo);

    m_nPages = m_pPreviewInfo->m_nNumPreviewPages;
    // Zero counts as one page and larger requests are cut: with m_nMaxPages at 2, a request for 3
    // gives 2.
    m_nPages = std::clamp<UINT>(m_nPages == 0 ? 1 : m_nPages, 1, m_nMaxPages);
    SetCurrentPage(m_pPreviewInfo->m_nCurPage, TRUE);
    return TRUE;
}

void CPreviewView::ClearPages() {
    for (auto& [nPage, hPicture] : m_pages)
        if (hPicture != nullptr) ::DeleteEnhMetaFile(hPicture);
    m_pages.clear();
}

// Returns the recorded page, recording it through the print view on first use. Null means the page
// lies outside the range, could not be recorded or comes after the document's end. The handle
// belongs to m_pages, so callers must not delete it.
HENHMETAFILE CPreviewView::GetPagePicture(UINT nPage) {
    if (m_pPreviewInfo == nullptr || m_pPrintView == nullptr) return nullptr;
    if (auto it = m_pages.find(nPage); it != m_pages.end()) return it->second;
    if (nPage < m_pPreviewInfo->GetMinPage() || nPage > m_pPreviewInfo->GetMaxPage()) return nullptr;
    // A metafile DC records a single picture, so each page gets a new one.
    CPreviewDC dc(m_dcPrint.m_hDC);
    if (!dc.IsCreated()) return nullptr;
    m_pPreviewInfo->m_nCurPage = nPage;
    // Set afresh for each page, because the view's OnPrepareDC clears it to say that the document
    // has ended.
    m_pPreviewInfo->m_bContinuePrinting = TRUE;
    m_pPrintView->OnPrepareDC(&dc, m_pPreviewInfo);
    // If page 5 is refused, the maximum becomes 4, and later calls for page 5 stop at the range
    // check above without asking the view. A refused first page leaves the maximum alone.
    if (!m_pPreviewInfo->m_bContinuePrinting) {
        // The document ends before this page: now its length is known.
        if (nPage > m_pPreviewInfo->GetMinPage()) m_pPreviewInfo->SetMaxPage(nPage - 1);
        m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
        return nullptr;
    }
    m_pPreviewInfo->m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    // Done after OnPrepareDC, since the view may have set its own mapping mode there and
    // m_rectDraw has to be in its logical units.
    dc.DPtoLP(&m_pPreviewInfo->m_rectDraw);
    m_pPrintView->OnPrint(&dc, m_pPreviewInfo);
    // Recording a neighbouring page must not change which page counts as current.
    m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    HENHMETAFILE hPicture = dc.Close();
    m_pages[nPage] = hPicture;
    return hPicture;
}

// May record the page as a side effect, when the document's length is still unknown (maximum
// 0xFFFF).
BOOL CPreviewView::PageExists(UINT nPage) {
    if (m_pPreviewInfo == nullptr) return FALSE;
    if (nPage < m_pPreviewInfo->GetMinPage() || nPage > m_pPreviewInfo->GetMaxPage()) return FALSE;
    // A known length is the view's word; else the view is asked.
    return m_pPreviewInfo->GetMaxPage() != 0xFFFF || GetPagePicture(nPage) != nullptr;
}

CSize CPreviewView::GetPaperSize() const {
    if (m_dcPrint.m_hDC == nullptr) return CSize(8500, 11000);
    // At least 1 in each direction, because GetScale divides by these.
    return CSize(std::max(1, m_dcPrint.GetDeviceCaps(PHYSICALWIDTH)), std::max(1, m_dcPrint.GetDeviceCaps(PHYSICALHEIGHT)));
}

// Returns screen pixels per printer pixel. At 96 and 600 dpi the actual size is 0.16, so a sheet
// 5100 pixels wide takes 816 on screen.
double CPreviewView::GetScale() const {
    const CSize paper = GetPaperSize();
    const int printerDpi = m_dcPrint.m_hDC != nullptr ? std::max(1, m_dcPrint.GetDeviceCaps(LOGPIXELSX)) : 600;
    const double actual = double(ScreenPixelsPerInch()) / printerDpi;
    CRect client;
    GetClientRect(&client);
    const int n = static_cast<int>(m_nPages);
    // The width left after gaps and shadows is shared by the pages: for two pages of 5100 in a
    // 1000-pixel window, (1000 - 24 - 6) / 10200 is about 0.095.
    const double fitX = double(client.Width() - (n + 1) * kGap - kShadow * n) / (double(n) * paper.cx);
    const double fitY = double(client.Height() - 2 * kGap - kShadow) / paper.cy;
    // The smaller ratio makes the whole sheet fit. The floor keeps the scale positive in a tiny
    // window, where the subtraction goes below zero; SetZoom divides by it.
    const double fit = std::max(0.01, std::min(fitX, fitY));
    switch (m_nZoomState) {
    // Neither zoomed state is allowed to come out smaller than the whole-page fit.
    case ZOOM_IN: return std::max(actual, fit);
    case ZOOM_MIDDLE: return std::max((actual + fit) / 2, fit);
    default: return fit;
    }
}

// Places a sheet in unscrolled coordinates, centred in the window. With two sheets 485 wide in a
// 1000-pixel client, totalX is 2 * 496 + 8 = 1000, so the first starts at 8 and the second at 504.
CRect CPreviewView::GetPageRectLogical(UINT nIndex) const {
    const CSize paper = GetPaperSize();
    const double scale = GetScale();
    const int cx = static_cast<int>(std::lround(paper.cx * scale));
    const int cy = static_cast<int>(std::lround(paper.cy * scale));
    const int n = static_cast<int>(GetPagesShown());
    const int totalX = n * (cx + kGap + kShadow) + kGap;
    const int totalY = cy + 2 * kGap + kShadow;
    CRect client;
    GetClientRect(&client);
    // A sheet larger than the window starts at the gap; centring it would give a negative origin
    // that scrolling cannot reach.
    const int x0 = std::max(0, (client.Width() - totalX) / 2) + kGap;
    const int y0 = std::max(0, (client.Height() - totalY) / 2) + kGap;
    const int left = x0 + static_cast<int>(nIndex) * (cx + kGap + kShadow);
    return CRect(left, y0, left + cx, y0 + cy);
}

CRect CPreviewView::GetPageRect(UINT nIndex) const {
    CRect rect = GetPageRectLogical(nIndex);
    // Turns the layout position into a client position. Zoomed out, the scroll bar holds a page
    // number, so it must not be subtracted as pixels.
    if (m_nZoomState != ZOOM_OUT) rect.OffsetRect(-GetDeviceScrollPosition());
    return rect;
}

void CPreviewView::UpdateLayout() {
    // Changing scroll bars can resize the client area and come back here through OnSize; the flag
    // stops that recursion.
    if (m_bInLayout || m_hWnd == nullptr) return;
    m_bInLayout = TRUE;
    if (m_nZoomState == ZOOM_OUT) {
        // Whole pages: the vertical bar moves from page to page.
        SetScrollSizes(MM_TEXT, CSize(1, 1));
        const UINT nMin = m_pPreviewInfo != nullptr ? m_pPreviewInfo->GetMinPage() : 1;
        const UINT nMax = m_pPreviewInfo != nullptr ? m_pPreviewInfo->GetMaxPage() : 1;
        // A bar needs a real range, so it is hidden for a single page and while the length is
        // unknown.
        if (nMax != 0xFFFF && nMax > nMin) {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
            si.nMin = static_cast<int>(nMin);
            si.nMax = static_cast<int>(nMax);
            // With a page size of 1 the thumb can reach nMax itself, so for pages 1 to 10 the last
            // position is 10.
            si.nPage = 1;
            si.nPos = static_cast<int>(m_nCurrentPage);
            ShowScrollBar(SB_VERT, TRUE);
            SetScrollInfo(SB_VERT, &si, TRUE);
        } else {
            ShowScrollBar(SB_VERT, FALSE);
        }
    } else {
        const CRect page = GetPageRectLogical(0);
        CRect client;
        GetClientRect(&client);
        // page.right already includes the left margin, so adding the shadow and a gap gives the
        // full extent.
        const CSize total(page.right + kShadow + kGap, page.bottom + kShadow + kGap);
        // A page step moves nine tenths of the window, keeping a strip of the old view: 900 of
        // 1000 pixels.
        SetScrollSizes(MM_TEXT, total, CSize(std::max(1, client.Width() * 9 / 10), std::max(1, client.Height() * 9 / 10)),
                       CSize(16, 16));
    }
    m_bInLayout = FALSE;
    Invalidate();
}

void CPreviewView::OnSize(UINT nType, int cx, int cy) {
    CScrollView::OnSize(nType, cx, cy);
    // The fitted scale depends on the client size, so each resize lays out again.
    UpdateLayout();
}

void CPreviewView::SetCurrentPage(UINT nPage, BOOL bClearRatios) {
    if (m_pPreviewInfo == nullptr) return;
    const UINT nMin = m_pPreviewInfo->GetMinPage();
    // The loop below steps back to a page that exists: asked for page 6 of a 4-page document of
    // unknown length, it has 6 and then 5 refused and stops at 4. The first page is accepted
    // without a test.
    nPage = std::max(nPage, nMin);
    while (nPage > nMin && !PageExists(nPage)) --nPage;
    m_nCurrentPage = nPage;
    // Kept equal to m_nCurrentPage, the value GetPagePicture restores after recording.
    m_pPreviewInfo->m_nCurPage = nPage;
    if (bClearRatios) m_nZoomState = ZOOM_OUT;
    UpdateLayout();
    // A new page starts at its top left corner, not where the last one was scrolled to.
    if (m_nZoomState != ZOOM_OUT) ScrollToPosition(CPoint(0, 0));
    ShowPageNumber();
}

void CPreviewView::ShowPageNumber() {
    UINT nShown = 0;
    while (nShown < GetPagesShown() && PageExists(m_nCurrentPage + nShown)) ++nShown;
    // At least 1, so that the text is still set when the current page cannot be drawn.
    OnDisplayPageNumber(m_nCurrentPage, std::max<UINT>(nShown, 1));
}

void CPreviewView::OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed) {
    if (m_pPreviewInfo == nullptr) return;
    CString format;
    // m_strPageDesc holds two formats separated by a newline, the first for one page and the
    // second for a range. Two pages from page 4 use the second with 4 and 5.
    if (!AfxExtractSubString(format, m_pPreviewInfo->m_strPageDesc, nPagesDisplayed == 1 ? 0 : 1)) return;
    CString text;
    if (nPagesDisplayed == 1)
        text.Format(format, nPage);
    else
        text.Format(format, nPage, nPage + nPagesDisplayed - 1);
    if (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr)
        pFrame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

LRESULT CPreviewView::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // A menu (the system menu, say) shows its prompts on the message line
    // and leaves the idle message there when it closes; the preview's line
    // shows the pages instead.  A text the program put there stays.
    CFrameWnd* pFrame = GetParentFrame();
    CWnd* pMessageBar = pFrame != nullptr ? pFrame->GetMessageBar() : nullptr;
    if (pMessageBar == nullptr) return 0;
    CString idle;
    pFrame->GetMessageString(AFX_IDS_IDLEMESSAGE, idle);
    CString text;
    pMessageBar->GetWindowText(text);
    if (text == idle) ShowPageNumber();
    return 0;
}

void CPreviewView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    // Zoomed out the bar counts pages, not pixels: nothing scrolls.
    if (m_nZoomState == ZOOM_OUT) {
        pDC->SetMapMode(MM_TEXT);
        pDC->SetViewportOrg(0, 0);
        return;
    }
    CScrollView::OnPrepareDC(pDC, pInfo);
}

BOOL CPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }  // OnDraw paints every pixel

void CPreviewView::OnDraw(CDC* pDC) {
    CRect clip;
    pDC->GetClipBox(&clip);
    pDC->FillSolidRect(clip, ::GetSysColor(COLOR_APPWORKSPACE));
    if (m_pPreviewInfo == nullptr) return;
    const CSize paper = GetPaperSize();
    const double scale = GetScale();
    // The printable area's corner on the sheet, in printer pixels; recordings start there, not at
    // the paper's edge.
    const CPoint offset(m_dcPrint.GetDeviceCaps(PHYSICALOFFSETX), m_dcPrint.GetDeviceCaps(PHYSICALOFFSETY));
    for (UINT i = 0; i < GetPagesShown(); ++i) {
        const UINT nPage = m_nCurrentPage + i;
        // The second place stays empty after the document's last page.
        if (!PageExists(nPage)) break;
        // The unscrolled rectangle is right here, because OnPrepareDC has already moved the DC's
        // origin by the scroll position.
        const CRect sheet = GetPageRectLogical(i);
        CRect shadow = sheet;
        shadow.OffsetRect(kShadow, kShadow);
        pDC->FillSolidRect(shadow, RGB(64, 64, 64));
        pDC->FillSolidRect(sheet, RGB(255, 255, 255));
        CBrush frame(RGB(0, 0, 0));
        pDC->FrameRect(sheet, &frame);
        HENHMETAFILE hPicture = GetPagePicture(nPage);
        // The blank sheet drawn above stays when there is no picture for it.
        if (hPicture == nullptr) continue;
        // The picture's frame (the printable area) in printer pixels, placed
        // at the printer's offset on the sheet.
        ENHMETAHEADER header{};
        ::GetEnhMetaFileHeader(hPicture, sizeof(header), &header);
        // Gives device pixels per micron, from the exact size if the header has one, otherwise
        // from millimetres, otherwise 1.
        auto perMicron = [](LONG pixels, LONG microns, LONG millimeters) {
            if (pixels > 0 && microns > 0) return double(pixels) / microns;
            if (pixels > 0 && millimeters > 0) return double(pixels) / (millimeters * 1000.0);
            return 1.0;
        };
        const double px = perMicron(header.szlDevice.cx, header.szlMicrometers.cx, header.szlMillimeters.cx);
        const double py = perMicron(header.szlDevice.cy, header.szlMicrometers.cy, header.szlMillimeters.cy);
        auto at = [&](double origin, double printerPixels) { return static_cast<int>(std::lround(origin + printerPixels * scale)); };
        const double ox = sheet.left + offset.x * scale, oy = sheet.top + offset.y * scale;
        // rclFrame is in .01 mm, so times 10 gives microns. A right edge of 20320 is 203200
        // microns, or 4800 pixels at 600 dpi, and with a scale of 0.16 it lands 768 screen pixels
        // from ox.
        const CRect target(at(ox, header.rclFrame.left * 10.0 * px), at(oy, header.rclFrame.top * 10.0 * py),
                           at(ox, header.rclFrame.right * 10.0 * px), at(oy, header.rclFrame.bottom * 10.0 * py));
        const int nSaved = pDC->SaveDC();
        // Keeps drawing that runs past the paper off the shadow and the neighbouring sheet; the
        // clip is undone by RestoreDC.
        pDC->IntersectClipRect(sheet);
        pDC->PlayMetaFile(hPicture, target);
        pDC->RestoreDC(nSaved);
        (void)paper;
    }
}

void CPreviewView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    // Also brings the page text back to the message line when the view becomes active again.
    if (bActivate && pActivateView == this && m_pPreviewInfo != nullptr) ShowPageNumber();
}

BOOL CPreviewView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    // The high byte is the vertical code and the low byte the horizontal one; 0xFF means no
    // movement in that direction.
    const UINT nVert = HIBYTE(nScrollCode);
    if (m_nZoomState != ZOOM_OUT || nVert == 0xFF || m_pPreviewInfo == nullptr)
        return CScrollView::OnScroll(nScrollCode, nPos, bDoScroll);
    // Zoomed out, the vertical bar and keys turn the pages.
    UINT nPage = m_nCurrentPage;
    switch (nVert) {
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        // On while the last page is not shown yet.
        if (!PageExists(m_nCurrentPage + GetPagesShown())) return FALSE;
        ++nPage;
        break;
    case SB_LINEUP:
    case SB_PAGEUP: nPage = nPage > 1 ? nPage - 1 : 1; break;
    case SB_TOP: nPage = m_pPreviewInfo->GetMinPage(); break;
    case SB_BOTTOM: nPage = m_pPreviewInfo->GetMaxPage(); break;
    case SB_THUMBPOSITION:
    // The bar's range is the page range, so its position is already a page number.
    case SB_THUMBTRACK: nPage = nPos; break;
    default: return FALSE;
    }
    if (nPage == m_nCurrentPage || !PageExists(nPage) || nPage < m_pPreviewInfo->GetMinPage()) {
        // With an unknown length the bottom is page 0xFFFF, which does not exist; SetCurrentPage
        // walks back from there to the last page that does.
        if (nVert == SB_BOTTOM && nPage != m_nCurrentPage) SetCurrentPage(nPage, FALSE);
        return FALSE;
    }
    // With bDoScroll FALSE the caller is merely asking whether the page could be turned.
    if (bDoScroll) SetCurrentPage(nPage, FALSE);
    return TRUE;
}

void CPreviewView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    switch (nChar) {
    // Keys become scroll codes, so they follow the same rules as the bar: they turn pages when
    // zoomed out and move the sheet otherwise. The low byte 0xFF leaves the horizontal direction
    // alone.
    case VK_NEXT: OnScroll(MAKEWORD(0xFF, SB_PAGEDOWN), 0); break;
    case VK_PRIOR: OnScroll(MAKEWORD(0xFF, SB_PAGEUP), 0); break;
    case VK_DOWN: OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0); break;
    case VK_UP: OnScroll(MAKEWORD(0xFF, SB_LINEUP), 0); break;
    case VK_HOME: OnScroll(MAKEWORD(0xFF, SB_TOP), 0); break;
    case VK_END: OnScroll(MAKEWORD(0xFF, SB_BOTTOM), 0); break;
    // Here the vertical byte is 0xFF, so OnScroll passes these to CScrollView in any zoom state.
    case VK_LEFT: OnScroll(MAKEWORD(SB_LINEUP, 0xFF), 0); break;
    case VK_RIGHT: OnScroll(MAKEWORD(SB_LINEDOWN, 0xFF), 0); break;
    // Escape closes, also where the frame's keys are not translated.
    case VK_ESCAPE: OnPreviewClose(); break;
    default: CScrollView::OnKeyDown(nChar, nRepCnt, nFlags); break;
    }
}

// Changes the zoom around ptCenter, given in client coordinates. A state out of range or already
// set is ignored, which is what stops OnZoomIn at the largest size.
void CPreviewView::SetZoom(UINT nZoomState, CPoint ptCenter) {
    if (nZoomState > ZOOM_IN || nZoomState == m_nZoomState) return;
    // The paper point under ptCenter stays in view, in the middle.
    UINT nIndex = 0;
    for (UINT i = 0; i < GetPagesShown(); ++i)
        if (GetPageRect(i).PtInRect(ptCenter)) nIndex = i;
    // Position and scale must be taken now, because both depend on m_nZoomState, which changes
    // below.
    const CRect before = GetPageRect(nIndex);
    const double scaleBefore = GetScale();
    // Distance from the sheet's edge in printer pixels, which does not depend on zoom: a point 252
    // screen pixels in at scale 0.095 is about 2650, and at 0.16 it lies 424 pixels in.
    const double paperX = (ptCenter.x - before.left) / scaleBefore;
    const double paperY = (ptCenter.y - before.top) / scaleBefore;
    // Zooming in shows the page clicked alone.
    if (nZoomState != ZOOM_OUT && nIndex > 0 && PageExists(m_nCurrentPage + nIndex)) m_nCurrentPage += nIndex;
    m_nZoomState = nZoomState;
    // Sets the new scroll range, which has to exist before ScrollToPosition can use it.
    UpdateLayout();
    if (m_nZoomState != ZOOM_OUT) {
        // Index 0 is the page pointed at, since it was made the current page above.
        const CRect page = GetPageRectLogical(0);
        const double scale = GetScale();
        CRect client;
        GetClientRect(&client);
        // Subtracting half the window puts the point in the middle; the clamp below handles points
        // near the sheet's top or left edge.
        const int x = static_cast<int>(std::lround(page.left + paperX * scale)) - client.Width() / 2;
        const int y = static_cast<int>(std::lround(page.top + paperY * scale)) - client.Height() / 2;
        ScrollToPosition(CPoint(std::max(0, x), std::max(0, y)));
    }
    ShowPageNumber();
}

void CPreviewView::OnLButtonDown(UINT nFlags, CPoint point) {
    CScrollView::OnLButtonDown(nFlags, point);
    bool onPage = false;
    // An empty second place, after the last page, does not react to clicks.
    for (UINT i = 0; i < GetPagesShown(); ++i)
        if (GetPageRect(i).PtInRect(point) && PageExists(m_nCurrentPage + i)) onPage = true;
    if (!onPage) return;
    // A click zooms in a step, and from actual size back to whole pages.
    SetZoom(m_nZoomState == ZOOM_IN ? static_cast<UINT>(ZOOM_OUT) : m_nZoomState + 1, point);
}

void CPreviewView::OnZoomIn() {
    CRect client;
    GetClientRect(&client);
    SetZoom(m_nZoomState + 1, client.CenterPoint());
}

void CPreviewView::OnZoomOut() {
    if (m_nZoomState == ZOOM_OUT) return;
    CRect client;
    GetClientRect(&client);
    SetZoom(m_nZoomState - 1, client.CenterPoint());
}

void CPreviewView::OnNumPageChange() {
    m_nPages = m_nPages == 1 ? std::min<UINT>(2, m_nMaxPages) : 1;
    // The choice is also recorded on the application object, which outlives this view.
    if (AfxGetApp() != nullptr) AfxGetApp()->m_nNumPreviewPages = m_nPages;
    // Switching the number of pages goes back to whole pages, where the choice can be seen.
    m_nZoomState = ZOOM_OUT;
    UpdateLayout();
    ShowPageNumber();
}

void CPreviewView::OnNextPage() { OnScroll(MAKEWORD(0xFF, SB_LINEDOWN), 0); }
void CPreviewView::OnPrevPage() { OnScroll(MAKEWORD(0xFF, SB_LINEUP), 0); }

// The common end of the preview, whether by button, Escape, printing or a failed start. This
// object is deleted before the call returns, so callers must not touch its members afterwards.
void CPreviewView::OnPreviewClose() {
    if (m_pToolBar != nullptr) {
        m_pToolBar->DestroyWindow();  // deletes itself
        m_pToolBar = nullptr;
    }
    // Lets the print view see, in OnEndPrinting, which page was showing last.
    if (m_pPreviewInfo != nullptr) m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
    CView* pOrigView = m_pOrigView != nullptr ? m_pOrigView : m_pPrintView;
    if (pOrigView != nullptr)
        pOrigView->OnEndPrintPreview(m_pPreviewDC, m_pPreviewInfo, CPoint(0, 0), this);
    else
        DestroyWindow();
}

void CPreviewView::OnPreviewPrint() {
    // The preview closes (and this object with it) before the print runs.
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == nullptr) pMainWnd = GetParentFrame();
    // The window handle is copied to a local because members are gone after OnPreviewClose, and it
    // is tested again before use in case closing destroyed the window.
    const HWND hWndMain = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
    OnPreviewClose();
    if (hWndMain != nullptr && ::IsWindow(hWndMain)) ::SendMessageA(hWndMain, WM_COMMAND, ID_FILE_PRINT, 0);
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI) {
    CString text;
    // The button names the mode it switches to, not the one in use.
    text.LoadString(m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE);
    pCmdUI->SetText(text);
    pCmdUI->Enable(m_nMaxPages > 1);
}

// Enabled while a page follows the last one shown. With an unknown length this test may record
// that page, which then stays in m_pages for later drawing.
void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI) { pCmdUI->Enable(PageExists(m_nCurrentPage + GetPagesShown())); }

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI) {
    // Compares with the first page of the print range, which need not be 1.
    pCmdUI->Enable(m_pPreviewInfo != nullptr && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState != ZOOM_IN); }
void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState != ZOOM_OUT); }
