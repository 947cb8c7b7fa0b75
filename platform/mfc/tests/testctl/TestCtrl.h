// CTestCtrl: the control of the test control library (see TestCtl.h).
#pragma once
#include <afxctl.h>

HINSTANCE TestCtlInstance();

class CTestCtrl : public COleControl {
    DECLARE_DYNCREATE(CTestCtrl)
public:
    CTestCtrl();

    void DoPropExchange(CPropExchange* pPX) override;
    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
    void OnAmbientPropertyChange(DISPID dispid) override;
    void OnKeyPressEvent(USHORT nChar) override;

protected:
    LONG m_counter = 0;
    void OnCounterChanged();
    LONG Add(LONG a, LONG b);
    LONG FireTick();

    DECLARE_OLECREATE_EX(CTestCtrl)
    DECLARE_OLETYPELIB(CTestCtrl)
    DECLARE_PROPPAGEIDS(CTestCtrl)
    DECLARE_OLECTLTYPE(CTestCtrl)
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
};
