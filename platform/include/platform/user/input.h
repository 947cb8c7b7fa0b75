// Keyboard focus, activation, capture, keyboard and mouse state, cursors, the caret.
#pragma once
#include <platform/user/window.h>

// WM_MOUSEACTIVATE answers
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// Keystroke flags: the high word of a key message's lParam.
#define KF_EXTENDED 0x0100
#define KF_DLGMODE 0x0800
#define KF_MENUMODE 0x1000
#define KF_ALTDOWN 0x2000
#define KF_REPEAT 0x4000
#define KF_UP 0x8000

// MapVirtualKey
#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
#define MAPVK_VSC_TO_VK_EX 3
#define MAPVK_VK_TO_VSC_EX 4

// VkKeyScan shift state (high byte)
// 1: Shift, 2: Ctrl, 4: Alt.

// WM_SIZING wParam: the edge being dragged
#define WMSZ_LEFT 1
#define WMSZ_RIGHT 2
#define WMSZ_TOP 3
#define WMSZ_TOPLEFT 4
#define WMSZ_TOPRIGHT 5
#define WMSZ_BOTTOM 6
#define WMSZ_BOTTOMLEFT 7
#define WMSZ_BOTTOMRIGHT 8

// TrackMouseEvent
#define TME_HOVER 0x00000001
#define TME_LEAVE 0x00000002
#define TME_NONCLIENT 0x00000010
#define TME_QUERY 0x40000000
#define TME_CANCEL 0x80000000
#define HOVER_DEFAULT 0xFFFFFFFF

typedef struct tagTRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
} TRACKMOUSEEVENT, *LPTRACKMOUSEEVENT;

// GetGUIThreadInfo
#define GUI_CARETBLINKING 0x00000001
#define GUI_INMOVESIZE 0x00000002
#define GUI_INMENUMODE 0x00000004
#define GUI_SYSTEMMENUMODE 0x00000008
#define GUI_POPUPMENUMODE 0x00000010

typedef struct tagGUITHREADINFO {
    DWORD cbSize;
    DWORD flags;
    HWND hwndActive;
    HWND hwndFocus;
    HWND hwndCapture;
    HWND hwndMenuOwner;
    HWND hwndMoveSize;
    HWND hwndCaret;
    RECT rcCaret;
} GUITHREADINFO, *PGUITHREADINFO, *LPGUITHREADINFO;

#ifdef __cplusplus
extern "C" {
#endif

// Focus and activation.  The active window is a top-level window of the
// application; focus is the active window or one of its descendants.
PLATFORM_API HWND WINAPI SetFocus(HWND hWnd);
PLATFORM_API HWND WINAPI GetFocus(void);
PLATFORM_API HWND WINAPI SetActiveWindow(HWND hWnd);
PLATFORM_API HWND WINAPI GetActiveWindow(void);
PLATFORM_API BOOL WINAPI SetForegroundWindow(HWND hWnd);
PLATFORM_API HWND WINAPI GetForegroundWindow(void);
PLATFORM_API BOOL WINAPI GetGUIThreadInfo(DWORD idThread, PGUITHREADINFO pgui);

// Mouse capture.
PLATFORM_API HWND WINAPI SetCapture(HWND hWnd);
PLATFORM_API BOOL WINAPI ReleaseCapture(void);
PLATFORM_API HWND WINAPI GetCapture(void);

// The keyboard: key state (of the calling thread as of the last message it
// read, or as the hardware is now), the US layout.
PLATFORM_API SHORT WINAPI GetKeyState(int nVirtKey);
PLATFORM_API SHORT WINAPI GetAsyncKeyState(int vKey);
PLATFORM_API BOOL WINAPI GetKeyboardState(PBYTE lpKeyState);
PLATFORM_API BOOL WINAPI SetKeyboardState(LPBYTE lpKeyState);
PLATFORM_API UINT WINAPI MapVirtualKeyA(UINT uCode, UINT uMapType);
PLATFORM_API SHORT WINAPI VkKeyScanA(CHAR ch);
PLATFORM_API int WINAPI ToAscii(UINT uVirtKey, UINT uScanCode, const BYTE* lpKeyState, LPWORD lpChar, UINT uFlags);
PLATFORM_API int WINAPI GetKeyNameTextA(LONG lParam, LPSTR lpString, int cchSize);
PLATFORM_API HKL WINAPI GetKeyboardLayout(DWORD idThread);

// The mouse.
PLATFORM_API BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
PLATFORM_API BOOL WINAPI GetCursorPos(LPPOINT lpPoint);
PLATFORM_API BOOL WINAPI SetCursorPos(int X, int Y);
PLATFORM_API BOOL WINAPI DragDetect(HWND hwnd, POINT pt);

// Cursors (LoadCursor, CreateCursor and DestroyCursor are in the GDI
// layer's icons.h).
PLATFORM_API HCURSOR WINAPI SetCursor(HCURSOR hCursor);
PLATFORM_API HCURSOR WINAPI GetCursor(void);
PLATFORM_API int WINAPI ShowCursor(BOOL bShow);
PLATFORM_API BOOL WINAPI ClipCursor(const RECT* lpRect);
PLATFORM_API BOOL WINAPI GetClipCursor(LPRECT lpRect);

// The caret: one per thread, in the window that created it.
PLATFORM_API BOOL WINAPI CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
PLATFORM_API BOOL WINAPI DestroyCaret(void);
PLATFORM_API BOOL WINAPI ShowCaret(HWND hWnd);
PLATFORM_API BOOL WINAPI HideCaret(HWND hWnd);
PLATFORM_API BOOL WINAPI SetCaretPos(int X, int Y);
PLATFORM_API BOOL WINAPI GetCaretPos(LPPOINT lpPoint);
PLATFORM_API UINT WINAPI GetCaretBlinkTime(void);
PLATFORM_API BOOL WINAPI SetCaretBlinkTime(UINT uMSeconds);

// uType: 0xFFFFFFFF, MB_OK, MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK.
PLATFORM_API BOOL WINAPI MessageBeep(UINT uType);

#ifdef __cplusplus
}

inline UINT MapVirtualKey(UINT code, UINT type) { return MapVirtualKeyA(code, type); }
inline SHORT VkKeyScan(CHAR ch) { return VkKeyScanA(ch); }
inline int GetKeyNameText(LONG lParam, LPSTR s, int n) { return GetKeyNameTextA(lParam, s, n); }
#endif

// A cursor is an icon object: copying one is copying the icon (CopyIcon of
// the GDI layer's icons.h).
#define CopyCursor(pcur) ((HCURSOR)CopyIcon((HICON)(pcur)))
