// Clipping of device contexts: the clip region, the meta region and the
// queries of what a DC may draw on.  Included by <wingdi.h> after the
// region declarations (RGN_* modes, NULLREGION/SIMPLEREGION/COMPLEXREGION).
//
// Clip and meta regions are held in device coordinates relative to the DC
// (the coordinates LPtoDP gives).  Drawing touches the pixels that lie in
// the DC's device area (its surface, its visible region) and in the clip
// and meta regions when they exist; the functions that report a region's
// kind report the kind of that drawable area.
#pragma once
#include <windef.h>
#include <platform/export.h>

// GetRandomRgn regions.
#define CLIPRGN 1  // the clip region (SelectClipRgn, IntersectClipRect, ...)
#define METARGN 2  // the meta region (SetMetaRgn)
#define APIRGN 3   // the intersection of the clip and the meta region
#define SYSRGN 4   // the visible region, in surface coordinates

extern "C" {
PLATFORM_API int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn);
PLATFORM_API int WINAPI ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
PLATFORM_API int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API int WINAPI OffsetClipRgn(HDC hdc, int x, int y);
PLATFORM_API int WINAPI GetClipBox(HDC hdc, LPRECT lprect);
PLATFORM_API int WINAPI GetClipRgn(HDC hdc, HRGN hrgn);
PLATFORM_API int WINAPI SetMetaRgn(HDC hdc);
PLATFORM_API int WINAPI GetMetaRgn(HDC hdc, HRGN hrgn);
PLATFORM_API int WINAPI GetRandomRgn(HDC hdc, HRGN hrgn, INT i);
PLATFORM_API BOOL WINAPI RectVisible(HDC hdc, const RECT* lprect);
PLATFORM_API BOOL WINAPI PtVisible(HDC hdc, int x, int y);
}
