// Views that scroll (CScrollView), views made from a dialog template
// (CFormView) and views that are a control (CCtrlView).
#pragma once
#include <afxwin.h>

// No mapping mode yet: SetScrollSizes or SetScaleToFitSize has not run.
#ifndef MM_NONE
#define MM_NONE 0
#endif
// SetScrollSizes' mapping mode for a document scaled to the client area.
#define MM_SCALETOFIT (-1)

class PLATFORM_API CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // The "default" page and line sizes of SetScrollSizes (zero): a tenth
    // of the total size per page, a tenth of the page per line.
    static const SIZE sizeDefault;

    // The document's size in logical units of nMapMode (any mapping mode
    // but MM_ISOTROPIC and MM_ANISOTROPIC; both sizes positive), and how
    // far a page and a line scroll.  The scroll bars follow the client
    // size.  A mapping mode it cannot use, or a negative size, throws
    // CInvalidArgException.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    // No scroll bars: the document (sizeTotal logical units) is scaled to
    // fit the client area.
    void SetScaleToFitSize(SIZE sizeTotal);

    // The top left corner shown, in logical units (y is negative in the
    // modes other than MM_TEXT, whose y axis points up), or in pixels.
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    CSize GetTotalSize() const { return m_totalLog; }
    // Scrolls so that pt (logical units; y negative in the modes other
    // than MM_TEXT) is at the top left, kept within the scroll range.
    void ScrollToPosition(POINT pt);
    // Paints the part of the client area the document does not cover
    // (for OnEraseBkgnd); works on a prepared or unprepared DC.
    void FillOutsideRect(CDC* pDC, CBrush* pBrush);
    // Sizes the parent frame so that the view shows the whole document
    // without scroll bars (only ever smaller in a direction when
    // bShrinkOnly).
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);
    void CheckScrollBars(BOOL& bHasHorzBar, BOOL& bHasVertBar) const;
    // Scrolls by the wheel: vertically when the vertical bar shows, else
    // horizontally; the system's lines per notch (or a page).
    BOOL DoMouseWheel(UINT fFlags, short zDelta, CPoint point);

    // One SB_ code of either bar: nScrollCode's low byte is the horizontal
    // code, its high byte the vertical one (0xFF: none).  TRUE when the
    // view moved (or would move, when !bDoScroll).
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

    // Sets the mapping mode and moves the viewport origin by the scroll
    // position (or centres a smaller document when m_bCenter); not while
    // printing, when the page starts at the origin.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

protected:
    CScrollView();
    ~CScrollView() override;

    int m_nMapMode;
    CSize m_totalLog;  // the document's size, logical units
    CSize m_totalDev;  // the same in pixels (MM_SCALETOFIT: the client size)
    CSize m_pageDev;   // one page in pixels
    CSize m_lineDev;   // one line in pixels
    BOOL m_bCenter;    // centre the document when the client area is larger (FALSE by default)
    BOOL m_bInsideUpdate;

    // Shows the bars the client size needs, sets their ranges and pages
    // and keeps the position within range.
    void UpdateBars();
    // The client size as it would be without the view's bars; FALSE when
    // it cannot hold both bars.
    BOOL GetTrueClientSize(CSize& size, CSize& sizeSb);
    void GetScrollBarSizes(CSize& sizeSb);
    // For a client of sizeClient (without bars): the bars needed, the
    // scroll range they leave and the position kept within it.
    void GetScrollBarState(CSize sizeClient, CSize& needSb, CSize& sizeRange, CPoint& ptMove, BOOL bInsideClient);
    void ScrollToDevicePosition(POINT ptDev);
    // Scrolls so that ptCenter (pixels of the document) is in the middle.
    void CenterOnPoint(CPoint ptCenter);

    // adjustOutside adds the bars the document needs at that size.
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT fFlags, short zDelta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // One axis of OnScroll: the position an SB_ code asks for.
    int ScrollTarget(int nBar, UINT nCode, UINT nPos, int nLine, int nPage);
    // Where the document's origin lies in the client area on screen.
    CPoint ScreenOrigin() const;
};

class PLATFORM_API CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
protected:
    // The view is the dialog of this template, made a child (WS_CHILD, no
    // caption, frame or popup style) when the frame creates the view; the
    // template's size is the scroll size, so the form scrolls when the
    // frame is smaller.
    explicit CFormView(LPCSTR lpszTemplateName);
    explicit CFormView(UINT nIDTemplate);

public:
    // FALSE (the object deletes itself) when the template is missing or
    // the dialog cannot be made.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    // The members go into the controls (UpdateData(FALSE)), then CView's.
    void OnInitialUpdate() override;
    // The frames' accelerators first, then dialog keyboard input (tab
    // order, mnemonics, the default button) for the form's controls.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The controls paint themselves.
    void OnDraw(CDC* pDC) override;

protected:
    LPCSTR m_lpszTemplateName;
    CCreateContext* m_pCreateContext;  // the context while the dialog is being made
    HWND m_hWndFocus;  // the control that had the focus when the view or frame was left

    // Leaving the view or its frame remembers the focused control; coming
    // back gives it the focus again.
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
    // WC_LISTVIEW); dwStyle is the control's style, used in place of the
    // frame's default view style (WS_BORDER only when both have it).
    CCtrlView(LPCSTR lpszClass, DWORD dwStyle);

    CString m_strClass;
    DWORD m_dwDefaultStyle;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // The control draws itself into pDC (WM_PRINTCLIENT), for printing.
    void OnDraw(CDC* pDC) override;

protected:
    CCtrlView();
    // The control's own painting.
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
