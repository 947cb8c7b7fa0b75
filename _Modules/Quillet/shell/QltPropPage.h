// CQLT32PropPage: the control's property page "General", on a dialog
// without fields.
#pragma once

#include <afxctl.h>

class CQLT32PropPage : public COlePropertyPage {
    DECLARE_DYNCREATE(CQLT32PropPage)
    DECLARE_OLECREATE_EX(CQLT32PropPage)
public:
    CQLT32PropPage();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
