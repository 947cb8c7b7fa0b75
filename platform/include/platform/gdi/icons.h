// Icons and cursors (HICON, HCURSOR) and image loading: creating icons from
// bitmaps and from icon resources, loading icons, cursors and bitmaps from a
// module's resources or from .ico/.cur/.bmp files, copying and resizing
// images, and the system icons and cursors.
#pragma once
#include <windef.h>
#include <platform/resources/resources.h>

// What GetIconInfo reports and CreateIconIndirect takes.
typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

// Image types of LoadImage and CopyImage.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define IMAGE_ENHMETAFILE 3

// LoadImage, CopyImage, CreateIconFromResourceEx and
// LookupIconIdFromDirectoryEx flags.
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_COLOR 0x00000002
#define LR_COPYRETURNORG 0x00000004
#define LR_COPYDELETEORG 0x00000008
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_VGACOLOR 0x00000080
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
#define LR_COPYFROMRESOURCE 0x00004000
#define LR_SHARED 0x00008000

// The system icons (LoadIcon with a NULL instance).
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// The system cursors (LoadCursor with a NULL instance).
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

// DrawIconEx flags: DI_NORMAL ANDs the mask and XORs the image (icons with
// per-pixel alpha are blended); DI_MASK or DI_IMAGE alone copies that one.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008
#define DI_NOMIRROR 0x0010

extern "C" {
// Draws at the logical point (X, Y) at the system icon size.
PLATFORM_API BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
// cxWidth/cyWidth are logical; 0 takes the icon's own size, or the system
// size with DI_DEFAULTSIZE.  With hbrFlickerFreeDraw the icon is drawn into
// an off-screen picture filled with that brush, which then replaces the
// destination area.  istepIfAniCur is ignored: no icon here is animated.
PLATFORM_API BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                                    UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags);

// Icons and cursors made from bitmaps.  The bitmaps are copied: the caller
// keeps and deletes its own.  A NULL hbmColor makes a monochrome icon whose
// hbmMask holds the AND mask above the XOR image (double height).
PLATFORM_API HICON WINAPI CreateIconIndirect(PICONINFO piconinfo);
// Monochrome (1 plane, 1 bit) or colour AND/XOR bits, rows padded to 16 bits.
PLATFORM_API HICON WINAPI CreateIcon(HINSTANCE hInstance, int nWidth, int nHeight, BYTE cPlanes, BYTE cBitsPixel,
                                     const BYTE* lpbANDbits, const BYTE* lpbXORbits);
PLATFORM_API HCURSOR WINAPI CreateCursor(HINSTANCE hInst, int xHotSpot, int yHotSpot, int nWidth, int nHeight,
                                         const void* pvANDPlane, const void* pvXORPlane);
// Fills piconinfo with NEW bitmaps (the caller deletes hbmMask and hbmColor).
PLATFORM_API BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo);
// Shared icons and cursors (LoadIcon, LoadCursor, LR_SHARED) are not
// destroyed; the call succeeds.
PLATFORM_API BOOL WINAPI DestroyIcon(HICON hIcon);
PLATFORM_API BOOL WINAPI DestroyCursor(HCURSOR hCursor);
PLATFORM_API HICON WINAPI CopyIcon(HICON hIcon);

// The data of one RT_ICON / RT_CURSOR resource (a PNG or a DIB with XOR
// bits and AND mask; a cursor begins with its hot spot).  dwVer must be
// 0x00020000 or 0x00030000.
PLATFORM_API HICON WINAPI CreateIconFromResource(PBYTE presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer);
PLATFORM_API HICON WINAPI CreateIconFromResourceEx(PBYTE presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer,
                                                   int cxDesired, int cyDesired, UINT Flags);
// The RT_ICON / RT_CURSOR id that best fits the size in an RT_GROUP_ICON /
// RT_GROUP_CURSOR resource; 0 when there is none.
PLATFORM_API int WINAPI LookupIconIdFromDirectory(PBYTE presbits, BOOL fIcon);
PLATFORM_API int WINAPI LookupIconIdFromDirectoryEx(PBYTE presbits, BOOL fIcon, int cxDesired, int cyDesired,
                                                    UINT Flags);

PLATFORM_API HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
PLATFORM_API HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);
PLATFORM_API HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
PLATFORM_API HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName);
PLATFORM_API HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
PLATFORM_API HANDLE WINAPI LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad);
PLATFORM_API HANDLE WINAPI CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags);

// The nIconIndex-th icon group of a loaded module (by its file name) or the
// icon of an .ico file; nIconIndex (UINT)-1 gives the number of icons.
// NULL when there is no such icon, (HICON)1 for a file that holds none.
PLATFORM_API HICON WINAPI ExtractIconA(HINSTANCE hInst, LPCSTR pszExeFileName, UINT nIconIndex);
}

#define LoadIcon LoadIconA
#define LoadCursor LoadCursorA
#define LoadImage LoadImageA
#define ExtractIcon ExtractIconA
