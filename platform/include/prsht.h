// Property sheets: the structures that describe a sheet and its pages, the
// notifications a page receives (PSN_), the messages a sheet answers
// (PSM_), and their flags.  The class library's CPropertySheet builds the
// sheet window from these (see <afxdlgs.h>).
#pragma once
#include <windows.h>

// Only declared here, so code can pass HPROPSHEETPAGE handles around but cannot read through them
// or take the size of what they point at.
struct _PSP;
typedef struct _PSP* HPROPSHEETPAGE;

// Declared ahead of its body because the callback type below takes a pointer to a page while the
// page itself holds such a callback.
typedef struct _PROPSHEETPAGEA PROPSHEETPAGEA, *LPPROPSHEETPAGEA;
typedef const PROPSHEETPAGEA* LPCPROPSHEETPAGEA;
typedef UINT(CALLBACK* LPFNPSPCALLBACKA)(HWND hwnd, UINT uMsg, LPPROPSHEETPAGEA ppsp);

// A page: its template (by name in hInstance, or in memory with
// PSP_DLGINDIRECT), its title and icon, and its dialog procedure.
struct _PROPSHEETPAGEA {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    union {
        LPCSTR pszTemplate;
        LPCDLGTEMPLATE pResource;
    };
    // PSP_USEHICON selects hIcon and PSP_USEICONID selects pszIcon. Both members share the same
    // storage, so setting the wrong flag makes a handle be read as a name.
    union {
        HICON hIcon;
        LPCSTR pszIcon;
    };
    // Needs PSP_USETITLE; without it the tab takes the caption in the dialog template.
    LPCSTR pszTitle;
    DLGPROC pfnDlgProc;
    LPARAM lParam;
    LPFNPSPCALLBACKA pfnCallback;
    UINT* pcRefParent;
    // The two header texts count only with PSP_USEHEADERTITLE and PSP_USEHEADERSUBTITLE.
    LPCSTR pszHeaderTitle;
    LPCSTR pszHeaderSubTitle;
};
typedef PROPSHEETPAGEA PROPSHEETPAGE;
typedef LPPROPSHEETPAGEA LPPROPSHEETPAGE;
typedef LPCPROPSHEETPAGEA LPCPROPSHEETPAGE;

// The UINT is a PSCB_ message; the sheet's pfnCallback is used only with PSH_USECALLBACK.
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND, UINT, LPARAM);

// A sheet: its caption, its pages and the one it starts with.
typedef struct _PROPSHEETHEADERA {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    union {
        HICON hIcon;
        LPCSTR pszIcon;
    };
    LPCSTR pszCaption;
    // The number of elements in the array that ppsp or phpage points at.
    UINT nPages;
    // A zero-based index, unless PSH_USEPSTARTPAGE makes it the name of the first page.
    union {
        UINT nStartPage;
        LPCSTR pStartPage;
    };
    // PSH_PROPSHEETPAGE selects ppsp, an array of page structures; without it phpage is an array
    // of handles to pages already created.
    union {
        LPCPROPSHEETPAGEA ppsp;
        HPROPSHEETPAGE* phpage;
    };
    PFNPROPSHEETCALLBACK pfnCallback;
    // PSH_USEHBMWATERMARK selects the bitmap handle over the resource name; PSH_USEHBMHEADER does
    // the same for the header bitmap below.
    union {
        HBITMAP hbmWatermark;
        LPCSTR pszbmWatermark;
    };
    HPALETTE hplWatermark;
    union {
        HBITMAP hbmHeader;
        LPCSTR pszbmHeader;
    };
} PROPSHEETHEADERA, *LPPROPSHEETHEADERA;
typedef const PROPSHEETHEADERA* LPCPROPSHEETHEADERA;
typedef PROPSHEETHEADERA PROPSHEETHEADER;
typedef LPPROPSHEETHEADERA LPPROPSHEETHEADER;
typedef LPCPROPSHEETHEADERA LPCPROPSHEETHEADER;

