// CFrameWnd: the frame around views: its menu, accelerators, icon and
// title from one resource id, the active view, command routing (active
// view, then the frame, then the application), command-UI updates of its
// menus, the message line, and the layout of control bars around the view.
#pragma once
#include <platform/mfc/afx_docview.h>

// Frame styles (in the window style's low word, which frames do not give
// the window manager).
#define FWS_ADDTOTITLE 0x00008000L   // the document's name joins the title
#define FWS_PREFIXTITLE 0x00004000L  // "Document - Application" rather than the reverse
#define FWS_SNAPTOBARS 0x00002000L

// The prompt string of a system command (SC_SIZE ... in AFX_IDS_SCFIRST ...).
#define ID_COMMAND_FROM_SC(sc) ((((sc)-0xF000) >> 4) + AFX_IDS_SCFIRST)

class CControlBar;

class PLATFORM_API CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                        DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Creates the frame from resource nIDResource: the menu, accelerators
    // and icon of that id, and the title from the first part of its string.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadAccelTable(LPCSTR lpszResourceName);

    // Views.
    virtual CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Shows the frame for its document: the first pane becomes the active
    // view, the views get OnInitialUpdate, the frame is shown.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);

    // Layout, title, message line.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCSTR lpszDocName);
    void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    // The window showing the message line (the status bar's first pane).
    virtual CWnd* GetMessageBar();
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);
    virtual HACCEL GetDefaultAccelerator();

    // Control bars.  Docking is basic: a bar is placed on the side that
    // DockControlBar names (or its own alignment), never floating.
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    CControlBar* GetControlBar(UINT nID);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    DWORD m_dwDockStyle;
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);

    // Print preview in this frame: TRUE puts the frame's menu, control
    // bars (but the preview bar), accelerators and main pane away into
    // pState; FALSE gives them back.
    virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);
    // While a preview shows: what closes it (OnClose calls it instead of
    // closing the frame).
    void (CALLBACK* m_lpfnCloseProc)(CFrameWnd* pFrameWnd);

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    virtual BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext);

    BOOL m_bAutoMenuEnable;  // commands without a handler are greyed in menus
    HMENU m_hMenuDefault;
    HACCEL m_hAccelTable;
    UINT m_nIDHelp;
    int m_nWindow;           // the frame's number among its document's frames (0: the only one)
    CRect m_rectBorder;      // space the layout leaves around the view

protected:
    CString m_strTitle;
    CView* m_pViewActive;
    UINT m_nIdleFlags;
    enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };

    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg BOOL OnQueryEndSession();
    afx_msg void OnEndSession(BOOL bEnding);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    // A printer's settings changed: the main frame has the application
    // read its printer again; the windows inside hear of it too.
    afx_msg void OnDevModeChange(LPSTR lpDeviceName);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // View > Toolbar and View > Status Bar: show or hide the bar of that id.
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    // The CAP, NUM and SCRL panes of the status bar.
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    UINT m_nIDTracking;      // the menu item whose prompt shows
    UINT m_nIDLastMessage;

    BOOL OnCreateHelper(LPCREATESTRUCTA lpcs, CCreateContext* pContext);
    DECLARE_MESSAGE_MAP()
};
