// Printing and print preview with views: what a print job or a preview
// tells the view (CPrintInfo), and what a frame keeps while it shows a
// preview in place of its view (CPrintPreviewState).
//
// A print job (CView::OnFilePrint) and a preview (CView::DoPrintPreview)
// call the view's virtual functions in the same order:
//   OnPreparePrinting (which calls DoPreparePrinting: the print dialog, or
//   the default printer for a direct print or a preview), then
//   OnBeginPrinting(dc), then for each page OnPrepareDC(dc, info) and, when
//   info->m_bContinuePrinting is still TRUE, OnPrint(dc, info) with
//   m_nCurPage and m_rectDraw set, then OnEndPrinting(dc) (OnEndPrintPreview
//   for a preview).
#pragma once
#include <afxwin.h>
#include <platform/mfc/afx_printdialogs.h>

struct PLATFORM_API CPrintInfo {
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    // The print dialog of the job (owned): page range, copies and the
    // printer chosen are in m_pPD->m_pd.
    CPrintDialog* m_pPD;

    BOOL m_bDocObject;
    DWORD m_dwFlags;
    UINT m_nOffsetPage;
    // No print dialog: ID_FILE_PRINT_DIRECT, or /p on the command line.
    BOOL m_bDirect;
    BOOL m_bPreview;
    // Cleared by OnPrepareDC to end the job before the page given.
    BOOL m_bContinuePrinting;
    UINT m_nCurPage;
    // Pages the preview shows side by side (1 or 2); 0 lets the
    // application choose (CWinApp::m_nNumPreviewPages).
    UINT m_nNumPreviewPages;
    // The preview's page text: "Page %u" for one page, "Pages %u-%u" for
    // two, separated by '\n' (AFX_IDS_PREVIEWPAGEDESC).
    CString m_strPageDesc;
    LPVOID m_lpUserData;
    // The printable area of the page in logical units, set before OnPrint.
    CRect m_rectDraw;
    int m_nJobNumber;

    // The document's pages (m_pPD->m_pd.nMinPage and nMaxPage); 0xFFFF as
    // the maximum means the length is not known.
    void SetMinPage(UINT nMinPage);
    void SetMaxPage(UINT nMaxPage);
    UINT GetMinPage() const;
    UINT GetMaxPage() const;
    // The range chosen in the print dialog (the whole document when none
    // was chosen).
    UINT GetFromPage() const;
    UINT GetToPage() const;
    UINT GetOffsetPage() const { return m_nOffsetPage; }
};

// What a frame puts away while it shows a print preview, and gives back
// when the preview closes.
class CView;
struct PLATFORM_API CPrintPreviewState {
    UINT nIDMainPane;      // the id of the view the preview replaces
    HMENU hMenu;           // the frame's menu, removed during the preview
    DWORD dwStates;        // which control bars were visible (bit per bar)
    HWND hWndFocus;        // the window with the focus before
    HACCEL hAccelTable;    // the frame's accelerators, replaced
    LONG dwPreviewMode;    // reserved
    // Called by the frame to close the preview (CFrameWnd::OnClose while
    // previewing); NULL gives the preview view's own close.
    void (CALLBACK* lpfnCloseProc)(CFrameWnd* pFrameWnd);
    CView* pViewActiveOld;  // the frame's active view before the preview
    CPtrList hiddenBars;    // the HWNDs of the control bars the preview hid
    CPrintPreviewState();
};
