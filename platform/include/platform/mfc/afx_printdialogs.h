// The print and page-setup dialogs as dialog objects (CPrintDialog around
// PrintDlg, CPageSetupDialog around PageSetupDlg), and the printer helpers
// the class library's printing shares: a DC from DEVNAMES and DEVMODE
// blocks, and the names a DEVNAMES block holds.
#pragma once
#include <platform/mfc/afx_commondialogs.h>

// A DC for the printer of a DEVNAMES block and its DEVMODE (either may be
// NULL: no DEVNAMES gives NULL, no DEVMODE the printer's defaults).
PLATFORM_API HDC AFXAPI AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode);
// One name of a DEVNAMES block: 0 the driver, 1 the device, 2 the port;
// empty when there is no block or the offset lies outside it.
PLATFORM_API CString AFXAPI AfxGetDevNamesString(HGLOBAL hDevNames, int nWhich);

class PLATFORM_API CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    PRINTDLGA& m_pd;
    INT_PTR DoModal() override;

    // The application's default printer without showing anything
    // (PD_RETURNDEFAULT): FALSE when there is none.
    BOOL GetDefaults();

    int GetCopies() const;
    BOOL PrintCollate() const;
    BOOL PrintSelection() const;
    BOOL PrintAll() const;
    BOOL PrintRange() const;
    int GetFromPage() const;
    int GetToPage() const;
    LPDEVMODEA GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    // The DC the dialog made (PD_RETURNDC); the caller owns it.
    HDC GetPrinterDC() const;
    // A DC for the printer chosen (m_pd.hDevNames and hDevMode), stored in
    // m_pd.hDC as well.
    HDC CreatePrinterDC();

protected:
    PRINTDLGA m_pdActual;
};

class PLATFORM_API CPageSetupDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPageSetupDialog)
public:
    explicit CPageSetupDialog(DWORD dwFlags = PSD_MARGINS | PSD_INWININIINTLMEASURE, CWnd* pParentWnd = nullptr);
    // Frees m_psd.hDevMode and m_psd.hDevNames: a program that keeps the
    // blocks takes them out of m_psd (and sets the members to NULL) first.
    ~CPageSetupDialog() override;

    PAGESETUPDLGA m_psd;
    INT_PTR DoModal() override;

    CSize GetPaperSize() const;
    void GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const;
    LPDEVMODEA GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    HDC CreatePrinterDC();

    // The sample page, through the page paint hook: PreDrawPage first
    // (WM_PSD_PAGESETUPDLG: the paper, the orientation and printer flags),
    // a nonzero answer drawing the whole sample; then OnDrawPage for each
    // part (WM_PSD_FULLPAGERECT ... WM_PSD_YAFULLPAGERECT), a nonzero
    // answer meaning the part was drawn.  Both answer 0 by default.
    virtual UINT PreDrawPage(WORD wPaper, WORD wFlags, LPPAGESETUPDLGA pPSD);
    virtual UINT OnDrawPage(CDC* pDC, UINT nMessage, LPRECT lpRect);

protected:
    static UINT_PTR CALLBACK PaintHookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};
