// The sdl display backend's image exchange with an X11 desktop's clipboard,
// checked against xclip under a virtual X server (run_xclip_check.sh):
//  - an image the program copies (as CF_DIB, CF_BITMAP or CF_DIBV5) is on
//    the desktop's clipboard as image/png and image/bmp with its pixels,
//    and the text copied with it is still there;
//  - copying text alone takes the image off the desktop's clipboard;
//  - an image/png or image/bmp another program offers is pasted as CF_DIB
//    and CF_BITMAP with its pixels;
//  - a damaged or absurdly large image gives no image instead of a crash.
// The large images go by INCR in both directions.  Exits 0 when all holds.
#include "XclipSupport.h"

#include <platform/gdi/ImageCodec.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace gdi = platform::gdi;
using namespace xclip_check;

// A width x height image of pseudo-random opaque pixels (which compress
// badly, so that a large one needs INCR).
gdi::Image Noise(uint32_t width, uint32_t height, uint32_t seed) {
    gdi::Image image;
    gdi::AllocateImage(image, width, height);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            seed = seed * 1664525u + 1013904223u;
            image.pixels[i + c] = uint8_t(seed >> 24);
        }
        image.pixels[i + 3] = 255;
    }
    return image;
}

bool SamePixels(const gdi::Image& a, const gdi::Image& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (size_t i = 0; i < a.pixels.size(); i += 4)
        if (std::memcmp(&a.pixels[i], &b.pixels[i], 3) != 0) return false;
    return true;
}

std::vector<BYTE> PackedDib(const gdi::Image& image, bool v5) {
    gdi::DibWriteOptions options;
    options.bitCount = v5 ? 32 : 24;
    options.v5Header = v5;
    std::vector<BYTE> dib;
    gdi::WritePackedDib(image, options, dib);
    return dib;
}

HBITMAP Bitmap(const gdi::Image& image) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = LONG(image.width);
    info.bmiHeader.biHeight = -LONG(image.height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) std::memcpy(bits, image.pixels.data(), image.pixels.size());
    return bitmap;
}

// Puts the image on the program's clipboard in `format`, with `text`.
void Copy(HWND owner, const gdi::Image& image, UINT format, const char* text) {
    OpenClipboard(owner);
    EmptyClipboard();
    if (format == CF_BITMAP) {
        SetClipboardData(CF_BITMAP, Bitmap(image));
    } else {
        const std::vector<BYTE> dib = PackedDib(image, format == CF_DIBV5);
        SetClipboardData(format, Global(dib.data(), dib.size()));
    }
    if (text) SetClipboardData(CF_TEXT, Global(text, std::strlen(text) + 1));
    CloseClipboard();
}

// The image on the program's clipboard as CF_DIB and as CF_BITMAP; false
// when either is missing.
bool Paste(HWND owner, gdi::Image& fromDib, gdi::Image& fromBitmap) {
    if (!OpenClipboard(owner)) return false;
    bool ok = false;
    if (HANDLE dib = GetClipboardData(CF_DIB)) {
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib));
        ok = gdi::ReadPackedDib({bytes, GlobalSize(dib)}, fromDib) == gdi::ImageError::None;
        GlobalUnlock(dib);
    }
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    if (ok && bitmap) {
        BITMAP bm{};
        GetObjectA(bitmap, sizeof bm, &bm);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = bm.bmWidth;
        info.bmiHeader.biHeight = -bm.bmHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        gdi::AllocateImage(fromBitmap, uint32_t(bm.bmWidth), uint32_t(bm.bmHeight));
        HDC dc = GetDC(nullptr);
        ok = GetDIBits(dc, bitmap, 0, UINT(bm.bmHeight), fromBitmap.pixels.data(), &info, DIB_RGB_COLORS) ==
             bm.bmHeight;
        ReleaseDC(nullptr, dc);
    } else {
        ok = false;
    }
    CloseClipboard();
    return ok;
}

