// A page of the test application's wizard: a library template over one of
// the library's wizard pictures, which gives the page its size.
#pragma once
#include "VT10UI02.h"
#include "WizardPage.h"

class AFX_EXT_CLASS CTestWizardPage : public CWizardPage {
    DECLARE_DYNAMIC(CTestWizardPage)
public:
    // The picture is a JPEG resource of the library.
    CTestWizardPage(UINT nIDTemplate, CWizardSheet* pSheet, CVT10UI02::RESOURCE background);
    ~CTestWizardPage() override;

protected:
    DECLARE_MESSAGE_MAP()
};
