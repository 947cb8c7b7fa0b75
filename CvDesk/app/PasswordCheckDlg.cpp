/*
 * Compares the typed password with the document's and closes with IDOK only on a match. OnOK calls
 * UpdateData(TRUE), which runs DoDataExchange; a mismatch there shows the message and calls Fail,
 * so UpdateData returns FALSE and the dialog stays open. The document pointer must stay valid
 * until the dialog ends.
 */
#include "PasswordCheckDlg.h"

#include <Vt10UI01.h>

#include <document/VtDoc.h>

#include "../resource.h"

BOOL ComparePasswords(const char* a, const char* b) { return CString(a ? a : "").CompareNoCase(b ? b : "") == 0; }

CPasswordCheckDlg::CPasswordCheckDlg(CVtDoc* pDoc, CWnd* pParent)
    : CDialog2(IDD_PASSWORD_CHECK, pParent, AfxGetResourceHandle()), m_editPassword(FALSE), m_pDoc(pDoc) {
    SetLeftColumnImage(CVt10UI01::GetResource(CVt10UI01::PASSWORD_LEFT_COLUMN, "JPEG"));
    SetHelpID(0);
}

CPasswordCheckDlg::~CPasswordCheckDlg() = default;

BOOL CPasswordCheckDlg::OnInitDialog() {
    CDialog2::OnInitDialog();
    m_editPassword.SetFocus();
    // FALSE keeps the focus just set; TRUE would let Windows move it to the default control.
    return FALSE;
}

void CPasswordCheckDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PASSWORD, m_editPassword);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    if (pDX->m_bSaveAndValidate && !ComparePasswords(m_strPassword, m_pDoc->GetPassword())) {
        AfxMessageBox(IDS_PASSWORD_WRONG, MB_OK);
        pDX->Fail();
    }
}

void CPasswordCheckDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (!ComparePasswords(m_strPassword, m_pDoc->GetPassword())) {
        AfxMessageBox(IDS_PASSWORD_WRONG, MB_OK);
        return;
    }
    EndDialog(IDOK);
}
