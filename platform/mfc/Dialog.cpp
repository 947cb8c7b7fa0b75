// CDialog: creation from templates (resource or memory), the modal run of
// DoModal, EndDialog, and the dialog's default handlers.
#include <afxocc.h>
#include <afxwin.h>
#include <platform/mfc/afx_dialog.h>

#include <memory>

namespace {

// The template of a global-memory handle: GlobalAlloc memory is locked,
// a loaded resource is its own data.
struct LockedTemplate {
    explicit LockedTemplate(HGLOBAL h) : handle(h) {
        if (h == nullptr) return;
        data = static_cast<LPCDLGTEMPLATE>(::GlobalLock(h));
        locked = data != nullptr;
        if (!locked) data = static_cast<LPCDLGTEMPLATE>(::LockResource(h));
    }
    ~LockedTemplate() {
        if (locked) ::GlobalUnlock(handle);
    }
    LockedTemplate(const LockedTemplate&) = delete;
    LockedTemplate& operator=(const LockedTemplate&) = delete;
    HGLOBAL handle;
    LPCDLGTEMPLATE data = nullptr;
    bool locked = false;
};

}  // namespace

INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_MESSAGE(WM_SETFONT, &CDialog::HandleSetFont)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

void CDialog::CommonConstruct() {
    m_lpszTemplateName = nullptr;
    m_nIDHelp = 0;
    m_lpDialogTemplate = nullptr;
    m_hDialogTemplate = nullptr;
    m_lpDialogInit = nullptr;
    m_pParentWnd = nullptr;
    m_hWndTop = nullptr;
}

CDialog::CDialog() { CommonConstruct(); }

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    CommonConstruct();
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) {
    CommonConstruct();
    m_lpszTemplateName = MAKEINTRESOURCEA(nIDTemplate);
    m_pParentWnd = pParentWnd;
    m_nIDHelp = nIDTemplate;
}

CDialog::~CDialog() {
    // A modeless dialog still up goes with its object.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

// ---------------------------------------------------------------------------
// Creation.
BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
    if (lpDialogTemplate == nullptr || m_hWnd != nullptr) return FALSE;
    if (hInst == nullptr) hInst = AfxGetResourceHandle();
    // Controls named by CLSID are made by the container once the dialog exists.
    _AFX_OCC_DIALOG_INFO occInfo;
    COccManager* pOccManager = AfxGetOccManager();
    if (pOccManager != nullptr) {
        lpDialogTemplate = pOccManager->PreCreateDialog(&occInfo, lpDialogTemplate);
        m_pOccDialogInfo = &occInfo;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, AfxGetSafeHwnd(pParentWnd), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    m_pOccDialogInfo = nullptr;
    if (pOccManager != nullptr) pOccManager->PostCreateDialog(&occInfo);
    if (hWnd == nullptr) {
        // The window may have been attached and destroyed (a control that
        // could not be made, OnInitDialog ending it): the object lets go.
        if (m_hWnd != nullptr && !::IsWindow(m_hWnd)) Detach();
        return FALSE;
    }
    return TRUE;
}

LPCDLGTEMPLATE CDialog::FindTemplate(HINSTANCE* phInst, bool* pbMissing) const {
    *pbMissing = false;
    *phInst = AfxGetResourceHandle();
    if (m_lpszTemplateName != nullptr) {
        HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
        HRSRC hResource = ::FindResourceA(hInst, m_lpszTemplateName, RT_DIALOG);
        if (hResource == nullptr) {
            *pbMissing = true;
            return nullptr;
        }
        *phInst = hInst;
        return static_cast<LPCDLGTEMPLATE>(::LockResource(::LoadResource(hInst, hResource)));
    }
    return m_lpDialogTemplate;
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    if (lpszTemplateName == nullptr) return FALSE;
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    if (pParentWnd == nullptr) pParentWnd = m_pParentWnd;
    HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResourceA(hInst, lpszTemplateName, RT_DIALOG);
    if (hResource == nullptr) return FALSE;  // FindResource said why
    auto lpTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(::LoadResource(hInst, hResource)));
    // A popup without a parent given is owned by the main window.
    if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
    return CreateDlgIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
    if (lpDialogTemplate == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (pParentWnd == nullptr) pParentWnd = m_pParentWnd;
    if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
    m_lpDialogInit = lpDialogInit;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, nullptr);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd) {
    LockedTemplate t(hDialogTemplate);
    if (t.data == nullptr) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CreateIndirect(t.data, pParentWnd, nullptr);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
    if (lpDialogTemplate == nullptr) return FALSE;
    m_lpDialogTemplate = lpDialogTemplate;
    m_hDialogTemplate = nullptr;
    m_lpszTemplateName = nullptr;
    m_lpDialogInit = lpDialogInit;
    if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
    return TRUE;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd) {
    if (hDialogTemplate == nullptr) return FALSE;
    m_hDialogTemplate = hDialogTemplate;
    m_lpDialogTemplate = nullptr;
    m_lpszTemplateName = nullptr;
    if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
    return TRUE;
}

