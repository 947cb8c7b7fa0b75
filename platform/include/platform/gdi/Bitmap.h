// Bitmap objects (HBITMAP): device-dependent bitmaps and DIB sections, and
// the conversions between packed DIBs and bitmaps.  Internal to the GDI
// layer; the device-context code selects these bitmaps and draws into
// their pixels through PixelBuffer views.
#pragma once
#include <platform/gdi/GdiObject.h>
#include <platform/gdi/PixelBuffer.h>
#include <platform/gdi/Raster.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gdi {

class PLATFORM_API BitmapObject : public GdiObject {
public:
    // A device-dependent bitmap: monochrome ones are 1 bpp (0 black, 1
    // white), every colour one is 32 bpp blue-green-red-unused; rows are
    // stored top-down.  Null when the size is not positive or too large.
    static std::shared_ptr<BitmapObject> CreateDevice(int width, int height, bool monochrome);
    // A DIB section in the layout `header` describes (BI_RGB or
    // BI_BITFIELDS, any depth), zero-filled.  `masks` are used for 16/32 bpp
    // (null for the defaults), `colors` for 1/4/8 bpp.  Null when the
    // header is not a layout a DIB section can have or is too large.
    static std::shared_ptr<BitmapObject> CreateSection(const BITMAPINFOHEADER& header, const DWORD* masks,
                                                       std::vector<RGBQUAD> colors);

    DWORD ObjectType() const override { return OBJ_BITMAP; }
    // BITMAP for every bitmap; DIBSECTION too for DIB sections when the
    // buffer is large enough.
    int Describe(int size, void* buffer) const override;

    bool IsDibSection() const { return section_; }
    bool IsMonochrome() const { return bpp_ == 1 && !section_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bpp_; }
    bool TopDown() const { return topDown_; }
    int Stride() const { return PixelBuffer::StrideFor(width_, bpp_); }
    BYTE* Bits() { return reinterpret_cast<BYTE*>(storage_.get()); }
    const BYTE* Bits() const { return reinterpret_cast<const BYTE*>(storage_.get()); }
    std::size_t ByteSize() const { return static_cast<std::size_t>(Stride()) * height_; }

    // A view over the bitmap's own bits, with its current colour table.
    PixelBuffer Pixels();
    const std::vector<RGBQUAD>& ColorTable() const { return colors_; }
    // The colour table of an indexed DIB section; 0 for other bitmaps.
    UINT GetColorTable(UINT start, UINT count, RGBQUAD* out) const;
    UINT SetColorTable(UINT start, UINT count, const RGBQUAD* in);

    // Rows padded to 16 bits, top-down, as GetBitmapBits/SetBitmapBits use them.
    LONG CopyBitsOut(LONG count, void* out) const;
    LONG CopyBitsIn(DWORD count, const void* in);
    LONG WordAlignedSize() const;

    SIZE dimension{0, 0};  // SetBitmapDimensionEx, in 0.1 mm

private:
    BitmapObject() = default;
    bool Allocate();

    int width_ = 0;
    int height_ = 0;
    int bpp_ = 0;
    bool topDown_ = true;
    bool section_ = false;
    BITMAPINFOHEADER header_{};  // DIB sections: as created, biSizeImage filled
    DWORD masks_[3] = {0, 0, 0};
    bool customMasks_ = false;
    std::vector<RGBQUAD> colors_;
    std::unique_ptr<std::uint32_t[]> storage_;  // 32-bit words keep rows aligned for cairo
};

PLATFORM_API std::shared_ptr<BitmapObject> LookupBitmap(HBITMAP handle);

// What the device-context code tells the bitmap engine about an HDC.  The
// public functions that take an HDC (CreateCompatibleBitmap, CreateDIBitmap,
// GetDIBits, SetDIBits, Get/SetDIBColorTable, CreateDIBSection with
// DIB_PAL_COLORS) ask through these hooks; while none is registered they
// fail with ERROR_INVALID_HANDLE, since no device context exists yet.
struct DeviceContextHooks {
    // Whether `hdc` names a device context; sets *monochrome when its
    // surface is 1 bpp (a memory DC with a monochrome bitmap selected).
    bool (*describe)(HDC hdc, bool* monochrome) = nullptr;
    // The bitmap selected into a memory DC, or null.
    HBITMAP (*selectedBitmap)(HDC hdc) = nullptr;
    // The palette selected into the DC (for DIB_PAL_COLORS), or null.
    HPALETTE (*palette)(HDC hdc) = nullptr;
};
PLATFORM_API void RegisterDeviceContextHooks(const DeviceContextHooks& hooks);
PLATFORM_API DeviceContextHooks GetDeviceContextHooks();
// The bitmap selected into `hdc`, or null with ERROR_INVALID_HANDLE.
PLATFORM_API HBITMAP SelectedBitmapOfDC(HDC hdc);

// The layout of a packed DIB's header: BITMAPCOREHEADER, BITMAPINFOHEADER,
// BITMAPV4HEADER or BITMAPV5HEADER, its masks and colour table.
struct DibLayout {
    int width = 0;
    int height = 0;  // rows, positive
    bool topDown = false;
    int bitsPerPixel = 0;
    DWORD compression = BI_RGB;
    DWORD sizeImage = 0;  // as the header gives it
    DWORD masks[3] = {0, 0, 0};
    bool hasMasks = false;
    std::vector<RGBQUAD> colors;
    std::size_t headerBytes = 0;  // header, masks and colour table
    std::size_t StrideBytes() const { return static_cast<std::size_t>(PixelBuffer::StrideFor(width, bitsPerPixel)); }
};