bool HasImage(HWND owner) {
    if (!OpenClipboard(owner)) return false;
    const bool has = GetClipboardData(CF_DIB) != nullptr;
    CloseClipboard();
    return has;
}

void CheckCopy(HWND owner) {
    const gdi::Image large = Noise(640, 480, 7);  // about 900 KB as PNG or BMP: INCR
    const gdi::Image small = Noise(5, 3, 11);
    struct Case {
        const char* name;
        UINT format;
        const gdi::Image* image;
    } cases[] = {{"CF_DIB", CF_DIB, &large}, {"CF_BITMAP", CF_BITMAP, &small}, {"CF_DIBV5", CF_DIBV5, &small}};
    for (const Case& c : cases) {
        Copy(owner, *c.image, c.format, "with an image");
        const std::string targets = XclipOut("TARGETS");
        if (targets.find("image/png") == std::string::npos || targets.find("image/bmp") == std::string::npos)
            Fail(std::string(c.name) + ": TARGETS lists " + targets);
        for (const char* target : {"image/png", "image/bmp"}) {
            const std::string file = XclipOut(target);
            gdi::Image read;
            if (gdi::DecodeImage({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, read) !=
                    gdi::ImageError::None ||
                !SamePixels(read, *c.image))
                Fail(std::string(c.name) + " as " + target + ": " + std::to_string(file.size()) + " bytes differ");
        }
        if (XclipOut("UTF8_STRING") != "with an image") Fail(std::string(c.name) + ": the text is gone");
    }
    CopyText(owner, "text alone");
    if (XclipOut("TARGETS").find("image/png") != std::string::npos) Fail("text alone still offers an image");
    if (XclipOut("UTF8_STRING") != "text alone") Fail("text alone is not on the desktop's clipboard");
}

void CheckPaste(HWND owner) {
    const gdi::Image large = Noise(700, 500, 3);
    const gdi::Image small = Noise(9, 4, 5);
    std::vector<uint8_t> png, bmp;
    gdi::EncodePng(large, png);
    gdi::DibWriteOptions options;
    gdi::EncodeBmp(small, options, bmp);
    struct Case {
        const char* target;
        const std::vector<uint8_t>* file;
        const gdi::Image* image;
    } cases[] = {{"image/png", &png, &large}, {"image/bmp", &bmp, &small}};
    for (const Case& c : cases) {
        if (!Offer(c.file->data(), c.file->size(), c.target)) {
            Fail(std::string("xclip did not take the clipboard for ") + c.target);
            continue;
        }
        gdi::Image fromDib, fromBitmap;
        if (!Paste(owner, fromDib, fromBitmap)) {
            Fail(std::string(c.target) + ": no CF_DIB and CF_BITMAP");
        } else if (!SamePixels(fromDib, *c.image) || !SamePixels(fromBitmap, *c.image)) {
            Fail(std::string(c.target) + ": pasted pixels differ");
        }
    }

    // Damaged images: a PNG cut short, one whose header claims far too
    // many pixels, and bytes that are no bitmap.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    std::vector<uint8_t> huge = png;
    const uint8_t dimensions[8] = {0, 1, 0, 0, 0, 1, 0, 0};  // 65536 x 65536 in IHDR
    std::memcpy(huge.data() + 16, dimensions, sizeof dimensions);
    const std::vector<uint8_t> junk = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Damaged {
        const char* name;
        const std::vector<uint8_t>* file;
        const char* target;
    } damaged[] = {{"truncated", &truncated, "image/png"}, {"huge", &huge, "image/png"}, {"junk", &junk, "image/bmp"}};
    for (const Damaged& d : damaged) {
        CopyText(owner, "before");  // no image of ours left to paste
        if (!Offer(d.file->data(), d.file->size(), d.target)) {
            Fail(std::string("xclip did not take the clipboard for the ") + d.name + " image");
            continue;
        }
        if (HasImage(owner)) Fail(std::string("the ") + d.name + " image gave a CF_DIB");
    }
}

}  // namespace

int main() { return xclip_check::RunChecks("IMAGE CLIPBOARD", CheckCopy, CheckPaste); }
