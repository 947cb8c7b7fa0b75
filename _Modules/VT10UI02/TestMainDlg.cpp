/*
 * Runs a small launcher dialog: Go reads the radio buttons and check boxes at that moment and
 * opens either the test property sheet or the test wizard. Both are modal locals of their Run
 * method, so each run starts from a fresh object. The check boxes reach the property sheet as one
 * set of option bits; the wizard ignores them.
 */
#include "TestMainDlg.h"

#include "TestPropertySheet.h"
#include "TestWizardPage.h"
#include "VT10UI02.h"
#include "WizardSheet.h"
#include "resource.h"

// The standard dialog carries no run-time class of its own.
IMPLEMENT_DYNAMIC(CTestMainDlg, COwnerDrawDlg)

BEGIN_MESSAGE_MAP(CTestMainDlg, CDialog2)
    ON_BN_CLICKED(IDC_TEST_GO, &CTestMainDlg::OnGo)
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
    // The base call comes first: its data exchange attaches the button members to their controls,
    // and the bindings below refer to those members.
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

void CTestMainDlg::OnGo() {
    // Only the first radio button is tested, so any state other than checked leads to the wizard.
    if (IsDlgButtonChecked(IDC_TEST_RADIO1) != BST_CHECKED)
        RunWizardTest();
    else
        RunPropertySheetTest();
}

void CTestMainDlg::RunPropertySheetTest() {
    // Each checked box adds its own bit: picture and two pages without resizing give 1 | 4 = 5,
    // and no box gives 0.
    int options = 0;
    if (IsDlgButtonChecked(IDC_TEST_CHECK3) == BST_CHECKED) options |= CTestPropertySheet::OPTION_IMAGE;
    if (IsDlgButtonChecked(IDC_TEST_CHECK1) == BST_CHECKED) options |= CTestPropertySheet::OPTION_RESIZE;
    if (IsDlgButtonChecked(IDC_TEST_CHECK2) == BST_CHECKED) options |= CTestPropertySheet::OPTION_TWO_PAGES;
    CTestPropertySheet sheet(this, options);
    sheet.DoModal();
}

void CTestMainDlg::RunWizardTest() {
    CWizardSheet wizard("Test Wizard", this);
    // Strips and pages go in before DoModal, because the wizard measures them in its OnInitDialog
    // to find its own size. Page order here is the Back and Next order.
    wizard.SetTopStrip(CVT10UI02::GetResource(CVT10UI02::BITMAP_8036, RT_BITMAP));
    wizard.SetBottomStrip(CVT10UI02::GetResource(CVT10UI02::BITMAP_8037, RT_BITMAP));
    wizard.AddPage(new CTestWizardPage(CVT10UI02::GetResource(CVT10UI02::DIALOG_8040, RT_DIALOG).GetID(), &wizard,
                                       CVT10UI02::JPEG_8038));
    wizard.AddPage(new CTestWizardPage(CVT10UI02::GetResource(CVT10UI02::DIALOG_8041, RT_DIALOG).GetID(), &wizard,
                                       CVT10UI02::JPEG_8039));
    wizard.DoModal();
}
