// CreateDIBSection and the colour tables of DIB sections.
#include <platform/gdi/Bitmap.h>
#include <platform/gdi/Palette.h>
#include <winbase.h>

#include <limits>

using namespace platform::gdi;

namespace {

std::shared_ptr<BitmapObject> SectionOfDC(HDC hdc) {
    HBITMAP selected = SelectedBitmapOfDC(hdc);
    if (selected == nullptr) return nullptr;
    auto bitmap = LookupBitmap(selected);
    if (!bitmap) SetLastError(ERROR_INVALID_HANDLE);
    return bitmap;
}

}  // namespace

// DIB_PAL_COLORS takes the colours from the palette selected into `hdc`, so
// it needs a device context; DIB_RGB_COLORS accepts a null `hdc`.  Sections
// over file-mapping objects are not supported: a non-null hSection fails
// with ERROR_INVALID_PARAMETER.
extern "C" HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                           HANDLE hSection, DWORD offset) {
    if (ppvBits) *ppvBits = nullptr;
    if (pbmi == nullptr || hSection != nullptr || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
        (void)offset;
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<PALETTEENTRY> palette;
    if (usage == DIB_PAL_COLORS) {
        DeviceContextHooks hooks = GetDeviceContextHooks();
        bool mono = false;
        if (!hooks.describe || !hooks.describe(hdc, &mono)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        HPALETTE hpal = hooks.palette ? hooks.palette(hdc) : nullptr;
        auto object = hpal ? LookupGdiObjectAs<PaletteObject>(hpal) : DefaultPalette();
        palette = object ? object->Entries() : DefaultPaletteEntries();
    }
    DibLayout layout;
    if (!ParseDibHeader(pbmi, std::numeric_limits<std::size_t>::max() / 2, usage, &palette, layout) ||
        (layout.compression != BI_RGB && layout.compression != BI_BITFIELDS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    BITMAPINFOHEADER header{};
    if (pbmi->bmiHeader.biSize == sizeof(BITMAPCOREHEADER)) {
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = layout.width;
        header.biHeight = layout.height;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(layout.bitsPerPixel);
        header.biCompression = BI_RGB;
    } else {
        header = pbmi->bmiHeader;
    }
    auto bitmap =
        BitmapObject::CreateSection(header, layout.hasMasks ? layout.masks : nullptr, std::move(layout.colors));
    if (!bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (ppvBits) *ppvBits = bitmap->Bits();
    return InsertGdiObjectAs<HBITMAP>(std::move(bitmap));
}

extern "C" UINT WINAPI GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq) {
    auto bitmap = SectionOfDC(hdc);
    return bitmap ? bitmap->GetColorTable(iStart, cEntries, prgbq) : 0;
}

extern "C" UINT WINAPI SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD* prgbq) {
    auto bitmap = SectionOfDC(hdc);
    return bitmap ? bitmap->SetColorTable(iStart, cEntries, prgbq) : 0;
}
