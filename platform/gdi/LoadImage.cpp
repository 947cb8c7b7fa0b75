// LoadImage and CopyImage: bitmaps, icons and cursors from a module's
// resources or from .bmp/.ico/.cur files, and copies of them at another
// size or colour format.
#include <platform/gdi/Bitmap.h>
#include <platform/gdi/FileBytes.h>
#include <platform/gdi/Icon.h>
#include <platform/gdi/Raster.h>
#include <platform/text.h>
#include <winbase.h>

#include <algorithm>

using namespace platform::gdi;

namespace {

// The system colours LR_LOADTRANSPARENT and LR_LOADMAP3DCOLORS substitute,
// taken as the classic scheme's values: there is no user colour scheme here.
constexpr COLORREF kWindowColor = RGB(255, 255, 255);  // COLOR_WINDOW
constexpr COLORREF k3DShadow = RGB(128, 128, 128);     // COLOR_3DSHADOW
constexpr COLORREF k3DFace = RGB(192, 192, 192);       // COLOR_3DFACE
constexpr COLORREF k3DLight = RGB(223, 223, 223);      // COLOR_3DLIGHT

COLORREF PixelColor(const Image& image, size_t i) {
    const uint8_t* p = &image.pixels[i * 4];
    return RGB(p[2], p[1], p[0]);
}

void SetPixelColor(Image& image, size_t i, COLORREF c) {
    uint8_t* p = &image.pixels[i * 4];
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
}

// Replaces a colour in the colour table and in every pixel that shows it.
void ReplaceColor(Image& image, COLORREF from, COLORREF to) {
    for (RGBQUAD& q : image.palette)
        if (RGB(q.rgbRed, q.rgbGreen, q.rgbBlue) == from) {
            q.rgbRed = GetRValue(to);
            q.rgbGreen = GetGValue(to);
            q.rgbBlue = GetBValue(to);
        }
    const size_t count = size_t(image.width) * image.height;
    for (size_t i = 0; i < count; ++i)
        if (PixelColor(image, i) == from) SetPixelColor(image, i, to);
}

// The documented colour substitutions of LoadImage; both apply to images
// with a colour table only.
void ApplyLoadColors(Image& image, UINT flags) {
    if (image.palette.empty() || image.pixels.empty()) return;
    if (flags & LR_LOADMAP3DCOLORS) {
        // Dark grey, grey and light grey become the 3-D shadow, face and light.
        ReplaceColor(image, RGB(128, 128, 128), k3DShadow);
        ReplaceColor(image, RGB(192, 192, 192), k3DFace);
        ReplaceColor(image, RGB(223, 223, 223), k3DLight);
    }
    if (flags & LR_LOADTRANSPARENT) ReplaceColor(image, PixelColor(image, 0), kWindowColor);
}

// Area-average resize through the raster engine; alpha is averaged as its
// own grey picture.
void Resize(Image& image, int cx, int cy) {
    if ((cx <= 0 || uint32_t(cx) == image.width) && (cy <= 0 || uint32_t(cy) == image.height)) return;
    if (cx <= 0) cx = int(image.width);
    if (cy <= 0) cy = int(image.height);
    const int w = int(image.width), h = int(image.height);
    OwnedPixels color(w, h, 32), alpha(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = image.Pixel(uint32_t(x), uint32_t(y));
            color.View().Row32(y)[x] = Bgra(p[0]) | (Bgra(p[1]) << 8) | (Bgra(p[2]) << 16);
            alpha.View().Row32(y)[x] = Bgra(p[3]) * 0x010101u;
        }
    OwnedPixels outColor(cx, cy, 32), outAlpha(cx, cy, 32);
    RECT all{0, 0, cx, cy};
    StretchBltPixels(outColor.View(), BlitArea{0, 0, cx, cy}, &color.View(), BlitArea{0, 0, w, h}, BlitPattern{},
                     SRCCOPY, HALFTONE, BlitColors{}, std::span<const RECT>(&all, 1));
    StretchBltPixels(outAlpha.View(), BlitArea{0, 0, cx, cy}, &alpha.View(), BlitArea{0, 0, w, h}, BlitPattern{},
                     SRCCOPY, HALFTONE, BlitColors{}, std::span<const RECT>(&all, 1));
    Image out;
    if (AllocateImage(out, uint32_t(cx), uint32_t(cy)) != ImageError::None) return;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            Bgra c = outColor.View().Row32(y)[x];
            uint8_t* p = out.Pixel(uint32_t(x), uint32_t(y));
            p[0] = BYTE(c);
            p[1] = BYTE(c >> 8);
            p[2] = BYTE(c >> 16);
            p[3] = BYTE(outAlpha.View().Row32(y)[x]);
        }
    out.hasAlpha = image.hasAlpha;
    out.sourceBitCount = image.sourceBitCount;
    out.palette = image.palette;
    image = std::move(out);
}

