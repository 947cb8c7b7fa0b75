// The common-control classes: CListCtrl, CHeaderCtrl, CTreeCtrl,
// CTabCtrl, CToolBarCtrl, CStatusBarCtrl, CProgressCtrl, CSliderCtrl,
// CSpinButtonCtrl and CToolTipCtrl.  Each is a CWnd whose members send the
// control's messages; Create makes a child of the control's class.
//
// Members that hand out another window (the list view's header, a tree's
// edit control, a control's tool tips) give the permanent object of that
// window when it has one of the right class, and otherwise an object the
// control keeps for the purpose, valid until the next such call.
#pragma once
#include <afxwin.h>
#include <commctrl.h>

// Thin wrappers over the Windows common controls: an inline method packs its arguments into one
// control message, sends it to the object's own window and casts the reply back. Items, colours
// and positions therefore live in the control, and an object has nothing to ask until its window
// exists. Where a message splits wParam or lParam into 16-bit halves, the packing order is part of
// the contract. Owner drawing runs the other way: the parent's notification comes back through
// OnChildNotify and ends in the virtual DrawItem. The list and tree classes also hold spare window
// objects, which stand in for child windows that have no permanent object.
class CImageList;
class CToolTipCtrl;

namespace platform::mfc {
// The object for a window a control hands out: its permanent object when
// that is a T, otherwise `view`, pointed at the window without taking it
// into the handle maps.
template <class T>
T* ControlView(HWND hWnd, T& view) {
    // A control without such a window answers with a null handle, and the caller gets null. The
    // view is left as it was, so it may still carry the handle from an earlier call.
    if (hWnd == nullptr) return nullptr;
    // Looks only in the permanent map, so no temporary object is made here for a window the
    // program has not wrapped itself.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // The cast is sound only because IsKindOf has just confirmed the class. A window attached to a
    // plain CWnd fails the test and falls through to the view, which is why T needs runtime class
    // information of its own.
    if (pWnd != nullptr && pWnd->IsKindOf(T::GetThisClass())) return static_cast<T*>(pWnd);
    // The handle is borrowed: the view neither owns the window nor appears in the handle maps, so
    // a later lookup of hWnd still won't find it. Writing here also redirects pointers returned
    // earlier for the same view, since they all point to this one object.
    view.m_hWnd = hWnd;
    return &view;
}
}  // namespace platform::mfc

// ---------------------------------------------------------------------------
class PLATFORM_API CHeaderCtrl : public CWnd {
    // Supplies the runtime class that IsKindOf compares against, so a permanent CHeaderCtrl can be
    // told from another CWnd on the same window.
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    // Builds the object only. There is no window for the messages to reach until Create succeeds
    // or an existing handle is attached.
    CHeaderCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const { return (int)SendMessage(HDM_GETITEMCOUNT); }
    // The mask in *pHeaderItem chooses which fields are filled in, so it must be set before the
    // call. Asking for text also needs a buffer and its length in the structure.
    BOOL GetItem(int nPos, HDITEM* pHeaderItem) const {
        return (BOOL)SendMessage(HDM_GETITEM, (WPARAM)nPos, (LPARAM)pHeaderItem);
    }
    BOOL SetItem(int nPos, HDITEM* pHeaderItem) {
        return (BOOL)SendMessage(HDM_SETITEM, (WPARAM)nPos, (LPARAM)pHeaderItem);
    }
    // Returns the new item's index, or -1 on failure. An nPos at or past the item count appends
    // the item at the end.
    int InsertItem(int nPos, HDITEM* phdi) { return (int)SendMessage(HDM_INSERTITEM, (WPARAM)nPos, (LPARAM)phdi); }
    BOOL DeleteItem(int nPos) { return (BOOL)SendMessage(HDM_DELETEITEM, (WPARAM)nPos); }
    // Only calculates: from the rectangle in the structure, the header fills in the WINDOWPOS it
    // ought to have. The caller must then apply that with SetWindowPos.
    BOOL Layout(HDLAYOUT* pHeaderLayout) { return (BOOL)SendMessage(HDM_LAYOUT, 0, (LPARAM)pHeaderLayout); }
    // The point in the structure is in the header's client coordinates. The reply is the item's
    // index or -1, and the structure's flags tell which part was hit.
    int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo) {
        return (int)SendMessage(HDM_HITTEST, 0, (LPARAM)pHeaderHitTestInfo);
    }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
        return (BOOL)SendMessage(HDM_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
    }
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
    // Turns a left-to-right place into an item index; the two differ once columns have been
    // dragged. With the order array {2, 0, 1}, place 0 gives index 2.
    int OrderToIndex(int nOrder) const { return (int)SendMessage(HDM_ORDERTOINDEX, (WPARAM)nOrder); }
    BOOL GetOrderArray(LPINT piArray, int iCount = -1);
    // piArray lists item indexes from left to right and must hold iCount entries, one for each
    // item in the header.
    BOOL SetOrderArray(int iCount, LPINT piArray) {
        return (BOOL)SendMessage(HDM_SETORDERARRAY, (WPARAM)iCount, (LPARAM)piArray);
    }
    int GetBitmapMargin() const { return (int)SendMessage(HDM_GETBITMAPMARGIN); }
    int SetBitmapMargin(int nWidth) { return (int)SendMessage(HDM_SETBITMAPMARGIN, (WPARAM)nWidth); }

    // An HDF_OWNERDRAW item is drawn here; the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // Gets the messages the parent receives on this control's behalf. An owner-draw request goes
    // to the parent first and is passed back here, which is how it can reach DrawItem.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---------------------------------------------------------------------------
