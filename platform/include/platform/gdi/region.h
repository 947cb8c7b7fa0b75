// Regions: the public declarations of HRGN objects and of the region
// functions that need no device context.  Included by <wingdi.h>.
#pragma once
#include <windef.h>
#include <platform/export.h>

// CombineRgn modes.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
#define RGN_MIN RGN_AND
#define RGN_MAX RGN_COPY

// Region kinds, as CombineRgn, OffsetRgn, GetRgnBox and the clipping
// functions report them.  ERROR is also the failure value of those calls.
#ifndef ERROR
#define ERROR 0
#endif
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

// Polygon fill modes (CreatePolygonRgn, CreatePolyPolygonRgn, and later
// SetPolyFillMode).
#define ALTERNATE 1
#define WINDING 2
#define POLYFILL_LAST 2

// RGNDATAHEADER.iType
#define RDH_RECTANGLES 1

typedef struct _RGNDATAHEADER {
    DWORD dwSize;    // sizeof(RGNDATAHEADER), 32
    DWORD iType;     // RDH_RECTANGLES
    DWORD nCount;    // number of RECTs in Buffer
    DWORD nRgnSize;  // bytes of RECTs in Buffer (may be 0 on input)
    RECT rcBound;    // bounding box of the region
} RGNDATAHEADER, *PRGNDATAHEADER;

typedef struct _RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];  // nCount RECTs, in y-x band order
} RGNDATA, *PRGNDATA, *LPRGNDATA;

extern "C" {
PLATFORM_API HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2);
PLATFORM_API HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect);
PLATFORM_API HRGN WINAPI CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
PLATFORM_API HRGN WINAPI CreateEllipticRgn(int x1, int y1, int x2, int y2);
PLATFORM_API HRGN WINAPI CreateEllipticRgnIndirect(const RECT* lprect);
PLATFORM_API HRGN WINAPI CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode);
PLATFORM_API HRGN WINAPI CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode);
PLATFORM_API HRGN WINAPI ExtCreateRegion(const XFORM* lpx, DWORD nCount, const RGNDATA* lpData);
PLATFORM_API int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
PLATFORM_API int WINAPI OffsetRgn(HRGN hrgn, int x, int y);
PLATFORM_API BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
PLATFORM_API BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y);
PLATFORM_API BOOL WINAPI RectInRegion(HRGN hrgn, const RECT* lprect);
PLATFORM_API int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc);
PLATFORM_API BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2);
PLATFORM_API DWORD WINAPI GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData);
}
