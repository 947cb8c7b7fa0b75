/*
 * Checks the two typed fields against each other and stores the result in the document. OnOK calls
 * UpdateData(TRUE), which runs DoDataExchange to trim and validate; a refusal there calls Fail, so
 * UpdateData returns FALSE and the dialog stays open. Only then does OnOK compare with the
 * placeholder, ask for confirmation and call SetPassword.
 */
#include "PasswordSetDlg.h"

#include <Vt10UI01.h>

#include <document/VtDoc.h>

#include "../resource.h"
#include "PasswordCheckDlg.h"

const char CPasswordSetDlg::kPlaceholder[] = "\x95\x95\x95\x95\x95\x95\x95\x95\x95\x95";

CPasswordSetDlg::CPasswordSetDlg(CVtDoc* pDoc, CWnd* pParent)
    : CDialog2(IDD_PASSWORD_SET, pParent, AfxGetResourceHandle()),
      m_editPassword(FALSE),
      m_editAgain(FALSE),
      m_pDoc(pDoc) {
    SetLeftColumnImage(CVt10UI01::GetResource(CVt10UI01::PASSWORD_LEFT_COLUMN, "JPEG"));
    SetHelpID(0);
    // Both fields get the same ten characters, so an untouched pair passes the match and length
    // checks and reaches OnOK's comparison.
    if (!m_pDoc->GetPassword().IsEmpty()) m_strPassword = m_strAgain = kPlaceholder;
}

CPasswordSetDlg::~CPasswordSetDlg() = default;

BOOL CPasswordSetDlg::OnInitDialog() {
    CDialog2::OnInitDialog();
    m_staticWarning.SetFont(m_fontMgr.GetArialFont(-12, FW_BOLD, 0));
    m_staticWarning.SetColor(0, RGB(255, 0, 0));
    m_editPassword.SetFocus();
    return FALSE;
}

void CPasswordSetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PASSWORD, m_editPassword);
    DDX_Control(pDX, IDC_PASSWORD_AGAIN, m_editAgain);
    DDX_Control(pDX, IDC_PASSWORD_INSTRUCTION, m_staticInstruction);
    DDX_Control(pDX, IDC_PASSWORD_WARNING, m_staticWarning);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_PASSWORD_AGAIN, m_strAgain);
    if (!pDX->m_bSaveAndValidate) return;
    // Trimming comes before the checks, so a field of blanks counts as empty.
    m_strPassword.Trim();
    m_strAgain.Trim();
    if (!ComparePasswords(m_strPassword, m_strAgain)) {
        AfxMessageBox(IDS_PASSWORDS_DIFFER, MB_OK);
        pDX->Fail();
    }
    // Empty is let through because it removes the password; five characters are refused, six pass.
    if (m_strPassword.GetLength() > 0 && m_strPassword.GetLength() < MIN_LENGTH) {
        CString format, text;
        format.LoadString(IDS_PASSWORD_TOO_SHORT);
        text.Format(format, (int)MIN_LENGTH);
        AfxMessageBox(text, MB_OK);
        pDX->Fail();
    }
}

void CPasswordSetDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Fields left as they were change nothing.
    if (m_strPassword == kPlaceholder) {
        EndDialog(IDCANCEL);
        return;
    }
    // Asked only when an unprotected document gets a password; any answer but Yes leaves the
    // dialog open.
    if (!m_strPassword.IsEmpty() && m_pDoc->GetPassword().IsEmpty() &&
        AfxMessageBox(IDS_PASSWORD_FIRST_WARNING, MB_YESNO) != IDYES)
        return;
    m_pDoc->SetPassword(m_strPassword);
    EndDialog(IDOK);
}
