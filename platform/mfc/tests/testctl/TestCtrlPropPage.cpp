// CTestCtrlPropPage: the test control's page, exchanging Counter and Text
// with the controls it edits.
#include "TestCtrlPropPage.h"

#include "TestCtrl.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CTestCtrlPropPage, COlePropertyPage)

IMPLEMENT_OLECREATE_EX(CTestCtrlPropPage, "CvTest.TestCtrlPropPage.1", 0x6A3C1E23, 0x5B7D, 0x4F21, 0x9C, 0x3A, 0x7E,
                       0x1D, 0x2B, 0x4C, 0x5A, 0x01)

BOOL CTestCtrlPropPage::CTestCtrlPropPageFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister) return AfxOleUnregisterClass(m_clsid, nullptr);
    return AfxOleRegisterPropertyPageClass(TestCtlInstance(), m_clsid, IDS_TESTCTRL_PPG, afxRegApartmentThreading);
}

CTestCtrlPropPage::CTestCtrlPropPage() : COlePropertyPage(IDD_PROPPAGE_TESTCTRL, IDS_TESTCTRL_PPG_CAPTION) {}

void CTestCtrlPropPage::DoDataExchange(CDataExchange* pDX) {
    DDP_Text(pDX, IDC_TESTCTRL_COUNTER, m_counter, "Counter");
    DDX_Text(pDX, IDC_TESTCTRL_COUNTER, m_counter);
    DDP_Text(pDX, IDC_TESTCTRL_TEXT, m_text, "Text");
    DDX_Text(pDX, IDC_TESTCTRL_TEXT, m_text);
    DDP_PostProcessing(pDX);
}
