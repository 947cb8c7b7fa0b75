// Device contexts: creation, capabilities, saved states, selection and the
// drawing attributes.  Included by <wingdi.h>.
#pragma once
#include <windef.h>
#include <platform/export.h>
#include <platform/gdi/devmode.h>
#include <platform/gdi/palette.h>

// GetDeviceCaps indices.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SCALINGFACTORX 114
#define SCALINGFACTORY 115
#define VREFRESH 116
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define BLTALIGNMENT 119
#define SHADEBLENDCAPS 120
#define COLORMGMTCAPS 121

// TECHNOLOGY values.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define DT_DISPFILE 6

// RASTERCAPS bits.
#define RC_BITBLT 1
#define RC_BANDING 2
#define RC_SCALING 4
#define RC_BITMAP64 8
#define RC_GDI20_OUTPUT 0x0010
#define RC_GDI20_STATE 0x0020
#define RC_SAVEBITMAP 0x0040
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000
#define RC_OP_DX_OUTPUT 0x4000
#define RC_DEVBITS 0x8000

// CURVECAPS, LINECAPS, POLYGONALCAPS, TEXTCAPS, SHADEBLENDCAPS bits.
#define CC_NONE 0
#define CC_CIRCLES 1
#define CC_PIE 2
#define CC_CHORD 4
#define CC_ELLIPSES 8
#define CC_WIDE 16
#define CC_STYLED 32
#define CC_WIDESTYLED 64
#define CC_INTERIORS 128
#define CC_ROUNDRECT 256
#define LC_NONE 0
#define LC_POLYLINE 2
#define LC_MARKER 4
#define LC_POLYMARKER 8
#define LC_WIDE 16
#define LC_STYLED 32
#define LC_WIDESTYLED 64
#define LC_INTERIORS 128
#define PC_NONE 0
#define PC_POLYGON 1
#define PC_RECTANGLE 2
#define PC_WINDPOLYGON 4
#define PC_TRAPEZOID 4
#define PC_SCANLINE 8
#define PC_WIDE 16
#define PC_STYLED 32
#define PC_WIDESTYLED 64
#define PC_INTERIORS 128
#define PC_POLYPOLYGON 256
#define PC_PATHS 512
#define TC_OP_CHARACTER 0x00000001
#define TC_OP_STROKE 0x00000002
#define TC_CP_STROKE 0x00000004
#define TC_CR_90 0x00000008
#define TC_CR_ANY 0x00000010
#define TC_SF_X_YINDEP 0x00000020
#define TC_SA_DOUBLE 0x00000040
#define TC_SA_INTEGER 0x00000080
#define TC_SA_CONTIN 0x00000100
#define TC_EA_DOUBLE 0x00000200
#define TC_IA_ABLE 0x00000400
#define TC_UA_ABLE 0x00000800
#define TC_SO_ABLE 0x00001000
#define TC_RA_ABLE 0x00002000
#define TC_VA_ABLE 0x00004000
#define TC_RESERVED 0x00008000
#define TC_SCROLLBLT 0x00010000
#define SB_NONE 0x00000000
#define SB_CONST_ALPHA 0x00000001
#define SB_PIXEL_ALPHA 0x00000002
#define SB_PREMULT_ALPHA 0x00000004
#define SB_GRAD_RECT 0x00000010
#define SB_GRAD_TRI 0x00000020

// Text alignment (SetTextAlign).
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_RTLREADING 256
#define TA_MASK (TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING)
#define VTA_BASELINE TA_BASELINE
#define VTA_LEFT TA_BOTTOM
#define VTA_RIGHT TA_TOP
#define VTA_CENTER TA_CENTER
#define VTA_BOTTOM TA_RIGHT
#define VTA_TOP TA_LEFT
#define GDI_ERROR_ALIGN GDI_ERROR

// Arc direction, graphics mode, world transform modes, relative mode.
#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2
#define GM_COMPATIBLE 1
#define GM_ADVANCED 2
#define GM_LAST 2
#define MWT_IDENTITY 1
#define MWT_LEFTMULTIPLY 2
#define MWT_RIGHTMULTIPLY 3
#define ABSOLUTE 1
#define RELATIVE 2

// SetMapperFlags.
#define ASPECT_FILTERING 0x0001

// Device-context layout.
#define LAYOUT_RTL 0x00000001
#define LAYOUT_BITMAPORIENTATIONPRESERVED 0x00000008

typedef BOOL(CALLBACK* ABORTPROC)(HDC, int);

// GetSystemPaletteUse / SetSystemPaletteUse.
#define SYSPAL_ERROR 0
#define SYSPAL_STATIC 1
#define SYSPAL_NOSTATIC 2
#define SYSPAL_NOSTATIC256 3

// COLORMGMTCAPS values.
#define CM_NONE 0x00000000
#define CM_DEVICE_ICM 0x00000001
#define CM_GAMMA_RAMP 0x00000002
#define CM_CMYK_COLOR 0x00000004