#define PROPSHEETPAGEA_V1_SIZE ((UINT)(UINT_PTR) & ((PROPSHEETPAGEA*)0)->pcRefParent)
// The & takes the member's address from a null base and the casts turn it into a number; it is not
// a bitwise and. The result is the offset of hbmWatermark, so this size ends with pfnCallback and
// leaves out the watermark and header fields.
#define PROPSHEETHEADERA_V1_SIZE ((UINT)(UINT_PTR) & ((PROPSHEETHEADERA*)0)->hbmWatermark)

// PROPSHEETPAGE.dwFlags
#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USEHICON 0x00000002
#define PSP_USEICONID 0x00000004
#define PSP_USETITLE 0x00000008
#define PSP_RTLREADING 0x00000010
#define PSP_HASHELP 0x00000020
#define PSP_USEREFPARENT 0x00000040
#define PSP_USECALLBACK 0x00000080
#define PSP_PREMATURE 0x00000400
#define PSP_HIDEHEADER 0x00000800
#define PSP_USEHEADERTITLE 0x00001000
#define PSP_USEHEADERSUBTITLE 0x00002000

// The page callback's messages.
#define PSPCB_ADDREF 0
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

// PROPSHEETHEADER.dwFlags
#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_USEICONID 0x00000004
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_WIZARDHASFINISH 0x00000010
#define PSH_WIZARD 0x00000020
#define PSH_USEPSTARTPAGE 0x00000040
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400
#define PSH_RTLREADING 0x00000800
#define PSH_WIZARDCONTEXTHELP 0x00001000
// Listed beside the other wizard flags, out of numeric order; its bit is still distinct from the
// rest, so it combines with them by or.
#define PSH_WIZARD97 0x01000000
#define PSH_WATERMARK 0x00008000
#define PSH_USEHBMWATERMARK 0x00010000
#define PSH_USEHPLWATERMARK 0x00020000
#define PSH_STRETCHWATERMARK 0x00040000
#define PSH_HEADER 0x00080000
#define PSH_USEHBMHEADER 0x00100000
#define PSH_USEPAGELANG 0x00200000
#define PSH_WIZARD_LITE 0x00400000
#define PSH_NOCONTEXTHELP 0x02000000

// The sheet callback's messages.
#define PSCB_INITIALIZED 1
#define PSCB_PRECREATE 2

// Notifications to a page (WM_NOTIFY with a PSHNOTIFY; a page answers
// through DWLP_MSGRESULT).
#define PSN_FIRST (0U - 200U)
// Codes count down from PSN_FIRST and wrap as unsigned values: PSN_FIRST is 4294967096 and
// PSN_LAST 4294966997. A range test therefore has PSN_LAST as its lower bound.
#define PSN_LAST (0U - 299U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
// 0U - 202U, or 4294967094; comparing it with the unsigned code in NMHDR needs no cast.
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)
#define PSN_GETOBJECT (PSN_FIRST - 10)
#define PSN_TRANSLATEACCELERATOR (PSN_FIRST - 12)
#define PSN_QUERYINITIALFOCUS (PSN_FIRST - 13)

// The NMHDR comes first, so the lParam of WM_NOTIFY can be read as an NMHDR to learn the code,
// then cast to this type for a PSN_ code.
typedef struct _PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam;  // PSN_APPLY: TRUE when OK (not Apply) was pressed; PSN_RESET: TRUE for the close box
} PSHNOTIFY, *LPPSHNOTIFY;

// What a page answers PSN_APPLY with.
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
// Like PSNRET_INVALID this keeps the sheet open, but the page that was showing stays in front
// instead of the one that refused.
#define PSNRET_INVALID_NOCHANGEPAGE 2
#define PSNRET_MESSAGEHANDLED 3

// Messages to the sheet.
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_SETTITLEA (WM_USER + 111)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_SETCURSELID (WM_USER + 114)
#define PSM_SETFINISHTEXTA (WM_USER + 115)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_INSERTPAGE (WM_USER + 119)
#define PSM_SETHEADERTITLEA (WM_USER + 125)
#define PSM_SETHEADERSUBTITLEA (WM_USER + 127)
#define PSM_HWNDTOINDEX (WM_USER + 129)
#define PSM_INDEXTOHWND (WM_USER + 130)
#define PSM_PAGETOINDEX (WM_USER + 131)
#define PSM_INDEXTOPAGE (WM_USER + 132)
#define PSM_IDTOINDEX (WM_USER + 133)
#define PSM_INDEXTOID (WM_USER + 134)
#define PSM_GETRESULT (WM_USER + 135)
// The plain names stand for the ANSI messages whatever the build's character set, so the text
// passed is a char string.
#define PSM_SETTITLE PSM_SETTITLEA
#define PSM_SETFINISHTEXT PSM_SETFINISHTEXTA

