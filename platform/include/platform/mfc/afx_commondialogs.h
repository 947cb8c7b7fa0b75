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
// and CommDlgExtendedError tells why.
#pragma once
#include <afxwin.h>
#include <commdlg.h>

// The hook procedure the class library installs in every common dialog it
// runs: it routes the dialog's notifications to the object.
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
    DECLARE_MESSAGE_MAP()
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
    // Notifications, called by the hook: a FALSE from OnFileNameOK keeps
    // the dialog open.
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
    friend UINT_PTR CALLBACK AfxCommDlgProc(HWND, UINT, WPARAM, LPARAM);
};

class PLATFORM_API CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LPLOGFONTA lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    CHOOSEFONTA m_cf;
    INT_PTR DoModal() override;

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
    // Called by the hook before the dialog closes with OK; TRUE keeps it open.
    virtual BOOL OnColorOK();
};
