// CDialogBar: a control bar made from a dialog template; its controls are
// updated like toolbar buttons, and its commands go to the frame.
#include <afxwin.h>

#include <afxext.h>

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
END_MESSAGE_MAP()

namespace {

// The bar's dialog procedure: the dialog manager's defaults do the rest.
INT_PTR CALLBACK DialogBarProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

CDialogBar::CDialogBar() : m_sizeDefault(0, 0) {
    m_cxLeftBorder = m_cxRightBorder = 6;
    m_cyTopBorder = m_cyBottomBorder = 1;
}

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID) {
    SetBarStyle(nStyle & CBRS_ALL);
    m_pDockSite = pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                      ? static_cast<CFrameWnd*>(pParentWnd)
                      : nullptr;
    HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HWND hWnd = ::CreateDialogParamA(hInst, lpszTemplateName, AfxGetSafeHwnd(pParentWnd), DialogBarProc, 0);
    if (hWnd == nullptr) return FALSE;
    // The template's size is the bar's; its id is the bar's id.
    RECT rc{};
    ::GetWindowRect(hWnd, &rc);
    m_sizeDefault = CSize(rc.right - rc.left, rc.bottom - rc.top);
    ::SetWindowLongPtrA(hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
    ::SetWindowLongA(hWnd, GWL_STYLE, (::GetWindowLongA(hWnd, GWL_STYLE) & ~(WS_POPUP | WS_CAPTION)) | WS_CHILD);
    if (!SubclassWindow(hWnd)) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    if (nStyle & WS_VISIBLE) ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (bStretch) return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
    return m_sizeDefault;
}

BOOL CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CControlBar::OnCommand(wParam, lParam)) return TRUE;
    CWnd* pOwner = GetOwner();
    return pOwner != nullptr && pOwner->SendMessage(WM_COMMAND, wParam, lParam) != 0;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