// PSM_SETWIZBUTTONS
#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008

// PSM_PRESSBUTTON
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6
// The highest button index, not the number of buttons: there are seven, 0 to 6.
#define PSBTN_MAX 6

// What a sheet answers when PSM_RESTARTWINDOWS or PSM_REBOOTSYSTEM was sent.
#define ID_PSRESTARTWINDOWS 0x2
// 0x2 | 0x1 is 3, so a bit test for ID_PSRESTARTWINDOWS also matches a reboot; compare for
// equality to tell them apart.
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

// PSM_ messages by macro.
#define PropSheet_SetCurSel(hDlg, hpage, index) \
    SendMessageA(hDlg, PSM_SETCURSEL, (WPARAM)(index), (LPARAM)(hpage))
#define PropSheet_Changed(hDlg, hwnd) SendMessageA(hDlg, PSM_CHANGED, (WPARAM)(hwnd), 0L)
#define PropSheet_UnChanged(hDlg, hwnd) SendMessageA(hDlg, PSM_UNCHANGED, (WPARAM)(hwnd), 0L)
// Posted, not sent: the macro returns before the sheet acts, and its result tells only whether the
// message was queued.
#define PropSheet_CancelToClose(hDlg) PostMessageA(hDlg, PSM_CANCELTOCLOSE, 0, 0L)
#define PropSheet_QuerySiblings(hDlg, wParam, lParam) \
    SendMessageA(hDlg, PSM_QUERYSIBLINGS, (WPARAM)(wParam), (LPARAM)(lParam))
#define PropSheet_SetTitle(hDlg, wStyle, lpszText) \
    SendMessageA(hDlg, PSM_SETTITLEA, (WPARAM)(wStyle), (LPARAM)(LPCSTR)(lpszText))
// Posted as well, with the PSWIZB_ bits in lParam rather than wParam.
#define PropSheet_SetWizButtons(hDlg, dwFlags) PostMessageA(hDlg, PSM_SETWIZBUTTONS, 0, (LPARAM)(dwFlags))
#define PropSheet_PressButton(hDlg, iButton) PostMessageA(hDlg, PSM_PRESSBUTTON, (WPARAM)(iButton), 0)
// Sent, so the text need only stay valid until the call returns.
#define PropSheet_SetFinishText(hDlg, lpszText) SendMessageA(hDlg, PSM_SETFINISHTEXTA, 0, (LPARAM)(lpszText))
#define PropSheet_GetTabControl(hDlg) (HWND) SendMessageA(hDlg, PSM_GETTABCONTROL, 0, 0)
#define PropSheet_GetCurrentPageHwnd(hDlg) (HWND) SendMessageA(hDlg, PSM_GETCURRENTPAGEHWND, 0, 0L)
#define PropSheet_IsDialogMessage(hDlg, pMsg) (BOOL) SendMessageA(hDlg, PSM_ISDIALOGMESSAGE, 0, (LPARAM)(pMsg))
#define PropSheet_HwndToIndex(hDlg, hwnd) (int)SendMessageA(hDlg, PSM_HWNDTOINDEX, (WPARAM)(hwnd), 0)
#define PropSheet_IndexToHwnd(hDlg, i) (HWND) SendMessageA(hDlg, PSM_INDEXTOHWND, (WPARAM)(i), 0)
// The id travels in lParam, unlike the index in PropSheet_IndexToId, which travels in wParam.
#define PropSheet_IdToIndex(hDlg, id) (int)SendMessageA(hDlg, PSM_IDTOINDEX, 0, (LPARAM)(id))
#define PropSheet_IndexToId(hDlg, i) SendMessageA(hDlg, PSM_INDEXTOID, (WPARAM)(i), 0)
#define PropSheet_GetResult(hDlg) SendMessageA(hDlg, PSM_GETRESULT, 0, 0)
