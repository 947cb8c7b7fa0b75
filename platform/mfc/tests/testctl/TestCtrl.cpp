// CTestCtrl: a small control with every kind of member a container drives:
// stock and custom properties, methods, a by-reference event and a
// property page.
#include "TestCtrl.h"

#include "TestCtl.h"
#include "TestCtrlPropPage.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CTestCtrl, COleControl)

BEGIN_DISPATCH_MAP(CTestCtrl, COleControl)
DISP_PROPERTY_NOTIFY_ID(CTestCtrl, "Counter", kDispidCounter, m_counter, OnCounterChanged, VT_I4)
DISP_FUNCTION_ID(CTestCtrl, "Add", kDispidAdd, Add, VT_I4, VTS_I4 VTS_I4)
DISP_FUNCTION_ID(CTestCtrl, "FireTick", kDispidFireTick, FireTick, VT_I4, VTS_NONE)
DISP_STOCKPROP_BACKCOLOR()
DISP_STOCKPROP_FORECOLOR()
DISP_STOCKPROP_FONT()
DISP_STOCKPROP_TEXT()
DISP_STOCKPROP_ENABLED()
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CTestCtrl, COleControl)
EVENT_CUSTOM_ID("Tick", kDispidTick, FireTick, VTS_PI4)
EVENT_STOCK_CLICK()
EVENT_STOCK_KEYPRESS()
END_EVENT_MAP()

BEGIN_PROPPAGEIDS(CTestCtrl, 1)
PROPPAGEID(CTestCtrlPropPage::guid)
END_PROPPAGEIDS(CTestCtrl)

IMPLEMENT_OLECREATE_EX(CTestCtrl, "CvTest.TestCtrl.1", 0x6A3C1E20, 0x5B7D, 0x4F21, 0x9C, 0x3A, 0x7E, 0x1D, 0x2B, 0x4C,
                       0x5A, 0x01)
IMPLEMENT_OLETYPELIB(CTestCtrl, LIBID_TestCtl, 1, 0)

namespace {
const DWORD kTestCtrlOleMisc = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT |
                               OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE;
}

IMPLEMENT_OLECTLTYPE(CTestCtrl, IDS_TESTCTRL, kTestCtrlOleMisc)

BOOL CTestCtrl::CTestCtrlFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
    return AfxOleRegisterControlClass(TestCtlInstance(), m_clsid, m_lpszProgID, IDS_TESTCTRL, IDB_TESTCTRL,
                                      afxRegApartmentThreading, kTestCtrlOleMisc, LIBID_TestCtl, 1, 0);
}

CTestCtrl::CTestCtrl() {
    InitializeIIDs(&IID_DTestCtrl, &DIID_DTestCtrlEvents);
    SetInitialSize(120, 40);
}

void CTestCtrl::DoPropExchange(CPropExchange* pPX) {
    ExchangeVersion(pPX, MAKELONG(0, 1));
    COleControl::DoPropExchange(pPX);
    PX_Long(pPX, "Counter", m_counter, 0);
}

void CTestCtrl::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect&) {
    CBrush back(TranslateColor(GetBackColor()));
    pDC->FillRect(rcBounds, &back);
    CFont* pOld = SelectStockFont(pDC);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(TranslateColor(GetForeColor()));
    CRect rc = rcBounds;
    pDC->DrawText(InternalGetText(), &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (pOld != nullptr) pDC->SelectObject(pOld);
}

void CTestCtrl::OnAmbientPropertyChange(DISPID dispid) {
    if (dispid == DISPID_AMBIENT_BACKCOLOR || dispid == DISPID_UNKNOWN) SetBackColor(AmbientBackColor());
}

void CTestCtrl::OnKeyPressEvent(USHORT nChar) {
    if (nChar >= 0x20 && nChar < 0x100) SetText(InternalGetText() + static_cast<char>(nChar));
}

void CTestCtrl::OnCounterChanged() {
    SetModifiedFlag();
    InvalidateControl();
    BoundPropertyChanged(kDispidCounter);
}

LONG CTestCtrl::Add(LONG a, LONG b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum < INT32_MIN || sum > INT32_MAX) ThrowError(CTL_E_OVERFLOW, "The sum does not fit in a long.");
    return static_cast<LONG>(sum);
}

LONG CTestCtrl::FireTick() {
    LONG value = m_counter;
    FireEvent(kDispidTick, EVENT_PARAM(VTS_PI4), &value);
    return value;
}