class PLATFORM_API CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;
    ~CListCtrl() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Colours and images.
    COLORREF GetBkColor() const { return (COLORREF)SendMessage(LVM_GETBKCOLOR); }
    // The reply tells success or failure, not the old colour. CTreeCtrl::SetBkColor differs: it
    // returns the previous colour.
    BOOL SetBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETBKCOLOR, 0, (LPARAM)cr); }
    COLORREF GetTextColor() const { return (COLORREF)SendMessage(LVM_GETTEXTCOLOR); }
    BOOL SetTextColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTCOLOR, 0, (LPARAM)cr); }
    COLORREF GetTextBkColor() const { return (COLORREF)SendMessage(LVM_GETTEXTBKCOLOR); }
    // CLR_NONE makes the text background transparent, so the list's own background shows behind
    // the text.
    BOOL SetTextBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTBKCOLOR, 0, (LPARAM)cr); }
    // nImageList: LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE.
    CImageList* GetImageList(int nImageList) const;
    // Unless the list has LVS_SHAREIMAGELISTS, it destroys its image lists along with itself. A
    // list shared with another control needs that style, or the other control is left with a dead
    // handle.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    DWORD GetExtendedStyle() const { return (DWORD)SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE); }
    // The zero wParam is an empty mask, which makes the control replace the whole set of extended
    // styles. To add one style, combine it with GetExtendedStyle() first, or the styles already on
    // are switched off. Returns the previous set.
    DWORD SetExtendedStyle(DWORD dwNewStyle) {
        return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)dwNewStyle);
    }
    UINT GetCallbackMask() const { return (UINT)SendMessage(LVM_GETCALLBACKMASK); }
    // State bits in nMask are no longer stored by the list; it asks the parent for them with
    // LVN_GETDISPINFO when it needs them.
    BOOL SetCallbackMask(UINT nMask) { return (BOOL)SendMessage(LVM_SETCALLBACKMASK, nMask); }

    // Columns.
    int InsertColumn(int nCol, const LVCOLUMN* pColumn) {
        return (int)SendMessage(LVM_INSERTCOLUMN, (WPARAM)nCol, (LPARAM)pColumn);
    }
    // A column with its heading; nWidth -1 and nSubItem -1 leave the width
    // and sub-item out of the column's description.
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return (BOOL)SendMessage(LVM_DELETECOLUMN, (WPARAM)nCol); }
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const {
        return (BOOL)SendMessage(LVM_GETCOLUMN, (WPARAM)nCol, (LPARAM)pColumn);
    }
    // Changes only the fields named in the column's mask, so a partly filled structure leaves the
    // rest of the column alone.
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn) {
        return (BOOL)SendMessage(LVM_SETCOLUMN, (WPARAM)nCol, (LPARAM)pColumn);
    }
    int GetColumnWidth(int nCol) const { return (int)SendMessage(LVM_GETCOLUMNWIDTH, (WPARAM)nCol); }
    // The width travels in the low word of lParam, which limits it to 16 bits.
    BOOL SetColumnWidth(int nCol, int cx) { return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, (WPARAM)nCol, MAKELPARAM(cx, 0)); }
    BOOL GetColumnOrderArray(LPINT piArray, int iCount = -1);
    // Takes column indexes in display order. The count has no default here, unlike in
    // GetColumnOrderArray.
    BOOL SetColumnOrderArray(int iCount, LPINT piArray) {
        return (BOOL)SendMessage(LVM_SETCOLUMNORDERARRAY, (WPARAM)iCount, (LPARAM)piArray);
    }
    CHeaderCtrl* GetHeaderCtrl();

    // Items.
    int GetItemCount() const { return (int)SendMessage(LVM_GETITEMCOUNT); }
    // In an LVS_OWNERDATA list this sets how many items exist. In an ordinary list it only
    // reserves memory ahead of many insertions, and GetItemCount doesn't change.
    void SetItemCount(int nItems) { SendMessage(LVM_SETITEMCOUNT, (WPARAM)nItems); }
    // The position comes from pItem->iItem, so wParam stays 0, and iSubItem must be 0. A sorted
    // list may put the item elsewhere, so use the returned index for later calls; -1 means
    // failure.
    int InsertItem(const LVITEM* pItem) { return (int)SendMessage(LVM_INSERTITEM, 0, (LPARAM)pItem); }
    int InsertItem(int nItem, LPCSTR lpszItem);
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    // Items after nItem move down by one. To delete items 2 and 5, start with 5: once 2 is gone,
    // the old item 5 is item 4.
    BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(LVM_DELETEITEM, (WPARAM)nItem); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
    // For text, the caller supplies pszText and cchTextMax. The control may point pszText at other
    // storage instead of filling the buffer, so read the text through pItem->pszText afterwards.
    BOOL GetItem(LVITEM* pItem) const { return (BOOL)SendMessage(LVM_GETITEM, 0, (LPARAM)pItem); }
    BOOL SetItem(const LVITEM* pItem) { return (BOOL)SendMessage(LVM_SETITEM, 0, (LPARAM)pItem); }
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    // Stores the item's lParam value, which SortItems later hands to its compare function.
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    UINT GetItemState(int nItem, UINT nMask) const {
        return (UINT)SendMessage(LVM_GETITEMSTATE, (WPARAM)nItem, (LPARAM)nMask);
    }
    // Only the state and stateMask fields of *pItem matter, and bits outside stateMask keep their
    // value. An nItem of -1 applies the change to all items.
    BOOL SetItemState(int nItem, LVITEM* pItem) {
        return (BOOL)SendMessage(LVM_SETITEMSTATE, (WPARAM)nItem, (LPARAM)pItem);
    }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref);
    BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const {
        return (BOOL)SendMessage(LVM_GETITEMPOSITION, (WPARAM)nItem, (LPARAM)lpPoint);
    }
    BOOL SetItemPosition(int nItem, POINT pt);
    // Measures the text alone. A column of exactly this width is too narrow to show the string in
    // full, so add some padding.
    int GetStringWidth(LPCSTR lpsz) const { return (int)SendMessage(LVM_GETSTRINGWIDTH, 0, (LPARAM)lpsz); }
    // The search begins after nStart, and the default -1 includes the first item. Returns -1 when
    // nothing matches.
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const {
        return (int)SendMessage(LVM_FINDITEM, (WPARAM)nStart, (LPARAM)pFindInfo);
    }

    // Selection and navigation.
    int GetNextItem(int nItem, int nFlags) const {
        return (int)SendMessage(LVM_GETNEXTITEM, (WPARAM)nItem, MAKELPARAM(nFlags, 0));
    }
    UINT GetSelectedCount() const { return (UINT)SendMessage(LVM_GETSELECTEDCOUNT); }
    // The selected items in order: a position to pass to GetNextSelectedItem,
    // NULL when nothing is selected.
    POSITION GetFirstSelectedItemPosition() const;
    // Returns the index at pos and moves pos on to the next selected item, leaving it NULL after
    // the last. A loop tests pos before the call, not the returned index.
    int GetNextSelectedItem(POSITION& pos) const;
    int GetSelectionMark() { return (int)SendMessage(LVM_GETSELECTIONMARK); }
    // The mark is the item from which a range selection starts; setting it selects nothing. The
    // index goes in lParam, and the previous mark is returned.
    int SetSelectionMark(int iIndex) { return (int)SendMessage(LVM_SETSELECTIONMARK, 0, (LPARAM)iIndex); }
    int GetHotItem() { return (int)SendMessage(LVM_GETHOTITEM); }
    int SetHotItem(int iIndex) { return (int)SendMessage(LVM_SETHOTITEM, (WPARAM)iIndex); }
    int HitTest(LVHITTESTINFO* pHitTestInfo) const { return (int)SendMessage(LVM_HITTEST, 0, (LPARAM)pHitTestInfo); }
    // Takes the point in client coordinates; pFlags may be left out when only the item matters.
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // Unlike HitTest, also fills in the structure's iSubItem, so in report view the column that
    // was hit is known.
    int SubItemHitTest(LPLVHITTESTINFO pInfo) { return (int)SendMessage(LVM_SUBITEMHITTEST, 0, (LPARAM)pInfo); }

    // View.
    BOOL EnsureVisible(int nItem, BOOL bPartialOK) {
        return (BOOL)SendMessage(LVM_ENSUREVISIBLE, (WPARAM)nItem, MAKELPARAM(bPartialOK, 0));
    }
    // The amounts are relative. In report view the vertical pixels are rounded to whole lines, so
    // a small cy may move nothing.
    BOOL Scroll(CSize size) { return (BOOL)SendMessage(LVM_SCROLL, (WPARAM)size.cx, (LPARAM)size.cy); }
    // Only marks the items, both ends included, as needing paint. They are drawn at the next
    // WM_PAINT, or at once if UpdateWindow follows.
    BOOL RedrawItems(int nFirst, int nLast) {
        return (BOOL)SendMessage(LVM_REDRAWITEMS, (WPARAM)nFirst, (LPARAM)nLast);
    }
    BOOL Update(int nItem) { return (BOOL)SendMessage(LVM_UPDATE, (WPARAM)nItem); }
    BOOL Arrange(UINT nCode) { return (BOOL)SendMessage(LVM_ARRANGE, nCode); }
    BOOL GetViewRect(LPRECT lpRect) const { return (BOOL)SendMessage(LVM_GETVIEWRECT, 0, (LPARAM)lpRect); }
    BOOL GetOrigin(LPPOINT lpPoint) const { return (BOOL)SendMessage(LVM_GETORIGIN, 0, (LPARAM)lpPoint); }
    int GetTopIndex() const { return (int)SendMessage(LVM_GETTOPINDEX); }
    // Counts the items that fit fully in the window in list or report view. In the icon views the
    // reply is the total number of items.
    int GetCountPerPage() const { return (int)SendMessage(LVM_GETCOUNTPERPAGE); }
    // The list needs LVS_EDITLABELS and the input focus. The edit window lasts only as long as the
    // label is being edited, so the returned pointer must not be kept after that.
    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;
    // Creates a new image list, which the caller must delete once the drag is over.
    CImageList* CreateDragImage(int nItem, LPPOINT lpPoint);

    // Sorting: pfnCompare gets the two items' lParam values (SortItems) or
    // their indexes (SortItemsEx), and dwData.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
        return (BOOL)SendMessage(LVM_SORTITEMS, (WPARAM)dwData, (LPARAM)pfnCompare);
    }
    // The indexes given to pfnCompare hold only for that one comparison, because items move during
    // the sort. The function may read items but must not change the list.
    BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
        return (BOOL)SendMessage(LVM_SORTITEMSEX, (WPARAM)dwData, (LPARAM)pfnCompare);
    }

    // An LVS_OWNERDRAWFIXED report view's items are drawn here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    CHeaderCtrl m_headerView;
    // Mutable because GetEditControl is const yet may have to point this object at the current
    // edit window.
    mutable CEdit m_editView;
};