// A bitmap object holding the image: a DIB section at the source's depth
// (indexed depths keep their colour table), a monochrome bitmap, or a
// 32-bpp device bitmap (alpha kept in the spare byte).
HBITMAP MakeBitmap(const Image& image, bool section, bool monochrome) {
    const int w = int(image.width), h = int(image.height);
    std::shared_ptr<BitmapObject> bitmap;
    if (section) {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = w;
        header.biHeight = h;
        header.biPlanes = 1;
        std::vector<RGBQUAD> colors;
        if (monochrome) {
            header.biBitCount = 1;
            colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
        } else if (image.sourceBitCount <= 8 && !image.palette.empty()) {
            header.biBitCount = image.sourceBitCount == 2 ? 4 : image.sourceBitCount;
            colors = image.palette;
        } else {
            header.biBitCount = image.sourceBitCount == 32 || image.hasAlpha ? 32 : 24;
        }
        header.biCompression = BI_RGB;
        bitmap = BitmapObject::CreateSection(header, nullptr, std::move(colors));
    } else {
        bitmap = BitmapObject::CreateDevice(w, h, monochrome);
    }
    if (!bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    PixelBuffer pixels = bitmap->Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = image.Pixel(uint32_t(x), uint32_t(y));
            COLORREF c = RGB(p[2], p[1], p[0]);
            if (monochrome) {
                pixels.SetRaw(x, y, (int(p[0]) + p[1] + p[2]) >= 384 ? 1 : 0);
            } else if (pixels.IsDefault32()) {
                pixels.Row32(y)[x] = BgraFromColorRef(c, image.hasAlpha ? p[3] : 0);
            } else {
                pixels.SetColor(x, y, c);
            }
        }
    return InsertGdiObjectAs<HBITMAP>(std::move(bitmap));
}

// The picture of a bitmap object as an image (the spare byte of 32-bpp
// pixels as alpha when any of them is set).
Image ImageOfBitmap(BitmapObject& bitmap) {
    Image image;
    if (AllocateImage(image, uint32_t(bitmap.Width()), uint32_t(bitmap.Height())) != ImageError::None) return image;
    PixelBuffer pixels = bitmap.Pixels();
    bool anyAlpha = false;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            COLORREF c = pixels.GetColor(x, y);
            uint8_t* p = image.Pixel(uint32_t(x), uint32_t(y));
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
            p[3] = pixels.IsDefault32() ? BYTE(pixels.GetRaw(x, y) >> 24) : 255;
            anyAlpha = anyAlpha || (pixels.IsDefault32() && p[3] != 0);
        }
    image.hasAlpha = anyAlpha;
    if (!anyAlpha)
        for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    image.sourceBitCount = WORD(bitmap.BitsPerPixel());
    image.palette = bitmap.IsMonochrome() ? std::vector<RGBQUAD>{{0, 0, 0, 0}, {255, 255, 255, 0}}
                                          : bitmap.ColorTable();
    return image;
}

HBITMAP LoadBitmapImage(HINSTANCE instance, LPCSTR name, int cx, int cy, UINT flags) {
    Image image;
    if (flags & LR_LOADFROMFILE) {
        std::vector<uint8_t> bytes;
        if (!ReadFileBytes(name, bytes)) return nullptr;
        if (DecodeBmp(bytes, image) != ImageError::None) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
    } else {
        HRSRC resource = FindResourceA(instance, name, RT_BITMAP);
        HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
        const void* data = loaded ? LockResource(loaded) : nullptr;
        if (data == nullptr) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        if (ReadPackedDib({static_cast<const uint8_t*>(data), SizeofResource(instance, resource)}, image) !=
            ImageError::None) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
    }
    ApplyLoadColors(image, flags);
    Resize(image, cx, cy);
    const bool mono = (flags & LR_MONOCHROME) || image.sourceBitCount == 1;
    return MakeBitmap(image, (flags & LR_CREATEDIBSECTION) != 0, mono);
}

HICON LoadIconImage(HINSTANCE instance, LPCSTR name, bool isIcon, int cx, int cy, UINT flags) {
    const int system = isIcon ? kIconSize : kCursorSize;
    if (flags & LR_DEFAULTSIZE) {
        if (cx == 0) cx = system;
        if (cy == 0) cy = system;
    }
    if (!(flags & LR_LOADFROMFILE)) {
        if (instance == nullptr && IS_INTRESOURCE(name)) {
            ULONG_PTR id = reinterpret_cast<ULONG_PTR>(name);
            HICON sys = isIcon ? SystemIcon(id) : SystemCursor(id);
            if (sys) {
                auto object = LookupIcon(sys);
                bool sameSize = (cx == 0 || cx == object->Width()) && (cy == 0 || cy == object->Height());
                if ((flags & LR_SHARED) && sameSize) return sys;
                return InsertIcon(object->Resized(cx, cy));
            }
        }
        return LoadIconResource(instance, name, isIcon, cx, cy, flags);
    }
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(name, bytes)) return nullptr;
    IconImage image;
    if (DecodeIconFile(bytes, cx > 0 ? cx : system, cy > 0 ? cy : system, flags & LR_MONOCHROME, image) !=
        ImageError::None) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    auto object = IconObject::FromImage(image, isIcon, image.color.sourceBitCount == 1);
    if (!object) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if ((flags & LR_MONOCHROME) && !object->IsMonochrome()) object = object->Monochrome();
    if ((cx > 0 && cx != object->Width()) || (cy > 0 && cy != object->Height())) object = object->Resized(cx, cy);
    return InsertIcon(std::move(object));
}

