// ImageList_LoadImage: a list made from a bitmap, icon or cursor resource
// or file.
#include "ImageListStore.h"

#include <platform/gdi/Icon.h>
#include <winbase.h>
#include <winuser.h>

#include <algorithm>

namespace {

// The list's depth follows the loaded bitmap's, so that loading keeps
// its colours (monochrome and 4-bpp pictures take 4 bpp).
UINT DepthFor(const platform::gdi::BitmapObject& bitmap) {
    switch (bitmap.BitsPerPixel()) {
    case 8: return ILC_COLOR8;
    case 16: return ILC_COLOR16;
    case 24: return ILC_COLOR24;
    case 32: return ILC_COLOR32;
    default: return ILC_COLOR4;
    }
}

HIMAGELIST FromLoaded(HANDLE loaded, int cx, int cGrow, COLORREF crMask, UINT uType) {
    if (!loaded) return nullptr;  // LoadImage set the error
    HIMAGELIST himl = nullptr;
    if (uType == IMAGE_BITMAP) {
        HBITMAP bitmap = static_cast<HBITMAP>(loaded);
        auto object = platform::gdi::LookupBitmap(bitmap);
        if (object && cx > 0) {
            const UINT flags = DepthFor(*object) | (crMask != CLR_NONE ? ILC_MASK : 0);
            const int count = std::max(1, object->Width() / cx);
            himl = ImageList_Create(cx, object->Height(), flags, count, cGrow);
            const int added = !himl ? -1
                              : crMask != CLR_NONE ? ImageList_AddMasked(himl, bitmap, crMask)
                                                    : ImageList_Add(himl, bitmap, nullptr);
            if (added < 0 && himl) {
                ImageList_Destroy(himl);
                himl = nullptr;
            }
        } else {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        DeleteObject(bitmap);
        return himl;
    }
    HICON icon = static_cast<HICON>(loaded);
    auto object = platform::gdi::LookupIcon(icon);
    if (object) {
        const int size = cx > 0 ? cx : object->Width();
        himl = ImageList_Create(size, cx > 0 ? cx : object->Height(), ILC_COLOR32 | ILC_MASK, 1, cGrow);
        if (himl && ImageList_AddIcon(himl, icon) < 0) {
            ImageList_Destroy(himl);
            himl = nullptr;
        }
    }
    if (uType == IMAGE_CURSOR) DestroyCursor(icon);
    else DestroyIcon(icon);
    return himl;
}

bool KnownType(UINT uType) { return uType == IMAGE_BITMAP || uType == IMAGE_ICON || uType == IMAGE_CURSOR; }

}  // namespace

extern "C" {

HIMAGELIST WINAPI ImageList_LoadImageA(HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType,
                                       UINT uFlags) {
    if (!KnownType(uType)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int size = uType == IMAGE_BITMAP ? 0 : cx;
    return FromLoaded(LoadImageA(hi, lpbmp, uType, size, size, uFlags & ~LR_SHARED), cx, cGrow, crMask, uType);
}

HIMAGELIST WINAPI ImageList_LoadImageW(HINSTANCE hi, LPCWSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType,
                                       UINT uFlags) {
    if (!KnownType(uType)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int size = uType == IMAGE_BITMAP ? 0 : cx;
    return FromLoaded(LoadImageW(hi, lpbmp, uType, size, size, uFlags & ~LR_SHARED), cx, cGrow, crMask, uType);
}

}  // extern "C"
