// CCommonDialog: the base of the common dialog objects, their modal run
// and AfxCommDlgProc, the hook that ties a common dialog to its object.
#include <afxdlgs.h>

namespace {

// The object an Explorer-style dialog attaches to its hook's child dialog
// when that child is initialised: the child is created inside the common
// dialog function, after the creation hook would have taken the dialog
// itself.  One per thread, as the dialogs are.
thread_local CCommonDialog* tPendingChildDialog = nullptr;

UINT RegisteredMessage(LPCSTR name) { return ::RegisterWindowMessageA(name); }

}  // namespace

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

BEGIN_MESSAGE_MAP(CCommonDialog, CDialog)
    ON_MESSAGE(WM_INITDIALOG, &CCommonDialog::HandleCommonInitDialog)
END_MESSAGE_MAP()

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog(static_cast<UINT>(0), pParentWnd) {
    // A common dialog has no template of the program's own.
    m_lpszTemplateName = nullptr;
    m_nIDHelp = 0;
}

void CCommonDialog::OnOK() {
    // The members go into the dialog first; a failure keeps it open.
    if (!UpdateData(TRUE)) return;
    Default();
}

void CCommonDialog::OnCancel() { Default(); }

LRESULT CCommonDialog::HandleCommonInitDialog(WPARAM, LPARAM) {
    const LRESULT lDefault = Default();
    const BOOL bFocus = OnInitDialog();
    return (lDefault != 0 && bFocus) ? TRUE : FALSE;
}

HWND CCommonDialog::BeginCommonDialog(HWND& hwndOwner, BOOL bHookChild) {
    // The focus goes back where it was once the dialog is gone.
    HWND hWndFocus = ::GetFocus();
    hwndOwner = PreModal();
    if (bHookChild)
        tPendingChildDialog = this;
    else
        AfxHookWindowCreate(this);
    return hWndFocus;
}

void CCommonDialog::EndCommonDialog(HWND hWndFocus) {
    // A dialog that failed before its child was made leaves nothing waiting.
    if (tPendingChildDialog == this) tPendingChildDialog = nullptr;
    PostModal();
    if (hWndFocus != nullptr && ::IsWindow(hWndFocus)) ::SetFocus(hWndFocus);
}

UINT_PTR CALLBACK AfxCommDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hWnd == nullptr) return 0;

    if (message == WM_INITDIALOG) {
        CCommonDialog* pPending = tPendingChildDialog;
        if (pPending != nullptr && CWnd::FromHandlePermanent(hWnd) == nullptr && pPending->m_hWnd == nullptr) {
            // The Explorer child: from here on its messages reach the object.
            tPendingChildDialog = nullptr;
            if (!pPending->SubclassWindow(hWnd)) return TRUE;
            return pPending->OnInitDialog();
        }
        // The dialog itself is attached already and runs OnInitDialog from
        // its message map; the focus the dialog chose stays.
        HWND hFocus = ::GetFocus();
        return (hFocus != nullptr && (hFocus == hWnd || ::IsChild(hWnd, hFocus))) ? FALSE : TRUE;
    }

    // The Help button is the class library's help command.
    if (message == WM_COMMAND && LOWORD(wParam) == pshHelp && HIWORD(wParam) == BN_CLICKED) {
        ::SendMessageA(hWnd, WM_COMMAND, ID_HELP, 0);
        return 1;
    }

    // Only the registered messages of the common dialogs are left.
    if (message < 0xC000) return 0;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
        pWnd = CWnd::FromHandlePermanent(::GetParent(hWnd));
    if (pWnd == nullptr) return 0;

    static const UINT msgFileOK = RegisteredMessage(FILEOKSTRINGA);
    static const UINT msgShareViolation = RegisteredMessage(SHAREVISTRINGA);
    static const UINT msgLBSelChange = RegisteredMessage(LBSELCHSTRINGA);
    static const UINT msgColorOK = RegisteredMessage(COLOROKSTRINGA);

    if (auto* pFileDlg = DYNAMIC_DOWNCAST(CFileDialog, pWnd)) {
        // An Explorer dialog says all of this through CDN_ notifications.
        if (pFileDlg->m_ofn.Flags & OFN_EXPLORER) return 0;
        if (message == msgFileOK) {
            pFileDlg->m_bInFileNameOK = TRUE;
            const BOOL bRefused = pFileDlg->OnFileNameOK();
            pFileDlg->m_bInFileNameOK = FALSE;
            return bRefused;
        }
        if (message == msgShareViolation) return pFileDlg->OnShareViolation(reinterpret_cast<LPCSTR>(lParam));
        if (message == msgLBSelChange) {
            pFileDlg->OnLBSelChangedNotify(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
            return 0;
        }
        return 0;
    }
    if (auto* pColorDlg = DYNAMIC_DOWNCAST(CColorDialog, pWnd)) {
        if (message == msgColorOK) return pColorDlg->OnColorOK();
    }
    // SETRGBSTRING and the rest are for the dialog itself.
    return 0;
}