// ---------------------------------------------------------------------------
class PLATFORM_API CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl() = default;
    ~CTreeCtrl() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Inserting and deleting.
    HTREEITEM InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
        return (HTREEITEM)SendMessage(TVM_INSERTITEM, 0, (LPARAM)lpInsertStruct);
    }
    HTREEITEM InsertItem(UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    // The two images are indexes into the normal image list: one for the plain state, one for when
    // the item is selected.
    HTREEITEM InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // Removes the item's whole subtree as well, so handles to its descendants die with it; fetch
    // the next sibling before the call. The control takes a null hItem as the whole tree, so check
    // the handle first.
    BOOL DeleteItem(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)hItem); }
    // Same message as DeleteItem: TVI_ROOT stands for the invisible root above the top-level
    // items.
    BOOL DeleteAllItems() { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT); }

    // Navigation.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const {
        return (HTREEITEM)SendMessage(TVM_GETNEXTITEM, nCode, (LPARAM)hItem);
    }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }
    // The last item that is not inside a collapsed branch. It may well be scrolled out of the
    // window, unlike the result of GetFirstVisibleItem, which is the top line on screen.
    HTREEITEM GetLastVisibleItem() const { return GetNextItem(nullptr, TVGN_LASTVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    UINT GetCount() const { return (UINT)SendMessage(TVM_GETCOUNT); }
    // How many items the window has room to show in full, which can be more than the tree
    // contains.
    UINT GetVisibleCount() const { return (UINT)SendMessage(TVM_GETVISIBLECOUNT); }

    // Selection, expansion, view.
    BOOL Select(HTREEITEM hItem, UINT nCode) { return (BOOL)SendMessage(TVM_SELECTITEM, nCode, (LPARAM)hItem); }
    // The parent is notified and can refuse the change, in which case the result is FALSE. A null
    // hItem leaves nothing selected.
    BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
    // Highlights the item without moving the selection. Pass null when a drag ends, or the
    // highlight stays.
    BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
    BOOL SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }
    // TVE_COLLAPSERESET also deletes the children and works only together with TVE_COLLAPSE. The
    // expanding notifications are sent only the first time an item is expanded in this way, until
    // its TVIS_EXPANDEDONCE state is cleared.
    BOOL Expand(HTREEITEM hItem, UINT nCode) { return (BOOL)SendMessage(TVM_EXPAND, nCode, (LPARAM)hItem); }
    // Expands parents or scrolls as needed. TRUE means it scrolled without expanding anything, so
    // FALSE is not a sign of failure.
    BOOL EnsureVisible(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)hItem); }
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const {
        return (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)pHitTestInfo);
    }
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    // Sorts by text and only the direct children of hItem, because wParam is 0; deeper levels need
    // a call of their own.
    BOOL SortChildren(HTREEITEM hItem) { return (BOOL)SendMessage(TVM_SORTCHILDREN, 0, (LPARAM)hItem); }
    // The parent item, the compare function and its extra value all travel in *pSort. The function
    // is given the lParam values of two items.
    BOOL SortChildrenCB(LPTVSORTCB pSort) { return (BOOL)SendMessage(TVM_SORTCHILDRENCB, 0, (LPARAM)pSort); }
    CEdit* EditLabel(HTREEITEM hItem);
    CEdit* GetEditControl() const;
    CImageList* CreateDragImage(HTREEITEM hItem);

    // Items.
    BOOL GetItem(TVITEM* pItem) const { return (BOOL)SendMessage(TVM_GETITEM, 0, (LPARAM)pItem); }
    BOOL SetItem(TVITEM* pItem) { return (BOOL)SendMessage(TVM_SETITEM, 0, (LPARAM)pItem); }
    BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);

    // Look.
    CImageList* GetImageList(int nImageList) const;
    // The tree does not destroy its image lists, unlike a list view without LVS_SHAREIMAGELISTS.
    // The owner must keep the list alive while the tree uses it and free it later.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    UINT GetIndent() const { return (UINT)SendMessage(TVM_GETINDENT); }
    void SetIndent(UINT nIndent) { SendMessage(TVM_SETINDENT, nIndent); }
    SHORT GetItemHeight() const { return (SHORT)SendMessage(TVM_GETITEMHEIGHT); }
    // Returns the previous height. An odd height is rounded down unless the tree has
    // TVS_NONEVENHEIGHT, so 17 becomes 16; -1 restores the default.
    SHORT SetItemHeight(SHORT cyHeight) { return (SHORT)SendMessage(TVM_SETITEMHEIGHT, (WPARAM)cyHeight); }
    COLORREF GetBkColor() const { return (COLORREF)SendMessage(TVM_GETBKCOLOR); }
    // Returns the previous colour, or -1 if the tree was using the system colour. Passing -1 goes
    // back to that system colour.
    COLORREF SetBkColor(COLORREF clr) { return (COLORREF)SendMessage(TVM_SETBKCOLOR, 0, (LPARAM)clr); }
    COLORREF GetTextColor() const { return (COLORREF)SendMessage(TVM_GETTEXTCOLOR); }
    COLORREF SetTextColor(COLORREF clr) { return (COLORREF)SendMessage(TVM_SETTEXTCOLOR, 0, (LPARAM)clr); }
    COLORREF GetLineColor() const { return (COLORREF)SendMessage(TVM_GETLINECOLOR); }
    COLORREF SetLineColor(COLORREF clrNew = CLR_DEFAULT) {
        return (COLORREF)SendMessage(TVM_SETLINECOLOR, 0, (LPARAM)clrNew);
    }
    CToolTipCtrl* GetToolTips() const;
    CToolTipCtrl* SetToolTips(CToolTipCtrl* pWndTip);

