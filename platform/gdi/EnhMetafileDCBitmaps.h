// The bitmaps metafile DCs store: a source DC's pixels or a caller's DIB as
// a packed DIB (header with colours, then bits) for the blit and DIB
// records of both metafile formats.  Private to the metafile sources.
#pragma once
#include <platform/gdi/DeviceContext.h>
#include <winbase.h>

#include <vector>

namespace platform::gdi::metafile {

struct PackedDib {
    std::vector<BYTE> info;  // BITMAPINFOHEADER, masks, colour table
    std::vector<BYTE> bits;
    int width = 0;
    int height = 0;
    // Both parts in one block, as the Windows-metafile records hold it.
    std::vector<BYTE> Joined() const;
};

// The pixels of `pixels` in [x, x + cx) x [y, y + cy) as a bottom-up DIB:
// 1 bpp with the picture's two colours for a 1-bpp picture (which blits as
// monochrome), 32 bpp otherwise (a 32-bpp picture's fourth byte is kept,
// for per-pixel alpha).  Pixels outside the picture read as 0.  False
// with ERROR_NOT_ENOUGH_MEMORY for an area larger than the image decoders
// accept (kMaxImageDimension, kMaxImagePixels): no such bitmap is made.
bool DibFromPixels(const PixelBuffer& pixels, int x, int y, int cx, int cy, PackedDib& out);

// A source DC's area given in its logical coordinates: its device pixels
// (`deviceArea` receives the area in the source's device coordinates, its
// corners in the order of the logical corners, so that negative extents
// mirror).  False with ERROR_INVALID_PARAMETER when the source has no
// pixels to read (a metafile, printer or information context), with
// ERROR_NOT_ENOUGH_MEMORY when the area is too large for a bitmap.
bool DibFromSourceDC(DeviceContext& source, int x, int y, int cx, int cy, PackedDib& out, RECT& deviceArea);

// A caller's packed DIB (StretchDIBits, SetDIBitsToDevice, pattern brushes)
// normalised: a BITMAPINFOHEADER, bit-field masks when there are any, the
// colour table as RGB colours (DIB_PAL_COLORS resolved through `palette`),
// and `lines` scan lines of bits (0 for the whole picture; run-length
// DIBs always hold the whole picture).  False with ERROR_INVALID_PARAMETER
// for a header the layer cannot read.
bool NormaliseDib(const BITMAPINFO* info, const void* bits, UINT usage, const std::vector<PALETTEENTRY>& palette,
                  UINT lines, PackedDib& out);
// The same for a packed DIB in one block of `size` bytes.
bool NormalisePackedDib(const BYTE* packed, size_t size, UINT usage, const std::vector<PALETTEENTRY>& palette,
                        PackedDib& out);

// The colours DIB_PAL_COLORS indexes on `dc`: its selected palette, or
// the default palette.
std::vector<PALETTEENTRY> PaletteOf(const DeviceContext& dc);
// The same for the DC a playback draws on; the default palette when `hdc`
// names no DC.
std::vector<PALETTEENTRY> TargetPalette(HDC hdc);

}  // namespace platform::gdi::metafile
