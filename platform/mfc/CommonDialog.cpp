// CCommonDialog: the base of the common dialog objects.
#include <afxdlgs.h>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

BEGIN_MESSAGE_MAP(CCommonDialog, CDialog)
END_MESSAGE_MAP()

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog(static_cast<UINT>(0), pParentWnd) {
    // A common dialog has no template of the program's own.
    m_lpszTemplateName = nullptr;
    m_nIDHelp = 0;
}

void CCommonDialog::OnOK() {
    // The members go into the dialog first; a failure keeps it open.
    if (!UpdateData(TRUE)) return;
    Default();
}

void CCommonDialog::OnCancel() { Default(); }
