// CPrintDialog: the print and print setup dialogs around PrintDlg.
#include <afxdlgs.h>

#include <platform/gdi/devnames.h>

// Fills a PRINTDLG, runs it through PrintDlgA and answers questions about the result. The
// constructor sets flags and hooks, then either DoModal shows the dialog or GetDefaults takes the
// default printer silently; the accessors read what the call left in m_pd. Names and DCs come from
// the DEVNAMES and DEVMODE blocks through the two free functions at the end, which need no dialog
// object.
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_pd(m_pdActual), m_pdActual{} {
    m_pd.lStructSize = sizeof(m_pdActual);
    // PD_RETURNIC would ask for an information context, which cannot print; bPrintSetupOnly alone
    // decides below whether a DC is requested.
    m_pd.Flags = (dwFlags & ~PD_RETURNIC) | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
    m_pd.lpfnPrintHook = AfxCommDlgProc;
    m_pd.lpfnSetupHook = AfxCommDlgProc;
    // Print setup only chooses the printer; printing needs its DC.
    if (bPrintSetupOnly)
        m_pd.Flags |= PD_PRINTSETUP;
    else
        m_pd.Flags |= PD_RETURNDC;
    m_pd.nCopies = 1;
}

// The DEVMODE and DEVNAMES blocks and the DC belong to whoever asked for
// the dialog (the application or the print job); nothing is freed here.
CPrintDialog::~CPrintDialog() = default;

INT_PTR CPrintDialog::DoModal() {
    if (m_hWnd != nullptr) return -1;  // already up
    // PrintDlgA gives zero for an error as well as for Cancel, so IDCANCEL does not prove that the
    // user cancelled.
    return RunCommonDialog(m_pd.hwndOwner, &::PrintDlgA, &m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults() {
    // PD_RETURNDEFAULT takes the default printer without showing anything;
    // it refuses blocks that are already there.
    m_pd.Flags |= PD_RETURNDEFAULT;
    const BOOL bResult = ::PrintDlgA(&m_pd);
    // Cleared even after a failure, or a later DoModal would return defaults without showing a
    // dialog.
    m_pd.Flags &= ~PD_RETURNDEFAULT;
    return bResult;
}

int CPrintDialog::GetCopies() const {
    // With this flag the count lives in the DEVMODE; nCopies serves when the flag is off or no
    // block can be locked.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        if (const LPDEVMODEA pDevMode = GetDevMode()) {
            // Copied out before the unlock, since the pointer holds only while the block is
            // locked.
            const int nCopies = pDevMode->dmCopies;
            ::GlobalUnlock(m_pd.hDevMode);
            return nCopies;
        }
    }
    return m_pd.nCopies;
}

BOOL CPrintDialog::PrintCollate() const {
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        if (const LPDEVMODEA pDevMode = GetDevMode()) {
            const BOOL bCollate = pDevMode->dmCollate == DMCOLLATE_TRUE;
            ::GlobalUnlock(m_pd.hDevMode);
            return bCollate;
        }
    }
    return (m_pd.Flags & PD_COLLATE) != 0;
}

BOOL CPrintDialog::PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
BOOL CPrintDialog::PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
// PD_ALLPAGES is zero and cannot be tested, so "all" is the absence of the other two choices.
BOOL CPrintDialog::PrintAll() const { return !PrintRange() && !PrintSelection(); }
int CPrintDialog::GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
int CPrintDialog::GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }

// The block stays locked once more for the caller, as GlobalLock does.
LPDEVMODEA CPrintDialog::GetDevMode() const {
    return m_pd.hDevMode != nullptr ? static_cast<LPDEVMODEA>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

CString CPrintDialog::GetDriverName() const { return AfxGetDevNamesString(m_pd.hDevNames, 0); }
CString CPrintDialog::GetDeviceName() const { return AfxGetDevNamesString(m_pd.hDevNames, 1); }
CString CPrintDialog::GetPortName() const { return AfxGetDevNamesString(m_pd.hDevNames, 2); }

HDC CPrintDialog::GetPrinterDC() const { return m_pd.hDC; }

HDC CPrintDialog::CreatePrinterDC() {
    // Kept in m_pd so that GetPrinterDC returns it and CPrintInfo's destructor deletes it.
    m_pd.hDC = AfxCreateDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

HDC AFXAPI AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode) {
    if (hDevNames == nullptr) return nullptr;
    const CString driver = AfxGetDevNamesString(hDevNames, 0);
    const CString device = AfxGetDevNamesString(hDevNames, 1);
    const CString port = AfxGetDevNamesString(hDevNames, 2);
    // The driver and port may be empty, but without a device name there is no printer to open.
    if (device.IsEmpty()) return nullptr;
    const auto* pDevMode = hDevMode != nullptr ? static_cast<const DEVMODEA*>(::GlobalLock(hDevMode)) : nullptr;
    HDC hDC = ::CreateDCA(driver, device, port.IsEmpty() ? nullptr : static_cast<LPCSTR>(port), pDevMode);
    // Unlocked only after CreateDCA has read the settings; a null DEVMODE selects the device's own
    // defaults.
    if (pDevMode != nullptr) ::GlobalUnlock(hDevMode);
    return hDC;
}

CString AFXAPI AfxGetDevNamesString(HGLOBAL hDevNames, int nWhich) {
    if (hDevNames == nullptr || nWhich < 0 || nWhich > 2) return CString();
    const SIZE_T cb = ::GlobalSize(hDevNames);
    const auto* pBytes = static_cast<const char*>(::GlobalLock(hDevNames));
    if (pBytes == nullptr) return CString();
    CString result;
    if (cb >= sizeof(DEVNAMES)) {
        const auto* pNames = reinterpret_cast<const DEVNAMES*>(pBytes);
        const WORD offsets[3] = {pNames->wDriverOffset, pNames->wDeviceOffset, pNames->wOutputOffset};
        const SIZE_T offset = offsets[nWhich];
        // The name must end inside the block.
        if (offset >= sizeof(DEVNAMES) && offset < cb) {
            // Offsets count from the start of the block. With "winspool" at offset 8, end stops at
            // the terminator at 16 and the length is 8.
            SIZE_T end = offset;
            while (end < cb && pBytes[end] != '\0') ++end;
            if (end < cb) result = CString(pBytes + offset, static_cast<int>(end - offset));
        }
    }
    ::GlobalUnlock(hDevNames);
    return result;
}
