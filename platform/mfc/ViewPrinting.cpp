// CView's print job: preparing it (the print dialog or the application's
// printer), the document on the printer DC, the page loop with the
// view's OnPrepareDC and OnPrint, copies the printer does not make, print
// to file, and the "Printing" dialog whose Cancel aborts the job.
#include <afxwin.h>
#include <afxdlgs.h>
#include <commdlg.h>
#include <afxext.h>

#include <platform/gdi/devnames.h>
#include <platform/mfc/afx_frame.h>

#include <cstring>
#include <string>

#include "PrintingDialog.h"

namespace {

// A DEVNAMES block for a printer named on the command line (/pt), so that
// the job knows the printer's names as it does after the print dialog.
HGLOBAL MakeDevNames(const CString& driver, const CString& device, const CString& port) {
    const std::string names[3] = {driver.GetString(), device.GetString(), port.GetString()};
    SIZE_T cb = sizeof(DEVNAMES);
    for (const std::string& name : names) cb += name.size() + 1;
    HGLOBAL hDevNames = ::GlobalAlloc(GHND, cb);
    auto* pBytes = hDevNames != nullptr ? static_cast<char*>(::GlobalLock(hDevNames)) : nullptr;
    if (pBytes == nullptr) {
        if (hDevNames != nullptr) ::GlobalFree(hDevNames);
        return nullptr;
    }
    auto* pNames = reinterpret_cast<DEVNAMES*>(pBytes);
    WORD* offsets[3] = {&pNames->wDriverOffset, &pNames->wDeviceOffset, &pNames->wOutputOffset};
    SIZE_T at = sizeof(DEVNAMES);
    for (int i = 0; i < 3; ++i) {
        *offsets[i] = static_cast<WORD>(at);
        std::memcpy(pBytes + at, names[i].c_str(), names[i].size() + 1);
        at += names[i].size() + 1;
    }
    ::GlobalUnlock(hDevNames);
    return hDevNames;
}

// Print to file: the save dialog for the output's name.  FALSE when the
// user cancelled.
bool AskPrintFileName(CWnd* pOwner, CString& strPath) {
    CString strDefExt, strFilter, strCaption, strDefault;
    strDefExt.LoadString(AFX_IDS_PRINTDEFAULTEXT);
    strFilter.LoadString(AFX_IDS_PRINTFILTER);
    strCaption.LoadString(AFX_IDS_PRINTCAPTION);
    strDefault.LoadString(AFX_IDS_PRINTDEFAULT);
    CWnd* pTop = pOwner != nullptr ? pOwner->GetTopLevelParent() : nullptr;
    CFileDialog dlg(FALSE, strDefExt, strDefault, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                    strFilter, pTop);
    dlg.m_ofn.lpstrTitle = strCaption;
    if (dlg.DoModal() != IDOK) return false;
    strPath = dlg.GetPathName();
    return true;
}

// The command id the view's handler is running for: the WM_COMMAND its
// frame (or the view) is handling.
UINT CurrentCommandId() {
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return msg.message == WM_COMMAND ? LOWORD(msg.wParam) : 0;
}

// Whether the print loop is to make the copies: the dialog left them to
// the program (nCopies and PD_COLLATE rather than the DEVMODE).
UINT CopiesToMake(const CPrintInfo& info) {
    const PRINTDLGA& pd = info.m_pPD->m_pd;
    if (pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE) return 1;
    return pd.nCopies > 1 ? pd.nCopies : 1;
}

// Enables a window again when the job ends, however it ends.
class CDisabledWindow {
public:
    explicit CDisabledWindow(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr) {
        if (m_hWnd != nullptr) m_bWasEnabled = !::EnableWindow(m_hWnd, FALSE);
    }
    ~CDisabledWindow() { Enable(); }
    void Enable() {
        if (m_hWnd != nullptr && m_bWasEnabled && ::IsWindow(m_hWnd)) ::EnableWindow(m_hWnd, TRUE);
        m_hWnd = nullptr;
    }
    CDisabledWindow(const CDisabledWindow&) = delete;
    CDisabledWindow& operator=(const CDisabledWindow&) = delete;

private:
    HWND m_hWnd;
    bool m_bWasEnabled = false;
};

}  // namespace

