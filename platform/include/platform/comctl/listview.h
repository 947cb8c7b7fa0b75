// The list view control (report, list, icon and small-icon views): its
// messages, styles, structures and notifications.  Included by <commctrl.h>.
#pragma once
#include <platform/comctl/common.h>
#include <platform/comctl/imagelist.h>

// ---------------------------------------------------------------------------

// Extended styles (LVM_SETEXTENDEDLISTVIEWSTYLE).
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_TWOCLICKACTIVATE 0x00000080
#define LVS_EX_FLATSB 0x00000100
#define LVS_EX_REGIONAL 0x00000200
#define LVS_EX_INFOTIP 0x00000400
#define LVS_EX_UNDERLINEHOT 0x00000800
#define LVS_EX_UNDERLINECOLD 0x00001000
#define LVS_EX_MULTIWORKAREAS 0x00002000
#define LVS_EX_LABELTIP 0x00004000
#define LVS_EX_BORDERSELECT 0x00008000
#define LVS_EX_DOUBLEBUFFER 0x00010000

// The owner-draw control type of WM_DRAWITEM from a list view.
#ifndef ODT_LISTVIEW
#define ODT_LISTVIEW 102
#endif

// ---------------------------------------------------------------------------
// Image lists.
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

// Items.
#define LVIF_TEXT 0x00000001
#define LVIF_IMAGE 0x00000002
#define LVIF_PARAM 0x00000004
#define LVIF_STATE 0x00000008
#define LVIF_INDENT 0x00000010
#define LVIF_GROUPID 0x00000100
#define LVIF_COLUMNS 0x00000200
#define LVIF_NORECOMPUTE 0x00000800
#define LVIF_DI_SETITEM 0x00001000

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_GLOW 0x0010
#define LVIS_ACTIVATING 0x0020
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)
#define INDEXTOOVERLAYMASK(i) ((i) << 8)

typedef struct tagLVITEMA {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
    int iGroupId;
    UINT cColumns;
    UINT* puColumns;
} LVITEMA, *LPLVITEMA, LV_ITEMA;
#define LVITEM LVITEMA
#define LPLVITEM LPLVITEMA
#define LV_ITEM LVITEMA

// Columns.
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020

#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003
#define LVCFMT_IMAGE 0x0800
#define LVCFMT_BITMAP_ON_RIGHT 0x1000
#define LVCFMT_COL_HAS_IMAGES 0x8000

typedef struct tagLVCOLUMNA {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
} LVCOLUMNA, *LPLVCOLUMNA, LV_COLUMNA;
#define LVCOLUMN LVCOLUMNA
#define LPLVCOLUMN LPLVCOLUMNA
#define LV_COLUMN LVCOLUMNA

#define LVSCW_AUTOSIZE -1
#define LVSCW_AUTOSIZE_USEHEADER -2

// LVM_GETNEXTITEM.
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_CUT 0x0004
#define LVNI_DROPHILITED 0x0008
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVNI_TOLEFT 0x0400
#define LVNI_TORIGHT 0x0800

// LVM_FINDITEM.
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020
#define LVFI_NEARESTXY 0x0040

typedef struct tagLVFINDINFOA {
    UINT flags;
    LPCSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
} LVFINDINFOA, *LPFINDINFOA, LV_FINDINFOA;
#define LVFINDINFO LVFINDINFOA
#define LV_FINDINFO LVFINDINFOA

// LVM_GETITEMRECT / LVM_GETSUBITEMRECT.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

// LVM_HITTEST / LVM_SUBITEMHITTEST.
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040

typedef struct tagLVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO, LV_HITTESTINFO;

// LVM_ARRANGE.
#define LVA_DEFAULT 0x0000
#define LVA_ALIGNLEFT 0x0001
#define LVA_ALIGNTOP 0x0002
#define LVA_SNAPTOGRID 0x0005

// LVM_SETITEMCOUNT flags for virtual lists.
#define LVSICF_NOINVALIDATEALL 0x00000001
#define LVSICF_NOSCROLL 0x00000002

