#include "TestPropertyPage.h"

#include "VT10UI02.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(CTestPropertyPage, CPropertyPage2)

BEGIN_MESSAGE_MAP(CTestPropertyPage, CPropertyPage2)
    ON_BN_CLICKED(IDC_TEST_CHECK1, &CTestPropertyPage::OnCheck3Clicked)
    // The library's buttons are owner-drawn, so a quick second click comes
    // as a double-click; it steps the box all the same.
    ON_BN_DOUBLECLICKED(IDC_TEST_CHECK1, &CTestPropertyPage::OnCheck3Clicked)
END_MESSAGE_MAP()

CTestPropertyPage::CTestPropertyPage(UINT nIDTemplate, CPropertySheet2* pSheet)
    : CPropertyPage2(nIDTemplate, pSheet, CVT10UI02::GetInstanceHandle()) {}

CTestPropertyPage::~CTestPropertyPage() = default;

BOOL CTestPropertyPage::HasOptionButtons() const { return ::GetDlgItem(m_hWnd, IDC_TEST_RADIO1) != nullptr; }

void CTestPropertyPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage2::DoDataExchange(pDX);
    if (!HasOptionButtons()) return;
    DDX_Control(pDX, IDC_TEST_RADIO1, m_btnOption1);
    DDX_Control(pDX, IDC_TEST_RADIO2, m_btnOption2);
    DDX_Control(pDX, IDC_TEST_CHECK1, m_btnCheck3);
    DDX_Control(pDX, IDC_TEST_CHECK2, m_btnCheck4);
}

BOOL CTestPropertyPage::OnInitDialog() {
    const BOOL result = CPropertyPage2::OnInitDialog();
    if (HasOptionButtons()) {
        CheckDlgButton(IDC_TEST_RADIO1, BST_CHECKED);
        CheckDlgButton(IDC_TEST_RADIO2, BST_UNCHECKED);
        CheckDlgButton(IDC_TEST_CHECK1, BST_INDETERMINATE);
    }
    // By now every control is one of the library's own (the base turned
    // them into permanent objects), so the bindings' pointers stay valid.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        if (CWnd* control = CWnd::FromHandlePermanent(child)) m_resizeBindings.Add(control, 50, 50, 0, 0);
    return result;
}

void CTestPropertyPage::OnCheck3Clicked() {
    // Unchecked, checked, indeterminate, and round again.
    const UINT state = IsDlgButtonChecked(IDC_TEST_CHECK1);
    CheckDlgButton(IDC_TEST_CHECK1, (state + 1) % 3);
}