// ---------------------------------------------------------------------------
// The view's parts of the job.  A view that knows its length sets it in
// OnPreparePrinting before DoPreparePrinting; the default prepares the job
// with the document's length unknown.
BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    if (pInfo == nullptr || pInfo->m_pPD == nullptr) return FALSE;
    PRINTDLGA& pd = pInfo->m_pPD->m_pd;
    if (pd.nMinPage > pd.nMaxPage) pd.nMaxPage = pd.nMinPage;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) return FALSE;

    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        // No dialog: the printer the job already has (/pt), else the
        // application's; the dialog only when there is no printer at all.
        if (pd.hDC == nullptr) {
            if (!pApp->GetPrinterDeviceDefaults(&pd) && pApp->DoPrintDialog(pInfo->m_pPD) != IDOK) return FALSE;
            if (pd.hDC == nullptr && pInfo->m_pPD->CreatePrinterDC() == nullptr) {
                AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
                return FALSE;
            }
        }
        pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
        pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
    } else {
        // The dialog offers the whole document as the range first.
        pd.nFromPage = static_cast<WORD>(pInfo->GetMinPage());
        pd.nToPage = static_cast<WORD>(pInfo->GetMaxPage());
        if (pApp->DoPrintDialog(pInfo->m_pPD) != IDOK) return FALSE;
        if (pd.hDC == nullptr && pInfo->m_pPD->CreatePrinterDC() == nullptr) {
            AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
            return FALSE;
        }
    }
    if (pInfo->m_nNumPreviewPages == 0) pInfo->m_nNumPreviewPages = pApp->m_nNumPreviewPages;
    pInfo->m_strPageDesc.LoadString(AFX_IDS_PREVIEWPAGEDESC);
    return TRUE;
}

