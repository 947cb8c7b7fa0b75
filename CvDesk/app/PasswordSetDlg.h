// The dialog that sets, changes or removes a document's password.  A
// protected document's fields start as a placeholder, so that its password
// is never shown; left unchanged, nothing changes.  A password is empty or
// at least six characters after trimming, typed the same in both fields.
#pragma once
#include <Dialog2.h>
#include <uisupport/Edit2.h>
#include <uisupport/Static2.h>

class CVtDoc;

class CPasswordSetDlg : public CDialog2 {
public:
    // Ten bullets: a text nobody types as a password.
    static const char kPlaceholder[];
    enum { MIN_LENGTH = 6 };

    CPasswordSetDlg(CVtDoc* pDoc, CWnd* pParent);
    ~CPasswordSetDlg() override;

    // The warning in bold red; the focus starts in the first field.
    BOOL OnInitDialog() override;

protected:
    // Saving trims both fields and refuses, with a message, fields that
    // differ and a password shorter than six characters.
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CEdit2 m_editPassword;
    CEdit2 m_editAgain;
    CString m_strPassword;
    CString m_strAgain;
    CStatic2 m_staticInstruction;
    CStatic2 m_staticWarning;
    CVtDoc* m_pDoc;
};
