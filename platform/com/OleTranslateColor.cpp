// OleTranslateColor: the COLORREF an OLE_COLOR stands for.
#include <olectl.h>
#include <windows.h>

namespace {

// The high byte of an OLE_COLOR says which form it has.
enum class ColorForm : BYTE { Rgb = 0x00, PaletteIndex = 0x01, PaletteRgb = 0x02, System = 0x80 };

bool IsSystemColor(DWORD index) { return index <= 0xFF && GetSysColorBrush(static_cast<int>(index)) != nullptr; }

}  // namespace

extern "C" HRESULT WINAPI OleTranslateColor(OLE_COLOR clr, HPALETTE hpal, COLORREF* pcolorref) {
    const DWORD low = clr & 0x00FFFFFF;
    COLORREF result = 0;
    switch (static_cast<ColorForm>(clr >> 24)) {
    case ColorForm::Rgb:
        result = hpal != nullptr ? (low | 0x02000000) : low;
        break;
    case ColorForm::PaletteIndex:
        // 0x0100iiii: the middle byte belongs to no field.  Without a
        // palette the index cannot be checked and is passed on.
        if ((low & 0x00FF0000) != 0) return E_INVALIDARG;
        if (hpal != nullptr && low >= GetPaletteEntries(hpal, 0, 0, nullptr)) return E_INVALIDARG;
        result = clr;
        break;
    case ColorForm::PaletteRgb:
        result = clr;
        break;
    case ColorForm::System:
        if (!IsSystemColor(low)) return E_INVALIDARG;
        result = GetSysColor(static_cast<int>(low));
        break;
    default:
        return E_INVALIDARG;
    }
    if (pcolorref != nullptr) *pcolorref = result;
    return S_OK;
}
