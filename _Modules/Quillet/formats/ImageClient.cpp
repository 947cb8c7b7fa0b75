/*
 * Turns pictures into JPEG files, and image files into DIB memory, through a late-bound automation
 * object. SavePictureAsJpeg chooses the route: a DIB handle goes straight to Encode, while a
 * metafile or icon is drawn into a memory DC and Encode gets that DC. Decode reads the JPEG header
 * itself first when the source is a file name, so that an oversized image is refused before the
 * object is created. Nothing is kept between calls, and COM must be ready on the calling thread
 * because each call creates its own object.
 */
#include "formats/ImageClient.h"

#include "KvImg/KvImg.h"
#include "formats/PictRec.h"
#include "layout/Units.h"

#include "formats/Dib.h"

#include <afxdisp.h>

#include <fstream>

namespace {

// Whether the image size that a JPEG file's frame header declares stays
// within the largest picture, so that the decoder is never asked for an
// absurd allocation.  A file whose frame header cannot be found is left to
// the decoder, which refuses it.
bool JpegDeclaredSizeFits(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;
    auto byte = [&]() { return in.get(); };
    if (byte() != 0xFF || byte() != 0xD8) return true;
    for (;;) {
        int c = byte();
        if (c != 0xFF) return true;
        while (c == 0xFF) c = byte();
        if (c < 0) return true;
        if (c == 0x01 || (c >= 0xD0 && c <= 0xD7)) continue;  // markers without a length
        const int high = byte(), low = byte();
        if (high < 0 || low < 0) return true;
        const int length = (high << 8) | low;
        if (length < 2) return true;
        // The range C0 to CF holds the frame headers, but C4, C8 and CC in it mark other segments,
        // whose bytes must not be read as a size.
        const bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
        if (frame) {
            byte();  // sample precision
            const int h1 = byte(), h0 = byte(), w1 = byte(), w0 = byte();
            // Once the file ends every further read gives -1, so testing the last of the four
            // bytes covers them all.
            if (w0 < 0) return true;
            const uint64_t height = (uint64_t(h1) << 8) | uint64_t(h0), width = (uint64_t(w1) << 8) | uint64_t(w0);
            // A 24-bit DIB row is padded to four bytes: width 5 gives (120 + 31) / 32 * 4 = 16
            // bytes, not 15. The 64-bit types matter, since 65535 x 65535 pixels need about 12.9
            // billion bytes.
            return (width * 24 + 31) / 32 * 4 * height <= kMaxPictureBytes && width * 3 * height <= kMaxPictureBytes;
        }
        // The length counts its own two bytes, which are already read: a length of 16 leaves 14 to
        // skip.
        in.seekg(length - 2, std::ios::cur);
        if (!in) return true;
    }
}

}  // namespace

BOOL CImageCompressorDriver::Encode(HANDLE picture, const char* fileName, short sourceType, short destinationType,
                                    long width, long height, short quality) {
    COleDispatchDriver compressor;
    if (!compressor.CreateDispatch(kImageCompressorProgId)) return FALSE;
    BOOL written = FALSE;
    try {
        static const BYTE params[] = VTS_I8 VTS_BSTR VTS_I2 VTS_I2 VTS_I4 VTS_I4 VTS_I2;
        // The arguments are variadic, so their casts must match the order and widths in params;
        // nothing checks them at compile time. The handle travels as 64 bits whatever the pointer
        // size.
        compressor.InvokeHelper(kDispidEncode, DISPATCH_METHOD, VT_BOOL, &written, params,
                                static_cast<LONGLONG>(reinterpret_cast<INT_PTR>(picture)), fileName ? fileName : "",
                                static_cast<int>(sourceType), static_cast<int>(destinationType),
                                static_cast<LONG>(width), static_cast<LONG>(height), static_cast<int>(quality));
    } catch (CException* e) {
        e->Delete();
        written = FALSE;
    }
    return written;
}

