#include "TestWizardPage.h"

IMPLEMENT_DYNAMIC(CTestWizardPage, CWizardPage)

BEGIN_MESSAGE_MAP(CTestWizardPage, CWizardPage)
END_MESSAGE_MAP()

CTestWizardPage::CTestWizardPage(UINT nIDTemplate, CWizardSheet* pSheet, CVT10UI02::RESOURCE background)
    : CWizardPage(nIDTemplate, pSheet, CVT10UI02::GetInstanceHandle()) {
    // Stretched whole over the page; navy is the transparent colour.
    SetBackground(CVT10UI02::GetResource(background, "JPEG"), 0x800000, FALSE);
}

CTestWizardPage::~CTestWizardPage() = default;
