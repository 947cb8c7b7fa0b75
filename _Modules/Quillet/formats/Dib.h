// Packed DIBs: one block of moveable global memory holding a bitmap header,
// its colour table and its pixel rows, with no file header.  Pictures are
// held in this form; these functions read such blocks from BMP files and
// resources, measure them, make palettes from their colour tables, turn
// device-dependent bitmaps into them and stretch them onto a device context.
//
// Blocks made by the readers here (ReadDIBFromFile, PackDib) always have a
// 40-byte BITMAPINFOHEADER, an RGBQUAD colour table, bottom-up rows and 1,
// 4, 8 or 24 bits per pixel: every header version is rewritten as that
// header, top-down rows are turned over, and 16- and 32-bit pixels (with
// any bit fields) and run-length data become 24 bits.  That is the form the
// image compressor and the RTF writer take.
// The measuring functions also read blocks with a 12-byte core header.
#pragma once

#include <windows.h>
#include <platform/gdi/ImageCodec.h>

#include <cstddef>
#include <cstdint>

// The most bytes of pixels a picture may hold; larger sizes are refused
// before anything is allocated.
constexpr uint64_t kMaxPictureBytes = uint64_t(512) << 20;
// The most pixels a picture may have on a side and in all: what the
// platform's image decoders accept, so that a picture refused as a file is
// refused inside a document too.
constexpr uint32_t kMaxPictureDimension = platform::gdi::kMaxImageDimension;
constexpr uint64_t kMaxPicturePixels = platform::gdi::kMaxImagePixels;

// Whether a picture of width x height pixels at bitsPerPixel may be made
// from outside data: both sides at least 1 and within the limits above, and
// its rows (padded to 32 bits) within kMaxPictureBytes.  Every reader that
// makes a DIB from a file, an RTF group or a device bitmap asks this before
// it allocates.
bool PictureSizeAllowed(int64_t width, int64_t height, uint32_t bitsPerPixel);

// A display size in pixels brought into 0 .. kMaxPictureDimension: sizes
// read from documents are held as such.
int32_t ClampPictureSize(int64_t pixels);

// A new zero-filled shared moveable block holding a copy of the resource's
// size bytes; null when the resource is null or memory runs out.
HGLOBAL CopyResourceToGlobal(HGLOBAL resource, DWORD size);

// Reads count bytes in pieces of at most 32767; 1 when all were read, 0 on
// a short read.
int ReadBytes(HFILE file, void* buffer, uint32_t count);

// A BMP file from its current position (the 14-byte file header first) as
// a packed DIB, or null for anything but a sound BMP.
HGLOBAL ReadDIBFromFile(HFILE file);
// The same for the file at path; the wait cursor shows meanwhile.
HGLOBAL ReadDIBFile(const char* path);
// The same for a whole BMP file in memory.
HGLOBAL ReadDIBFromBytes(const void* data, size_t size);

// A packed DIB made from a bitmap header (any version: 12, 40, 52, 56, 108
// or 124 bytes; any depth and compression a BMP may have) of which
// infoSize bytes are at info, and its pixels: bitsSize bytes at bits, or,
// with bits null, the bytes that follow the colour table.  Null for a
// damaged or absurd header or too few bytes.
HGLOBAL PackDib(const void* info, size_t infoSize, const void* bits, size_t bitsSize);

// Measures of a locked DIB: width and height from the header (the 16-bit
// fields of a core header); the colour-table entry count (16-bit); the
// colour table's size in bytes (16-bit); the address of the pixels.
int32_t DIBWidth(const void* dib);
int32_t DIBHeight(const void* dib);
uint16_t DIBNumColors(const void* dib);
uint16_t PaletteSize(const void* dib);
uint8_t* FindDIBBits(void* dib);

// A logical palette of the DIB's colour table, null when it has none.
HPALETTE CreateDIBPalette(HGLOBAL dib);

// A 40-byte header of width x height at 1, 4, 8 or 24 bits (the depth
// asked for rounded up; more than 8 gives 24), with its image size.
void InitBitmapInfoHeader(BITMAPINFOHEADER* header, int32_t width, int32_t height, int bitsPerPixel);

// The bitmap's pixels as a packed DIB, read on the screen through the
// palette when one is given; null on failure.
HGLOBAL BitmapToDIB(HBITMAP bitmap, HPALETTE palette);

// Stretches the source rectangle of the DIB onto the target rectangle;
// with realise set, the context's palette is realised first.
void DrawDIB(HDC dc, const RECT* target, HGLOBAL dib, const RECT* source, int realise);
