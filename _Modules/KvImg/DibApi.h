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

private:
    // What the header says, read once when the block is locked (all zero
    // when nothing usable is locked), so that reading a pixel is quick.
    struct Layout {
        SIZE_T blockSize = 0;
        int width = 0;
        int height = 0;
        WORD bits = 0;
        bool topDown = false;
        bool readable = false;  // a bit count and compression PixelAddress reads
        int colourCount = 0;
        int entrySize = 4;  // 3 for a core header's table
        int rowSize = 0;
        SIZE_T tableOffset = 0;
        SIZE_T pixelsOffset = 0;
        DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};  // of 16-bit pixels
    };
    void ReadLayout();
    COLORREF BitFieldColour(DWORD pixel) const;

    Layout m_layout;
};
