// The tree view control: its messages, styles, structures, notifications
// and the TreeView_ macros.  Included by <commctrl.h>.
#pragma once
#include <platform/comctl/common.h>
#include <platform/comctl/imagelist.h>

// State images sit in bits 12-15 of an item's state.
#ifndef INDEXTOSTATEIMAGEMASK
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)
#endif

struct _TREEITEM;
typedef struct _TREEITEM* HTREEITEM;

// Item mask (TVITEMA::mask).
#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIF_INTEGRAL 0x0080
#define TVIF_STATEEX 0x0100
#define TVIF_EXPANDEDIMAGE 0x0200
#define TVIF_DI_SETITEM 0x1000

// Item states.
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_EXPANDPARTIAL 0x0080
#define TVIS_OVERLAYMASK 0x0F00
#define TVIS_STATEIMAGEMASK 0xF000
#define TVIS_USERMASK 0xF000

// Insertion places.
#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)-0x0FFFD)

// TVM_GETNEXTITEM codes.
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A
#define TVGN_NEXTSELECTED 0x000B
#define TVSI_NOSINGLEEXPAND 0x8000

// TVM_EXPAND codes.
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003
#define TVE_EXPANDPARTIAL 0x4000
#define TVE_COLLAPSERESET 0x8000
#define TVE_ACTIONMASK 0x0003

// Image lists.
#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

// Hit-test results.
#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800

// Why the selection changed (NMTREEVIEWA::action of TVN_SELCHANG*).
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

// Messages.
#define TV_FIRST 0x1100
#define TVM_INSERTITEMA (TV_FIRST + 0)
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEMA (TV_FIRST + 12)
#define TVM_SETITEMA (TV_FIRST + 13)
#define TVM_EDITLABELA (TV_FIRST + 14)
#define TVM_GETEDITCONTROL (TV_FIRST + 15)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_CREATEDRAGIMAGE (TV_FIRST + 18)
#define TVM_SORTCHILDREN (TV_FIRST + 19)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SORTCHILDRENCB (TV_FIRST + 21)
#define TVM_ENDEDITLABELNOW (TV_FIRST + 22)
#define TVM_GETISEARCHSTRINGA (TV_FIRST + 23)
#define TVM_SETTOOLTIPS (TV_FIRST + 24)
#define TVM_GETTOOLTIPS (TV_FIRST + 25)
#define TVM_SETINSERTMARK (TV_FIRST + 26)
#define TVM_SETITEMHEIGHT (TV_FIRST + 27)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_SETBKCOLOR (TV_FIRST + 29)
#define TVM_SETTEXTCOLOR (TV_FIRST + 30)
#define TVM_GETBKCOLOR (TV_FIRST + 31)
#define TVM_GETTEXTCOLOR (TV_FIRST + 32)
#define TVM_SETSCROLLTIME (TV_FIRST + 33)
#define TVM_GETSCROLLTIME (TV_FIRST + 34)
#define TVM_SETINSERTMARKCOLOR (TV_FIRST + 37)
#define TVM_GETINSERTMARKCOLOR (TV_FIRST + 38)
#define TVM_GETITEMSTATE (TV_FIRST + 39)
#define TVM_SETLINECOLOR (TV_FIRST + 40)
#define TVM_GETLINECOLOR (TV_FIRST + 41)
#define TVM_INSERTITEMW (TV_FIRST + 50)
#define TVM_GETITEMW (TV_FIRST + 62)
#define TVM_SETITEMW (TV_FIRST + 63)
#define TVM_GETISEARCHSTRINGW (TV_FIRST + 64)
#define TVM_EDITLABELW (TV_FIRST + 65)
#define TVM_INSERTITEM TVM_INSERTITEMA
#define TVM_GETITEM TVM_GETITEMA
#define TVM_SETITEM TVM_SETITEMA
#define TVM_EDITLABEL TVM_EDITLABELA
#define TVM_GETISEARCHSTRING TVM_GETISEARCHSTRINGA

// Structures.
typedef struct tagTVITEMA {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
} TVITEMA, *LPTVITEMA;
typedef TVITEMA TVITEM;
typedef LPTVITEMA LPTVITEM;
typedef TVITEMA TV_ITEMA;
typedef TVITEMA TV_ITEM;
typedef LPTVITEMA LPTV_ITEM;

typedef struct tagTVITEMEXA {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
    int iIntegral;
    UINT uStateEx;
    HWND hwnd;
    int iExpandedImage;
    int iReserved;
} TVITEMEXA, *LPTVITEMEXA;
typedef TVITEMEXA TVITEMEX;
typedef LPTVITEMEXA LPTVITEMEX;

