#include "LanguageOptionsDlg.h"

#include "KvLex100Module.h"
#include "SpellChecker.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CLanguageOptionsDlg, COwnerDrawDlg)

CLanguageOptionsDlg::CLanguageOptionsDlg(CWnd* pParent)
    : CDialog2(IDD_LANGUAGE_OPTIONS, pParent, CKvLex100Module::GetInstanceHandle()) {
    SetHelpID(0);
    SetLeftColumnImage(CWindowsResource());
}

CLanguageOptionsDlg::~CLanguageOptionsDlg() = default;

void CLanguageOptionsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LANGUAGE_COMBO, m_cbxLanguage);
}

BOOL CLanguageOptionsDlg::OnInitDialog() {
    CDialog2::OnInitDialog();
    m_cbxLanguage.Fill(CSpellChecker::Get());
    return TRUE;
}

void CLanguageOptionsDlg::OnOK() {
    m_cbxLanguage.Apply(CSpellChecker::Get());
    CDialog2::OnOK();
}
