// The dialog that asks for a protected document's password before the
// document opens; it ends with OK only for the document's own password,
// typed in any letter case.
#pragma once
#include <Dialog2.h>
#include <uisupport/Edit2.h>

class CVtDoc;

// TRUE when the two passwords are equal without regard to case.
BOOL ComparePasswords(const char* a, const char* b);

class CPasswordCheckDlg : public CDialog2 {
public:
    CPasswordCheckDlg(CVtDoc* pDoc, CWnd* pParent);
    ~CPasswordCheckDlg() override;

    // The focus starts in the password field.
    BOOL OnInitDialog() override;

protected:
    // Saving refuses a password other than the document's with a message.
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CEdit2 m_editPassword;
    CString m_strPassword;
    CVtDoc* m_pDoc;
};
