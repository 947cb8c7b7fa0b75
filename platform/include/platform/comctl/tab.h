// The tab control: its messages, styles, structures, notifications and the
// TabCtrl_ macros.  Included by <commctrl.h>.
#pragma once
#include <platform/comctl/common.h>
#include <platform/comctl/imagelist.h>

#define TCS_EX_FLATSEPARATORS 0x00000001
#define TCS_EX_REGISTERDROP 0x00000002

// Item mask and states.
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010
#define TCIS_BUTTONPRESSED 0x0001
#define TCIS_HIGHLIGHTED 0x0002

// Hit-test results.
#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

// The owner-draw type of WM_DRAWITEM for tabs.
#define ODT_TAB 101

// Messages.
#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMA (TCM_FIRST + 5)
#define TCM_SETITEMA (TCM_FIRST + 6)
#define TCM_INSERTITEMA (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_SETITEMEXTRA (TCM_FIRST + 14)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_REMOVEIMAGE (TCM_FIRST + 42)
#define TCM_SETPADDING (TCM_FIRST + 43)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETTOOLTIPS (TCM_FIRST + 45)
#define TCM_SETTOOLTIPS (TCM_FIRST + 46)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_SETMINTABWIDTH (TCM_FIRST + 49)
#define TCM_DESELECTALL (TCM_FIRST + 50)
#define TCM_HIGHLIGHTITEM (TCM_FIRST + 51)
#define TCM_SETEXTENDEDSTYLE (TCM_FIRST + 52)
#define TCM_GETEXTENDEDSTYLE (TCM_FIRST + 53)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
#define TCM_INSERTITEMW (TCM_FIRST + 62)
#define TCM_GETITEM TCM_GETITEMA
#define TCM_SETITEM TCM_SETITEMA
#define TCM_INSERTITEM TCM_INSERTITEMA

// Structures.  Items may carry application bytes after lParam
// (TCM_SETITEMEXTRA); TCITEMHEADERA is the item without lParam.
typedef struct tagTCITEMHEADERA {
    UINT mask;
    UINT lpReserved1;
    UINT lpReserved2;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
} TCITEMHEADERA, *LPTCITEMHEADERA;
typedef TCITEMHEADERA TCITEMHEADER;
typedef LPTCITEMHEADERA LPTCITEMHEADER;
typedef TCITEMHEADERA TC_ITEMHEADER;

typedef struct tagTCITEMA {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
} TCITEMA, *LPTCITEMA;
typedef TCITEMA TCITEM;
typedef LPTCITEMA LPTCITEM;
typedef TCITEMA TC_ITEMA;
typedef TCITEMA TC_ITEM;

typedef struct tagTCHITTESTINFO {
    POINT pt;
    UINT flags;
} TCHITTESTINFO, *LPTCHITTESTINFO;
typedef TCHITTESTINFO TC_HITTESTINFO;

#pragma pack(push, 1)
typedef struct tagTCKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMTCKEYDOWN;
#pragma pack(pop)
typedef NMTCKEYDOWN TC_KEYDOWN;

// Notifications.
#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)
#define TCN_GETOBJECT (TCN_FIRST - 3)
#define TCN_FOCUSCHANGE (TCN_FIRST - 4)

