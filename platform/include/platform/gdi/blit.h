// Blits between device contexts, pattern fills, DIBs drawn onto a device,
// alpha blending, transparent blits and gradient fills.  Included by
// <wingdi.h>; the raster codes, BLENDFUNCTION and the gradient structures are
// in <platform/gdi/raster.h>.
#pragma once
#include <windef.h>
#include <platform/export.h>
#include <platform/gdi/raster.h>

extern "C" {
// Every coordinate is logical: the destination through the destination DC's
// mapping, the source through the source DC's own.  A source DC must hold
// pixels (a memory DC or the display); an operation that reads no source
// takes hdcSrc NULL.
PLATFORM_API BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
PLATFORM_API BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
PLATFORM_API BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                                    int ySrc, int wSrc, int hSrc, DWORD rop);
// The foreground operation of rop4 (MAKEROP4) applies where the monochrome
// mask is 1, the background operation where it is 0; a NULL mask applies the
// foreground operation everywhere.
PLATFORM_API BOOL WINAPI MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc,
                                 int ySrc, HBITMAP hbmMask, int xMask, int yMask, DWORD rop);
PLATFORM_API BOOL WINAPI TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest,
                                        HDC hdcSrc, int xoriginSrc, int yoriginSrc, int wSrc, int hSrc,
                                        UINT crTransparent);
PLATFORM_API BOOL WINAPI GdiTransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest,
                                           HDC hdcSrc, int xoriginSrc, int yoriginSrc, int wSrc, int hSrc,
                                           UINT crTransparent);
PLATFORM_API BOOL WINAPI AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest,
                                    HDC hdcSrc, int xoriginSrc, int yoriginSrc, int wSrc, int hSrc,
                                    BLENDFUNCTION ftn);
PLATFORM_API BOOL WINAPI GdiAlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest,
                                       HDC hdcSrc, int xoriginSrc, int yoriginSrc, int wSrc, int hSrc,
                                       BLENDFUNCTION ftn);
// pMesh holds GRADIENT_RECT or GRADIENT_TRIANGLE entries; vertex
// coordinates are logical.
PLATFORM_API BOOL WINAPI GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nCount,
                                      ULONG ulMode);
PLATFORM_API BOOL WINAPI GdiGradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh, ULONG nCount,
                                         ULONG ulMode);
// Return the number of scan lines drawn, 0 on failure.
PLATFORM_API int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                                          UINT StartScan, UINT cLines, const void* lpvBits,
                                          const BITMAPINFO* lpbmi, UINT ColorUse);
PLATFORM_API int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                                      int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                                      const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);
}
