// Image lists: collections of same-sized images kept side by side in one
// image bitmap (and one monochrome mask bitmap when the list is masked),
// drawn with the ILD_* styles.  Included by <commctrl.h>.
#pragma once
#include <windef.h>
#include <wingdi.h>
#include <platform/export.h>

struct _IMAGELIST;
typedef struct _IMAGELIST* HIMAGELIST;

// Special colours: no colour (transparent background, blend with the
// destination) and the default one (the list's background colour, the
// system highlight colour for blending, the top-left pixel for masks).
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L
#define CLR_HILIGHT CLR_DEFAULT

// ImageList_Create flags: a mask, and the depth of the image bitmap.
#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020
#define ILC_PALETTE 0x00000800
#define ILC_MIRROR 0x00002000
#define ILC_PERITEMMIRROR 0x00008000
#define ILC_ORIGINALSIZE 0x00010000
#define ILC_HIGHQUALITYSCALE 0x00020000

// Drawing styles.
#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020
#define ILD_ROP 0x00000040
#define ILD_BLEND25 0x00000002
#define ILD_BLEND50 0x00000004
#define ILD_OVERLAYMASK 0x00000F00
#define INDEXTOOVERLAYMASK(i) ((i) << 8)
#define ILD_PRESERVEALPHA 0x00001000
#define ILD_SCALE 0x00002000
#define ILD_DPISCALE 0x00004000
#define ILD_ASYNC 0x00008000
#define ILD_SELECTED ILD_BLEND50
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND ILD_BLEND50

// Drawing states of ImageList_DrawIndirect.
#define ILS_NORMAL 0x00000000
#define ILS_GLOW 0x00000001
#define ILS_SHADOW 0x00000002
#define ILS_SATURATE 0x00000004
#define ILS_ALPHA 0x00000008

// ImageList_Copy.
#define ILCF_MOVE 0x00000000
#define ILCF_SWAP 0x00000001

// The bitmaps of a list and the rectangle one image occupies in them.
typedef struct _IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1;
    int Unused2;
    RECT rcImage;
} IMAGEINFO, *LPIMAGEINFO;

typedef struct _IMAGELISTDRAWPARAMS {
    DWORD cbSize;
    HIMAGELIST himl;
    int i;
    HDC hdcDst;
    int x;
    int y;
    int cx;  // 0: the image's width
    int cy;  // 0: the image's height
    int xBitmap;  // the part of the image drawn starts here
    int yBitmap;
    COLORREF rgbBk;
    COLORREF rgbFg;
    UINT fStyle;
    DWORD dwRop;
    DWORD fState;
    DWORD Frame;  // ILS_ALPHA: the constant alpha
    COLORREF crEffect;
} IMAGELISTDRAWPARAMS, *LPIMAGELISTDRAWPARAMS;
// The size of the structure without the state members.
#define IMAGELISTDRAWPARAMS_V3_SIZE __builtin_offsetof(IMAGELISTDRAWPARAMS, fState)

extern "C" {
// A list of cx x cy images with room for cInitial of them, growing by
// cGrow; NULL (ERROR_INVALID_PARAMETER) for sizes that are not positive.
PLATFORM_API HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
PLATFORM_API BOOL WINAPI ImageList_Destroy(HIMAGELIST himl);
PLATFORM_API int WINAPI ImageList_GetImageCount(HIMAGELIST himl);
// Grows or shrinks the list; new images are black and opaque.
PLATFORM_API BOOL WINAPI ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount);
// Adds the images of a bitmap (as many as its width holds, at least one),
// with their mask from hbmMask (NULL: opaque).  The index of the first
// image added, or -1.
PLATFORM_API int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
// As Add, the mask made of the pixels of colour crMask (CLR_DEFAULT: the
// top-left pixel's), which are blackened in the stored image.
PLATFORM_API int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
// i == -1 adds the icon; the index of the image, or -1.
PLATFORM_API int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
PLATFORM_API BOOL WINAPI ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask);
// i == -1 removes every image.
PLATFORM_API BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i);
PLATFORM_API BOOL WINAPI ImageList_Copy(HIMAGELIST himlDst, int iDst, HIMAGELIST himlSrc, int iSrc, UINT uFlags);

PLATFORM_API BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
PLATFORM_API BOOL WINAPI ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy,
                                          COLORREF rgbBk, COLORREF rgbFg, UINT fStyle);
PLATFORM_API BOOL WINAPI ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* pimldp);

PLATFORM_API BOOL WINAPI ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo);
PLATFORM_API BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
// Changes the image size and removes every image.
PLATFORM_API BOOL WINAPI ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
// A new icon of image i drawn with the ILD_* style `flags`.
PLATFORM_API HICON WINAPI ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);
PLATFORM_API COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
PLATFORM_API COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST himl);
// Makes image iImage overlay number iOverlay (1 to 15) for
// INDEXTOOVERLAYMASK.
PLATFORM_API BOOL WINAPI ImageList_SetOverlayImage(HIMAGELIST himl, int iImage, int iOverlay);

// A one-image list: image i2 of himl2 drawn transparently over image i1
// of himl1, offset by (dx, dy); the masks combined.
PLATFORM_API HIMAGELIST WINAPI ImageList_Merge(HIMAGELIST himl1, int i1, HIMAGELIST himl2, int i2, int dx, int dy);
PLATFORM_API HIMAGELIST WINAPI ImageList_Duplicate(HIMAGELIST himl);

// A list made from a bitmap, icon or cursor resource (or file, with
// LR_LOADFROMFILE), cut into images cx wide; crMask CLR_NONE makes no mask.
PLATFORM_API HIMAGELIST WINAPI ImageList_LoadImageA(HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask,
                                                    UINT uType, UINT uFlags);
PLATFORM_API HIMAGELIST WINAPI ImageList_LoadImageW(HINSTANCE hi, LPCWSTR lpbmp, int cx, int cGrow,
                                                    COLORREF crMask, UINT uType, UINT uFlags);
}

inline HIMAGELIST ImageList_LoadImage(HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType,
                                      UINT uFlags) {
    return ImageList_LoadImageA(hi, lpbmp, cx, cGrow, crMask, uType, uFlags);
}
inline HIMAGELIST ImageList_LoadBitmap(HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask) {
    return ImageList_LoadImageA(hi, lpbmp, cx, cGrow, crMask, IMAGE_BITMAP, 0);
}
inline int ImageList_AddIcon(HIMAGELIST himl, HICON hicon) { return ImageList_ReplaceIcon(himl, -1, hicon); }
inline BOOL ImageList_RemoveAll(HIMAGELIST himl) { return ImageList_Remove(himl, -1); }
inline HICON ImageList_ExtractIcon(HINSTANCE hi, HIMAGELIST himl, int i) {
    (void)hi;
    return ImageList_GetIcon(himl, i, 0);
}
