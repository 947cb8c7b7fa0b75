// CFrameWnd: a frame's resources and title, its active view, command
// routing, menu updates, the message line and the layout of its bars.
#include <afxwin.h>

#include <platform/mfc/afx_frame.h>

// Builds a frame window from one resource id, keeps its title, menu, prompt line and bar layout
// current, and passes commands, focus and closing on to the active view and its document.
// LoadFrame calls Create, and WM_CREATE then runs through OnCreate and OnCreateHelper to
// OnCreateClient, where the first view is made. From then on m_pViewActive decides where commands
// and focus go and which document names the title. Work put off until idle time is kept as bits in
// m_nIdleFlags, which OnIdleUpdateCmdUI carries out. Frames must be allocated with new, because
// PostNcDestroy deletes them.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_INITMENUPOPUP()
ON_WM_MENUSELECT()
ON_WM_ENTERIDLE()
ON_WM_QUERYENDSESSION()
ON_WM_ENDSESSION()
ON_WM_DROPFILES()
ON_WM_DEVMODECHANGE()
ON_WM_ACTIVATE()
ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
ON_MESSAGE(WM_POPMESSAGESTRING, &CFrameWnd::OnPopMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// The frames above a window.
CFrameWnd* CWnd::GetParentFrame() const {
    if (m_hWnd == nullptr) return nullptr;
    // For a popup window ::GetParent returns the owner, so the climb also goes from a popup to the
    // frame that owns it.
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        // Windows without a permanent CWnd are stepped over, not treated as the end of the chain.
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(pWnd);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    if (m_hWnd == nullptr) return nullptr;
    // A frame starts from itself, so one with no frame above it is its own top-level frame.
    CFrameWnd* pFrame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? const_cast<CFrameWnd*>(static_cast<const CFrameWnd*>(this))
                                                          : GetParentFrame();
    while (pFrame != nullptr) {
        CFrameWnd* pUp = pFrame->GetParentFrame();
        if (pUp == nullptr) break;
        pFrame = pUp;
    }
    return pFrame;
}

// ---------------------------------------------------------------------------
CFrameWnd::CFrameWnd()
    : m_dwDockStyle(0), m_lpfnCloseProc(nullptr), m_bAutoMenuEnable(TRUE), m_hMenuDefault(nullptr), m_hAccelTable(nullptr), m_nIDHelp(0), m_nWindow(-1),
      m_rectBorder(0, 0, 0, 0), m_pViewActive(nullptr), m_nIdleFlags(0), m_nIDTracking(0), m_nIDLastMessage(0) {}

CFrameWnd::~CFrameWnd() {
    if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // Only a caller that names no class gets this one, with double clicks, the arrow cursor and
    // the window background colour.
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // A frame of its own document is titled "Document - Application".
    if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU hMenu = nullptr;
    if (lpszMenuName != nullptr) {
        HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, RT_MENU);
        hMenu = ::LoadMenuA(hInst, lpszMenuName);
        if (hMenu == nullptr) {
            // No window exists yet, so no WM_NCDESTROY will come to delete the object; it is done
            // here. The caller must not touch the frame after this FALSE.
            PostNcDestroy();
            return FALSE;
        }
    }
    m_strTitle = lpszWindowName != nullptr ? lpszWindowName : "";
    // rectDefault has CW_USEDEFAULT at left and top and 0 at right and bottom. Subtracting would
    // overflow an int and lose the marker, so it is passed on as the size and Windows chooses. An
    // ordinary rect with left 10 and right 310 gives a width of 300.
    const int cx = rect.right == 0 && rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    const int cy = rect.bottom == 0 && rect.top == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, cx, cy,
                  AfxGetSafeHwnd(pParentWnd), hMenu, pContext)) {
        if (hMenu != nullptr) ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCSTR lpszResourceName) {
    // A loaded table is not replaced, as its handle would be lost. Code that swaps tables, as
    // OnSetPreviewMode does, saves the old handle and clears m_hAccelTable first.
    if (m_hAccelTable != nullptr) return FALSE;
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_ACCELERATOR);
    m_hAccelTable = ::LoadAcceleratorsA(hInst, lpszResourceName);
    return m_hAccelTable != nullptr;
}

