// CSpinButtonCtrl: the up-down control's class.
#include <afxcmn.h>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(UPDOWN_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// UDM_GETRANGE answers the maximum in the low word, the minimum in the high.
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
    const DWORD dw = GetRange();
    lower = static_cast<short>(HIWORD(dw));
    upper = static_cast<short>(LOWORD(dw));
}
