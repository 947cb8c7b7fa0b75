// The graphics device interface: device contexts, drawing objects, bitmaps,
// regions, fonts and text, metafiles, palettes and printing.
#pragma once
#include <windef.h>
#include <winerror.h>

// Object types, as GetObjectType reports them.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13
#define OBJ_COLORSPACE 14

#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR (0xFFFFFFFFL)
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))

// The world transform.
typedef struct tagXFORM {
    FLOAT eM11;
    FLOAT eM12;
    FLOAT eM21;
    FLOAT eM22;
    FLOAT eDx;
    FLOAT eDy;
} XFORM, *PXFORM, *LPXFORM;

// A cosmetic or geometric pen as CreatePenIndirect takes it.
typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

#include <platform/gdi/bitmap_types.h>
#include <platform/gdi/raster.h>
#include <platform/gdi/region.h>
#include <platform/gdi/font_types.h>
#include <platform/gdi/palette.h>
#include <platform/gdi/metafile_types.h>
#include <platform/gdi/devmode.h>
#include <platform/gdi/icons.h>
#include <platform/gdi/pens_brushes.h>
#include <platform/gdi/dc.h>
#include <platform/gdi/mapping.h>
#include <platform/gdi/clipping.h>
#include <platform/gdi/drawing.h>
#include <platform/gdi/blit.h>
#include <platform/gdi/text.h>
#include <platform/gdi/metafile_dc.h>
#include <platform/gdi/printing.h>

extern "C" {
PLATFORM_API BOOL WINAPI DeleteObject(HGDIOBJ ho);
PLATFORM_API DWORD WINAPI GetObjectType(HGDIOBJ h);
PLATFORM_API int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv);
PLATFORM_API int WINAPI GetObjectW(HANDLE h, int c, LPVOID pv);
}
inline int GetObject(HANDLE h, int c, LPVOID pv) { return GetObjectA(h, c, pv); }