// ---------------------------------------------------------------------------
// The modal run.
HWND CDialog::PreModal() {
    // A dialog whose creation hook is still pending from a failed create
    // must not attach the wrong window.
    AfxUnhookWindowCreate();
    CWnd* pWnd = CWnd::GetSafeOwner(m_pParentWnd, &m_hWndTop);
    return AfxGetSafeHwnd(pWnd);
}

void CDialog::PostModal() {
    AfxUnhookWindowCreate();
    Detach();  // the window is gone; nothing stays attached
    if (m_hWndTop != nullptr && ::IsWindow(m_hWndTop)) ::EnableWindow(m_hWndTop, TRUE);
    m_hWndTop = nullptr;
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd != nullptr) return -1;  // already up
    bool missing = false;
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATE lpTemplate = nullptr;
    std::unique_ptr<LockedTemplate> locked;
    if (m_lpszTemplateName == nullptr && m_hDialogTemplate != nullptr) {
        locked = std::make_unique<LockedTemplate>(m_hDialogTemplate);
        lpTemplate = locked->data;
        hInst = AfxGetResourceHandle();
    } else {
        lpTemplate = FindTemplate(&hInst, &missing);
    }
    if (missing) return IDCANCEL;
    if (lpTemplate == nullptr) return -1;

    HWND hWndParent = PreModal();
    BOOL bEnableParent = FALSE;
    if (hWndParent != nullptr && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }

    m_nModalResult = -1;
    // EndDialog may be called from OnInitDialog, before the loop runs.
    m_nFlags |= WF_CONTINUEMODAL;
    try {
        if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent), hInst)) {
            if (m_nFlags & WF_CONTINUEMODAL) {
                DWORD dwFlags = MLF_SHOWONIDLE;
                if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
                RunModalLoop(dwFlags);
            }
            // Hidden before the owner comes back, so that activation goes
            // to the owner and not to the dialog.
            if (m_hWnd != nullptr)
                SetWindowPos(nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } catch (CException* e) {
        e->Delete();
        m_nModalResult = -1;
    }
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);

    if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && ::IsWindow(hWndParent) &&
        (::GetActiveWindow() == m_hWnd || ::GetActiveWindow() == nullptr))
        ::SetActiveWindow(hWndParent);
    if (m_hWnd != nullptr) DestroyWindow();
    PostModal();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        EndModalLoop(nResult);
        if (m_hWnd != nullptr) ::EndDialog(m_hWnd, nResult);
        return;
    }
    // A modeless dialog is hidden; DestroyWindow ends it.
    m_nModalResult = nResult;
    if (m_hWnd != nullptr) {
        ::EndDialog(m_hWnd, nResult);
        ShowWindow(SW_HIDE);
    }
}

// ---------------------------------------------------------------------------
// Messages.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    // The dialog procedure and the dialog manager see the message first.
    Default();
    // The template's DLGINIT strings fill the combo and list boxes before
    // data exchange reads or sets them.
    BOOL bInit = TRUE;
    if (m_pOccDialogInfo != nullptr && !m_pOccDialogInfo->m_items.empty()) {
        COccManager* pOccManager = AfxGetOccManager();
        bInit = pOccManager != nullptr &&
                (m_lpDialogInit != nullptr ? pOccManager->CreateDlgControls(this, m_lpDialogInit, m_pOccDialogInfo)
                                           : pOccManager->CreateDlgControls(this, m_lpszTemplateName, m_pOccDialogInfo));
    }
    if (!bInit) {
        EndDialog(-1);
        return FALSE;
    }
    if (m_lpDialogInit != nullptr)
        bInit = AfxExecuteDlgInit(this, m_lpDialogInit);
    else if (m_lpszTemplateName != nullptr)
        bInit = AfxExecuteDlgInit(this, m_lpszTemplateName);
    if (!bInit) {
        EndDialog(-1);
        return FALSE;
    }
    return OnInitDialog();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
    OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
    return Default();
}

BOOL CDialog::OnInitDialog() {
    // The members go into the controls; a failure here has told the user
    // already and the dialog still comes up.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;  // the focus is on the control that failed
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// The dialog manager centres DS_CENTER dialogs itself; a child or an
// absolutely placed dialog stays where its template puts it.
BOOL CDialog::CheckAutoCenter() { return (GetStyle() & (WS_CHILD | DS_CENTER | DS_ABSALIGN)) == 0; }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (m_hWnd == nullptr || pMsg == nullptr) return FALSE;
    const bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                       (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    if (!input) return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
    // A dialog inside another dialog leaves the keys to the outer one,
    // whose tab order holds its controls.
    if ((GetStyle() & (WS_CHILD | DS_CONTROL)) == (WS_CHILD | DS_CONTROL)) return FALSE;
    return IsDialogMessage(pMsg);
}
