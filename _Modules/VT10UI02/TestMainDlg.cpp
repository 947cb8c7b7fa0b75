#include "TestMainDlg.h"

#include "VT10UI02.h"
#include "resource.h"

// The standard dialog carries no run-time class of its own.
IMPLEMENT_DYNAMIC(CTestMainDlg, COwnerDrawDlg)

BEGIN_MESSAGE_MAP(CTestMainDlg, CDialog2)
END_MESSAGE_MAP()

CTestMainDlg::CTestMainDlg(CWnd* pParent)
    : CDialog2(CVT10UI02::GetResource(CVT10UI02::DIALOG_TEST_MAIN, RT_DIALOG).GetID(), pParent,
               CVT10UI02::GetInstanceHandle(), FALSE) {
    // The test dialog has no picture column.
    SetLeftColumnImage(CWindowsResource());
}

CTestMainDlg::~CTestMainDlg() = default;

void CTestMainDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEST_GO, m_btnGo);
    DDX_Control(pDX, IDC_TEST_CHECK1, m_btnResize);
    DDX_Control(pDX, IDC_TEST_CHECK2, m_btnMultiplePages);
    DDX_Control(pDX, IDC_TEST_CHECK3, m_btnImage);
    DDX_Control(pDX, IDC_TEST_RADIO1, m_btnPropertySheet);
    DDX_Control(pDX, IDC_TEST_RADIO2, m_btnWizard);
}

BOOL CTestMainDlg::OnInitDialog() {
    CDialog2::OnInitDialog();
    CheckDlgButton(IDC_TEST_RADIO1, BST_CHECKED);
    // Only the right-hand strip button stays, and it closes the dialog.
    if (::IsWindow(m_btnOK.GetSafeHwnd())) {
        m_btnOK.ShowWindow(SW_HIDE);
        m_btnCancel.SetWindowText(CVT10UI02::LoadStringA(CVT10UI02::STRING_CLOSE));
    }
    for (CButton2* button : {&m_btnGo, &m_btnResize, &m_btnMultiplePages, &m_btnImage, &m_btnPropertySheet, &m_btnWizard})
        m_resizeBindings.Add(button, 50, 50, 0, 0);
    return TRUE;
}