typedef struct tagTVINSERTSTRUCTA {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    union {
        TVITEMEXA itemex;
        TVITEMA item;
    };
} TVINSERTSTRUCTA, *LPTVINSERTSTRUCTA;
typedef TVINSERTSTRUCTA TVINSERTSTRUCT;
typedef LPTVINSERTSTRUCTA LPTVINSERTSTRUCT;
typedef TVINSERTSTRUCTA TV_INSERTSTRUCTA;
typedef TVINSERTSTRUCTA TV_INSERTSTRUCT;
typedef LPTVINSERTSTRUCTA LPTV_INSERTSTRUCT;

typedef struct tagTVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
} TVHITTESTINFO, *LPTVHITTESTINFO;
typedef TVHITTESTINFO TV_HITTESTINFO;
typedef LPTVHITTESTINFO LPTV_HITTESTINFO;

typedef int(CALLBACK* PFNTVCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
typedef struct tagTVSORTCB {
    HTREEITEM hParent;
    PFNTVCOMPARE lpfnCompare;
    LPARAM lParam;
} TVSORTCB, *LPTVSORTCB;
typedef TVSORTCB TV_SORTCB;
typedef LPTVSORTCB LPTV_SORTCB;

// Notifications.
#define TVN_SELCHANGINGA (TVN_FIRST - 1)
#define TVN_SELCHANGEDA (TVN_FIRST - 2)
#define TVN_GETDISPINFOA (TVN_FIRST - 3)
#define TVN_SETDISPINFOA (TVN_FIRST - 4)
#define TVN_ITEMEXPANDINGA (TVN_FIRST - 5)
#define TVN_ITEMEXPANDEDA (TVN_FIRST - 6)
#define TVN_BEGINDRAGA (TVN_FIRST - 7)
#define TVN_BEGINRDRAGA (TVN_FIRST - 8)
#define TVN_DELETEITEMA (TVN_FIRST - 9)
#define TVN_BEGINLABELEDITA (TVN_FIRST - 10)
#define TVN_ENDLABELEDITA (TVN_FIRST - 11)
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_GETINFOTIPA (TVN_FIRST - 13)
#define TVN_SINGLEEXPAND (TVN_FIRST - 15)
#define TVN_SELCHANGINGW (TVN_FIRST - 50)
#define TVN_SELCHANGEDW (TVN_FIRST - 51)
#define TVN_GETDISPINFOW (TVN_FIRST - 52)
#define TVN_SETDISPINFOW (TVN_FIRST - 53)
#define TVN_ITEMEXPANDINGW (TVN_FIRST - 54)
#define TVN_ITEMEXPANDEDW (TVN_FIRST - 55)
#define TVN_BEGINDRAGW (TVN_FIRST - 56)
#define TVN_BEGINRDRAGW (TVN_FIRST - 57)
#define TVN_DELETEITEMW (TVN_FIRST - 58)
#define TVN_BEGINLABELEDITW (TVN_FIRST - 59)
#define TVN_ENDLABELEDITW (TVN_FIRST - 60)
#define TVN_GETINFOTIPW (TVN_FIRST - 14)
#define TVN_SELCHANGING TVN_SELCHANGINGA
#define TVN_SELCHANGED TVN_SELCHANGEDA
#define TVN_GETDISPINFO TVN_GETDISPINFOA
#define TVN_SETDISPINFO TVN_SETDISPINFOA
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGA
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDA
#define TVN_BEGINDRAG TVN_BEGINDRAGA
#define TVN_BEGINRDRAG TVN_BEGINRDRAGA
#define TVN_DELETEITEM TVN_DELETEITEMA
#define TVN_BEGINLABELEDIT TVN_BEGINLABELEDITA
#define TVN_ENDLABELEDIT TVN_ENDLABELEDITA
#define TVN_GETINFOTIP TVN_GETINFOTIPA

// TVN_SINGLEEXPAND answers.
#define TVNRET_DEFAULT 0
#define TVNRET_SKIPOLD 1
#define TVNRET_SKIPNEW 2

typedef struct tagNMTREEVIEWA {
    NMHDR hdr;
    UINT action;
    TVITEMA itemOld;
    TVITEMA itemNew;
    POINT ptDrag;
} NMTREEVIEWA, *LPNMTREEVIEWA;
typedef NMTREEVIEWA NMTREEVIEW;
typedef LPNMTREEVIEWA LPNMTREEVIEW;
typedef NMTREEVIEWA NM_TREEVIEWA;
typedef NMTREEVIEWA NM_TREEVIEW;
typedef LPNMTREEVIEWA LPNM_TREEVIEW;

typedef struct tagTVDISPINFOA {
    NMHDR hdr;
    TVITEMA item;
} NMTVDISPINFOA, *LPNMTVDISPINFOA;
typedef NMTVDISPINFOA NMTVDISPINFO;
typedef LPNMTVDISPINFOA LPNMTVDISPINFO;
typedef NMTVDISPINFOA TV_DISPINFOA;
typedef NMTVDISPINFOA TV_DISPINFO;

#pragma pack(push, 1)
typedef struct tagTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMTVKEYDOWN, *LPNMTVKEYDOWN;
#pragma pack(pop)
typedef NMTVKEYDOWN TV_KEYDOWN;

typedef struct tagNMTVGETINFOTIPA {
    NMHDR hdr;
    LPSTR pszText;
    int cchTextMax;
    HTREEITEM hItem;
    LPARAM lParam;
} NMTVGETINFOTIPA, *LPNMTVGETINFOTIPA;
typedef NMTVGETINFOTIPA NMTVGETINFOTIP;
typedef LPNMTVGETINFOTIPA LPNMTVGETINFOTIP;

// Custom draw: dwItemSpec is the item's handle, lItemlParam its lParam.
typedef struct tagNMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iLevel;
} NMTVCUSTOMDRAW, *LPNMTVCUSTOMDRAW;