extern "C" {
// Creation and deletion.  A NULL hdc makes a memory DC compatible with the
// screen.  CreateDC/CreateIC name the display ("DISPLAY" as driver or
// device) or a printer of the catalogue (the device name; the driver is
// "WINSPOOL" or anything else).
PLATFORM_API HDC WINAPI CreateCompatibleDC(HDC hdc);
PLATFORM_API HDC WINAPI CreateDCA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort,
                                  const DEVMODEA* pdm);
PLATFORM_API HDC WINAPI CreateDCW(LPCWSTR pwszDriver, LPCWSTR pwszDevice, LPCWSTR pszPort,
                                  const DEVMODEW* pdm);
PLATFORM_API HDC WINAPI CreateICA(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort,
                                  const DEVMODEA* pdm);
PLATFORM_API HDC WINAPI CreateICW(LPCWSTR pszDriver, LPCWSTR pszDevice, LPCWSTR pszPort,
                                  const DEVMODEW* pdm);
PLATFORM_API BOOL WINAPI DeleteDC(HDC hdc);
PLATFORM_API HDC WINAPI ResetDCA(HDC hdc, const DEVMODEA* lpdm);
PLATFORM_API HDC WINAPI ResetDCW(HDC hdc, const DEVMODEW* lpdm);
PLATFORM_API BOOL WINAPI GetDCOrgEx(HDC hdc, LPPOINT lppt);

// Capabilities.
PLATFORM_API int WINAPI GetDeviceCaps(HDC hdc, int index);

// Saved states.
PLATFORM_API int WINAPI SaveDC(HDC hdc);
PLATFORM_API BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC);

// Selection.
PLATFORM_API HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
PLATFORM_API HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type);

// Attributes.  Each setter answers the previous value.
PLATFORM_API COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF WINAPI GetTextColor(HDC hdc);
PLATFORM_API COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF WINAPI GetBkColor(HDC hdc);
PLATFORM_API int WINAPI SetBkMode(HDC hdc, int mode);
PLATFORM_API int WINAPI GetBkMode(HDC hdc);
PLATFORM_API int WINAPI SetROP2(HDC hdc, int rop2);
PLATFORM_API int WINAPI GetROP2(HDC hdc);
PLATFORM_API int WINAPI SetPolyFillMode(HDC hdc, int mode);
PLATFORM_API int WINAPI GetPolyFillMode(HDC hdc);
PLATFORM_API int WINAPI SetStretchBltMode(HDC hdc, int mode);
PLATFORM_API int WINAPI GetStretchBltMode(HDC hdc);
PLATFORM_API UINT WINAPI SetTextAlign(HDC hdc, UINT align);
PLATFORM_API UINT WINAPI GetTextAlign(HDC hdc);
// SetTextCharacterExtra and GetTextCharacterExtra answer 0x80000000 on failure.
PLATFORM_API int WINAPI SetTextCharacterExtra(HDC hdc, int extra);
PLATFORM_API int WINAPI GetTextCharacterExtra(HDC hdc);
PLATFORM_API BOOL WINAPI SetTextJustification(HDC hdc, int extra, int count);
PLATFORM_API DWORD WINAPI SetMapperFlags(HDC hdc, DWORD flags);
PLATFORM_API int WINAPI SetArcDirection(HDC hdc, int dir);
PLATFORM_API int WINAPI GetArcDirection(HDC hdc);
PLATFORM_API BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT lppt);
PLATFORM_API BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
PLATFORM_API COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF WINAPI GetDCBrushColor(HDC hdc);
PLATFORM_API COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color);
PLATFORM_API COLORREF WINAPI GetDCPenColor(HDC hdc);
PLATFORM_API int WINAPI SetRelAbs(HDC hdc, int mode);
PLATFORM_API int WINAPI GetRelAbs(HDC hdc, DWORD dwIgnore);

// Palettes on device contexts.
PLATFORM_API HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
PLATFORM_API UINT WINAPI RealizePalette(HDC hdc);
PLATFORM_API COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color);
PLATFORM_API UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);
PLATFORM_API UINT WINAPI GetSystemPaletteUse(HDC hdc);
PLATFORM_API UINT WINAPI SetSystemPaletteUse(HDC hdc, UINT use);
PLATFORM_API BOOL WINAPI UpdateColors(HDC hdc);
}

inline HDC CreateDC(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA* pdm) {
    return CreateDCA(pszDriver, pszDevice, pszPort, pdm);
}
inline HDC CreateIC(LPCSTR pszDriver, LPCSTR pszDevice, LPCSTR pszPort, const DEVMODEA* pdm) {
    return CreateICA(pszDriver, pszDevice, pszPort, pdm);
}
inline HDC ResetDC(HDC hdc, const DEVMODEA* lpdm) { return ResetDCA(hdc, lpdm); }
