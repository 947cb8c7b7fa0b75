// Decoding a JPEG file or stream into a packed 24-bit DIB: libjpeg's output
// read into a red-green-blue buffer, its bytes put in the DIB's
// blue-green-red order, its rows padded to 4 bytes and turned bottom-up,
// and the whole placed after a BITMAPINFOHEADER in global memory.
// Buffers come from the C heap and are freed with free().
#pragma once
#include <windef.h>

class CFile;

// A new buffer of *height rows of *width x 3 bytes, top row first, red,
// green, blue; null (and 0 x 0) when the data could not be decoded, with
// the reason shown and nothing left allocated.  Greyscale images give
// three equal bytes per pixel; CMYK and YCCK images are turned into RGB.
BYTE* ReadJpeg(CFile* file, int* width, int* height);
// Exchanges the first and third byte of every pixel; 0 for a null buffer.
int SwapRedBlue(BYTE* buffer, int width, int height);
// A new buffer of height rows of *rowSize = ((width x 24 + 31) / 32) x 4
// bytes each, the pixels copied from buffer and the padding zero; null for a
// null buffer or when there is no memory.
BYTE* PadRows(const BYTE* buffer, int width, int height, int* rowSize);
// Exchanges row i with row height - 1 - i in place; 0 for a null buffer.
int FlipRows(BYTE* buffer, int rowSize, int height);

// The decoded image as a movable global memory block: the 40-byte
// BITMAPINFOHEADER (24 bits, no compression) and the rows, bottom row
// first.  Null when decoding failed.  The caller owns the block.
HGLOBAL KvImgDecodeToDib(CFile* file);