// ---------------------------------------------------------------------------
void CView::OnFilePrint() {
    CPrintInfo printInfo;
    PRINTDLGA& pd = printInfo.m_pPD->m_pd;
    if (CurrentCommandId() == ID_FILE_PRINT_DIRECT) {
        // Printed without the dialog; /pt names the printer.
        CWinApp* pApp = AfxGetApp();
        const CCommandLineInfo* pCmdInfo = pApp != nullptr ? pApp->m_pCmdInfo : nullptr;
        if (pCmdInfo != nullptr && pCmdInfo->m_nShellCommand == CCommandLineInfo::FilePrintTo) {
            const CString& port = pCmdInfo->m_strPortName;
            pd.hDC = ::CreateDCA(pCmdInfo->m_strDriverName, pCmdInfo->m_strPrinterName,
                                 port.IsEmpty() ? nullptr : port.GetString(), nullptr);
            if (pd.hDC == nullptr) {
                AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
                return;
            }
            // The job's own names block; the application's printer stays.
            pd.hDevNames = MakeDevNames(pCmdInfo->m_strDriverName, pCmdInfo->m_strPrinterName, port);
        }
        printInfo.m_bDirect = TRUE;
    }
    // A names block made here is the job's; one from the application stays
    // the application's.
    const HGLOBAL hJobDevNames = pd.hDevNames;
    struct FreeJobNames {
        HGLOBAL h;
        ~FreeJobNames() {
            if (h != nullptr) ::GlobalFree(h);
        }
    } freeJobNames{hJobDevNames};

    if (!OnPreparePrinting(&printInfo) || pd.hDC == nullptr) return;

    // Print to file: the name of the file.
    CString strOutput;
    if ((pd.Flags & PD_PRINTTOFILE) && !AskPrintFileName(this, strOutput)) return;

    CString strTitle;
    if (CDocument* pDoc = GetDocument(); pDoc != nullptr)
        strTitle = pDoc->GetTitle();
    else if (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr)
        pFrame->GetWindowText(strTitle);

    DOCINFOA docInfo{};
    docInfo.cbSize = sizeof(docInfo);
    docInfo.lpszDocName = strTitle;
    docInfo.lpszOutput = strOutput.IsEmpty() ? nullptr : strOutput.GetString();

    CDC dcPrint;
    dcPrint.Attach(pd.hDC);  // the DC stays the print dialog's (CPrintInfo deletes it)
    dcPrint.m_bPrinting = TRUE;
    struct DetachDC {
        CDC& dc;
        ~DetachDC() { dc.Detach(); }
    } detachDC{dcPrint};

    OnBeginPrinting(&dcPrint, &printInfo);

    // The program's windows wait while the job runs; the dialog answers.
    CDisabledWindow disabled(GetTopLevelParent());
    CPrintingDialog dlgPrintStatus(this);
    if (dlgPrintStatus.IsCreated()) {
        dlgPrintStatus.SetDlgItemText(AFX_IDC_PRINT_DOCNAME, strTitle);
        CString strPrinter = printInfo.m_pPD->GetDeviceName();
        CString strText;
        AfxFormatString1(strText, AFX_IDS_PRINTONPORT, strPrinter);
        dlgPrintStatus.SetDlgItemText(AFX_IDC_PRINT_PRINTERNAME, strText);
        if (!strOutput.IsEmpty())
            AfxFormatString1(strText, AFX_IDS_PRINTTOFILE, strOutput);
        else
            AfxFormatString1(strText, AFX_IDS_PRINTONPORT, printInfo.m_pPD->GetPortName());
        dlgPrintStatus.SetDlgItemText(AFX_IDC_PRINT_PORTNAME, strText);
        dlgPrintStatus.ShowWindow(SW_SHOW);
        dlgPrintStatus.UpdateWindow();
    }
    dcPrint.SetAbortProc(CPrintingDialog::AbortProc);

    printInfo.m_nJobNumber = dcPrint.StartDoc(&docInfo);
    if (printInfo.m_nJobNumber <= 0) {
        printInfo.m_nJobNumber = -1;
        disabled.Enable();
        dlgPrintStatus.DestroyWindow();
        OnEndPrinting(&dcPrint, &printInfo);
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }

    // The range asked for, inside the document's.
    auto clamp = [&](UINT nPage) {
        if (nPage < printInfo.GetMinPage()) nPage = printInfo.GetMinPage();
        if (nPage > printInfo.GetMaxPage()) nPage = printInfo.GetMaxPage();
        return nPage;
    };
    const UINT nStartPage = clamp(printInfo.GetFromPage());
    UINT nEndPage = clamp(printInfo.GetToPage());
    const int nStep = nEndPage >= nStartPage ? 1 : -1;
    nEndPage = nEndPage == 0xFFFF ? 0xFFFF : nEndPage + nStep;

    CString strPageFormat;
    strPageFormat.LoadString(AFX_IDS_PRINTPAGENUM);
    const bool bCollate = (pd.Flags & PD_COLLATE) != 0;

    // Prints the current page once; FALSE when the job cannot go on.
    auto printPage = [&]() -> bool {
        if (dcPrint.StartPage() <= 0) return false;
        // Starting a page resets the DC: the view prepares it again.
        OnPrepareDC(&dcPrint, &printInfo);
        OnPrint(&dcPrint, &printInfo);
        if (dcPrint.EndPage() <= 0) return false;
        return CPrintingDialog::AbortProc(dcPrint.m_hDC, 0) != FALSE;
    };

    bool bError = false;
    // One pass over the range, and one more for each collated copy the
    // loop makes.  A view that makes copies itself lowers nCopies as it
    // goes, which ends the passes too.
    for (UINT nPass = 0; !bError; ++nPass) {
        printInfo.m_bContinuePrinting = TRUE;
        for (printInfo.m_nCurPage = nStartPage; printInfo.m_nCurPage != nEndPage; printInfo.m_nCurPage += nStep) {
            OnPrepareDC(&dcPrint, &printInfo);
            if (!printInfo.m_bContinuePrinting) break;

            CString strPage;
            strPage.Format(strPageFormat, printInfo.m_nCurPage);
            if (dlgPrintStatus.m_hWnd != nullptr) dlgPrintStatus.SetDlgItemText(AFX_IDC_PRINT_PAGENUM, strPage);

            // The whole printable area, in the view's logical units.
            printInfo.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
            dcPrint.DPtoLP(&printInfo.m_rectDraw);

            // Uncollated copies: each page as often as asked, in a row.
            const UINT nPage = printInfo.m_nCurPage;
            const CRect rectDraw = printInfo.m_rectDraw;
            UINT nDone = 0;
            do {
                printInfo.m_nCurPage = nPage;
                printInfo.m_rectDraw = rectDraw;
                if (!printPage()) {
                    bError = true;
                    break;
                }
            } while (!bCollate && ++nDone < CopiesToMake(printInfo));
            if (bError) break;
            // OnPrint may have found the end of the document.
            if (nStep > 0 && printInfo.GetMaxPage() != 0xFFFF && nEndPage > printInfo.GetMaxPage() + 1)
                nEndPage = printInfo.GetMaxPage() + 1;
        }
        if (!bCollate || nPass + 1 >= CopiesToMake(printInfo)) break;
    }

    if (!bError && dcPrint.EndDoc() <= 0) bError = true;
    if (bError) dcPrint.AbortDoc();  // nothing to abort once the job is gone
    // The program's windows first, so that the activation comes back to them.
    disabled.Enable();
    dlgPrintStatus.DestroyWindow();
    OnEndPrinting(&dcPrint, &printInfo);
}