private:
    // One object is enough because a tree edits one label at a time. The edit window itself
    // belongs to the control.
    mutable CEdit m_editView;
};

// ---------------------------------------------------------------------------
class PLATFORM_API CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    CTabCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
    int GetItemCount() const { return (int)SendMessage(TCM_GETITEMCOUNT); }
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const {
        return (BOOL)SendMessage(TCM_GETITEM, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
    }
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem) {
        return (BOOL)SendMessage(TCM_SETITEM, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
    }
    // Returns the new tab's index or -1. Tabs at and after nItem move up by one, so stored indexes
    // must be adjusted.
    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem) {
        return (LONG)SendMessage(TCM_INSERTITEM, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
    }
    LONG InsertItem(int nItem, LPCSTR lpszItem);
    LONG InsertItem(int nItem, LPCSTR lpszItem, int nImage);
    LONG InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(TCM_DELETEITEM, (WPARAM)nItem); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS); }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const {
        return (BOOL)SendMessage(TCM_GETITEMRECT, (WPARAM)nItem, (LPARAM)lpRect);
    }
    int GetCurSel() const { return (int)SendMessage(TCM_GETCURSEL); }
    // Changes the selection without sending TCN_SELCHANGING or TCN_SELCHANGE, so the caller must
    // switch the visible page itself. Returns the previous tab, or -1.
    int SetCurSel(int nItem) { return (int)SendMessage(TCM_SETCURSEL, (WPARAM)nItem); }
    int GetCurFocus() const { return (int)SendMessage(TCM_GETCURFOCUS); }
    // With TCS_BUTTONS only the focus moves, and it may differ from the selected tab. Without that
    // style the tab is selected too, and the selection notifications are sent, unlike with
    // SetCurSel.
    void SetCurFocus(int nItem) { SendMessage(TCM_SETCURFOCUS, (WPARAM)nItem); }
    int HitTest(TCHITTESTINFO* pHitTestInfo) const {
        return (int)SendMessage(TCM_HITTEST, 0, (LPARAM)pHitTestInfo);
    }
    // Must be called while the control has no tabs. After that, items are passed in a structure of
    // the caller's own that starts with TCITEMHEADER, not in a TCITEM.
    BOOL SetItemExtra(int nBytes) { return (BOOL)SendMessage(TCM_SETITEMEXTRA, (WPARAM)nBytes); }
    // With bLarger, the window rectangle that holds display rectangle
    // lpRect; otherwise the display area of window rectangle lpRect.
    void AdjustRect(BOOL bLarger, LPRECT lpRect) { SendMessage(TCM_ADJUSTRECT, (WPARAM)bLarger, (LPARAM)lpRect); }
    CSize SetItemSize(CSize size);
    // The control renumbers the image indexes of its tabs, so each tab keeps its picture and the
    // caller must not correct them as well.
    void RemoveImage(int nImage) { SendMessage(TCM_REMOVEIMAGE, (WPARAM)nImage); }
    void SetPadding(CSize size) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy)); }
    int GetRowCount() const { return (int)SendMessage(TCM_GETROWCOUNT); }
    int SetMinTabWidth(int cx) { return (int)SendMessage(TCM_SETMINTABWIDTH, 0, (LPARAM)cx); }
    void DeselectAll(BOOL fExcludeFocus) { SendMessage(TCM_DESELECTALL, (WPARAM)fExcludeFocus); }
    BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE) {
        return (BOOL)SendMessage(TCM_HIGHLIGHTITEM, (WPARAM)idItem, MAKELPARAM(fHighlight, 0));
    }
    DWORD GetExtendedStyle() const { return (DWORD)SendMessage(TCM_GETEXTENDEDSTYLE); }
    // Only bits in dwExMask change; a mask of 0 replaces the whole set. The mask is the second
    // parameter here although the message takes it first.
    DWORD SetExtendedStyle(DWORD dwNewStyle, DWORD dwExMask = 0) {
        return (DWORD)SendMessage(TCM_SETEXTENDEDSTYLE, dwExMask, (LPARAM)dwNewStyle);
    }
    CToolTipCtrl* GetToolTips() const;
    void SetToolTips(CToolTipCtrl* pWndTip);

    // A TCS_OWNERDRAWFIXED tab is drawn here; the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---------------------------------------------------------------------------
