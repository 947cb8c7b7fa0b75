// Functions on a packed DIB held in one global memory block: the header,
// the colour table and the pixel bits, one after the other.
#pragma once
#include <afxwin.h>

// A moveable, zero-filled global memory block holding a packed DIB.
DECLARE_HANDLE(HDIB);

class AFX_EXT_CLASS CKvDIBAPI {
public:
    // The DIB functions take the address of a locked DIB block.  A header
    // size of 40 marks a BITMAPINFOHEADER; any other is read as a
    // BITMAPCOREHEADER.
    static WORD DIBNumColors(LPCSTR lpbi);
    // Bytes of the colour table: 4 per entry behind a 40-byte header, 3
    // behind a core header.
    static WORD PaletteSize(LPCSTR lpbi);
    // The pixel bits: behind the header, the three colour masks of a
    // BI_BITFIELDS DIB and the colour table.
    static LPSTR FindDIBBits(LPSTR lpbi);
    static DWORD DIBWidth(LPCSTR lpbi);
    static DWORD DIBHeight(LPCSTR lpbi);

    // Whether `cbBlock` bytes at lpbi hold a whole DIB: a header of 40 or 12
    // bytes, the masks and colour table it announces and every byte of
    // pixel bits its size, bit count and compression promise.  Nothing is
    // read past cbBlock.
    static BOOL IsDIBComplete(LPCSTR lpbi, SIZE_T cbBlock);

    static BOOL CreateDIBPalette(HDIB hDIB, CPalette* pPal);
    static BOOL PaintDIB(HDC hDC, LPRECT lpDCRect, HDIB hDIB, LPRECT lpDIBRect, CPalette* pPal);
    // A new moveable, zero-filled block of h's size holding a copy of it.
    static HGLOBAL CopyHandle(HGLOBAL h);
};
