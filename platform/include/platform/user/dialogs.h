// Dialog boxes and the dialog manager.
#pragma once
#include <platform/user/window.h>

// ---------------------------------------------------------------------------
// Templates: the platform's binary forms.  A DLGTEMPLATE (or a
// DLGTEMPLATEEX, which starts with the WORDs 1, 0xFFFF) is followed by the
// menu, class and title (each 0x0000, 0xFFFF + ordinal, or a UTF-16
// string), the font when DS_SETFONT is set, and the items, each aligned on
// a DWORD.
// ---------------------------------------------------------------------------
#pragma pack(push, 2)
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
} DLGTEMPLATE;
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
} DLGITEMTEMPLATE;
#pragma pack(pop)
typedef DLGTEMPLATE* LPDLGTEMPLATEA;
typedef DLGTEMPLATE* LPDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;
typedef DLGITEMTEMPLATE* PDLGITEMTEMPLATEA;
typedef DLGITEMTEMPLATE* LPDLGITEMTEMPLATE;

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// The dialog class and the bytes its windows keep for the dialog manager.
// The class is named "#32770" (what GetClassName answers for dialogs);
// WC_DIALOG names it by that string, which every function taking a class
// name accepts.  The 32-bit DWL_ names are the same offsets as the DWLP_
// names here.
#define WC_DIALOG "#32770"
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC (DWLP_MSGRESULT + (int)sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + (int)sizeof(DLGPROC))
#define DWL_MSGRESULT DWLP_MSGRESULT
#define DWL_DLGPROC DWLP_DLGPROC
#define DWL_USER DWLP_USER
#define DLGWINDOWEXTRA (DWLP_USER + (int)sizeof(LONG_PTR) + 24)

// Dialog messages
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// DM_GETDEFID's high word when a default push button exists.
#define DC_HASDEFID 0x534B

// WM_GETDLGCODE answers
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Message filter codes (CallMsgFilter, WH_MSGFILTER)
#ifndef MSGF_DIALOGBOX
#define MSGF_DIALOGBOX 0
#endif
#ifndef MSGF_MESSAGEBOX
#define MSGF_MESSAGEBOX 1
#endif

#ifdef __cplusplus
extern "C" {
#endif

PLATFORM_API HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                            DLGPROC lpDialogFunc, LPARAM dwInitParam);
PLATFORM_API HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate,
                                                    HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
PLATFORM_API INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                            DLGPROC lpDialogFunc, LPARAM dwInitParam);
PLATFORM_API INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate,
                                                    HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
PLATFORM_API BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult);
PLATFORM_API LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg);
PLATFORM_API HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
PLATFORM_API HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
PLATFORM_API LONG WINAPI GetDialogBaseUnits(void);
PLATFORM_API BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect);
PLATFORM_API BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
PLATFORM_API UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax);
PLATFORM_API BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
PLATFORM_API UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
PLATFORM_API BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
PLATFORM_API UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton);
PLATFORM_API BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
PLATFORM_API LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);

#ifdef __cplusplus
}

inline HWND CreateDialogParam(HINSTANCE h, LPCSTR n, HWND p, DLGPROC f, LPARAM l) {
    return CreateDialogParamA(h, n, p, f, l);
}
inline HWND CreateDialogA(HINSTANCE h, LPCSTR n, HWND p, DLGPROC f) { return CreateDialogParamA(h, n, p, f, 0); }
inline HWND CreateDialog(HINSTANCE h, LPCSTR n, HWND p, DLGPROC f) { return CreateDialogParamA(h, n, p, f, 0); }
inline HWND CreateDialogIndirectParam(HINSTANCE h, LPCDLGTEMPLATEA t, HWND p, DLGPROC f, LPARAM l) {
    return CreateDialogIndirectParamA(h, t, p, f, l);
}
inline HWND CreateDialogIndirectA(HINSTANCE h, LPCDLGTEMPLATEA t, HWND p, DLGPROC f) {
    return CreateDialogIndirectParamA(h, t, p, f, 0);
}
inline HWND CreateDialogIndirect(HINSTANCE h, LPCDLGTEMPLATEA t, HWND p, DLGPROC f) {
    return CreateDialogIndirectParamA(h, t, p, f, 0);
}
inline INT_PTR DialogBoxParam(HINSTANCE h, LPCSTR n, HWND p, DLGPROC f, LPARAM l) {
    return DialogBoxParamA(h, n, p, f, l);
}
inline INT_PTR DialogBoxA(HINSTANCE h, LPCSTR n, HWND p, DLGPROC f) { return DialogBoxParamA(h, n, p, f, 0); }
inline INT_PTR DialogBox(HINSTANCE h, LPCSTR n, HWND p, DLGPROC f) { return DialogBoxParamA(h, n, p, f, 0); }
inline INT_PTR DialogBoxIndirectParam(HINSTANCE h, LPCDLGTEMPLATEA t, HWND p, DLGPROC f, LPARAM l) {
    return DialogBoxIndirectParamA(h, t, p, f, l);
}
inline INT_PTR DialogBoxIndirectA(HINSTANCE h, LPCDLGTEMPLATEA t, HWND p, DLGPROC f) {
    return DialogBoxIndirectParamA(h, t, p, f, 0);
}
inline INT_PTR DialogBoxIndirect(HINSTANCE h, LPCDLGTEMPLATEA t, HWND p, DLGPROC f) {
    return DialogBoxIndirectParamA(h, t, p, f, 0);
}
inline LRESULT DefDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefDlgProcA(h, m, w, l); }
inline BOOL IsDialogMessage(HWND h, LPMSG m) { return IsDialogMessageA(h, m); }
inline BOOL SetDlgItemText(HWND h, int id, LPCSTR s) { return SetDlgItemTextA(h, id, s); }
inline UINT GetDlgItemText(HWND h, int id, LPSTR s, int n) { return GetDlgItemTextA(h, id, s, n); }
inline LRESULT SendDlgItemMessage(HWND h, int id, UINT m, WPARAM w, LPARAM l) {
    return SendDlgItemMessageA(h, id, m, w, l);
}
#endif
