// Views that scroll (CScrollView), views made from a dialog template
// (CFormView) and views that are a control (CCtrlView).
#pragma once
#include <afxwin.h>

class PLATFORM_API CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // The "default" page and line sizes of SetScrollSizes: a tenth of the
    // total size per page, a tenth of the page per line.
    static const SIZE sizeDefault;

    // The document's size in logical units of nMapMode (any mapping mode
    // but MM_ISOTROPIC and MM_ANISOTROPIC), and how far a page and a line
    // scroll.  The scroll bars follow the client size.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    // No scroll bars: the document is scaled to fit the client area.
    void SetScaleToFitSize(SIZE sizeTotal);

    CPoint GetScrollPosition() const;        // logical units
    CPoint GetDeviceScrollPosition() const;  // pixels
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    CSize GetTotalSize() const { return m_totalLog; }
    // Scrolls so that pt (logical units) is at the top left, within range.
    void ScrollToPosition(POINT pt);
    // Paints the part of the client area beyond the document.
    void FillOutsideRect(CDC* pDC, CBrush* pBrush);
    // Sizes the parent frame so that the view shows the whole document
    // (only ever smaller when bShrinkOnly).
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);
    void CheckScrollBars(BOOL& bHasHorzBar, BOOL& bHasVertBar) const;
    BOOL DoMouseWheel(UINT fFlags, short zDelta, CPoint point);

    // One SB_ code of either bar: nScrollCode's low byte is the horizontal
    // code, its high byte the vertical one (0xFF: none).  TRUE when the
    // view moved (or would move, when !bDoScroll).
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

    // Sets the mapping mode and moves the viewport origin by the scroll
    // position (not while printing).
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

protected:
    CScrollView();
    ~CScrollView() override;

    int m_nMapMode;
    CSize m_totalLog;  // the document's size, logical units
    CSize m_totalDev;  // the same in pixels
    CSize m_pageDev;   // one page in pixels
    CSize m_lineDev;   // one line in pixels
    BOOL m_bCenter;    // centre the document when the client area is larger
    BOOL m_bInsideUpdate;

    void UpdateBars();
    BOOL GetTrueClientSize(CSize& size, CSize& sizeSb);
    void GetScrollBarSizes(CSize& sizeSb);
    void GetScrollBarState(CSize sizeClient, CSize& needSb, CSize& sizeRange, CPoint& ptMove, BOOL bInsideClient);
    void ScrollToDevicePosition(POINT ptDev);
    void CenterOnPoint(CPoint ptCenter);

    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT fFlags, short zDelta, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// Special sizes of SetScrollSizes' mapping mode: the document is scaled
// to the client area.
#define MM_SCALETOFIT (-1)

class PLATFORM_API CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
protected:
    // The view is the dialog of this template (a child dialog, WS_CHILD,
    // no caption or border), made when the frame creates the view; it
    // scrolls when the frame is smaller than the template.
    explicit CFormView(LPCSTR lpszTemplateName);
    explicit CFormView(UINT nIDTemplate);

public:
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    // UpdateData(FALSE), then the view's size becomes the scroll size.
    void OnInitialUpdate() override;
    // Dialog keyboard input (tab order, mnemonics, the default button).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDraw(CDC* pDC) override;

protected:
    LPCSTR m_lpszTemplateName;
    CCreateContext* m_pCreateContext;
    HWND m_hWndFocus;  // the control that had the focus when the view was left

    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) override;
    BOOL SaveFocusControl();

    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

class PLATFORM_API CCtrlView : public CView {
    DECLARE_DYNCREATE(CCtrlView)
public:
    // A view that is a control of window class lpszClass (e.g. "Edit",
    // WC_LISTVIEW) with dwStyle added to the view's style.
    CCtrlView(LPCSTR lpszClass, DWORD dwStyle);

    CString m_strClass;
    DWORD m_dwDefaultStyle;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // The control paints itself.
    void OnDraw(CDC* pDC) override;

protected:
    CCtrlView();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