HANDLE LoadImageImpl(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    if (name == nullptr || (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if ((flags & LR_LOADFROMFILE) && IS_INTRESOURCE(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool shared = (flags & LR_SHARED) != 0;
    std::string key;
    if (shared) {
        const int system = type == IMAGE_ICON ? kIconSize : kCursorSize;
        int kx = cx, ky = cy;
        if (type != IMAGE_BITMAP && (flags & LR_DEFAULTSIZE)) {
            if (kx == 0) kx = system;
            if (ky == 0) ky = system;
        }
        key = (flags & LR_LOADFROMFILE) ? "FILE:" + platform::HostPath(name) : ResourceKeyOf(name);
        if (HANDLE known = FindSharedImage(instance, key, type, kx, ky)) return known;
        HANDLE made = type == IMAGE_BITMAP ? HANDLE(LoadBitmapImage(instance, name, cx, cy, flags))
                                           : HANDLE(LoadIconImage(instance, name, type == IMAGE_ICON, cx, cy, flags));
        if (made) RememberSharedImage(instance, key, type, kx, ky, made);
        return made;
    }
    if (type == IMAGE_BITMAP) return LoadBitmapImage(instance, name, cx, cy, flags);
    return LoadIconImage(instance, name, type == IMAGE_ICON, cx, cy, flags);
}

HANDLE CopyBitmap(HBITMAP handle, int cx, int cy, UINT flags) {
    auto bitmap = LookupBitmap(handle);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const bool mono = (flags & LR_MONOCHROME) || bitmap->IsMonochrome();
    const bool section = (flags & LR_CREATEDIBSECTION) != 0;
    if (flags & LR_COPYRETURNORG) {
        bool sameSize = (cx == 0 || cx == bitmap->Width()) && (cy == 0 || cy == bitmap->Height());
        bool sameKind = section == bitmap->IsDibSection() && mono == (bitmap->BitsPerPixel() == 1);
        if (sameSize && sameKind) return handle;
    }
    Image image = ImageOfBitmap(*bitmap);
    if (image.pixels.empty()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Resize(image, cx, cy);
    HBITMAP copy = MakeBitmap(image, section, mono);
    if (copy && (flags & LR_COPYDELETEORG) && !IsSharedImage(handle)) DeleteObject(handle);
    return copy;
}

HANDLE CopyIconImage(HICON handle, UINT type, int cx, int cy, UINT flags) {
    auto icon = LookupIcon(handle);
    if (!icon) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    const int system = type == IMAGE_ICON ? kIconSize : kCursorSize;
    if (flags & LR_DEFAULTSIZE) {
        if (cx == 0) cx = system;
        if (cy == 0) cy = system;
    }
    const int w = cx > 0 ? cx : icon->Width(), h = cy > 0 ? cy : icon->Height();
    if ((flags & LR_COPYRETURNORG) && w == icon->Width() && h == icon->Height() &&
        !((flags & LR_MONOCHROME) && !icon->IsMonochrome()))
        return handle;
    HICON copy = nullptr;
    if ((flags & LR_COPYFROMRESOURCE) && icon->source.valid) {
        const std::string& key = icon->source.name;
        LPCSTR name = key[0] == '#' ? MAKEINTRESOURCE(std::stoi(key.substr(1))) : key.c_str();
        copy = LoadIconResource(icon->source.module, name, icon->IsIcon(), w, h, flags & LR_MONOCHROME);
    }
    if (!copy) {
        auto resized = icon->Resized(w, h);
        if ((flags & LR_MONOCHROME) && !resized->IsMonochrome()) resized = resized->Monochrome();
        resized->source = icon->source;
        copy = InsertIcon(std::move(resized));
    }
    if (copy && (flags & LR_COPYDELETEORG)) DestroyIcon(handle);
    return copy;
}

}  // namespace

extern "C" HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    return LoadImageImpl(hInst, name, type, cx, cy, fuLoad);
}

extern "C" HANDLE WINAPI LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    if (name == nullptr || IS_INTRESOURCE(name))
        return LoadImageImpl(hInst, reinterpret_cast<LPCSTR>(name), type, cx, cy, fuLoad);
    std::string narrow = platform::Utf16ToAnsi(std::u16string_view(name));
    return LoadImageImpl(hInst, narrow.c_str(), type, cx, cy, fuLoad);
}

extern "C" HANDLE WINAPI CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags) {
    if (cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (type) {
        case IMAGE_BITMAP: return CopyBitmap(static_cast<HBITMAP>(h), cx, cy, flags);
        case IMAGE_ICON:
        case IMAGE_CURSOR: return CopyIconImage(static_cast<HICON>(h), type, cx, cy, flags);
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}
