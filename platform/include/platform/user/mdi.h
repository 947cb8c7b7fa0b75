// The multiple-document interface: the MDI client window ("MDIClient"),
// the default procedures of frame and child windows, the MDI keyboard
// accelerators, and arranging windows (cascade, tile, icons).
//
// The messages (WM_MDICREATE ... WM_MDIREFRESHMENU) are in messages.h; the
// WS_EX_MDICHILD style is in <winuser.h>.
#pragma once
#include <platform/user/window.h>

// MDI client styles.
#define MDIS_ALLCHILDSTYLES 0x0001

// WM_MDITILE, WM_MDICASCADE, TileWindows and CascadeWindows flags.
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002
#define MDITILE_ZORDER 0x0004

// The lpCreateParams of the MDI client's CREATESTRUCT.
typedef struct tagCLIENTCREATESTRUCT {
    HANDLE hWindowMenu;
    UINT idFirstChild;
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

// WM_MDICREATE's lParam; an MDI child's CREATESTRUCT.lpCreateParams points
// to it while the child is created.
typedef struct tagMDICREATESTRUCTA {
    LPCSTR szClass;
    LPCSTR szTitle;
    HANDLE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;
} MDICREATESTRUCTA, *LPMDICREATESTRUCTA;
typedef MDICREATESTRUCTA MDICREATESTRUCT;
typedef LPMDICREATESTRUCTA LPMDICREATESTRUCT;

#ifdef __cplusplus
extern "C" {
#endif

PLATFORM_API LRESULT WINAPI DefFrameProcA(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam);
PLATFORM_API LRESULT WINAPI DefMDIChildProcA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL WINAPI TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg);
PLATFORM_API HWND WINAPI CreateMDIWindowA(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                                          int nWidth, int nHeight, HWND hWndParent, HINSTANCE hInstance,
                                          LPARAM lParam);
PLATFORM_API WORD WINAPI CascadeWindows(HWND hwndParent, UINT wHow, const RECT* lpRect, UINT cKids,
                                        const HWND* lpKids);
PLATFORM_API WORD WINAPI TileWindows(HWND hwndParent, UINT wHow, const RECT* lpRect, UINT cKids,
                                     const HWND* lpKids);
PLATFORM_API UINT WINAPI ArrangeIconicWindows(HWND hWnd);

#ifdef __cplusplus
}

inline LRESULT DefFrameProc(HWND h, HWND c, UINT m, WPARAM w, LPARAM l) { return DefFrameProcA(h, c, m, w, l); }
inline LRESULT DefMDIChildProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefMDIChildProcA(h, m, w, l); }
inline HWND CreateMDIWindow(LPCSTR c, LPCSTR t, DWORD s, int x, int y, int w, int h, HWND p, HINSTANCE i, LPARAM l) {
    return CreateMDIWindowA(c, t, s, x, y, w, h, p, i, l);
}
#endif
