// The property page of the test control: its Counter and Text.
#pragma once
#include <afxctl.h>

class CTestCtrlPropPage : public COlePropertyPage {
    DECLARE_DYNCREATE(CTestCtrlPropPage)
    DECLARE_OLECREATE_EX(CTestCtrlPropPage)
public:
    CTestCtrlPropPage();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    int m_counter = 0;
    CString m_text;
};
