#include "ContrastColors.h"

namespace {

// (a * wa + b * wb) / 8 per channel.
COLORREF Blend8(COLORREF a, int wa, COLORREF b, int wb) {
    auto channel = [&](int shift) {
        return static_cast<DWORD>(((a >> shift & 0xFF) * wa + (b >> shift & 0xFF) * wb) / 8) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

}  // namespace

BOOL IsHighContrast() {
    HIGHCONTRAST hc{};
    hc.cbSize = sizeof(hc);
    if (!::SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0))
        return FALSE;
    return (hc.dwFlags & HCF_HIGHCONTRASTON) ? TRUE : FALSE;
}

COLORREF GetContrastTextColor() { return IsHighContrast() ? RGB(0, 0, 0) : ::GetSysColor(COLOR_WINDOWTEXT); }

COLORREF GetContrastWindowColor() { return IsHighContrast() ? RGB(255, 255, 255) : ::GetSysColor(COLOR_WINDOW); }

COLORREF GetContrastGrayColor() {
    if (IsHighContrast())
        return RGB(192, 192, 192);
    return Blend8(GetContrastTextColor(), 4, GetContrastWindowColor(), 4);
}

COLORREF GetHighContrastColor(UINT index) {
    COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    COLORREF window = ::GetSysColor(COLOR_WINDOW);
    constexpr COLORREF kPaletteRelative = 0x02000000;
    switch (index) {
    case 0: return text;
    case 1: return Blend8(window, 6, text, 2) + kPaletteRelative;
    case 2: return Blend8(window, 5, text, 3) + kPaletteRelative;
    case 3: return Blend8(window, 3, text, 5) + kPaletteRelative;
    case 4: return window;
    default: return 0;
    }
}

void DrawFocusDots(CDC* dc, const RECT* rect, COLORREF color) {
    if (!dc || !rect || ::IsRectEmpty(rect))
        return;
    if (IsHighContrast())
        color = GetContrastTextColor();
    const RECT& r = *rect;
    for (int x = r.left; x < r.right; x += 2) {
        dc->SetPixelV(x, r.top, color);
        dc->SetPixelV(x, r.bottom, color);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        dc->SetPixelV(r.left, y, color);
        dc->SetPixelV(r.right, y, color);
    }
    dc->SetPixelV(r.left, r.bottom, color);
    dc->SetPixelV(r.right, r.top, color);
    dc->SetPixelV(r.right, r.bottom, color);
}
