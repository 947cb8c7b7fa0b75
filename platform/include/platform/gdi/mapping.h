// Coordinate spaces of device contexts: the mapping mode, the window and
// viewport origins and extents, the world transform, and the conversion of
// points between logical and device coordinates.  Included by <wingdi.h>
// (the MM_* mode numbers come with the metafile types, GM_* and MWT_* with
// the device-context constants, both included before this header).
//
// Page space to device space, for every mode but MM_TEXT:
//   device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg
// MM_TEXT uses the origins only (one logical unit is one device pixel).
//
// The fixed modes express their scale per inch of the device's LOGPIXELSX /
// LOGPIXELSY rather than from HORZSIZE/HORZRES: their window extents are the
// mode's units per inch (MM_LOMETRIC 254, MM_HIMETRIC 2540, MM_LOENGLISH 100,
// MM_HIENGLISH 1000, MM_TWIPS 1440) and their viewport extents
// (LOGPIXELSX, -LOGPIXELSY), so that y grows upwards.  Counting per logical
// inch keeps MM_TWIPS exact (15 twips to the pixel at 96 dpi) on every
// device, which layout measured on one device and drawn on another relies
// on.  MM_ISOTROPIC makes a logical unit equally long in x and y by the same
// LOGPIXELSX : LOGPIXELSY aspect.
#pragma once
#include <windef.h>
#include <platform/export.h>

extern "C" {
// Mapping mode and page space.
PLATFORM_API int WINAPI SetMapMode(HDC hdc, int iMode);
PLATFORM_API int WINAPI GetMapMode(HDC hdc);
PLATFORM_API BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
PLATFORM_API BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
PLATFORM_API BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
PLATFORM_API BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE lpsize);
PLATFORM_API BOOL WINAPI ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz);
PLATFORM_API BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE lpsz);
PLATFORM_API BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE lpsize);
PLATFORM_API BOOL WINAPI ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE lpsz);

// Points between logical and (DC-relative) device coordinates, through the
// world transform and the page mapping.
PLATFORM_API BOOL WINAPI LPtoDP(HDC hdc, LPPOINT lppt, int c);
PLATFORM_API BOOL WINAPI DPtoLP(HDC hdc, LPPOINT lppt, int c);

// World transform (GM_ADVANCED only).
PLATFORM_API int WINAPI SetGraphicsMode(HDC hdc, int iMode);
PLATFORM_API int WINAPI GetGraphicsMode(HDC hdc);
PLATFORM_API BOOL WINAPI SetWorldTransform(HDC hdc, const XFORM* lpxf);
PLATFORM_API BOOL WINAPI GetWorldTransform(HDC hdc, LPXFORM lpxf);
PLATFORM_API BOOL WINAPI ModifyWorldTransform(HDC hdc, const XFORM* lpxf, DWORD mode);
PLATFORM_API BOOL WINAPI CombineTransform(LPXFORM lpxfOut, const XFORM* lpxf1, const XFORM* lpxf2);
}
