// CStatusBarCtrl: the status-bar control's class: pane texts with their
// drawing types, borders and tips.
#include <afxcmn.h>

#include <vector>

IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(STATUSCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// SB_GETTEXT and SB_GETTEXTLENGTH answer the length in the low word and
// the drawing type in the high word.
int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const {
    const DWORD dw = static_cast<DWORD>(SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(nPane)));
    if (pType != nullptr) *pType = HIWORD(dw);
    return LOWORD(dw);
}

int CStatusBarCtrl::GetText(LPSTR lpszText, int nPane, int* pType) const {
    const DWORD dw =
        static_cast<DWORD>(SendMessage(SB_GETTEXT, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(lpszText)));
    if (pType != nullptr) *pType = HIWORD(dw);
    return LOWORD(dw);
}

CString CStatusBarCtrl::GetText(int nPane, int* pType) const {
    const int nLen = GetTextLength(nPane, pType);
    std::vector<char> buffer(static_cast<size_t>(nLen) + 1, '\0');
    const int nGot = GetText(buffer.data(), nPane, pType);
    return CString(buffer.data(), nGot < nLen ? nGot : nLen);
}

BOOL CStatusBarCtrl::GetBorders(int& nHorz, int& nVert, int& nSpacing) const {
    int borders[3] = {0, 0, 0};
    const BOOL bResult = GetBorders(borders);
    nHorz = borders[0];
    nVert = borders[1];
    nSpacing = borders[2];
    return bResult;
}

CString CStatusBarCtrl::GetTipText(int nPane) const {
    char buffer[512] = {};
    SendMessage(SB_GETTIPTEXT, MAKEWPARAM(nPane, sizeof(buffer)), reinterpret_cast<LPARAM>(buffer));
    buffer[sizeof(buffer) - 1] = '\0';
    return CString(buffer);
}

void CStatusBarCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatusBarCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}
