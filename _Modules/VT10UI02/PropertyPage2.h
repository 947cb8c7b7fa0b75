// The page of the standard property sheet: a page that cannot be made
// smaller than it opened, so that the sheet can collect its minimum size.
#pragma once
#include "PropertyPage1.h"

class CPropertySheet2;

class AFX_EXT_CLASS CPropertyPage2 : public CPropertyPage1 {
    DECLARE_DYNAMIC(CPropertyPage2)
public:
    CPropertyPage2(UINT nIDTemplate, CPropertySheet2* pSheet, HINSTANCE hModule);
    ~CPropertyPage2() override;

    // The sheet the page was made for.
    CPropertySheet2* GetParent() const;

    BOOL OnInitDialog() override;
    void CanvasDraw(CDC* pDC, const CRect& rect) override;
};