class PLATFORM_API CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    CToolBarCtrl() = default;
    // Also tells the toolbar the size of TBBUTTON (TB_BUTTONSTRUCTSIZE).
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Button states by command id.
    BOOL EnableButton(int nID, BOOL bEnable = TRUE) {
        return (BOOL)SendMessage(TB_ENABLEBUTTON, (WPARAM)nID, MAKELPARAM(bEnable, 0));
    }
    BOOL CheckButton(int nID, BOOL bCheck = TRUE) {
        return (BOOL)SendMessage(TB_CHECKBUTTON, (WPARAM)nID, MAKELPARAM(bCheck, 0));
    }
    BOOL PressButton(int nID, BOOL bPress = TRUE) {
        return (BOOL)SendMessage(TB_PRESSBUTTON, (WPARAM)nID, MAKELPARAM(bPress, 0));
    }
    BOOL HideButton(int nID, BOOL bHide = TRUE) {
        return (BOOL)SendMessage(TB_HIDEBUTTON, (WPARAM)nID, MAKELPARAM(bHide, 0));
    }
    BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE) {
        return (BOOL)SendMessage(TB_INDETERMINATE, (WPARAM)nID, MAKELPARAM(bIndeterminate, 0));
    }
    BOOL IsButtonEnabled(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONENABLED, (WPARAM)nID); }
    BOOL IsButtonChecked(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONCHECKED, (WPARAM)nID); }
    BOOL IsButtonPressed(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONPRESSED, (WPARAM)nID); }
    BOOL IsButtonHidden(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONHIDDEN, (WPARAM)nID); }
    BOOL IsButtonIndeterminate(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONINDETERMINATE, (WPARAM)nID); }
    // Replaces all state bits at once. Passing TBSTATE_CHECKED alone drops TBSTATE_ENABLED and so
    // disables the button; combine the new bit with GetState(nID) to keep the others.
    BOOL SetState(int nID, UINT nState) { return (BOOL)SendMessage(TB_SETSTATE, (WPARAM)nID, MAKELPARAM(nState, 0)); }
    // Returns -1 if no button has this id. Since -1 has all bits set, compare with it before
    // testing single TBSTATE_ bits.
    int GetState(int nID) const { return (int)SendMessage(TB_GETSTATE, (WPARAM)nID); }

    // Buttons.
    int AddBitmap(int nNumButtons, UINT nBitmapID);
    int AddBitmap(int nNumButtons, CBitmap* pBitmap);
    // Relies on the toolbar already knowing the size of TBBUTTON, which Create tells it. lpButtons
    // must point to nNumButtons entries.
    BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons) {
        return (BOOL)SendMessage(TB_ADDBUTTONS, (WPARAM)nNumButtons, (LPARAM)lpButtons);
    }
    BOOL InsertButton(int nIndex, LPTBBUTTON lpButton) {
        return (BOOL)SendMessage(TB_INSERTBUTTON, (WPARAM)nIndex, (LPARAM)lpButton);
    }
    BOOL DeleteButton(int nIndex) { return (BOOL)SendMessage(TB_DELETEBUTTON, (WPARAM)nIndex); }
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const {
        return (BOOL)SendMessage(TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)lpButton);
    }
    int GetButtonCount() const { return (int)SendMessage(TB_BUTTONCOUNT); }
    // Bridges the two ways of naming a button: state calls take an id, while inserting, deleting
    // and GetItemRect take an index. An unknown id gives -1, which arrives here as the largest
    // UINT.
    UINT CommandToIndex(UINT nID) const { return (UINT)SendMessage(TB_COMMANDTOINDEX, nID); }
    BOOL MoveButton(UINT nOldPos, UINT nNewPos) { return (BOOL)SendMessage(TB_MOVEBUTTON, nOldPos, (LPARAM)nNewPos); }
    // cbSize and dwMask must be set first. Returns the button's index or -1; with TBIF_BYINDEX in
    // the mask, nID is read as an index.
    int GetButtonInfo(int nID, TBBUTTONINFOA* ptbbi) const {
        return (int)SendMessage(TB_GETBUTTONINFO, (WPARAM)nID, (LPARAM)ptbbi);
    }
    BOOL SetButtonInfo(int nID, TBBUTTONINFOA* ptbbi) {
        return (BOOL)SendMessage(TB_SETBUTTONINFO, (WPARAM)nID, (LPARAM)ptbbi);
    }
    BOOL SetCmdID(int nIndex, UINT nID) { return (BOOL)SendMessage(TB_SETCMDID, (WPARAM)nIndex, (LPARAM)nID); }
    // A string (or several, each ending in a NUL and the list in two)
    // added to the toolbar's strings; the index of the first.
    int AddStrings(LPCSTR lpszStrings) { return (int)SendMessage(TB_ADDSTRING, 0, (LPARAM)lpszStrings); }
    int AddString(UINT nStringID);
    // There is no length parameter, so the buffer must already be large enough. A call with a null
    // buffer returns the length; allow one more character for the terminator.
    int GetButtonText(UINT idButton, LPSTR lpszText) const {
        return (int)SendMessage(TB_GETBUTTONTEXT, idButton, (LPARAM)lpszText);
    }

    // Geometry.
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
        return (BOOL)SendMessage(TB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
    }
    BOOL GetRect(int nID, LPRECT lpRect) const { return (BOOL)SendMessage(TB_GETRECT, (WPARAM)nID, (LPARAM)lpRect); }
    BOOL SetButtonSize(CSize size) { return (BOOL)SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
    // Has to come before bitmaps are added, because the toolbar cuts them into images by this
    // size.
    BOOL SetBitmapSize(CSize size) { return (BOOL)SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy)); }
    CSize GetButtonSize() const;
    // Call this after changing the button or bitmap size, or after adding strings for the first
    // time, so the toolbar resizes itself to match.
    void AutoSize() { SendMessage(TB_AUTOSIZE); }
    // The row count goes in the low word of wParam and bLarger in the high word. bLarger allows
    // more rows than asked for when nRows can't be met exactly; lpRect receives the resulting
    // bounds.
    void SetRows(int nRows, BOOL bLarger, LPRECT lpRect) {
        SendMessage(TB_SETROWS, MAKEWPARAM(nRows, bLarger), (LPARAM)lpRect);
    }
    int GetRows() const { return (int)SendMessage(TB_GETROWS); }
    BOOL SetIndent(int iIndent) { return (BOOL)SendMessage(TB_SETINDENT, (WPARAM)iIndent); }
    BOOL GetMaxSize(LPSIZE pSize) const { return (BOOL)SendMessage(TB_GETMAXSIZE, 0, (LPARAM)pSize); }
    // A negative result means the point is not on a button; its absolute value is then the index
    // of a separator or of the nearest button. Test the sign before using the result as an index.
    int HitTest(LPPOINT ppt) const { return (int)SendMessage(TB_HITTEST, 0, (LPARAM)ppt); }
    int GetHotItem() const { return (int)SendMessage(TB_GETHOTITEM); }
    int SetHotItem(int nHot) { return (int)SendMessage(TB_SETHOTITEM, (WPARAM)nHot); }

    // Look.
    CImageList* GetImageList() const;
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetHotImageList() const;
    CImageList* SetHotImageList(CImageList* pImageList);
    CImageList* GetDisabledImageList() const;
    CImageList* SetDisabledImageList(CImageList* pImageList);
    DWORD GetStyle() const { return (DWORD)SendMessage(TB_GETSTYLE); }
    void SetStyle(DWORD dwStyle) { SendMessage(TB_SETSTYLE, 0, (LPARAM)dwStyle); }
    DWORD GetExtendedStyle() const { return (DWORD)SendMessage(TB_GETEXTENDEDSTYLE); }
    DWORD SetExtendedStyle(DWORD dwExStyle) { return (DWORD)SendMessage(TB_SETEXTENDEDSTYLE, 0, (LPARAM)dwExStyle); }
    CToolTipCtrl* GetToolTips() const;
    void SetToolTips(CToolTipCtrl* pTip);
    // Changes only which window receives the toolbar's notifications. The toolbar remains a child
    // of the same window.
    void SetOwner(CWnd* pWnd) { SendMessage(TB_SETPARENT, (WPARAM)AfxGetSafeHwnd(pWnd)); }
};

