// The header control: its messages, styles, structures and notifications.
// Included by <commctrl.h>.
#pragma once
#include <platform/comctl/common.h>
#include <platform/comctl/imagelist.h>

// ---------------------------------------------------------------------------
// Styles beyond those in <winuser.h>.
#define HDS_FILTERBAR 0x0100
#define HDS_FLAT 0x0200

// The owner-draw control type of WM_DRAWITEM from a header.
#ifndef ODT_HEADER
#define ODT_HEADER 100
#endif

// ---------------------------------------------------------------------------
// Items.
#define HDI_WIDTH 0x0001
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_BITMAP 0x0010
#define HDI_IMAGE 0x0020
#define HDI_DI_SETITEM 0x0040
#define HDI_ORDER 0x0080
#define HDI_FILTER 0x0100

#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
#define HDF_JUSTIFYMASK 0x0003
#define HDF_RTLREADING 0x0004
#define HDF_SORTDOWN 0x0200
#define HDF_SORTUP 0x0400
#define HDF_IMAGE 0x0800
#define HDF_BITMAP_ON_RIGHT 0x1000
#define HDF_BITMAP 0x2000
#define HDF_STRING 0x4000
#define HDF_OWNERDRAW 0x8000

typedef struct _HD_ITEMA {
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
    UINT type;
    void* pvFilter;
} HDITEMA, *LPHDITEMA, HD_ITEMA;
#define HDITEM HDITEMA
#define LPHDITEM LPHDITEMA
#define HD_ITEM HDITEMA

// HDM_LAYOUT: the rectangle the header may take, and the position it answers.
typedef struct _HD_LAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
} HDLAYOUT, *LPHDLAYOUT, HD_LAYOUT;

// HDM_HITTEST.
#define HHT_NOWHERE 0x0001
#define HHT_ONHEADER 0x0002
#define HHT_ONDIVIDER 0x0004
#define HHT_ONDIVOPEN 0x0008
#define HHT_ONFILTER 0x0010
#define HHT_ONFILTERBUTTON 0x0020
#define HHT_ABOVE 0x0100
#define HHT_BELOW 0x0200
#define HHT_TORIGHT 0x0400
#define HHT_TOLEFT 0x0800

typedef struct _HD_HITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
} HDHITTESTINFO, *LPHDHITTESTINFO, HD_HITTESTINFO;

// ---------------------------------------------------------------------------
// Messages.  The control takes 8-bit text; the W forms are not answered.
#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_INSERTITEMA (HDM_FIRST + 1)
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_GETITEMA (HDM_FIRST + 3)
#define HDM_SETITEMA (HDM_FIRST + 4)
#define HDM_LAYOUT (HDM_FIRST + 5)
#define HDM_HITTEST (HDM_FIRST + 6)
#define HDM_GETITEMRECT (HDM_FIRST + 7)
#define HDM_SETIMAGELIST (HDM_FIRST + 8)
#define HDM_GETIMAGELIST (HDM_FIRST + 9)
#define HDM_INSERTITEMW (HDM_FIRST + 10)
#define HDM_GETITEMW (HDM_FIRST + 11)
#define HDM_SETITEMW (HDM_FIRST + 12)
#define HDM_ORDERTOINDEX (HDM_FIRST + 15)
#define HDM_GETORDERARRAY (HDM_FIRST + 17)
#define HDM_SETORDERARRAY (HDM_FIRST + 18)
#define HDM_SETBITMAPMARGIN (HDM_FIRST + 20)
#define HDM_GETBITMAPMARGIN (HDM_FIRST + 21)
#define HDM_INSERTITEM HDM_INSERTITEMA
#define HDM_GETITEM HDM_GETITEMA
#define HDM_SETITEM HDM_SETITEMA

