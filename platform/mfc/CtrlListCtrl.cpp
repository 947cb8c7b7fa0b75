// CListCtrl: the list-view control's class: columns, items and sub-items,
// states, selection positions, hit tests and the windows it hands out.
#include <afxcmn.h>

#include <vector>

// Wraps the list-view control by filling LVCOLUMN, LVITEM and hit-test structures from plain
// arguments and sending them as messages. The short overloads lead into the structure-based ones,
// with the mask telling the control which fields count. Selected items are walked through a
// POSITION that holds an index plus one. The header and edit windows belong to the control and are
// reached through the members m_headerView and m_editView, while a drag image list is handed to
// the caller.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

CListCtrl::~CListCtrl() {
    // The views only point at windows the list view owns.
    m_headerView.m_hWnd = nullptr;
    // Clearing the handles keeps the view members' own destructors from acting on windows that are
    // not theirs.
    m_editView.m_hWnd = nullptr;
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

CImageList* CListCtrl::GetImageList(int nImageList) const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList))));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                    reinterpret_cast<LPARAM>(CImageList::AfxGetSafeImageList(pImageList)))));
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    // -1 means "not given": the mask bit stays off and the control uses its own default. A width
    // of 120 sets LVCF_WIDTH and cx, while a width of 0 is a real value and is passed on.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) {
    if (iCount < 0) {
        CHeaderCtrl* pHeader = GetHeaderCtrl();
        // Without a header there is no column count to ask for, so the call fails before piArray
        // is touched.
        if (pHeader == nullptr) return FALSE;
        iCount = pHeader->GetItemCount();
    }
    return static_cast<BOOL>(
        SendMessage(LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(iCount), reinterpret_cast<LPARAM>(piArray)));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() {
    return platform::mfc::ControlView(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)), m_headerView);
}

// The mask names only the text, so the zeros for state, image and lParam are ignored.
int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
    // Zeroing also leaves iSubItem at 0, which the control requires when inserting an item;
    // sub-item text is set afterwards.
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    // Fields left out of nMask keep their present value in the control, whatever was passed for
    // them here.
    return SetItem(&item);
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
    if (lpszText == nullptr || nLen <= 0) return 0;
    LVITEM item{};
    // The item index travels in wParam, so iItem is not filled in. The control writes at most nLen
    // characters, terminator included.
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    // The control cuts the text to the buffer: grow it until the text fits.
    std::vector<char> buffer(256);
    for (;;) {
        const int n = GetItemText(nItem, nSubItem, buffer.data(), static_cast<int>(buffer.size()));
        // A text that fills the buffer to its last place may have been cut, so it is read again.
        // With 300 characters the first pass returns 255, which is not below 255; the buffer grows
        // to 1024 and the second pass returns 300. Growth stops at 0x100000 bytes, where a longer
        // text comes back cut.
        if (n < static_cast<int>(buffer.size()) - 1 || buffer.size() >= 0x100000) return CString(buffer.data(), n);
        buffer.assign(buffer.size() * 4, '\0');
    }
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // 0 stands for a failed read as well as for a stored 0, so the result alone cannot tell them
    // apart.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    // Only LVIF_PARAM is set, so the null text and zero state do not alter the item.
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

// Only the bits in nMask change: nState 0 with LVIS_SELECTED as the mask deselects the item and
// leaves its focus alone.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM item{};
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    if (lpRect == nullptr) return FALSE;
    // The rectangle is input as well as output: the control reads the wanted part of the item from
    // left before overwriting it.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) {
    // The request goes in through the rectangle, sub-item in top and area in left, so the caller's
    // former values are lost even if the call fails.
    ref.top = iSubItem;
    ref.left = nArea;
    return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&ref)));
}

BOOL CListCtrl::SetItemPosition(int nItem, POINT pt) {
    // This message takes a pointer to the point, so the coordinates are not squeezed into 16 bits
    // each.
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMPOSITION32, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&pt)));
}

// A position is the index of the next selected item plus one, so that
// "no more" is NULL.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    // GetNextItem returns -1 when nothing is selected, which becomes NULL; item 0 becomes 1 and so
    // stays distinct from it.
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(GetNextItem(-1, LVNI_SELECTED) + 1));
}

// With items 2 and 5 selected, pos starts at 3; the call returns 2 and moves pos to 6. The next
// index is fixed at that point, so deleting or inserting items during the walk makes it point at
// the wrong row. For a NULL pos the result is -1 and pos starts over at the first selected item,
// so loops must test pos first.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    const int nItem = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(GetNextItem(nItem, LVNI_SELECTED) + 1));
    return nItem;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO info{};
    info.pt = pt;
    const int nItem = HitTest(&info);
    // The flags are written on a miss too, when they tell where the point lies.
    if (pFlags != nullptr) *pFlags = info.flags;
    return nItem;
}

CEdit* CListCtrl::EditLabel(int nItem) {
    return platform::mfc::ControlView(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, static_cast<WPARAM>(nItem))),
                                      m_editView);
}

// Uses the same m_editView as EditLabel, so the two do not give independent objects.
CEdit* CListCtrl::GetEditControl() const {
    return platform::mfc::ControlView(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL)), m_editView);
}

CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint) {
    auto hList = reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_CREATEDRAGIMAGE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpPoint)));
    // On failure no CImageList is allocated, so the caller has nothing to delete.
    if (hList == nullptr) return nullptr;
    // The caller owns the new list.
    auto* pList = new CImageList;
    pList->Attach(hList);
    return pList;
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Only WM_DRAWITEM is handled here; other reflected messages go to CWnd with pResult
    // untouched.
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}