// ---------------------------------------------------------------------------
class PLATFORM_API CStatusBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CStatusBarCtrl)
public:
    CStatusBarCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // nType: 0, SBT_NOBORDERS, SBT_POPOUT, SBT_OWNERDRAW ...
    BOOL SetText(LPCSTR lpszText, int nPane, int nType) {
        return (BOOL)SendMessage(SB_SETTEXT, (WPARAM)(nPane | nType), (LPARAM)lpszText);
    }
    // The pane's text; pType receives its drawing type.
    CString GetText(int nPane, int* pType = nullptr) const;
    int GetText(LPSTR lpszText, int nPane, int* pType = nullptr) const;
    int GetTextLength(int nPane, int* pType = nullptr) const;
    // pWidths holds right edges, not widths, and -1 stretches a pane to the end of the bar. {100,
    // 250, -1} makes panes from 0 to 100, from 100 to 250, and from 250 to the right end.
    BOOL SetParts(int nParts, int* pWidths) { return (BOOL)SendMessage(SB_SETPARTS, (WPARAM)nParts, (LPARAM)pWidths); }
    // Fills at most nParts edges but returns the bar's full number of panes, so the result can
    // exceed the size of the array.
    int GetParts(int nParts, int* pParts) const {
        return (int)SendMessage(SB_GETPARTS, (WPARAM)nParts, (LPARAM)pParts);
    }
    // pBorders must have room for three integers: the horizontal border, the vertical border and
    // the gap between panes.
    BOOL GetBorders(int* pBorders) const { return (BOOL)SendMessage(SB_GETBORDERS, 0, (LPARAM)pBorders); }
    BOOL GetBorders(int& nHorz, int& nVert, int& nSpacing) const;
    // Takes effect only when the bar next handles WM_SIZE, so send one after this call.
    void SetMinHeight(int nMin) { SendMessage(SB_SETMINHEIGHT, (WPARAM)nMin); }
    BOOL SetSimple(BOOL bSimple = TRUE) { return (BOOL)SendMessage(SB_SIMPLE, (WPARAM)bSimple); }
    BOOL IsSimple() const { return (BOOL)SendMessage(SB_ISSIMPLE); }
    BOOL GetRect(int nPane, LPRECT lpRect) const {
        return (BOOL)SendMessage(SB_GETRECT, (WPARAM)nPane, (LPARAM)lpRect);
    }
    BOOL SetIcon(int nPane, HICON hIcon) { return (BOOL)SendMessage(SB_SETICON, (WPARAM)nPane, (LPARAM)hIcon); }
    HICON GetIcon(int nPane) const { return (HICON)SendMessage(SB_GETICON, (WPARAM)nPane); }
    // Needs SBT_TOOLTIPS on the bar. The tip shows only when the pane holds just an icon or its
    // text is cut off.
    void SetTipText(int nPane, LPCSTR pszTipText) { SendMessage(SB_SETTIPTEXT, (WPARAM)nPane, (LPARAM)pszTipText); }
    CString GetTipText(int nPane) const;
    COLORREF SetBkColor(COLORREF cr) { return (COLORREF)SendMessage(SB_SETBKCOLOR, 0, (LPARAM)cr); }

    // An SBT_OWNERDRAW pane is drawn here; the default draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// ---------------------------------------------------------------------------
class PLATFORM_API CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The lower limit goes in the low word, the opposite of CSpinButtonCtrl::SetRange. Limits
    // beyond 16 bits need SetRange32.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper); }
    void GetRange(int& nLower, int& nUpper) const;
    int GetPos() const { return (int)SendMessage(PBM_GETPOS); }
    // Each returns the previous position.
    int SetPos(int nPos) { return (int)(short)LOWORD(SendMessage(PBM_SETPOS, (WPARAM)nPos)); }
    int OffsetPos(int nPos) { return (int)(short)LOWORD(SendMessage(PBM_DELTAPOS, (WPARAM)nPos)); }
    int SetStep(int nStep) { return (int)(short)LOWORD(SendMessage(PBM_SETSTEP, (WPARAM)nStep)); }
    // Moves by the amount given to SetStep. Passing the upper limit starts the bar again from the
    // beginning rather than holding it full.
    int StepIt() { return (int)(short)LOWORD(SendMessage(PBM_STEPIT)); }
    int GetStep() const { return (int)SendMessage(PBM_GETSTEP); }
    COLORREF SetBarColor(COLORREF clrBar) { return (COLORREF)SendMessage(PBM_SETBARCOLOR, 0, (LPARAM)clrBar); }
    COLORREF GetBarColor() const { return (COLORREF)SendMessage(PBM_GETBARCOLOR); }
    COLORREF SetBkColor(COLORREF clrNew) { return (COLORREF)SendMessage(PBM_SETBKCOLOR, 0, (LPARAM)clrNew); }
    COLORREF GetBkColor() const { return (COLORREF)SendMessage(PBM_GETBKCOLOR); }
    // Works only on a bar with PBS_MARQUEE. nInterval is in milliseconds between updates.
    BOOL SetMarquee(BOOL fMarqueeMode, int nInterval) {
        return (BOOL)SendMessage(PBM_SETMARQUEE, (WPARAM)fMarqueeMode, (LPARAM)nInterval);
    }
    int SetState(int iState) { return (int)SendMessage(PBM_SETSTATE, (WPARAM)iState); }
    int GetState() const { return (int)SendMessage(PBM_GETSTATE); }
};

