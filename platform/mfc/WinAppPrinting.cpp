// CWinApp's printer: the DEVMODE and DEVNAMES blocks of the printer the
// application prints on (the default printer until the user chooses
// another), the print and print setup dialogs that choose it, and its DC.
#include <afxwin.h>
#include <afxdlgs.h>
#include <cderr.h>
#include <winspool.h>

#include <platform/gdi/devnames.h>

namespace {

void FreeBlock(HGLOBAL& hBlock) {
    if (hBlock != nullptr) ::GlobalFree(hBlock);
    hBlock = nullptr;
}

// Whether a DEVNAMES block says it holds the default printer.
bool NamesTheDefault(HGLOBAL hDevNames) {
    const auto* pNames = static_cast<const DEVNAMES*>(::GlobalLock(hDevNames));
    if (pNames == nullptr) return false;
    const bool bDefault = ::GlobalSize(hDevNames) >= sizeof(DEVNAMES) && (pNames->wDefault & DN_DEFAULTPRN) != 0;
    ::GlobalUnlock(hDevNames);
    return bDefault;
}

bool SamePrinter(HGLOBAL hOne, HGLOBAL hOther) {
    for (int i = 0; i < 3; ++i)
        if (AfxGetDevNamesString(hOne, i) != AfxGetDevNamesString(hOther, i)) return false;
    return true;
}

}  // namespace

void CWinApp::UpdatePrinterSelection(BOOL bForceDefaults) {
    if (bForceDefaults || m_hDevNames == nullptr) {
        // The default printer, or none when there is none.
        CPrintDialog pd(TRUE);
        pd.GetDefaults();
        FreeBlock(m_hDevMode);
        FreeBlock(m_hDevNames);
        m_hDevMode = pd.m_pd.hDevMode;
        m_hDevNames = pd.m_pd.hDevNames;
        return;
    }
    // A printer the user chose stays; "the default printer" follows the
    // default when it changes.
    if (!NamesTheDefault(m_hDevNames)) return;
    CPrintDialog pd(TRUE);
    if (!pd.GetDefaults()) {
        if (::CommDlgExtendedError() == PDERR_NODEFAULTPRN || ::CommDlgExtendedError() == PDERR_NODEVICES) {
            // The default printer is gone and no other took its place.
            FreeBlock(m_hDevMode);
            FreeBlock(m_hDevNames);
        }
        return;
    }
    if (SamePrinter(m_hDevNames, pd.m_pd.hDevNames)) {
        // Still the same printer: its settings as the user left them.
        FreeBlock(pd.m_pd.hDevMode);
        FreeBlock(pd.m_pd.hDevNames);
        return;
    }
    FreeBlock(m_hDevMode);
    FreeBlock(m_hDevNames);
    m_hDevMode = pd.m_pd.hDevMode;
    m_hDevNames = pd.m_pd.hDevNames;
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg) {
    if (pPrintDlg == nullptr) return FALSE;
    UpdatePrinterSelection(m_hDevNames == nullptr);
    if (m_hDevNames == nullptr) return FALSE;
    pPrintDlg->hDevNames = m_hDevNames;
    pPrintDlg->hDevMode = m_hDevMode;
    return TRUE;
}

void CWinApp::SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld) {
    if (m_hDevNames != hDevNames) {
        if (bFreeOld) FreeBlock(m_hDevNames);
        m_hDevNames = static_cast<HGLOBAL>(hDevNames);
    }
    if (m_hDevMode != hDevMode) {
        if (bFreeOld) FreeBlock(m_hDevMode);
        m_hDevMode = static_cast<HGLOBAL>(hDevMode);
    }
}

BOOL CWinApp::CreatePrinterDC(CDC& dc) {
    UpdatePrinterSelection(m_hDevNames == nullptr);
    HDC hDC = AfxCreateDC(m_hDevNames, m_hDevMode);
    if (hDC == nullptr) return FALSE;
    dc.DeleteDC();
    return dc.Attach(hDC);
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD) {
    if (pPD == nullptr) return IDCANCEL;
    UpdatePrinterSelection(FALSE);
    pPD->m_pd.hDevMode = m_hDevMode;
    pPD->m_pd.hDevNames = m_hDevNames;
    INT_PTR nResponse = pPD->DoModal();
    if (nResponse != IDOK) {
        switch (::CommDlgExtendedError()) {
        case PDERR_PRINTERNOTFOUND:
        case PDERR_DNDMMISMATCH:
        case PDERR_DEFAULTDIFFERENT:
            // The printer kept is gone: the dialog starts again from the
            // default printer.
            FreeBlock(m_hDevMode);
            FreeBlock(m_hDevNames);
            pPD->m_pd.hDevMode = pPD->m_pd.hDevNames = nullptr;
            nResponse = pPD->DoModal();
            break;
        default: break;
        }
    }
    // The dialog may have replaced the blocks (OK), or kept ours (Cancel):
    // either way they are the application's now.
    if (nResponse == IDOK || pPD->m_pd.hDevNames != nullptr) {
        m_hDevMode = pPD->m_pd.hDevMode;
        m_hDevNames = pPD->m_pd.hDevNames;
    }
    return nResponse;
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog pd(TRUE);
    DoPrintDialog(&pd);
}

void CWinApp::DevModeChange(LPSTR lpDeviceName) {
    if (m_hDevNames == nullptr || lpDeviceName == nullptr) return;
    if (AfxGetDevNamesString(m_hDevNames, 1).CompareNoCase(lpDeviceName) != 0) return;
    // The settings of the application's printer changed: read them again.
    HANDLE hPrinter = nullptr;
    if (!::OpenPrinterA(lpDeviceName, &hPrinter, nullptr)) return;
    const LONG cb = ::DocumentPropertiesA(nullptr, hPrinter, lpDeviceName, nullptr, nullptr, 0);
    HGLOBAL hDevMode = cb > 0 ? ::GlobalAlloc(GHND, static_cast<SIZE_T>(cb)) : nullptr;
    if (hDevMode != nullptr) {
        auto* pDevMode = static_cast<DEVMODEA*>(::GlobalLock(hDevMode));
        const LONG result = pDevMode != nullptr
                                ? ::DocumentPropertiesA(nullptr, hPrinter, lpDeviceName, pDevMode, nullptr, DM_OUT_BUFFER)
                                : -1;
        ::GlobalUnlock(hDevMode);
        if (result == IDOK) {
            FreeBlock(m_hDevMode);
            m_hDevMode = hDevMode;
        } else {
            ::GlobalFree(hDevMode);
        }
    }
    ::ClosePrinter(hPrinter);
}