// ---------------------------------------------------------------------------
// Notifications (WM_NOTIFY with NMHEADER).
#define HDN_ITEMCHANGINGA (HDN_FIRST - 0)
#define HDN_ITEMCHANGEDA (HDN_FIRST - 1)
#define HDN_ITEMCLICKA (HDN_FIRST - 2)
#define HDN_ITEMDBLCLICKA (HDN_FIRST - 3)
#define HDN_DIVIDERDBLCLICKA (HDN_FIRST - 5)
#define HDN_BEGINTRACKA (HDN_FIRST - 6)
#define HDN_ENDTRACKA (HDN_FIRST - 7)
#define HDN_TRACKA (HDN_FIRST - 8)
#define HDN_GETDISPINFOA (HDN_FIRST - 9)
#define HDN_BEGINDRAG (HDN_FIRST - 10)
#define HDN_ENDDRAG (HDN_FIRST - 11)
#define HDN_ITEMCHANGINGW (HDN_FIRST - 20)
#define HDN_ITEMCHANGEDW (HDN_FIRST - 21)
#define HDN_ITEMCLICKW (HDN_FIRST - 22)
#define HDN_ITEMDBLCLICKW (HDN_FIRST - 23)
#define HDN_DIVIDERDBLCLICKW (HDN_FIRST - 25)
#define HDN_BEGINTRACKW (HDN_FIRST - 26)
#define HDN_ENDTRACKW (HDN_FIRST - 27)
#define HDN_TRACKW (HDN_FIRST - 28)
#define HDN_ITEMCHANGING HDN_ITEMCHANGINGA
#define HDN_ITEMCHANGED HDN_ITEMCHANGEDA
#define HDN_ITEMCLICK HDN_ITEMCLICKA
#define HDN_ITEMDBLCLICK HDN_ITEMDBLCLICKA
#define HDN_DIVIDERDBLCLICK HDN_DIVIDERDBLCLICKA
#define HDN_BEGINTRACK HDN_BEGINTRACKA
#define HDN_ENDTRACK HDN_ENDTRACKA
#define HDN_TRACK HDN_TRACKA
#define HDN_GETDISPINFO HDN_GETDISPINFOA

typedef struct tagNMHEADERA {
    NMHDR hdr;
    int iItem;
    int iButton;  // 0 left, 1 right, 2 middle
    HDITEMA* pitem;
} NMHEADERA, *LPNMHEADERA, HD_NOTIFYA;
#define NMHEADER NMHEADERA
#define LPNMHEADER LPNMHEADERA
#define HD_NOTIFY HD_NOTIFYA

// HDN_GETDISPINFO: the parent gives the text of an item set to
// LPSTR_TEXTCALLBACK (or its image, I_IMAGECALLBACK).
typedef struct tagNMHDDISPINFOA {
    NMHDR hdr;
    int iItem;
    UINT mask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
} NMHDDISPINFOA, *LPNMHDDISPINFOA;
#define NMHDDISPINFO NMHDDISPINFOA
#define LPNMHDDISPINFO LPNMHDDISPINFOA

// ---------------------------------------------------------------------------
// The Header_ helpers.
inline int Header_GetItemCount(HWND h) { return (int)SendMessageA(h, HDM_GETITEMCOUNT, 0, 0); }
inline int Header_InsertItem(HWND h, int i, const HDITEMA* phdi) {
    return (int)SendMessageA(h, HDM_INSERTITEMA, (WPARAM)i, (LPARAM)phdi);
}
inline BOOL Header_DeleteItem(HWND h, int i) { return (BOOL)SendMessageA(h, HDM_DELETEITEM, (WPARAM)i, 0); }
inline BOOL Header_GetItem(HWND h, int i, HDITEMA* phdi) {
    return (BOOL)SendMessageA(h, HDM_GETITEMA, (WPARAM)i, (LPARAM)phdi);
}
inline BOOL Header_SetItem(HWND h, int i, const HDITEMA* phdi) {
    return (BOOL)SendMessageA(h, HDM_SETITEMA, (WPARAM)i, (LPARAM)phdi);
}
inline BOOL Header_Layout(HWND h, HDLAYOUT* playout) { return (BOOL)SendMessageA(h, HDM_LAYOUT, 0, (LPARAM)playout); }
inline BOOL Header_GetItemRect(HWND h, int i, RECT* prc) {
    return (BOOL)SendMessageA(h, HDM_GETITEMRECT, (WPARAM)i, (LPARAM)prc);
}
inline HIMAGELIST Header_SetImageList(HWND h, HIMAGELIST himl) {
    return (HIMAGELIST)SendMessageA(h, HDM_SETIMAGELIST, 0, (LPARAM)himl);
}
inline HIMAGELIST Header_GetImageList(HWND h) { return (HIMAGELIST)SendMessageA(h, HDM_GETIMAGELIST, 0, 0); }
inline int Header_OrderToIndex(HWND h, int i) { return (int)SendMessageA(h, HDM_ORDERTOINDEX, (WPARAM)i, 0); }
inline BOOL Header_GetOrderArray(HWND h, int count, int* order) {
    return (BOOL)SendMessageA(h, HDM_GETORDERARRAY, (WPARAM)count, (LPARAM)order);
}
inline BOOL Header_SetOrderArray(HWND h, int count, int* order) {
    return (BOOL)SendMessageA(h, HDM_SETORDERARRAY, (WPARAM)count, (LPARAM)order);
}
inline int Header_SetBitmapMargin(HWND h, int width) {
    return (int)SendMessageA(h, HDM_SETBITMAPMARGIN, (WPARAM)width, 0);
}
inline int Header_GetBitmapMargin(HWND h) { return (int)SendMessageA(h, HDM_GETBITMAPMARGIN, 0, 0); }