// One id names the string, icon, menu and accelerators, and each of them may be missing. With a
// context the views do not get WM_INITIALUPDATE here; InitialUpdateFrame sends it once the caller
// is ready.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    // The title is the first part of the resource's string.
    CString strFullString;
    // From "Writer\nDocument" the title becomes "Writer". Without a string m_strTitle stays as it
    // was.
    if (strFullString.LoadString(nIDResource)) AfxExtractSubString(m_strTitle, strFullString, 0);
    // The frame's class shows the resource's icon, when there is one.
    HINSTANCE hInstIcon = AfxFindResourceHandle(MAKEINTRESOURCEA(nIDResource), RT_GROUP_ICON);
    HICON hIcon = ::LoadIconA(hInstIcon, MAKEINTRESOURCEA(nIDResource));
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), hIcon);
    LPCSTR lpszMenu = nullptr;
    // Create fails when a named menu cannot be loaded, so the name is passed only if the resource
    // exists.
    if (::FindResourceA(AfxFindResourceHandle(MAKEINTRESOURCEA(nIDResource), RT_MENU), MAKEINTRESOURCEA(nIDResource),
                        RT_MENU) != nullptr)
        lpszMenu = MAKEINTRESOURCEA(nIDResource);
    if (!Create(lpszClass, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, lpszMenu, 0, pContext)) return FALSE;
    // Remembered so that OnUpdateFrameMenu can put this menu back when it is given no other.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    // The result is ignored, since a frame without accelerators is still a working frame.
    LoadAccelTable(MAKEINTRESOURCEA(nIDResource));
    // The views learn about their document once the whole frame exists.
    if (pContext == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpcs) {
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    // Answering WM_CREATE with -1 makes Windows destroy the window and the creation call fail.
    return OnCreateHelper(lpcs, pContext) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateHelper(LPCREATESTRUCTA lpcs, CCreateContext* pContext) {
    if (CWnd::OnCreate(lpcs) == -1) return FALSE;
    if (!OnCreateClient(lpcs, pContext)) return FALSE;
    // The message line starts with the idle prompt.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    // CreateView makes the view with an empty rectangle; this layout gives it its real size, so it
    // has to follow OnCreateClient.
    RecalcLayout();
    return TRUE;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext) {
    // A frame without a view class is not a failure: it simply starts with no view.
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr) return nullptr;
    // The cast is not checked, so the view's runtime class must derive from CWnd.
    auto* pView = static_cast<CWnd*>(pContext->m_pNewViewClass->CreateObject());
    if (pView == nullptr) return nullptr;
    // A view that cannot be created deletes itself (PostNcDestroy).
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return pView;
}

void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnDestroy() {
    // WM_DESTROY reaches the frame before its child windows are destroyed. Clearing the pointer
    // now keeps later focus and activation messages from reaching a view that is going away.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

// ---------------------------------------------------------------------------
// Views and documents.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) return;
    m_pViewActive = nullptr;  // no view is active while the old one hears it
    // The pointer passes through null before it changes, so a view asking for the active view in
    // this call finds none. With bNotify FALSE only the pointer moves and neither view is told.
    if (bNotify && pViewOld != nullptr) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew != nullptr) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    // The first pane is the active view unless one is already.
    CView* pView = GetActiveView();
    if (pView == nullptr) {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pWnd);
            // Not notified here, because a frame that is being shown calls OnActivateView itself
            // further down.
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        // The views take in their document before the frame is shown, so their first painting
        // already has its contents.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        if (pApp != nullptr && pApp->m_pMainWnd == this) {
            nCmdShow = pApp->m_nCmdShow;
            // Later frames and later calls then pass -1, which leaves the choice to ActivateFrame.
            pApp->m_nCmdShow = -1;  // the show command of the program's start is used once
        }
        ActivateFrame(nCmdShow);
        // The view is passed as both the new and the old one: this activates it even if it was
        // already the active view, where SetActiveView would return without a call.
        if (pView != nullptr) pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc != nullptr) pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // With -1 a hidden frame is shown normally and a minimised one restored. A frame that is
    // already open keeps its size and state and is only brought to the top.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) ShowWindow(nCmdShow);
    BringWindowToTop();
}

// ---------------------------------------------------------------------------
// Layout and title.
void CFrameWnd::RecalcLayout(BOOL) {
    // A minimised frame has no useful client area, and a layout now would squeeze the panes to
    // nothing; OnSize lays them out when the frame is restored.
    if (m_hWnd == nullptr || ::IsIconic(m_hWnd)) return;
    // The range covers all child ids. The bars take their space first, and the pane
    // AFX_IDW_PANE_FIRST gets what remains, less m_rectBorder.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_nIdleFlags &= ~idleLayout;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // A frame without this style keeps whatever title it was given.
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument != nullptr)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName) {
    CString title;
    if (lpszDocName != nullptr && *lpszDocName != '\0') {
        CString docName = lpszDocName;
        // With m_nWindow at 2, the document "Letter" and the title "Writer" this leads to
        // "Letter:2 - Writer" with FWS_PREFIXTITLE, or "Writer - Letter:2" without it. The
        // starting value of -1 adds no number.
        if (m_nWindow > 0) docName.AppendFormat(":%d", m_nWindow);
        if (GetStyle() & FWS_PREFIXTITLE)
            title = docName + " - " + m_strTitle;
        else
            title = m_strTitle + " - " + docName;
    } else {
        title = m_strTitle;
    }
    // Only a changed title is set, so the caption does not flicker.
    CString current;
    GetWindowText(current);
    if (current != title) SetWindowText(title);
}

