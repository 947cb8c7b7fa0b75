// CToolBarCtrl: the toolbar control's class: bitmaps and strings from
// resources, button sizes and image lists.
#include <afxcmn.h>

#include <vector>

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID) {
    TBADDBITMAP tbab{};
    tbab.hInst = AfxFindResourceHandle(MAKEINTRESOURCEA(nBitmapID), RT_BITMAP);
    tbab.nID = nBitmapID;
    return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(&tbab)));
}

int CToolBarCtrl::AddBitmap(int nNumButtons, CBitmap* pBitmap) {
    TBADDBITMAP tbab{};
    tbab.hInst = nullptr;
    tbab.nID = reinterpret_cast<UINT_PTR>(AfxGetSafeGdiHandle(pBitmap));
    return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(&tbab)));
}

int CToolBarCtrl::AddString(UINT nStringID) {
    CString text;
    if (!text.LoadString(nStringID)) return -1;
    // TB_ADDSTRING takes a list of strings ended by an empty one.
    std::vector<char> list(static_cast<const char*>(text), static_cast<const char*>(text) + text.GetLength());
    list.push_back('\0');
    list.push_back('\0');
    return static_cast<int>(SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list.data())));
}

CSize CToolBarCtrl::GetButtonSize() const {
    const DWORD dw = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
    return CSize(LOWORD(dw), HIWORD(dw));
}

namespace {
CImageList* ListOf(LRESULT lResult) { return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(lResult)); }
LPARAM HandleOf(CImageList* pList) { return reinterpret_cast<LPARAM>(CImageList::AfxGetSafeImageList(pList)); }
}  // namespace

CImageList* CToolBarCtrl::GetImageList() const { return ListOf(SendMessage(TB_GETIMAGELIST)); }
CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList) {
    return ListOf(SendMessage(TB_SETIMAGELIST, 0, HandleOf(pImageList)));
}
CImageList* CToolBarCtrl::GetHotImageList() const { return ListOf(SendMessage(TB_GETHOTIMAGELIST)); }
CImageList* CToolBarCtrl::SetHotImageList(CImageList* pImageList) {
    return ListOf(SendMessage(TB_SETHOTIMAGELIST, 0, HandleOf(pImageList)));
}
CImageList* CToolBarCtrl::GetDisabledImageList() const { return ListOf(SendMessage(TB_GETDISABLEDIMAGELIST)); }
CImageList* CToolBarCtrl::SetDisabledImageList(CImageList* pImageList) {
    return ListOf(SendMessage(TB_SETDISABLEDIMAGELIST, 0, HandleOf(pImageList)));
}
