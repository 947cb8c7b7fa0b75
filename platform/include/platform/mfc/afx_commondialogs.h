// The common dialogs as dialog objects: the file, font, colour, print and
// page-setup dialogs of <commdlg.h> wrapped so that a program fills the
// structure member (m_ofn, m_cf, m_cc, m_pd, m_psd), calls DoModal and
// reads the answer through the accessors.
//
// DoModal disables the owner like CDialog::DoModal, sets the creation hook
// so that the dialog window the common dialog function creates is attached
// to the object (its messages reach the object's message map; OnOK and
// OnCancel do not end the dialog themselves, the common dialog does), and
// gives IDOK or IDCANCEL.  When the function fails, DoModal gives IDCANCEL
// and CommDlgExtendedError tells why.  An Explorer-style file dialog runs
// its hook in a child dialog of the file dialog: there the object is
// attached to that child, and GetParent() is the file dialog itself.
#pragma once
#include <afxwin.h>
#include <commdlg.h>

// The hook procedure the class library installs in every common dialog it
// runs: it attaches the object waiting for an Explorer child dialog, turns
// the Help button into ID_HELP, and routes the registered messages
// (FILEOKSTRING, SHAREVISTRING, LBSELCHSTRING, COLOROKSTRING) to the
// object's virtual functions.  Everything else it leaves to the dialog.
PLATFORM_API UINT_PTR CALLBACK AfxCommDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class PLATFORM_API CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);

protected:
    // The common dialog ends itself; the class library's OK and Cancel
    // only pass the command on to the dialog's own procedure.
    void OnOK() override;
    void OnCancel() override;

    // Runs pfnDialog(pStruct) modally for this object: hwndOwner receives
    // the owner (PreModal), the window the function creates is attached to
    // the object (bHookChild: the first dialog AfxCommDlgProc initialises,
    // the Explorer child), and the owner and focus are given back after.
    template <class Struct>
    BOOL RunCommonDialog(HWND& hwndOwner, BOOL(WINAPI* pfnDialog)(Struct*), Struct* pStruct, BOOL bHookChild = FALSE) {
        HWND hWndFocus = BeginCommonDialog(hwndOwner, bHookChild);
        const BOOL bResult = pfnDialog(pStruct);
        EndCommonDialog(hWndFocus);
        return bResult;
    }
    HWND BeginCommonDialog(HWND& hwndOwner, BOOL bHookChild);
    void EndCommonDialog(HWND hWndFocus);

    // The dialog's own WM_INITDIALOG (its controls and the hook) runs
    // before OnInitDialog; a focus either of them set stays.
    afx_msg LRESULT HandleCommonInitDialog(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
    friend UINT_PTR CALLBACK AfxCommDlgProc(HWND, UINT, WPARAM, LPARAM);
};

class PLATFORM_API CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter pairs of "description|pattern" separated by '|' and ended
    // by "||" (the class converts them to the structure's form).
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0);
    ~CFileDialog() override;

    OPENFILENAMEA& m_ofn;
    OPENFILENAMEA& GetOFN() { return m_ofn; }
    const OPENFILENAMEA& GetOFN() const { return m_ofn; }

    INT_PTR DoModal() override;

    // The answer: the full path, the name with and without extension, the
    // extension, the folder; a multiple selection through the position
    // functions.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const;
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    // While the dialog is up (Explorer style).
    void SetDefExt(LPCSTR lpszExt);
    void SetControlText(int nID, LPCSTR lpsz);
    void HideControl(int nID);

    BOOL m_bOpenFileDialog;
    CString m_strFilter;

protected:
    // Notifications, called by the hook (the registered messages of an
    // old-style dialog, the CDN_ notifications of an Explorer one).
    // OnFileNameOK answers nonzero to refuse the name: the dialog stays up.
    // OnShareViolation answers OFN_SHAREWARN, OFN_SHARENOWARN or
    // OFN_SHAREFALLTHROUGH.
    virtual BOOL OnFileNameOK();
    virtual void OnInitDone();
    virtual void OnFileNameChange();
    virtual void OnFolderChange();
    virtual void OnTypeChange();
    virtual UINT OnShareViolation(LPCSTR lpszPathName);
    virtual void OnLBSelChangedNotify(UINT nIDBox, UINT iCurSel, UINT nCode);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    OPENFILENAMEA m_ofnActual;
    char m_szFileTitle[64];
    char m_szFileName[_MAX_PATH];
    CString m_strDefExt;
    friend UINT_PTR CALLBACK AfxCommDlgProc(HWND, UINT, WPARAM, LPARAM);

private:
    // Explorer style with the dialog up: its parent answers the CDM_ queries.
    BOOL IsExplorerUp() const;
    CString QueryParent(UINT nMsg) const;
    // While OnFileNameOK runs, the answer is what the dialog stored.
    BOOL m_bInFileNameOK;
};

class PLATFORM_API CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    // lplfInitial, when given, is the font shown first and receives the
    // font chosen (m_lf gets a copy); pdcPrinter lists the printer's fonts
    // (CF_PRINTERFONTS).
    explicit CFontDialog(LPLOGFONTA lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    CHOOSEFONTA m_cf;
    INT_PTR DoModal() override;

    // The font shown while the dialog is up, the font chosen after.
    void GetCurrentFont(LPLOGFONTA lplf);
    CString GetFaceName() const;
    CString GetStyleName() const;
    int GetSize() const;  // tenths of a point
    COLORREF GetColor() const;
    int GetWeight() const;
    BOOL IsStrikeOut() const;
    BOOL IsUnderline() const;
    BOOL IsBold() const;
    BOOL IsItalic() const;

    LOGFONTA m_lf;

protected:
    char m_szStyleName[64];
};

class PLATFORM_API CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    CHOOSECOLORA m_cc;
    INT_PTR DoModal() override;

    COLORREF GetColor() const { return m_cc.rgbResult; }
    // While the dialog is up: the colour shown becomes clr.
    void SetCurrentColor(COLORREF clr);
    // The 16 custom colours every colour dialog of the program shares.
    static COLORREF* PASCAL GetSavedCustomColors();

protected:
    // Called by the hook before the dialog closes with OK (GetColor gives
    // the colour chosen); nonzero keeps it open.
    virtual BOOL OnColorOK();
    friend UINT_PTR CALLBACK AfxCommDlgProc(HWND, UINT, WPARAM, LPARAM);
};