// ---------------------------------------------------------------------------
class PLATFORM_API CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetLineSize() const { return (int)SendMessage(TBM_GETLINESIZE); }
    int SetLineSize(int nSize) { return (int)SendMessage(TBM_SETLINESIZE, 0, (LPARAM)nSize); }
    int GetPageSize() const { return (int)SendMessage(TBM_GETPAGESIZE); }
    int SetPageSize(int nSize) { return (int)SendMessage(TBM_SETPAGESIZE, 0, (LPARAM)nSize); }
    int GetRangeMax() const { return (int)SendMessage(TBM_GETRANGEMAX); }
    int GetRangeMin() const { return (int)SendMessage(TBM_GETRANGEMIN); }
    // Uses two separate messages, so both limits are 32-bit values and no packing is involved.
    void GetRange(int& nMin, int& nMax) const {
        nMin = GetRangeMin();
        nMax = GetRangeMax();
    }
    // The redraw flag goes in wParam and the value in lParam. With the default FALSE the old
    // drawing stays until the next repaint, which suits several changes in a row.
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMIN, (WPARAM)bRedraw, (LPARAM)nMin); }
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMAX, (WPARAM)bRedraw, (LPARAM)nMax); }
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void GetSelection(int& nMin, int& nMax) const;
    void SetSelection(int nMin, int nMax);
    void ClearSel(BOOL bRedraw = FALSE) { SendMessage(TBM_CLEARSEL, (WPARAM)bRedraw); }
    void GetChannelRect(LPRECT lprc) const { SendMessage(TBM_GETCHANNELRECT, 0, (LPARAM)lprc); }
    void GetThumbRect(LPRECT lprc) const { SendMessage(TBM_GETTHUMBRECT, 0, (LPARAM)lprc); }
    int GetPos() const { return (int)SendMessage(TBM_GETPOS); }
    // Always redraws. A position outside the range is moved to the nearer limit, so with a range
    // of 0 to 10 a call with 15 leaves 10.
    void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, (LPARAM)nPos); }
    UINT GetNumTics() const { return (UINT)SendMessage(TBM_GETNUMTICS); }
    // Points into the control's own storage, so don't free it and don't keep it while tick marks
    // change. The first and last ticks are left out: when GetNumTics() returns 11, the array has 9
    // entries.
    DWORD* GetTicArray() const { return (DWORD*)SendMessage(TBM_GETPTICS); }
    // Returns the tick's logical position, while GetTicPos gives its place in client coordinates.
    // Both leave out the end ticks when counting, and answer -1 for an index that doesn't exist.
    int GetTic(int nTic) const { return (int)SendMessage(TBM_GETTIC, (WPARAM)nTic); }
    int GetTicPos(int nTic) const { return (int)SendMessage(TBM_GETTICPOS, (WPARAM)nTic); }
    BOOL SetTic(int nTic) { return (BOOL)SendMessage(TBM_SETTIC, 0, (LPARAM)nTic); }
    // Needs TBS_AUTOTICKS. With a range of 0 to 100, a frequency of 10 puts a mark at each tenth
    // position.
    void SetTicFreq(int nFreq) { SendMessage(TBM_SETTICFREQ, (WPARAM)nFreq); }
    void ClearTics(BOOL bRedraw = FALSE) { SendMessage(TBM_CLEARTICS, (WPARAM)bRedraw); }
    int GetThumbLength() const { return (int)SendMessage(TBM_GETTHUMBLENGTH); }
    // Has an effect only on a slider with TBS_FIXEDLENGTH.
    void SetThumbLength(int nLength) { SendMessage(TBM_SETTHUMBLENGTH, (WPARAM)nLength); }
    // TRUE places the buddy to the left of a horizontal slider or above a vertical one, FALSE on
    // the other side. Returns the previous buddy; FromHandle may give a temporary object, so don't
    // store the pointer.
    CWnd* SetBuddy(CWnd* pWndBuddy, BOOL fLocation = TRUE) {
        return CWnd::FromHandle((HWND)SendMessage(TBM_SETBUDDY, (WPARAM)fLocation, (LPARAM)AfxGetSafeHwnd(pWndBuddy)));
    }
    CWnd* GetBuddy(BOOL fLocation = TRUE) const {
        return CWnd::FromHandle((HWND)SendMessage(TBM_GETBUDDY, (WPARAM)fLocation));
    }
    int SetTipSide(int nLocation) { return (int)SendMessage(TBM_SETTIPSIDE, (WPARAM)nLocation); }
    CToolTipCtrl* GetToolTips() const;
    void SetToolTips(CToolTipCtrl* pWndTip);
};