// ---------------------------------------------------------------------------
// The message line.
CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
    // The prompt is the part of the command's string before the tooltip.
    CString full;
    // From "Saves the document\nSave" the prompt is "Saves the document". An id without a string
    // gives an empty prompt.
    if (full.LoadString(nID))
        AfxExtractSubString(rMessage, full, 0);
    else
        rMessage.Empty();
}

// A text in lParam wins over a string id in wParam, and with both 0 the line is emptied. The ids
// are recorded even when there is no message bar, and the previous id is returned.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    const UINT nIDLast = m_nIDLastMessage;
    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar != nullptr) {
        CString message;
        if (lParam != 0) {
            message = reinterpret_cast<LPCSTR>(lParam);
        } else if (wParam != 0) {
            GetMessageString(static_cast<UINT>(wParam), message);
        }
        pMessageBar->SetWindowText(message);
    }
    m_nIDLastMessage = static_cast<UINT>(wParam);
    // Both ids are made equal, so OnEnterIdle sees nothing left to show and does not send the same
    // prompt again.
    m_nIDTracking = static_cast<UINT>(wParam);
    return static_cast<LRESULT>(nIDLast);
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
    // Id 0, which would empty the line in OnSetMessageString, means the idle prompt here.
    if (wParam != 0) return OnSetMessageString(wParam, lParam);
    return OnSetMessageString(AFX_IDS_IDLEMESSAGE, 0);
}

void CFrameWnd::SetMessageText(LPCSTR lpszText) { SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText)); }
void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID); }

