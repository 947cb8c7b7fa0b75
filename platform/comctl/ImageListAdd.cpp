// Putting images into a list: from bitmaps (with a mask bitmap or a mask
// colour), from icons, and moving, replacing and removing them.
#include "ImageListStore.h"

#include <platform/gdi/Icon.h>
#include <winbase.h>

#include <algorithm>

namespace platform::comctl {
namespace {

using platform::gdi::BitmapObject;
using platform::gdi::PixelBuffer;

// Where a mask comes from when images are stored.
struct MaskSource {
    std::shared_ptr<BitmapObject> bitmap;  // a mask bitmap (1 = transparent)
    bool byColor = false;                  // AddMasked: pixels of `color`
    COLORREF color = 0;
};

// Stores image `k` of `source` (the k-th cx-wide slice) in cell `cell`.
// Bitmaps convert to the list's depth by the blit rules (a monochrome
// source takes black for 0 and white for 1).
void StoreSlice(ImageList& list, int cell, BitmapObject& source, int k, const MaskSource& maskSource) {
    list.ClearCell(cell);
    const RECT r = list.CellRect(cell);
    PixelBuffer src = source.Pixels();
    PixelBuffer dst = list.ImagePixels();
    const POINT from{k * list.Cx(), 0};
    const platform::gdi::BlitColors colors;
    platform::gdi::BlitPattern pattern;
    platform::gdi::BitBltPixels(dst, r, &src, from, pattern, SRCCOPY, colors, std::span<const RECT>(&r, 1));
    list.DetectAlpha(cell);

    const int w = std::min(list.Cx(), src.Width() - from.x);
    const int h = std::min(list.Cy(), src.Height());
    if (maskSource.byColor) {
        if (!list.HasMask()) return;
        PixelBuffer mask = list.MaskPixels();
        const DWORD black = dst.RawFromColor(RGB(0, 0, 0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (src.GetColor(from.x + x, y) == maskSource.color) {
                    mask.SetRaw(r.left + x, r.top + y, 1);
                    dst.SetRaw(r.left + x, r.top + y, black);
                }
        return;
    }
    if (!list.HasMask()) return;
    PixelBuffer mask = list.MaskPixels();
    if (maskSource.bitmap) {
        PixelBuffer m = maskSource.bitmap->Pixels();
        platform::gdi::BitBltPixels(mask, r, &m, from, pattern, SRCCOPY, colors, std::span<const RECT>(&r, 1));
    } else if (list.HasAlpha(cell)) {
        // A 32-bpp image without a mask bitmap: fully transparent pixels
        // are the masked ones.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if ((dst.GetRaw(x, y) >> 24) == 0) mask.SetRaw(x, y, 1);
    }
}

// The number of images a bitmap holds: as many as its width has room for;
// a bitmap narrower than one image gives one, the rest of it blank.
int SlicesOf(const ImageList& list, const BitmapObject& bitmap) {
    return std::max(1, bitmap.Width() / list.Cx());
}

int AddBitmap(HIMAGELIST himl, HBITMAP hbmImage, const MaskSource& maskSource) {
    auto list = LookupImageList(himl);
    if (!list) return -1;
    auto bitmap = platform::gdi::LookupBitmap(hbmImage);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    std::lock_guard lock(list->mutex);
    const int first = list->Count();
    const int n = SlicesOf(*list, *bitmap);
    if (!list->Resize(first + n)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
    for (int k = 0; k < n; ++k) StoreSlice(*list, first + k, *bitmap, k, maskSource);
    return first;
}

// Stores an icon, resized to the list's image size.  32-bpp lists keep the
// icon's alpha; other depths store its colour over black where it is not
// opaque.  The mask is the icon's AND mask joined by its transparent pixels.
void StoreIcon(ImageList& list, int cell, const platform::gdi::IconObject& icon) {
    list.ClearCell(cell);
    const RECT r = list.CellRect(cell);
    PixelBuffer dst = list.ImagePixels();
    PixelBuffer mask = list.HasMask() ? list.MaskPixels() : PixelBuffer();
    const bool keepAlpha = list.Keeps32() && icon.HasAlpha();
    for (int y = 0; y < list.Cy(); ++y) {
        for (int x = 0; x < list.Cx(); ++x) {
            const platform::gdi::Bgra p = icon.ColorAt(x, y);
            const int a = icon.HasAlpha() ? static_cast<int>(p >> 24) : 255;
            const bool masked = icon.MaskAt(x, y) || a == 0;
            if (list.HasMask() && masked) mask.SetRaw(r.left + x, r.top + y, 1);
            if (keepAlpha) {
                dst.SetRaw(r.left + x, r.top + y, masked ? (p & 0x00FFFFFFu) : p);
                continue;
            }
            if (masked) continue;  // stays black
            const auto scale = [a](platform::gdi::Bgra v, int shift) {
                return static_cast<BYTE>((((v >> shift) & 0xFF) * a + 127) / 255);
            };
            dst.SetColor(r.left + x, r.top + y, RGB(scale(p, 16), scale(p, 8), scale(p, 0)));
        }
    }
    list.SetHasAlpha(cell, keepAlpha);
}

}  // namespace
}  // namespace platform::comctl

using namespace platform::comctl;

extern "C" {

int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
    MaskSource mask;
    if (hbmMask) {
        mask.bitmap = platform::gdi::LookupBitmap(hbmMask);
        if (!mask.bitmap) {
            SetLastError(ERROR_INVALID_HANDLE);
            return -1;
        }
    }
    return AddBitmap(himl, hbmImage, mask);
}

int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
    MaskSource mask;
    mask.byColor = true;
    mask.color = crMask;
    if (crMask == CLR_DEFAULT) {
        auto bitmap = platform::gdi::LookupBitmap(hbmImage);
        if (!bitmap) {
            SetLastError(ERROR_INVALID_HANDLE);
            return -1;
        }
        mask.color = bitmap->Pixels().GetColor(0, 0);
    }
    return AddBitmap(himl, hbmImage, mask);
}

BOOL WINAPI ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask) {
    auto list = LookupImageList(himl);
    if (!list) return FALSE;
    auto bitmap = platform::gdi::LookupBitmap(hbmImage);
    MaskSource mask;
    if (hbmMask) mask.bitmap = platform::gdi::LookupBitmap(hbmMask);
    if (!bitmap || (hbmMask && !mask.bitmap)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(list->mutex);
    if (i < 0 || i >= list->Count()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    StoreSlice(*list, i, *bitmap, 0, mask);
    return TRUE;
}

int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon) {
    auto list = LookupImageList(himl);
    if (!list) return -1;
    auto icon = platform::gdi::LookupIcon(hicon);
    if (!icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    std::lock_guard lock(list->mutex);
    if (i < -1 || i >= list->Count()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (icon->Width() != list->Cx() || icon->Height() != list->Cy()) icon = icon->Resized(list->Cx(), list->Cy());
    if (!icon) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
    if (i == -1) {
        i = list->Count();
        if (!list->Resize(i + 1)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return -1;
        }
    }
    StoreIcon(*list, i, *icon);
    return i;
}

BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i) {
    auto list = LookupImageList(himl);
    if (!list) return FALSE;
    std::lock_guard lock(list->mutex);
    if (i == -1) {
        while (list->Count() > 0) list->RemoveAt(list->Count() - 1);
        return TRUE;
    }
    if (i < 0 || i >= list->Count()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    list->RemoveAt(i);
    return TRUE;
}

// Copies (ILCF_MOVE) or swaps (ILCF_SWAP) images within one list, as the
// platform allows.
BOOL WINAPI ImageList_Copy(HIMAGELIST himlDst, int iDst, HIMAGELIST himlSrc, int iSrc, UINT uFlags) {
    auto list = LookupImageList(himlDst);
    if (!list) return FALSE;
    std::lock_guard lock(list->mutex);
    if (himlSrc != himlDst || iDst < 0 || iSrc < 0 || iDst >= list->Count() || iSrc >= list->Count() ||
        (uFlags & ~ILCF_SWAP)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (iDst == iSrc) return TRUE;
    if (uFlags & ILCF_SWAP) {
        // Through a spare cell past the end.
        const int spare = list->Count();
        if (!list->Resize(spare + 1)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
        list->CopyCell(*list, iDst, spare);
        list->CopyCell(*list, iSrc, iDst);
        list->CopyCell(*list, spare, iSrc);
        list->RemoveAt(spare);
        return TRUE;
    }
    list->CopyCell(*list, iSrc, iDst);
    return TRUE;
}

}  // extern "C"