// LVM_SORTITEMS / LVM_SORTITEMSEX: negative when the first goes first.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

// ---------------------------------------------------------------------------
// Messages.  The control takes 8-bit text; the W forms are not answered.
#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEMA (LVM_FIRST + 5)
#define LVM_SETITEMA (LVM_FIRST + 6)
#define LVM_INSERTITEMA (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETCALLBACKMASK (LVM_FIRST + 10)
#define LVM_SETCALLBACKMASK (LVM_FIRST + 11)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_FINDITEMA (LVM_FIRST + 13)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_SETITEMPOSITION (LVM_FIRST + 15)
#define LVM_GETITEMPOSITION (LVM_FIRST + 16)
#define LVM_GETSTRINGWIDTHA (LVM_FIRST + 17)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_SCROLL (LVM_FIRST + 20)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_ARRANGE (LVM_FIRST + 22)
#define LVM_EDITLABELA (LVM_FIRST + 23)
#define LVM_GETEDITCONTROL (LVM_FIRST + 24)
#define LVM_GETCOLUMNA (LVM_FIRST + 25)
#define LVM_SETCOLUMNA (LVM_FIRST + 26)
#define LVM_INSERTCOLUMNA (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_CREATEDRAGIMAGE (LVM_FIRST + 33)
#define LVM_GETVIEWRECT (LVM_FIRST + 34)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_GETORIGIN (LVM_FIRST + 41)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXTA (LVM_FIRST + 45)
#define LVM_SETITEMTEXTA (LVM_FIRST + 46)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_SETITEMPOSITION32 (LVM_FIRST + 49)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_GETITEMSPACING (LVM_FIRST + 51)
#define LVM_GETISEARCHSTRINGA (LVM_FIRST + 52)
#define LVM_SETICONSPACING (LVM_FIRST + 53)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_SETCOLUMNORDERARRAY (LVM_FIRST + 58)
#define LVM_GETCOLUMNORDERARRAY (LVM_FIRST + 59)
#define LVM_SETHOTITEM (LVM_FIRST + 60)
#define LVM_GETHOTITEM (LVM_FIRST + 61)
#define LVM_APPROXIMATEVIEWRECT (LVM_FIRST + 64)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_SORTITEMSEX (LVM_FIRST + 81)
#define LVM_FINDITEMW (LVM_FIRST + 83)
#define LVM_GETSTRINGWIDTHW (LVM_FIRST + 87)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)

#define LVM_GETITEM LVM_GETITEMA
#define LVM_SETITEM LVM_SETITEMA
#define LVM_INSERTITEM LVM_INSERTITEMA
#define LVM_FINDITEM LVM_FINDITEMA
#define LVM_GETSTRINGWIDTH LVM_GETSTRINGWIDTHA
#define LVM_EDITLABEL LVM_EDITLABELA
#define LVM_GETCOLUMN LVM_GETCOLUMNA
#define LVM_SETCOLUMN LVM_SETCOLUMNA
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNA
#define LVM_GETITEMTEXT LVM_GETITEMTEXTA
#define LVM_SETITEMTEXT LVM_SETITEMTEXTA
#define LVM_GETISEARCHSTRING LVM_GETISEARCHSTRINGA