// Works out the prompt id for the selected item and sends it only if it differs from the one on
// show. Ids from 0xF000 to 0xF1EF belong to the system menu, such as SC_CLOSE at 0xF060, and are
// mapped to their own strings.
void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    // The prompt of the item under the cursor; the idle prompt when the
    // menu closes (0xFFFF with no menu) or the item has none.
    if (nFlags == 0xFFFF && hSysMenu == nullptr) {
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) {
        // Id 0 empties the line for separators and submenus.
        m_nIDTracking = 0;
    } else if (nItemID >= 0xF000 && nItemID < 0xF1F0) {
        // System commands have prompts of their own (AFX_IDS_SCSIZE ...).
        m_nIDTracking = ID_COMMAND_FROM_SC(nItemID);
    } else {
        m_nIDTracking = nItemID;
    }
    // The prompt changes at the next idle time (WM_ENTERIDLE).
    if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho) {
    CWnd::OnEnterIdle(nWhy, pWho);
    // Dialog boxes cause WM_ENTERIDLE too; only the one sent for a menu matters to the prompt.
    if (nWhy == MSGF_MENU && m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

// ---------------------------------------------------------------------------
// Commands.
HACCEL CFrameWnd::GetDefaultAccelerator() { return m_hAccelTable; }

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL hAccel = GetDefaultAccelerator();
        // TRUE means the key has become a command for this frame and must not be dispatched as a
        // key as well.
        return hAccel != nullptr && ::TranslateAcceleratorA(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    AFX_THREAD_STATE* st = AfxGetThreadState();
    // Handlers can route further commands through another frame, so the outer frame is kept and
    // put back afterwards.
    CFrameWnd* pOldRouting = st->m_pRoutingFrame;
    st->m_pRoutingFrame = this;
    struct Restore {
        AFX_THREAD_STATE* st;
        CFrameWnd* frame;
        // Done in a destructor so that it happens on each of the returns below and also when a
        // handler throws.
        ~Restore() { st->m_pRoutingFrame = frame; }
    } restore{st, pOldRouting};
    // The active view (and through it the document) first, then the frame,
    // then the application.
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// lParam holds the control's window for a notification and 0 for a menu or accelerator command, so
// a click on a button leaves the prompt alone.
BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A menu command clears its prompt before it runs.
    if (lParam == 0 && m_nIDTracking != 0) {
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
        SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
    if (bSysMenu) return;  // the system menu updates itself
    CCmdUI state;
    state.m_pMenu = pMenu;
    platform::mfc::UpdateMenuItems(state, this, m_bAutoMenuEnable);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // The menu goes before the layout, because adding or removing a menu bar changes the client
    // area that the layout divides.
    if (m_nIdleFlags & idleMenu) OnUpdateFrameMenu(nullptr);
    if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleLayout) RecalcLayout(m_nIdleFlags & idleNotify);
    m_nIdleFlags = 0;
    return 0;
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    if (hMenuAlt == nullptr) hMenuAlt = m_hMenuDefault;
    // SetMenu redraws the menu bar, so it is called only for a different menu. With neither an
    // alternative nor a default menu the present one stays.
    if (hMenuAlt != nullptr && ::GetMenu(m_hWnd) != hMenuAlt) ::SetMenu(m_hWnd, hMenuAlt);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    // The keyboard goes on to the active view.
    if (m_pViewActive != nullptr && ::IsWindow(m_pViewActive->m_hWnd))
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    // The active view hears of the change after the base class. CFormView, for one, uses
    // WA_INACTIVE to remember which control had the focus.
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    if (m_pViewActive != nullptr && ::IsWindow(m_pViewActive->m_hWnd))
        m_pViewActive->OnActivateFrame(nState, this);
}

// ---------------------------------------------------------------------------
// Closing and the session.
void CFrameWnd::OnClose() {
    // Closing the frame while it shows a print preview closes the preview.
    if (m_lpfnCloseProc != nullptr) {
        (*m_lpfnCloseProc)(this);
        // Only the preview ends; the frame stays open and takes another close request to go.
        return;
    }
    CDocument* pDocument = GetActiveDocument();
    // The active document may refuse (the user cancelled saving it).
    if (pDocument != nullptr && !pDocument->CanCloseFrame(this)) return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        // The main frame going: every document is saved or discarded first.
        if (pDocument == nullptr && !pApp->SaveAllModified()) return;
        pApp->HideApplication();
        pApp->CloseAllDocuments(FALSE);
        // Closing the documents may have destroyed this frame already.
        if (pApp->m_pMainWnd == nullptr) return;
    }
    // The last frame of an auto-deleting document closes the document,
    // which destroys the frame.
    if (pDocument != nullptr && pDocument->m_bAutoDelete) {
        // One view in another frame is enough to keep the document open. Two views inside this
        // frame, as in a split window, do not count as another frame.
        bool otherFrame = false;
        for (POSITION pos = pDocument->GetFirstViewPosition(); pos != nullptr;) {
            CView* pView = pDocument->GetNextView(pos);
            if (pView->GetParentFrame() != this) {
                otherFrame = true;
                break;
            }
        }
        if (!otherFrame) {
            // This destroys the frame, and with it the object, so nothing of it may be used
            // afterwards.
            pDocument->OnCloseDocument();
            return;
        }
        // Other frames still show the document, so it stays open and is only told that this one is
        // leaving.
        pDocument->PreCloseFrame(this);
    }
    // Must stay last: destroying the window ends in PostNcDestroy, which deletes this object.
    DestroyWindow();
}

BOOL CFrameWnd::OnQueryEndSession() {
    CWinApp* pApp = AfxGetApp();
    // Only the main frame asks about unsaved documents, so the user is not asked again for each
    // further frame. FALSE objects to the end of the session.
    if (pApp != nullptr && pApp->m_pMainWnd == this) return pApp->SaveAllModified();
    return TRUE;
}

void CFrameWnd::OnEndSession(BOOL bEnding) {
    // FALSE means the session goes on after all, so the documents stay open.
    if (!bEnding) return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        pApp->CloseAllDocuments(TRUE);
        // Windows may end the process as soon as this message has been answered, before the
        // message loop can finish normally, so the application's cleanup runs here.
        pApp->ExitInstance();
    }
}

void CFrameWnd::OnDevModeChange(LPSTR lpDeviceName) {
    CWinApp* pApp = AfxGetApp();
    // The application hears of the change once, from its main frame, before the windows inside do.
    if (pApp != nullptr && pApp->m_pMainWnd == this) pApp->DevModeChange(lpDeviceName);
    // The message comes to the top-level windows only: the views, bars and
    // child frames inside hear of it from their frame.
    if (!(GetStyle() & WS_CHILD))
        SendMessageToDescendants(WM_DEVMODECHANGE, 0, reinterpret_cast<LPARAM>(lpDeviceName), TRUE, TRUE);
    Default();
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo) {
    SetActiveWindow();
    CWinApp* pApp = AfxGetApp();
    // The index 0xFFFFFFFF asks for the number of files and not for a name.
    const UINT nFiles = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    // The application is tested in the loop condition so that DragFinish still frees the drop
    // handle when there is none.
    for (UINT i = 0; i < nFiles && pApp != nullptr; ++i) {
        char file[MAX_PATH] = {};
        ::DragQueryFileA(hDropInfo, i, file, MAX_PATH);
        pApp->OpenDocumentFile(file);
    }
    ::DragFinish(hDropInfo);
}
