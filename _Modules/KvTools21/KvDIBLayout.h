// Where the parts of a packed DIB lie: the library's one reading of a DIB
// header, shared by the DIB functions and the resource DIB view.  Internal
// to the library.
#pragma once
#include <windows.h>

struct KvDIBLayout {
    DWORD headerSize = 0;  // as stored in the first word
    bool infoHeader = false;  // a 40-byte BITMAPINFOHEADER, else read as a core header
    LONG width = 0;
    LONG height = 0;
    WORD bitCount = 0;
    DWORD compression = BI_RGB;
    DWORD clrUsed = 0;
    DWORD sizeImage = 0;
    DWORD colors = 0;  // colour-table entries
    DWORD entrySize = 4;  // RGBQUAD behind an info header, RGBTRIPLE behind a core header
    DWORD maskBytes = 0;  // the three colour masks of a BI_BITFIELDS DIB
    DWORD tableOffset = 0;
    DWORD bitsOffset = 0;

    // The layout the header at lpbi announces; lpbi holds at least a whole
    // header (IsComplete checks that first).
    static KvDIBLayout Read(const void* lpbi);
    // Bytes of one row of pixels, rounded up to whole 32-bit words.
    static unsigned long long Stride(WORD bitCount, LONG width);
    // Colour entries of an indexed depth (1, 4, 8 bits), 0 for the others.
    static DWORD DefaultColors(WORD bitCount);
    // Whether cbBlock bytes at lpbi hold the whole DIB.
    static bool Check(const void* lpbi, SIZE_T cbBlock);
    // Whether a drawable depth and compression, and whether the pixel bits
    // at bitsOffset fit in cbBlock bytes.
    bool BitsFit(SIZE_T cbBlock) const;
};