// ---------------------------------------------------------------------------
// Notifications.
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_BEGINLABELEDITA (LVN_FIRST - 5)
#define LVN_ENDLABELEDITA (LVN_FIRST - 6)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_BEGINRDRAG (LVN_FIRST - 11)
#define LVN_ODCACHEHINT (LVN_FIRST - 13)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_ODSTATECHANGED (LVN_FIRST - 15)
#define LVN_HOTTRACK (LVN_FIRST - 21)
#define LVN_GETDISPINFOA (LVN_FIRST - 50)
#define LVN_SETDISPINFOA (LVN_FIRST - 51)
#define LVN_ODFINDITEMA (LVN_FIRST - 52)
#define LVN_KEYDOWN (LVN_FIRST - 55)
#define LVN_MARQUEEBEGIN (LVN_FIRST - 56)
#define LVN_GETINFOTIPA (LVN_FIRST - 57)
#define LVN_GETINFOTIPW (LVN_FIRST - 58)
#define LVN_BEGINLABELEDITW (LVN_FIRST - 75)
#define LVN_ENDLABELEDITW (LVN_FIRST - 76)
#define LVN_GETDISPINFOW (LVN_FIRST - 77)
#define LVN_SETDISPINFOW (LVN_FIRST - 78)
#define LVN_ODFINDITEMW (LVN_FIRST - 79)
#define LVN_BEGINLABELEDIT LVN_BEGINLABELEDITA
#define LVN_ENDLABELEDIT LVN_ENDLABELEDITA
#define LVN_GETDISPINFO LVN_GETDISPINFOA
#define LVN_SETDISPINFO LVN_SETDISPINFOA
#define LVN_ODFINDITEM LVN_ODFINDITEMA
#define LVN_GETINFOTIP LVN_GETINFOTIPA

// LVN_ITEMCHANGING/ITEMCHANGED, INSERTITEM, DELETEITEM, DELETEALLITEMS,
// COLUMNCLICK, BEGINDRAG, BEGINRDRAG.
typedef struct tagNMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW, NM_LISTVIEW;

// LVN_ITEMACTIVATE and NM_CLICK/NM_DBLCLK/NM_RCLICK/NM_RDBLCLK.
#define LVKF_ALT 0x0001
#define LVKF_CONTROL 0x0002
#define LVKF_SHIFT 0x0004
typedef struct tagNMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

typedef struct tagLVDISPINFOA {
    NMHDR hdr;
    LVITEMA item;
} NMLVDISPINFOA, *LPNMLVDISPINFOA, LV_DISPINFOA;
#define NMLVDISPINFO NMLVDISPINFOA
#define LPNMLVDISPINFO LPNMLVDISPINFOA
#define LV_DISPINFO LV_DISPINFOA

typedef struct tagNMLVCACHEHINT {
    NMHDR hdr;
    int iFrom;
    int iTo;
} NMLVCACHEHINT, *LPNMLVCACHEHINT;

typedef struct tagNMLVFINDITEMA {
    NMHDR hdr;
    int iStart;
    LVFINDINFOA lvfi;
} NMLVFINDITEMA, *LPNMLVFINDITEMA;
#define NMLVFINDITEM NMLVFINDITEMA
#define LPNMLVFINDITEM LPNMLVFINDITEMA

typedef struct tagNMLVODSTATECHANGE {
    NMHDR hdr;
    int iFrom;
    int iTo;
    UINT uNewState;
    UINT uOldState;
} NMLVODSTATECHANGE, *LPNMLVODSTATECHANGE;

// LVN_KEYDOWN: the structure is byte-packed, as the platform declares it.
#pragma pack(push, 1)
typedef struct tagLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMLVKEYDOWN, *LPNMLVKEYDOWN, LV_KEYDOWN;
#pragma pack(pop)

typedef struct tagNMLVGETINFOTIPA {
    NMHDR hdr;
    DWORD dwFlags;
    LPSTR pszText;
    int cchTextMax;
    int iItem;
    int iSubItem;
    LPARAM lParam;
} NMLVGETINFOTIPA, *LPNMLVGETINFOTIPA;
#define NMLVGETINFOTIP NMLVGETINFOTIPA
#define LPNMLVGETINFOTIP LPNMLVGETINFOTIPA
#define LVGIT_UNFOLDED 0x0001

// Custom draw: the item stage carries the colours the parent may change,
// the sub-item stage (CDDS_ITEMPREPAINT | CDDS_SUBITEM) the column.
typedef struct tagNMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
} NMLVCUSTOMDRAW, *LPNMLVCUSTOMDRAW;

