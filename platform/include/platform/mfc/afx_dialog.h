// CDialog: a dialog box as a window object, modal (DoModal) or modeless
// (Create), made from a template in the resource chain or in memory.
//
// The dialog window is created by the dialog manager with the creation
// hook set, so the object is attached before the first message and sees
// WM_INITDIALOG through its message map (HandleInitDialog, which runs the
// DLGINIT strings of the template and then OnInitDialog).  DoModal does not
// use the dialog manager's modal loop: it disables the owner, creates the
// dialog modeless and runs CWnd::RunModalLoop, so that the thread's
// PreTranslateMessage, idle processing and WM_KICKIDLE keep working while
// the dialog is up.
#pragma once
#include <afxwin.h>

#ifndef RT_DLGINIT
#define RT_DLGINIT MAKEINTRESOURCEA(240)
#endif

// The dialog procedure the class library gives every dialog it creates:
// the window's messages reach the object through AfxWndProc, so the
// procedure itself answers nothing.
PLATFORM_API INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Fills the combo and list boxes of pWnd from DLGINIT data: records of a
// control id (WORD), a message (WORD: 0x0403 adds a combo box string,
// 0x0401 a list box string, as the 16-bit numbering has them; the 32-bit
// CB_ADDSTRING and LB_ADDSTRING are taken as well), a length (DWORD) and
// that many bytes of text; an id of 0 ends the data.  cbData bounds the
// read ((DWORD)-1 when the caller does not know it).  FALSE when the data
// is damaged or a control refuses a string; the strings before that stay.
PLATFORM_API BOOL AFXAPI AfxExecuteDlgInit(CWnd* pWnd, const void* lpResource, DWORD cbData = (DWORD)-1);
// The same with the DLGINIT resource named lpszResourceName, looked up in
// the resource chain; TRUE when there is none (nothing to do).
PLATFORM_API BOOL AFXAPI AfxExecuteDlgInit(CWnd* pWnd, LPCSTR lpszResourceName);

struct _AFX_OCC_DIALOG_INFO;

class PLATFORM_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless: the template named (or numbered) is looked up in the
    // resource chain (AfxFindResourceHandle).  FALSE when it is missing
    // or the dialog cannot be made.
    virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Modeless from a template in memory; lpDialogInit is DLGINIT data
    // for the controls (or NULL).
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                                void* lpDialogInit = nullptr);
    virtual BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);

    // A modal dialog from a template in memory, for a later DoModal.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                           void* lpDialogInit = nullptr);
    BOOL InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog until EndDialog; answers EndDialog's result, IDCANCEL
    // when the template cannot be found and -1 when the dialog cannot be
    // created.
    virtual INT_PTR DoModal();
    // Ends the modal loop with nResult; a modeless dialog is hidden (it
    // stays until DestroyWindow).
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* pFont);
    using CWnd::OnSetFont;

    // The dialog's default push button (DM_SETDEFID/DM_GETDEFID).
    void SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID); }
    DWORD GetDefID() const { return (DWORD)SendMessage(DM_GETDEFID); }
    // Dialog units of this dialog's font to pixels.
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
    void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

    // Keyboard input of the dialog and its controls goes through the
    // dialog manager (tab order, mnemonics, the default button, Escape).
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Whether OnInitDialog's caller may centre the dialog; FALSE for a
    // child dialog.
    virtual BOOL CheckAutoCenter();

    // What the class keeps: the template by name or in memory, its DLGINIT
    // data, the parent given and the top-level window DoModal disabled.
    LPCSTR m_lpszTemplateName;
    UINT m_nIDHelp;
    LPCDLGTEMPLATE m_lpDialogTemplate;
    HGLOBAL m_hDialogTemplate;
    void* m_lpDialogInit;
    _AFX_OCC_DIALOG_INFO* m_pOccDialogInfo = nullptr;  // while the window is made: its controls named by CLSID
    CWnd* m_pParentWnd;
    HWND m_hWndTop;

protected:
    virtual void OnOK();
    virtual void OnCancel();

    // The owner DoModal disables (GetSafeOwner of the parent); PostModal
    // gives back what PreModal took.
    HWND PreModal();
    void PostModal();

    // Creates the dialog window for this object from a template in memory
    // (the creation hook attaches it before its first message).
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);

    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    void CommonConstruct();
    // The template DoModal and Create use, and the module it comes from.
    LPCDLGTEMPLATE FindTemplate(HINSTANCE* phInst, bool* pbMissing) const;
};

// The data exchange routines go with the dialog class.
#include <platform/mfc/afx_ddx.h>