// ---------------------------------------------------------------------------
// The TreeView_ macros, as inline functions.
inline HTREEITEM TreeView_InsertItem(HWND hwnd, const TVINSERTSTRUCTA* is) {
    return (HTREEITEM)SendMessageA(hwnd, TVM_INSERTITEMA, 0, (LPARAM)is);
}
inline BOOL TreeView_DeleteItem(HWND hwnd, HTREEITEM item) {
    return (BOOL)SendMessageA(hwnd, TVM_DELETEITEM, 0, (LPARAM)item);
}
inline BOOL TreeView_DeleteAllItems(HWND hwnd) { return TreeView_DeleteItem(hwnd, TVI_ROOT); }
inline BOOL TreeView_Expand(HWND hwnd, HTREEITEM item, UINT code) {
    return (BOOL)SendMessageA(hwnd, TVM_EXPAND, (WPARAM)code, (LPARAM)item);
}
// The item's handle travels in the rectangle itself.
inline BOOL TreeView_GetItemRect(HWND hwnd, HTREEITEM item, RECT* rc, BOOL textOnly) {
    *(HTREEITEM*)rc = item;
    return (BOOL)SendMessageA(hwnd, TVM_GETITEMRECT, (WPARAM)textOnly, (LPARAM)rc);
}
inline UINT TreeView_GetCount(HWND hwnd) { return (UINT)SendMessageA(hwnd, TVM_GETCOUNT, 0, 0); }
inline UINT TreeView_GetIndent(HWND hwnd) { return (UINT)SendMessageA(hwnd, TVM_GETINDENT, 0, 0); }
inline BOOL TreeView_SetIndent(HWND hwnd, int indent) {
    return (BOOL)SendMessageA(hwnd, TVM_SETINDENT, (WPARAM)indent, 0);
}
inline HIMAGELIST TreeView_GetImageList(HWND hwnd, int which) {
    return (HIMAGELIST)SendMessageA(hwnd, TVM_GETIMAGELIST, (WPARAM)which, 0);
}
inline HIMAGELIST TreeView_SetImageList(HWND hwnd, HIMAGELIST himl, int which) {
    return (HIMAGELIST)SendMessageA(hwnd, TVM_SETIMAGELIST, (WPARAM)which, (LPARAM)himl);
}
inline HTREEITEM TreeView_GetNextItem(HWND hwnd, HTREEITEM item, UINT code) {
    return (HTREEITEM)SendMessageA(hwnd, TVM_GETNEXTITEM, (WPARAM)code, (LPARAM)item);
}
inline HTREEITEM TreeView_GetChild(HWND hwnd, HTREEITEM item) { return TreeView_GetNextItem(hwnd, item, TVGN_CHILD); }
inline HTREEITEM TreeView_GetNextSibling(HWND hwnd, HTREEITEM item) {
    return TreeView_GetNextItem(hwnd, item, TVGN_NEXT);
}
inline HTREEITEM TreeView_GetPrevSibling(HWND hwnd, HTREEITEM item) {
    return TreeView_GetNextItem(hwnd, item, TVGN_PREVIOUS);
}
inline HTREEITEM TreeView_GetParent(HWND hwnd, HTREEITEM item) { return TreeView_GetNextItem(hwnd, item, TVGN_PARENT); }
inline HTREEITEM TreeView_GetFirstVisible(HWND hwnd) { return TreeView_GetNextItem(hwnd, nullptr, TVGN_FIRSTVISIBLE); }
inline HTREEITEM TreeView_GetNextVisible(HWND hwnd, HTREEITEM item) {
    return TreeView_GetNextItem(hwnd, item, TVGN_NEXTVISIBLE);
}
inline HTREEITEM TreeView_GetPrevVisible(HWND hwnd, HTREEITEM item) {
    return TreeView_GetNextItem(hwnd, item, TVGN_PREVIOUSVISIBLE);
}
inline HTREEITEM TreeView_GetLastVisible(HWND hwnd) { return TreeView_GetNextItem(hwnd, nullptr, TVGN_LASTVISIBLE); }
inline HTREEITEM TreeView_GetSelection(HWND hwnd) { return TreeView_GetNextItem(hwnd, nullptr, TVGN_CARET); }
inline HTREEITEM TreeView_GetDropHilight(HWND hwnd) { return TreeView_GetNextItem(hwnd, nullptr, TVGN_DROPHILITE); }
inline HTREEITEM TreeView_GetRoot(HWND hwnd) { return TreeView_GetNextItem(hwnd, nullptr, TVGN_ROOT); }
inline BOOL TreeView_Select(HWND hwnd, HTREEITEM item, UINT code) {
    return (BOOL)SendMessageA(hwnd, TVM_SELECTITEM, (WPARAM)code, (LPARAM)item);
}
inline BOOL TreeView_SelectItem(HWND hwnd, HTREEITEM item) { return TreeView_Select(hwnd, item, TVGN_CARET); }
inline BOOL TreeView_SelectDropTarget(HWND hwnd, HTREEITEM item) { return TreeView_Select(hwnd, item, TVGN_DROPHILITE); }
inline BOOL TreeView_SelectSetFirstVisible(HWND hwnd, HTREEITEM item) {
    return TreeView_Select(hwnd, item, TVGN_FIRSTVISIBLE);
}
inline BOOL TreeView_GetItem(HWND hwnd, TVITEMA* item) { return (BOOL)SendMessageA(hwnd, TVM_GETITEMA, 0, (LPARAM)item); }
inline BOOL TreeView_SetItem(HWND hwnd, const TVITEMA* item) {
    return (BOOL)SendMessageA(hwnd, TVM_SETITEMA, 0, (LPARAM)item);
}
inline HWND TreeView_EditLabel(HWND hwnd, HTREEITEM item) {
    return (HWND)SendMessageA(hwnd, TVM_EDITLABELA, 0, (LPARAM)item);
}
inline HWND TreeView_GetEditControl(HWND hwnd) { return (HWND)SendMessageA(hwnd, TVM_GETEDITCONTROL, 0, 0); }
inline UINT TreeView_GetVisibleCount(HWND hwnd) { return (UINT)SendMessageA(hwnd, TVM_GETVISIBLECOUNT, 0, 0); }
inline HTREEITEM TreeView_HitTest(HWND hwnd, TVHITTESTINFO* info) {
    return (HTREEITEM)SendMessageA(hwnd, TVM_HITTEST, 0, (LPARAM)info);
}
inline HIMAGELIST TreeView_CreateDragImage(HWND hwnd, HTREEITEM item) {
    return (HIMAGELIST)SendMessageA(hwnd, TVM_CREATEDRAGIMAGE, 0, (LPARAM)item);
}
inline BOOL TreeView_SortChildren(HWND hwnd, HTREEITEM item, BOOL recurse) {
    return (BOOL)SendMessageA(hwnd, TVM_SORTCHILDREN, (WPARAM)recurse, (LPARAM)item);
}
inline BOOL TreeView_EnsureVisible(HWND hwnd, HTREEITEM item) {
    return (BOOL)SendMessageA(hwnd, TVM_ENSUREVISIBLE, 0, (LPARAM)item);
}
inline BOOL TreeView_SortChildrenCB(HWND hwnd, const TVSORTCB* sort, BOOL recurse) {
    return (BOOL)SendMessageA(hwnd, TVM_SORTCHILDRENCB, (WPARAM)recurse, (LPARAM)sort);
}
inline BOOL TreeView_EndEditLabelNow(HWND hwnd, BOOL cancel) {
    return (BOOL)SendMessageA(hwnd, TVM_ENDEDITLABELNOW, (WPARAM)cancel, 0);
}
inline BOOL TreeView_GetISearchString(HWND hwnd, LPSTR text) {
    return (BOOL)SendMessageA(hwnd, TVM_GETISEARCHSTRINGA, 0, (LPARAM)text);
}
inline HWND TreeView_SetToolTips(HWND hwnd, HWND tips) {
    return (HWND)SendMessageA(hwnd, TVM_SETTOOLTIPS, (WPARAM)tips, 0);
}
inline HWND TreeView_GetToolTips(HWND hwnd) { return (HWND)SendMessageA(hwnd, TVM_GETTOOLTIPS, 0, 0); }
inline BOOL TreeView_SetInsertMark(HWND hwnd, HTREEITEM item, BOOL after) {
    return (BOOL)SendMessageA(hwnd, TVM_SETINSERTMARK, (WPARAM)after, (LPARAM)item);
}
inline int TreeView_SetItemHeight(HWND hwnd, int height) {
    return (int)SendMessageA(hwnd, TVM_SETITEMHEIGHT, (WPARAM)height, 0);
}
inline int TreeView_GetItemHeight(HWND hwnd) { return (int)SendMessageA(hwnd, TVM_GETITEMHEIGHT, 0, 0); }
inline COLORREF TreeView_SetBkColor(HWND hwnd, COLORREF color) {
    return (COLORREF)SendMessageA(hwnd, TVM_SETBKCOLOR, 0, (LPARAM)color);
}
inline COLORREF TreeView_SetTextColor(HWND hwnd, COLORREF color) {
    return (COLORREF)SendMessageA(hwnd, TVM_SETTEXTCOLOR, 0, (LPARAM)color);
}
inline COLORREF TreeView_GetBkColor(HWND hwnd) { return (COLORREF)SendMessageA(hwnd, TVM_GETBKCOLOR, 0, 0); }
inline COLORREF TreeView_GetTextColor(HWND hwnd) { return (COLORREF)SendMessageA(hwnd, TVM_GETTEXTCOLOR, 0, 0); }
inline UINT TreeView_SetScrollTime(HWND hwnd, UINT time) {
    return (UINT)SendMessageA(hwnd, TVM_SETSCROLLTIME, (WPARAM)time, 0);
}
inline UINT TreeView_GetScrollTime(HWND hwnd) { return (UINT)SendMessageA(hwnd, TVM_GETSCROLLTIME, 0, 0); }
inline COLORREF TreeView_SetInsertMarkColor(HWND hwnd, COLORREF color) {
    return (COLORREF)SendMessageA(hwnd, TVM_SETINSERTMARKCOLOR, 0, (LPARAM)color);
}
inline COLORREF TreeView_GetInsertMarkColor(HWND hwnd) {
    return (COLORREF)SendMessageA(hwnd, TVM_GETINSERTMARKCOLOR, 0, 0);
}
inline UINT TreeView_GetItemState(HWND hwnd, HTREEITEM item, UINT mask) {
    return (UINT)SendMessageA(hwnd, TVM_GETITEMSTATE, (WPARAM)item, (LPARAM)mask);
}
inline COLORREF TreeView_SetLineColor(HWND hwnd, COLORREF color) {
    return (COLORREF)SendMessageA(hwnd, TVM_SETLINECOLOR, 0, (LPARAM)color);
}
inline COLORREF TreeView_GetLineColor(HWND hwnd) { return (COLORREF)SendMessageA(hwnd, TVM_GETLINECOLOR, 0, 0); }
inline BOOL TreeView_SetItemState(HWND hwnd, HTREEITEM item, UINT state, UINT mask) {
    TVITEMA it{};
    it.mask = TVIF_STATE;
    it.hItem = item;
    it.state = state;
    it.stateMask = mask;
    return (BOOL)SendMessageA(hwnd, TVM_SETITEMA, 0, (LPARAM)&it);
}
// Check boxes are state images 1 (unchecked) and 2 (checked).
inline BOOL TreeView_SetCheckState(HWND hwnd, HTREEITEM item, BOOL checked) {
    return TreeView_SetItemState(hwnd, item, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), TVIS_STATEIMAGEMASK);
}
inline BOOL TreeView_GetCheckState(HWND hwnd, HTREEITEM item) {
    return (BOOL)(((UINT)SendMessageA(hwnd, TVM_GETITEMSTATE, (WPARAM)item, TVIS_STATEIMAGEMASK) >> 12) - 1);
}