// ---------------------------------------------------------------------------
class PLATFORM_API CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The entries must be in ascending order of their nSec times, since the control moves to the
    // next step size as the button stays pressed.
    BOOL SetAccel(int nAccel, UDACCEL* pAccel) {
        return (BOOL)SendMessage(UDM_SETACCEL, (WPARAM)nAccel, (LPARAM)pAccel);
    }
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const {
        return (UINT)LOWORD(SendMessage(UDM_GETACCEL, (WPARAM)nAccel, (LPARAM)pAccel));
    }
    // Only 10 and 16 are valid bases. Returns the previous base, or 0 if nBase is refused.
    int SetBase(int nBase) { return (int)SendMessage(UDM_SETBASE, (WPARAM)nBase); }
    UINT GetBase() const { return (UINT)LOWORD(SendMessage(UDM_GETBASE)); }
    CWnd* SetBuddy(CWnd* pWndBuddy) {
        return CWnd::FromHandle((HWND)SendMessage(UDM_SETBUDDY, (WPARAM)AfxGetSafeHwnd(pWndBuddy)));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle((HWND)SendMessage(UDM_GETBUDDY)); }
    // The previous position; SetPos and GetPos keep to 16 bits, the 32
    // forms do not.
    int SetPos(int nPos) { return (int)(short)LOWORD(SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0))); }
    // The position is in the low word; a nonzero high word reports an error, such as a buddy whose
    // text is not a valid number. GetPos32 reports that separately through lpbError.
    int GetPos() const { return (int)SendMessage(UDM_GETPOS); }
    int SetPos32(int nPos) { return (int)SendMessage(UDM_SETPOS32, 0, (LPARAM)nPos); }
    int GetPos32(LPBOOL lpbError = nullptr) const { return (int)SendMessage(UDM_GETPOS32, 0, (LPARAM)lpbError); }
    // The upper limit goes in the low word, so the arguments are swapped on purpose: SetRange(0,
    // 100) sends 0x00000064. An upper limit below the lower one is allowed and reverses the
    // arrows.
    void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper); }
    // Packed in the same order as SetRange sends it: upper limit in the low word, lower limit in
    // the high word.
    DWORD GetRange() const { return (DWORD)SendMessage(UDM_GETRANGE); }
    void GetRange(int& lower, int& upper) const;
    // The control writes through both pointers, so the limits come back whole, with no 16-bit
    // packing.
    void GetRange32(int& lower, int& upper) const {
        SendMessage(UDM_GETRANGE32, (WPARAM)&lower, (LPARAM)&upper);
    }
};

// ---------------------------------------------------------------------------
class PLATFORM_API CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;
    // A tool-tip window owned by pParentWnd (a popup: the owner's
    // top-level window keeps it above itself).
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, (WPARAM)bActivate); }
    // A tool that is the window pWnd itself (TTF_IDISHWND | TTF_SUBCLASS),
    // or the rectangle lpRectTool of pWnd with id nIDTool; the text is a
    // string, the string resource nIDText, or LPSTR_TEXTCALLBACK (asked of
    // pWnd through TTN_NEEDTEXT).
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    // With the default text, the tip is requested through pWnd's notification when it is about to
    // show, so the wording can change without UpdateTipText.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
                 UINT_PTR nIDTool = 0);
    // A tool is identified by its window and id together, so pass the same pair that AddTool was
    // given.
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    BOOL GetToolInfo(TOOLINFO& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    // cbSize must be set, and hwnd with uId select the tool. The rest of the structure overwrites
    // its settings, so start from GetToolInfo when changing one field.
    void SetToolInfo(LPTOOLINFO lpToolInfo) { SendMessage(TTM_SETTOOLINFO, 0, (LPARAM)lpToolInfo); }
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    int GetToolCount() const { return (int)SendMessage(TTM_GETTOOLCOUNT); }
    BOOL GetCurrentTool(LPTOOLINFO lpToolInfo) const {
        return (BOOL)SendMessage(TTM_GETCURRENTTOOL, 0, (LPARAM)lpToolInfo);
    }
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    // The tool of pWnd at pt (pWnd's client coordinates), into *lpToolInfo.
    BOOL HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const;
    // A tool added without TTF_SUBCLASS shows no tip unless the program passes its mouse messages
    // here, usually from the message loop.
    void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)lpMsg); }
    // Sets all three times from one value in milliseconds: nDelay before the tip appears, ten
    // times that for staying up, a fifth for moving between tools. 500 gives 500, 5000 and 100.
    void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, (LPARAM)nDelay); }
    // dwDuration is not a time but the TTDT_ code that picks which delay to set; iTime holds the
    // milliseconds.
    void SetDelayTime(DWORD dwDuration, int iTime) { SendMessage(TTM_SETDELAYTIME, dwDuration, (LPARAM)iTime); }
    int GetDelayTime(DWORD dwDuration) const { return (int)SendMessage(TTM_GETDELAYTIME, dwDuration); }
    // Any width other than -1 also turns on multiline tips, so line breaks in the text take
    // effect. Returns the previous width; -1 means no limit.
    int SetMaxTipWidth(int iWidth) { return (int)SendMessage(TTM_SETMAXTIPWIDTH, 0, (LPARAM)iWidth); }
    int GetMaxTipWidth() const { return (int)SendMessage(TTM_GETMAXTIPWIDTH); }
    void SetMargin(LPRECT lprc) { SendMessage(TTM_SETMARGIN, 0, (LPARAM)lprc); }
    void GetMargin(LPRECT lprc) const { SendMessage(TTM_GETMARGIN, 0, (LPARAM)lprc); }
    void SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, (WPARAM)clr); }
    COLORREF GetTipBkColor() const { return (COLORREF)SendMessage(TTM_GETTIPBKCOLOR); }
    void SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, (WPARAM)clr); }
    COLORREF GetTipTextColor() const { return (COLORREF)SendMessage(TTM_GETTIPTEXTCOLOR); }
    BOOL SetTitle(UINT uIcon, LPCSTR lpstrTitle) {
        return (BOOL)SendMessage(TTM_SETTITLE, uIcon, (LPARAM)lpstrTitle);
    }
    void Pop() { SendMessage(TTM_POP); }
    // Shows the tip at the place of the last mouse message, so it belongs after some mouse
    // activity has been seen.
    void Popup() { SendMessage(TTM_POPUP); }
    void Update() { SendMessage(TTM_UPDATE); }
    // TTF_TRACK tools: shows or hides the tip, and moves it (screen
    // coordinates).
    void TrackActivate(BOOL bActivate, LPTOOLINFO lpToolInfo) {
        SendMessage(TTM_TRACKACTIVATE, (WPARAM)bActivate, (LPARAM)lpToolInfo);
    }
    // Each coordinate is cut to 16 bits in lParam. Negative values, as on a monitor left of the
    // main one, keep their bit pattern: -20 travels as 0xFFEC.
    void TrackPosition(int xPos, int yPos) { SendMessage(TTM_TRACKPOSITION, 0, MAKELPARAM(xPos, yPos)); }
    // With bLarger, turns a text rectangle into the window rectangle that surrounds it; with
    // FALSE, the reverse. Useful for laying a tip exactly over text in another control.
    BOOL AdjustRect(LPRECT lprc, BOOL bLarger = TRUE) {
        return (BOOL)SendMessage(TTM_ADJUSTRECT, (WPARAM)bLarger, (LPARAM)lprc);
    }

protected:
    // A TOOLINFO of pWnd's tool nIDTool: the window itself when nIDTool is 0.
    static void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool);
};