HGLOBAL CImageCompressorDriver::Decode(const char* fileName, short outputType) {
    if (!fileName) return nullptr;
    if (outputType == kImgDecodeFileName && !JpegDeclaredSizeFits(fileName)) return nullptr;
    COleDispatchDriver compressor;
    if (!compressor.CreateDispatch(kImageCompressorProgId)) return nullptr;
    LONGLONG handle = 0;
    try {
        // With output kind 3 the source is the address of the file name.
        static const BYTE params[] = VTS_UNKNOWN VTS_I2;
        // The interface slot carries a plain character pointer, which means something only inside
        // this process.
        compressor.InvokeHelper(kDispidDecode, DISPATCH_METHOD, VT_I8, &handle, params,
                                reinterpret_cast<LPUNKNOWN>(const_cast<char*>(fileName)),
                                static_cast<int>(outputType));
    } catch (CException* e) {
        // A file the compressor cannot open: nothing is loaded.
        e->Delete();
        handle = 0;
    }
    return reinterpret_cast<HGLOBAL>(static_cast<INT_PTR>(handle));
}

BOOL SavePictureAsJpeg(const PICTREC* record, int32_t width, int32_t height, const char* path, int quality) {
    if (!record || !path) return FALSE;
    if (record->type == kPictDib)
        return CImageCompressorDriver::Encode(record->dib, path, kImgSourceDib, 0, width, height,
                                              static_cast<short>(quality));
    if (width <= 0 || height <= 0) return FALSE;

    HDC screen = GetDC(nullptr);
    // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap and
    // would give a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BOOL result = FALSE;
    if (bitmap && mem) {
        HGDIOBJ old = SelectObject(mem, bitmap);
        RECT all{0, 0, width, height};
        // A new bitmap's pixels are undefined, and a metafile or icon need not cover them all.
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The twips mapping at 1:1, then the picture's size in pixels as
        // the viewport of an anisotropic mapping over its twips.
        SetMap(mem, 1, 1);
        SIZE window{}, viewport{};
        GetWindowExtEx(mem, &window);
        GetViewportExtEx(mem, &viewport);
        const int mode = GetMapMode(mem);
        SetMapMode(mem, MM_ANISOTROPIC);
        SetWindowOrgEx(mem, 0, 0, nullptr);
        SetViewportOrgEx(mem, 0, 0, nullptr);
        if (window.cx && window.cy) {
            SetViewportExtEx(mem,
                             static_cast<int>(static_cast<double>(PixelsToTwipsX(width)) * viewport.cx / window.cx + 0.5),
                             static_cast<int>(static_cast<double>(PixelsToTwipsY(height)) * viewport.cy / window.cy + 0.5),
                             nullptr);
        }
        if (record->type == kPictMetafile && record->metafile) {
            // The metafile's whole extent is stretched over the image: with an extent of 2000 x
            // 1000 and an image of 200 x 100, the point (1000, 500) lands on pixel (100, 50).
            SetWindowExtEx(mem, record->extent.cx, record->extent.cy, nullptr);
            SetViewportExtEx(mem, width, height, nullptr);
            PlayMetaFile(mem, record->metafile);
        } else if (record->type == kPictIcon && record->icon) {
            SetMapMode(mem, MM_TEXT);
            DrawIconEx(mem, 0, 0, record->icon, width, height, 0, nullptr, DI_NORMAL);
        }
        SetMapMode(mem, mode);
        SetMapMode(mem, MM_TEXT);
        // Encode reads from the DC, so the bitmap must still be selected here; it is deselected
        // afterwards because a selected bitmap cannot be deleted.
        result = CImageCompressorDriver::Encode(mem, path, kImgSourceDC, 0, width, height, static_cast<short>(quality));
        SelectObject(mem, old);
    }
    if (mem) DeleteDC(mem);
    if (bitmap) DeleteObject(bitmap);
    return result;
}
