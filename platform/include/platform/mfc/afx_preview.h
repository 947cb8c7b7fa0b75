// Print preview: CPreviewView takes the place of a frame's view and shows
// the pages the print view draws, one or two side by side, on a grey
// ground, with the preview bar (a dialog bar of AFX_IDD_PREVIEW_TOOLBAR)
// above.  Each page is drawn by the print view's own OnPrint into an
// enhanced-metafile DC made with the printer's DC as reference (so that
// OnPrint measures with the printer's device caps), and the metafile is
// played back scaled onto the paper shown.
#pragma once
#include <afxwin.h>
#include <afxext.h>

#include <map>

// The DC a preview page is drawn into: an enhanced-metafile DC that
// answers as the printer (it is its own attribute DC), whose escapes go to
// the printer (GETPRINTINGOFFSET and the other page queries).
class PLATFORM_API CPreviewDC : public CDC {
    DECLARE_DYNAMIC(CPreviewDC)
public:
    // A metafile of the printable area of hPrinterDC's page.
    explicit CPreviewDC(HDC hPrinterDC);
    ~CPreviewDC() override;
    BOOL IsCreated() const { return m_hDC != nullptr; }
    // Ends the recording: the page's picture (the caller deletes it).
    HENHMETAFILE Close();
    int Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData) override;

private:
    HDC m_hPrinterDC;
};

class PLATFORM_API CPreviewView : public CScrollView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    // How the pages are scaled: the whole page (one or two side by side),
    // halfway to actual size, and actual size (one page, scrolling).
    enum { ZOOM_OUT, ZOOM_MIDDLE, ZOOM_IN };

    // Starts the preview of pPrintView: OnPreparePrinting (with the
    // application's printer, no dialog) and OnBeginPrinting.  FALSE when
    // the print view declined.
    virtual BOOL SetPrintView(CView* pPrintView);
    // Shows nPage first; bClearRatios goes back to the whole page.
    void SetCurrentPage(UINT nPage, BOOL bClearRatios);
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    // The pages shown side by side (1 or 2; one while zoomed).
    UINT GetPagesShown() const { return m_nZoomState == ZOOM_OUT ? m_nPages : 1; }
    UINT GetZoomState() const { return m_nZoomState; }
    // The paper of the index-th page shown, in client coordinates.
    CRect GetPageRect(UINT nIndex) const;
    // Tells the frame's message line which pages show.
    virtual void OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed);

    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE) override;

    afx_msg void OnPreviewClose();

protected:
    CView* m_pOrigView;       // the view whose command started the preview
    CView* m_pPrintView;      // the view that draws the pages
    CPrintInfo* m_pPreviewInfo;
    CPrintPreviewState* m_pPreviewState;  // owned: deleted with the view
    CDialogBar* m_pToolBar;
    CDC m_dcPrint;            // the printer's DC (the print info owns it)
    CPreviewDC* m_pPreviewDC; // the DC of OnBeginPrinting and OnEndPrinting
    UINT m_nCurrentPage;
    UINT m_nPages;            // pages side by side when zoomed out
    UINT m_nMaxPages;
    UINT m_nZoomState;
    std::map<UINT, HENHMETAFILE> m_pages;  // the pictures drawn so far

    // The picture of page nPage, drawn when first needed; NULL when the
    // print view says the document has no such page.
    HENHMETAFILE GetPagePicture(UINT nPage);
    void ClearPages();
    // Whether the document has page nPage.
    BOOL PageExists(UINT nPage);
    // Screen pixels per printer pixel at the zoom shown.
    double GetScale() const;
    // The index-th page's paper in the view's scrolled coordinates.
    CRect GetPageRectLogical(UINT nIndex) const;
    BOOL m_bInLayout;
    CSize GetPaperSize() const;  // printer pixels
    void UpdateLayout();         // scroll sizes and the page scroll bar
    void SetZoom(UINT nZoomState, CPoint ptCenter);
    void ShowPageNumber();

    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnNumPageChange();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnPreviewPrint();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
    // At idle time: the page text back on the message line after a menu
    // prompt left the idle message there.
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    friend class CView;
    DECLARE_MESSAGE_MAP()
};
