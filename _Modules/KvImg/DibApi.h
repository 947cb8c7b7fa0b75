// CDibApi: reads a packed DIB that a caller hands over as a global memory
// block (its info header, colour table or bit-field masks, and pixel rows):
// its dimensions and the colour of any pixel, for the JPEG compressor's DIB
// source.
#pragma once
#include <afx.h>
#include <windef.h>

class CDibApi : public CObject {
    DECLARE_DYNCREATE(CDibApi)
public:
    CDibApi();
    // A block still locked is left alone: it belongs to the caller.
    ~CDibApi() override;

    // Locks hDib and answers its address (null when it cannot be locked).
    LPVOID Lock(HGLOBAL hDib);
    // Unlocks the block, forgets it and answers its handle.
    HGLOBAL Unlock();

    // The picture's width and number of rows; 0 when nothing usable is
    // locked.  A top-down DIB (negative height field) has as many rows as
    // the field's magnitude.
    int Width() const;
    int Height() const;
    WORD BitsPerPixel() const;
    // Entries of the colour table.
    int ColourCount() const;
    // Bytes of one pixel row, padded to 4 bytes.
    int RowSize() const;
    // The first colour table entry; null when nothing is locked.
    LPBYTE ColourTable() const;
    // Pixel (x, y), y = 0 being the top row; null outside the picture, for
    // a layout this class does not read, or where the block ends too soon.
    LPBYTE PixelAddress(int x, int y) const;
    // The pixel's colour as RGB(red, green, blue); black where there is no
    // pixel to read.
    COLORREF PixelColour(int x, int y) const;

protected:
    HGLOBAL m_handle;
    LPBYTE m_header;
    SIZE_T m_size;  // bytes of the locked block

private:
    bool IsCoreHeader() const;
    bool IsInfoHeader() const;
    DWORD Compression() const;
    DWORD HeaderSize() const;
    int EntrySize() const;         // 3 for a core header's table, else 4
    SIZE_T MaskBytes() const;      // bit-field masks stored after a 40-byte header
    SIZE_T PixelsOffset() const;   // of the first pixel row in the block
    bool IsTopDown() const;
    COLORREF BitFieldColour(DWORD pixel) const;
};
