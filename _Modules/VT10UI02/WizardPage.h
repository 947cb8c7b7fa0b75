// A page of the wizard: as large as its background picture, which it
// paints stretched over itself.  When shown it enables Back, Next and
// Finish from its position; Back and Next save its data and show the
// neighbouring page.  Derived pages end the wizard themselves on Finish
// and may go elsewhere on Back and Next.
#pragma once
#include "PropertyPage1.h"

class CWizardSheet;

class AFX_EXT_CLASS CWizardPage : public CPropertyPage1 {
    DECLARE_DYNAMIC(CWizardPage)
public:
    // The derived page sets its background picture before the window is
    // created; the picture gives the page its size.
    CWizardPage(UINT nIDTemplate, CWizardSheet* pSheet, HINSTANCE hModule);
    ~CWizardPage() override;

    virtual void OnWizardBack();
    virtual void OnWizardNext();
    virtual void OnWizardFinish();
    // The sheet given to the constructor.
    virtual CWizardSheet* GetParent();

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void CanvasDraw(CDC* pDC, const CRect& rect) override;
};
