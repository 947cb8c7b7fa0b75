// A page of the test application's property sheet.  On the first test page
// the option buttons start as Option 1 chosen and Check 3 indeterminate,
// and clicking Check 3 steps it through unchecked, checked and
// indeterminate.  Every control of a page stays centred when the sheet is
// resized.
#pragma once
#include "Button2.h"
#include "PropertyPage2.h"

class AFX_EXT_CLASS CTestPropertyPage : public CPropertyPage2 {
    DECLARE_DYNAMIC(CTestPropertyPage)
public:
    CTestPropertyPage(UINT nIDTemplate, CPropertySheet2* pSheet);
    ~CTestPropertyPage() override;

    BOOL OnInitDialog() override;

protected:
    // The first test page is the one with the option buttons.
    BOOL HasOptionButtons() const;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnCheck3Clicked();
    DECLARE_MESSAGE_MAP()

    CButton2 m_btnOption1;
    CButton2 m_btnOption2;
    CButton2 m_btnCheck3;
    CButton2 m_btnCheck4;
};