// ---------------------------------------------------------------------------
// The TabCtrl_ macros, as inline functions.
inline HIMAGELIST TabCtrl_GetImageList(HWND hwnd) { return (HIMAGELIST)SendMessageA(hwnd, TCM_GETIMAGELIST, 0, 0); }
inline HIMAGELIST TabCtrl_SetImageList(HWND hwnd, HIMAGELIST himl) {
    return (HIMAGELIST)SendMessageA(hwnd, TCM_SETIMAGELIST, 0, (LPARAM)himl);
}
inline int TabCtrl_GetItemCount(HWND hwnd) { return (int)SendMessageA(hwnd, TCM_GETITEMCOUNT, 0, 0); }
inline BOOL TabCtrl_GetItem(HWND hwnd, int i, TCITEMA* item) {
    return (BOOL)SendMessageA(hwnd, TCM_GETITEMA, (WPARAM)i, (LPARAM)item);
}
inline BOOL TabCtrl_SetItem(HWND hwnd, int i, const TCITEMA* item) {
    return (BOOL)SendMessageA(hwnd, TCM_SETITEMA, (WPARAM)i, (LPARAM)item);
}
inline int TabCtrl_InsertItem(HWND hwnd, int i, const TCITEMA* item) {
    return (int)SendMessageA(hwnd, TCM_INSERTITEMA, (WPARAM)i, (LPARAM)item);
}
inline BOOL TabCtrl_DeleteItem(HWND hwnd, int i) { return (BOOL)SendMessageA(hwnd, TCM_DELETEITEM, (WPARAM)i, 0); }
inline BOOL TabCtrl_DeleteAllItems(HWND hwnd) { return (BOOL)SendMessageA(hwnd, TCM_DELETEALLITEMS, 0, 0); }
inline BOOL TabCtrl_GetItemRect(HWND hwnd, int i, RECT* rc) {
    return (BOOL)SendMessageA(hwnd, TCM_GETITEMRECT, (WPARAM)i, (LPARAM)rc);
}
inline int TabCtrl_GetCurSel(HWND hwnd) { return (int)SendMessageA(hwnd, TCM_GETCURSEL, 0, 0); }
inline int TabCtrl_SetCurSel(HWND hwnd, int i) { return (int)SendMessageA(hwnd, TCM_SETCURSEL, (WPARAM)i, 0); }
inline int TabCtrl_HitTest(HWND hwnd, TCHITTESTINFO* info) {
    return (int)SendMessageA(hwnd, TCM_HITTEST, 0, (LPARAM)info);
}
inline BOOL TabCtrl_SetItemExtra(HWND hwnd, int cb) {
    return (BOOL)SendMessageA(hwnd, TCM_SETITEMEXTRA, (WPARAM)cb, 0);
}
inline void TabCtrl_AdjustRect(HWND hwnd, BOOL larger, RECT* rc) {
    SendMessageA(hwnd, TCM_ADJUSTRECT, (WPARAM)larger, (LPARAM)rc);
}
inline DWORD TabCtrl_SetItemSize(HWND hwnd, int x, int y) {
    return (DWORD)SendMessageA(hwnd, TCM_SETITEMSIZE, 0, MAKELPARAM(x, y));
}
inline void TabCtrl_RemoveImage(HWND hwnd, int i) { SendMessageA(hwnd, TCM_REMOVEIMAGE, (WPARAM)i, 0); }
inline void TabCtrl_SetPadding(HWND hwnd, int cx, int cy) { SendMessageA(hwnd, TCM_SETPADDING, 0, MAKELPARAM(cx, cy)); }
inline int TabCtrl_GetRowCount(HWND hwnd) { return (int)SendMessageA(hwnd, TCM_GETROWCOUNT, 0, 0); }
inline HWND TabCtrl_GetToolTips(HWND hwnd) { return (HWND)SendMessageA(hwnd, TCM_GETTOOLTIPS, 0, 0); }
inline void TabCtrl_SetToolTips(HWND hwnd, HWND tips) { SendMessageA(hwnd, TCM_SETTOOLTIPS, (WPARAM)tips, 0); }
inline int TabCtrl_GetCurFocus(HWND hwnd) { return (int)SendMessageA(hwnd, TCM_GETCURFOCUS, 0, 0); }
inline void TabCtrl_SetCurFocus(HWND hwnd, int i) { SendMessageA(hwnd, TCM_SETCURFOCUS, (WPARAM)i, 0); }
inline int TabCtrl_SetMinTabWidth(HWND hwnd, int x) { return (int)SendMessageA(hwnd, TCM_SETMINTABWIDTH, 0, (LPARAM)x); }
inline void TabCtrl_DeselectAll(HWND hwnd, BOOL excludeFocus) {
    SendMessageA(hwnd, TCM_DESELECTALL, (WPARAM)excludeFocus, 0);
}
inline BOOL TabCtrl_HighlightItem(HWND hwnd, int i, BOOL highlight) {
    return (BOOL)SendMessageA(hwnd, TCM_HIGHLIGHTITEM, (WPARAM)i, MAKELPARAM(highlight, 0));
}
inline DWORD TabCtrl_SetExtendedStyle(HWND hwnd, DWORD style) {
    return (DWORD)SendMessageA(hwnd, TCM_SETEXTENDEDSTYLE, 0, (LPARAM)style);
}
inline DWORD TabCtrl_GetExtendedStyle(HWND hwnd) { return (DWORD)SendMessageA(hwnd, TCM_GETEXTENDEDSTYLE, 0, 0); }
