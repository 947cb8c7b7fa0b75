// CPageSetupDialog: the page setup dialog around PageSetupDlg, its answer
// read back from m_psd, and the sample page drawn through PreDrawPage and
// OnDrawPage.
#include <afxdlgs.h>

// Keeps one PAGESETUPDLG block for the object's whole life: the constructor prepares it, DoModal
// lets the system dialog fill it, and the getters read the answer from it. While the dialog is up,
// its paint messages reach PaintHookProc, which finds the object from the window and calls the
// virtual drawing methods.
IMPLEMENT_DYNAMIC(CPageSetupDialog, CCommonDialog)

CPageSetupDialog::CPageSetupDialog(DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd), m_psd{} {
    m_psd.lStructSize = sizeof(m_psd);
    // Both hook flags are added whatever the caller passes; without them the system ignores the
    // two hook pointers below.
    m_psd.Flags = dwFlags | PSD_ENABLEPAGESETUPHOOK | PSD_ENABLEPAGEPAINTHOOK;
    m_psd.lpfnPageSetupHook = AfxCommDlgProc;
    m_psd.lpfnPagePaintHook = PaintHookProc;
}

CPageSetupDialog::~CPageSetupDialog() {
    // The object owns both global blocks, so a pointer from GetDevMode must not be used after it
    // is gone.
    if (m_psd.hDevMode != nullptr) ::GlobalFree(m_psd.hDevMode);
    if (m_psd.hDevNames != nullptr) ::GlobalFree(m_psd.hDevNames);
}

INT_PTR CPageSetupDialog::DoModal() {
    if (m_hWnd != nullptr) return -1;  // already up
    // A FALSE result covers an error as well as the user's cancel; both come back as IDCANCEL.
    return RunCommonDialog(m_psd.hwndOwner, &::PageSetupDlgA, &m_psd) ? IDOK : IDCANCEL;
}

CSize CPageSetupDialog::GetPaperSize() const { return CSize(m_psd.ptPaperSize.x, m_psd.ptPaperSize.y); }

// Either pointer may be null when that rectangle is not wanted.
void CPageSetupDialog::GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const {
    if (lpRectMargins != nullptr) *lpRectMargins = m_psd.rtMargin;
    if (lpRectMinMargins != nullptr) *lpRectMinMargins = m_psd.rtMinMargin;
}

// The block stays locked once more for the caller, as GlobalLock does.
LPDEVMODEA CPageSetupDialog::GetDevMode() const {
    return m_psd.hDevMode != nullptr ? static_cast<LPDEVMODEA>(::GlobalLock(m_psd.hDevMode)) : nullptr;
}

// The index follows the order of the offsets in DEVNAMES: driver 0, device 1, port 2.
CString CPageSetupDialog::GetDriverName() const { return AfxGetDevNamesString(m_psd.hDevNames, 0); }
CString CPageSetupDialog::GetDeviceName() const { return AfxGetDevNamesString(m_psd.hDevNames, 1); }
CString CPageSetupDialog::GetPortName() const { return AfxGetDevNamesString(m_psd.hDevNames, 2); }

// The caller owns the DC.
HDC CPageSetupDialog::CreatePrinterDC() { return AfxCreateDC(m_psd.hDevNames, m_psd.hDevMode); }

// Zero tells the dialog to go on with its own drawing; an override returns nonzero to stop it. The
// same holds for OnDrawPage.
UINT CPageSetupDialog::PreDrawPage(WORD, WORD, LPPAGESETUPDLGA) { return 0; }
UINT CPageSetupDialog::OnDrawPage(CDC*, UINT, LPRECT) { return 0; }

UINT_PTR CALLBACK CPageSetupDialog::PaintHookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hWnd == nullptr) return 0;
    // The dialog, or the sample window inside it.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // The sample window may have no permanent CWnd, so its parent, the dialog, is tried next.
    if (pWnd == nullptr) pWnd = CWnd::FromHandlePermanent(::GetParent(hWnd));
    // Yields null for a window of another class as well as for none, and the hook then returns 0.
    auto* pDlg = DYNAMIC_DOWNCAST(CPageSetupDialog, pWnd);
    if (pDlg == nullptr) return 0;
    switch (message) {
    case WM_PSD_PAGESETUPDLG:
        return pDlg->PreDrawPage(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<LPPAGESETUPDLGA>(lParam));
    case WM_PSD_FULLPAGERECT:
    case WM_PSD_MINMARGINRECT:
    case WM_PSD_MARGINRECT:
    case WM_PSD_GREEKTEXTRECT:
    case WM_PSD_ENVSTAMPRECT:
    case WM_PSD_YAFULLPAGERECT:
        // FromHandle gives a temporary CDC, so an override must not keep the pointer after it
        // returns.
        return pDlg->OnDrawPage(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), message,
                                reinterpret_cast<LPRECT>(lParam));
    default: return 0;
    }
}
