// CKvImgPropPage: the control's property page "General", which has no
// values to exchange.
#pragma once
#include <afxctl.h>

class CKvImgPropPage : public COlePropertyPage {
    DECLARE_DYNCREATE(CKvImgPropPage)
    DECLARE_OLECREATE_EX(CKvImgPropPage)
public:
    CKvImgPropPage();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