// ---------------------------------------------------------------------------
// The ListView_ helpers.
#define LVSEND_(h, m, w, l) SendMessageA((h), (m), (WPARAM)(w), (LPARAM)(l))
inline COLORREF ListView_GetBkColor(HWND h) { return (COLORREF)LVSEND_(h, LVM_GETBKCOLOR, 0, 0); }
inline BOOL ListView_SetBkColor(HWND h, COLORREF c) { return (BOOL)LVSEND_(h, LVM_SETBKCOLOR, 0, c); }
inline COLORREF ListView_GetTextColor(HWND h) { return (COLORREF)LVSEND_(h, LVM_GETTEXTCOLOR, 0, 0); }
inline BOOL ListView_SetTextColor(HWND h, COLORREF c) { return (BOOL)LVSEND_(h, LVM_SETTEXTCOLOR, 0, c); }
inline COLORREF ListView_GetTextBkColor(HWND h) { return (COLORREF)LVSEND_(h, LVM_GETTEXTBKCOLOR, 0, 0); }
inline BOOL ListView_SetTextBkColor(HWND h, COLORREF c) { return (BOOL)LVSEND_(h, LVM_SETTEXTBKCOLOR, 0, c); }
inline HIMAGELIST ListView_GetImageList(HWND h, int which) {
    return (HIMAGELIST)LVSEND_(h, LVM_GETIMAGELIST, which, 0);
}
inline HIMAGELIST ListView_SetImageList(HWND h, HIMAGELIST himl, int which) {
    return (HIMAGELIST)LVSEND_(h, LVM_SETIMAGELIST, which, himl);
}
inline int ListView_GetItemCount(HWND h) { return (int)LVSEND_(h, LVM_GETITEMCOUNT, 0, 0); }
inline BOOL ListView_GetItem(HWND h, LVITEMA* item) { return (BOOL)LVSEND_(h, LVM_GETITEMA, 0, item); }
inline BOOL ListView_SetItem(HWND h, const LVITEMA* item) { return (BOOL)LVSEND_(h, LVM_SETITEMA, 0, item); }
inline int ListView_InsertItem(HWND h, const LVITEMA* item) { return (int)LVSEND_(h, LVM_INSERTITEMA, 0, item); }
inline BOOL ListView_DeleteItem(HWND h, int i) { return (BOOL)LVSEND_(h, LVM_DELETEITEM, i, 0); }
inline BOOL ListView_DeleteAllItems(HWND h) { return (BOOL)LVSEND_(h, LVM_DELETEALLITEMS, 0, 0); }
inline UINT ListView_GetCallbackMask(HWND h) { return (UINT)LVSEND_(h, LVM_GETCALLBACKMASK, 0, 0); }
inline BOOL ListView_SetCallbackMask(HWND h, UINT mask) { return (BOOL)LVSEND_(h, LVM_SETCALLBACKMASK, mask, 0); }
inline int ListView_GetNextItem(HWND h, int i, UINT flags) {
    return (int)LVSEND_(h, LVM_GETNEXTITEM, i, MAKELPARAM(flags, 0));
}
inline int ListView_FindItem(HWND h, int start, const LVFINDINFOA* f) {
    return (int)LVSEND_(h, LVM_FINDITEMA, start, f);
}
inline BOOL ListView_GetItemRect(HWND h, int i, RECT* prc, int code) {
    if (prc) prc->left = code;
    return (BOOL)LVSEND_(h, LVM_GETITEMRECT, i, prc);
}
inline BOOL ListView_SetItemPosition(HWND h, int i, int x, int y) {
    return (BOOL)LVSEND_(h, LVM_SETITEMPOSITION, i, MAKELPARAM(x, y));
}
inline void ListView_SetItemPosition32(HWND h, int i, int x, int y) {
    POINT pt{x, y};
    LVSEND_(h, LVM_SETITEMPOSITION32, i, &pt);
}
inline BOOL ListView_GetItemPosition(HWND h, int i, POINT* ppt) {
    return (BOOL)LVSEND_(h, LVM_GETITEMPOSITION, i, ppt);
}
inline int ListView_GetStringWidth(HWND h, LPCSTR psz) { return (int)LVSEND_(h, LVM_GETSTRINGWIDTHA, 0, psz); }
inline int ListView_HitTest(HWND h, LVHITTESTINFO* info) { return (int)LVSEND_(h, LVM_HITTEST, 0, info); }
inline int ListView_SubItemHitTest(HWND h, LVHITTESTINFO* info) {
    return (int)LVSEND_(h, LVM_SUBITEMHITTEST, 0, info);
}
inline BOOL ListView_EnsureVisible(HWND h, int i, BOOL partialOk) {
    return (BOOL)LVSEND_(h, LVM_ENSUREVISIBLE, i, MAKELPARAM(partialOk, 0));
}
inline BOOL ListView_Scroll(HWND h, int dx, int dy) { return (BOOL)LVSEND_(h, LVM_SCROLL, dx, dy); }
inline BOOL ListView_RedrawItems(HWND h, int first, int last) {
    return (BOOL)LVSEND_(h, LVM_REDRAWITEMS, first, last);
}
inline BOOL ListView_Arrange(HWND h, UINT code) { return (BOOL)LVSEND_(h, LVM_ARRANGE, code, 0); }
inline HWND ListView_GetEditControl(HWND h) { return (HWND)LVSEND_(h, LVM_GETEDITCONTROL, 0, 0); }
inline BOOL ListView_GetColumn(HWND h, int col, LVCOLUMNA* c) { return (BOOL)LVSEND_(h, LVM_GETCOLUMNA, col, c); }
inline BOOL ListView_SetColumn(HWND h, int col, const LVCOLUMNA* c) {
    return (BOOL)LVSEND_(h, LVM_SETCOLUMNA, col, c);
}
inline int ListView_InsertColumn(HWND h, int col, const LVCOLUMNA* c) {
    return (int)LVSEND_(h, LVM_INSERTCOLUMNA, col, c);
}
inline BOOL ListView_DeleteColumn(HWND h, int col) { return (BOOL)LVSEND_(h, LVM_DELETECOLUMN, col, 0); }
inline int ListView_GetColumnWidth(HWND h, int col) { return (int)LVSEND_(h, LVM_GETCOLUMNWIDTH, col, 0); }
inline BOOL ListView_SetColumnWidth(HWND h, int col, int cx) {
    return (BOOL)LVSEND_(h, LVM_SETCOLUMNWIDTH, col, MAKELPARAM(cx, 0));
}
inline HWND ListView_GetHeader(HWND h) { return (HWND)LVSEND_(h, LVM_GETHEADER, 0, 0); }
inline BOOL ListView_GetViewRect(HWND h, RECT* prc) { return (BOOL)LVSEND_(h, LVM_GETVIEWRECT, 0, prc); }
inline int ListView_GetTopIndex(HWND h) { return (int)LVSEND_(h, LVM_GETTOPINDEX, 0, 0); }
inline int ListView_GetCountPerPage(HWND h) { return (int)LVSEND_(h, LVM_GETCOUNTPERPAGE, 0, 0); }
inline BOOL ListView_GetOrigin(HWND h, POINT* ppt) { return (BOOL)LVSEND_(h, LVM_GETORIGIN, 0, ppt); }
inline BOOL ListView_Update(HWND h, int i) { return (BOOL)LVSEND_(h, LVM_UPDATE, i, 0); }
inline BOOL ListView_SetItemState(HWND h, int i, UINT data, UINT mask) {
    LVITEMA item{};
    item.stateMask = mask;
    item.state = data;
    return (BOOL)LVSEND_(h, LVM_SETITEMSTATE, i, &item);
}
inline UINT ListView_GetItemState(HWND h, int i, UINT mask) { return (UINT)LVSEND_(h, LVM_GETITEMSTATE, i, mask); }
inline BOOL ListView_SetCheckState(HWND h, int i, BOOL check) {
    return ListView_SetItemState(h, i, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}
inline BOOL ListView_GetCheckState(HWND h, int i) {
    return (BOOL)((ListView_GetItemState(h, i, LVIS_STATEIMAGEMASK) >> 12) - 1);
}
inline int ListView_GetItemText(HWND h, int i, int sub, LPSTR text, int size) {
    LVITEMA item{};
    item.iSubItem = sub;
    item.cchTextMax = size;
    item.pszText = text;
    return (int)LVSEND_(h, LVM_GETITEMTEXTA, i, &item);
}
inline BOOL ListView_SetItemText(HWND h, int i, int sub, LPCSTR text) {
    LVITEMA item{};
    item.iSubItem = sub;
    item.pszText = const_cast<LPSTR>(text);
    return (BOOL)LVSEND_(h, LVM_SETITEMTEXTA, i, &item);
}
inline BOOL ListView_SetItemCount(HWND h, int count) { return (BOOL)LVSEND_(h, LVM_SETITEMCOUNT, count, 0); }
inline BOOL ListView_SetItemCountEx(HWND h, int count, DWORD flags) {
    return (BOOL)LVSEND_(h, LVM_SETITEMCOUNT, count, flags);
}
inline BOOL ListView_SortItems(HWND h, PFNLVCOMPARE compare, LPARAM sortParam) {
    return (BOOL)LVSEND_(h, LVM_SORTITEMS, sortParam, compare);
}
inline BOOL ListView_SortItemsEx(HWND h, PFNLVCOMPARE compare, LPARAM sortParam) {
    return (BOOL)LVSEND_(h, LVM_SORTITEMSEX, sortParam, compare);
}
inline UINT ListView_GetSelectedCount(HWND h) { return (UINT)LVSEND_(h, LVM_GETSELECTEDCOUNT, 0, 0); }
inline DWORD ListView_GetItemSpacing(HWND h, BOOL small) { return (DWORD)LVSEND_(h, LVM_GETITEMSPACING, small, 0); }
inline DWORD ListView_SetIconSpacing(HWND h, int cx, int cy) {
    return (DWORD)LVSEND_(h, LVM_SETICONSPACING, 0, MAKELONG(cx, cy));
}
inline DWORD ListView_SetExtendedListViewStyle(HWND h, DWORD style) {
    return (DWORD)LVSEND_(h, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style);
}
inline DWORD ListView_SetExtendedListViewStyleEx(HWND h, DWORD mask, DWORD style) {
    return (DWORD)LVSEND_(h, LVM_SETEXTENDEDLISTVIEWSTYLE, mask, style);
}
inline DWORD ListView_GetExtendedListViewStyle(HWND h) {
    return (DWORD)LVSEND_(h, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
}
inline BOOL ListView_GetSubItemRect(HWND h, int i, int sub, int code, RECT* prc) {
    if (prc) {
        prc->top = sub;
        prc->left = code;
    }
    return (BOOL)LVSEND_(h, LVM_GETSUBITEMRECT, i, prc);
}
inline BOOL ListView_SetColumnOrderArray(HWND h, int count, int* order) {
    return (BOOL)LVSEND_(h, LVM_SETCOLUMNORDERARRAY, count, order);
}
inline BOOL ListView_GetColumnOrderArray(HWND h, int count, int* order) {
    return (BOOL)LVSEND_(h, LVM_GETCOLUMNORDERARRAY, count, order);
}
inline int ListView_GetSelectionMark(HWND h) { return (int)LVSEND_(h, LVM_GETSELECTIONMARK, 0, 0); }
inline int ListView_SetSelectionMark(HWND h, int i) { return (int)LVSEND_(h, LVM_SETSELECTIONMARK, 0, i); }
inline DWORD ListView_ApproximateViewRect(HWND h, int width, int height, int count) {
    return (DWORD)LVSEND_(h, LVM_APPROXIMATEVIEWRECT, count, MAKELPARAM(width, height));
}
inline int ListView_GetHotItem(HWND h) { return (int)LVSEND_(h, LVM_GETHOTITEM, 0, 0); }
inline int ListView_SetHotItem(HWND h, int i) { return (int)LVSEND_(h, LVM_SETHOTITEM, i, 0); }
inline BOOL ListView_GetISearchString(HWND h, LPSTR text) {
    return (BOOL)LVSEND_(h, LVM_GETISEARCHSTRINGA, 0, text);
}
