// Logical palettes.
#pragma once
#include <windef.h>

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;

// peFlags.
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

extern "C" {
PLATFORM_API HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal);
PLATFORM_API HPALETTE WINAPI CreateHalftonePalette(HDC hdc);
PLATFORM_API UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);
PLATFORM_API UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries,
                                           const PALETTEENTRY* pPalEntries);
PLATFORM_API BOOL WINAPI ResizePalette(HPALETTE hpal, UINT n);
PLATFORM_API BOOL WINAPI AnimatePalette(HPALETTE hPal, UINT iStartIndex, UINT cEntries, const PALETTEENTRY* ppe);
PLATFORM_API UINT WINAPI GetNearestPaletteIndex(HPALETTE h, COLORREF color);
}