// Reads a packed DIB's header from at most `available` bytes.  With
// DIB_PAL_COLORS the colour table holds WORD indices into `palette`
// (entries past its end read as black); a null palette rejects them.
// False for damaged or unsupported headers.
PLATFORM_API bool ParseDibHeader(const void* info, std::size_t available, UINT usage,
                                 const std::vector<PALETTEENTRY>* palette, DibLayout& out);

// A packed DIB's pixels as a picture in image order (row 0 at the top),
// decoding BI_RLE8/BI_RLE4 into its own storage.  `bits` holds `lines`
// scan lines starting at scan `start` (scan 0 is the bottom row of a
// bottom-up DIB, the top row of a top-down one); run-length DIBs always
// hold the whole picture.  `bitsSize` bounds what is read.
class PLATFORM_API DibPixels {
public:
    bool Open(const DibLayout& layout, const void* bits, std::size_t bitsSize, UINT start, UINT lines);
    int Width() const { return layout_.width; }
    int Height() const { return layout_.height; }
    // Whether picture row `row` is among the scans given.
    bool HasRow(int row) const;
    // Whether the pixel was given: run-length DIBs may skip pixels.  Only
    // for rows HasRow accepts and x inside the width.
    bool Covered(int x, int row) const;
    DWORD RawAt(int x, int row) const;
    COLORREF ColorAt(int x, int row) const { return Format().ColorFromRaw(RawAt(x, row)); }
    // The DIB's pixel layout (for format comparisons and conversions).
    const PixelBuffer& Format() const { return compressed_ ? decoded_.View() : view_; }

private:
    int ViewRow(int row) const;

    DibLayout layout_;
    PixelBuffer view_;     // uncompressed: the caller's rows, in memory order
    OwnedPixels decoded_;  // run-length: the whole picture, top row first
    std::vector<BYTE> coverage_;
    bool compressed_ = false;
    UINT start_ = 0;
    UINT lines_ = 0;
};

// SetDIBits: writes scans [start, start + lines) of a packed DIB into the
// bitmap; returns the number of scans written, 0 on failure.
PLATFORM_API int SetDIBitsToBitmap(BitmapObject& bitmap, UINT start, UINT lines, const void* bits,
                                   const BITMAPINFO* info, UINT usage, const std::vector<PALETTEENTRY>* palette);
// GetDIBits: fills `info` (and `bits`, when not null) from the bitmap;
// returns the number of scans copied, or nonzero for a header-only query.
PLATFORM_API int GetDIBitsFromBitmap(BitmapObject& bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
                                     UINT usage, const std::vector<PALETTEENTRY>* palette);
// CreateDIBitmap: a device-dependent bitmap of the header's size,
// initialised from the packed DIB when `init` has CBM_INIT.
PLATFORM_API std::shared_ptr<BitmapObject> CreateDIBitmapFrom(bool monochrome, const BITMAPINFOHEADER* header,
                                                              DWORD init, const void* bits, const BITMAPINFO* info,
                                                              UINT usage, const std::vector<PALETTEENTRY>* palette);
// A packed DIB (header, colour table and bits in one block, as a bitmap
// resource or CF_DIB holds it) as a device-dependent bitmap: monochrome
// when the DIB is 1 bpp, colour otherwise.
PLATFORM_API std::shared_ptr<BitmapObject> BitmapFromPackedDib(const void* data, std::size_t size);

// SetDIBitsToDevice on pixels: copies the DIB area of `width` x `height`
// at (xSrc, ySrc) to (xDest, yDest).  DIB coordinates start at the
// lower-left corner of a bottom-up DIB and the upper-left of a top-down
// one; only scans [start, start + lines) are given in `bits`.  Returns the
// number of scans given, 0 on failure.
PLATFORM_API int SetDIBitsToDevicePixels(PixelBuffer& dst, int xDest, int yDest, DWORD width, DWORD height, int xSrc,
                                         int ySrc, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                                         UINT usage, const std::vector<PALETTEENTRY>* palette,
                                         std::span<const RECT> clip);
// StretchDIBits on pixels: StretchBltPixels from a whole packed DIB, its
// source area in DIB coordinates as above.  Returns the number of scans,
// 0 on failure.
PLATFORM_API int StretchDIBitsPixels(PixelBuffer& dst, const BlitArea& dstArea, const BlitArea& srcArea,
                                     const void* bits, const BITMAPINFO* info, UINT usage,
                                     const std::vector<PALETTEENTRY>* palette, const BlitPattern& pattern, DWORD rop,
                                     int stretchMode,
                                     const BlitColors& colors, std::span<const RECT> clip);

// The colour table GetDIBits reports for an indexed depth when the bitmap
// has none of its own: black and white, the 16 standard VGA colours, or
// the halftone palette.
PLATFORM_API std::vector<RGBQUAD> StandardColorTable(int bitsPerPixel);

}  // namespace platform::gdi
