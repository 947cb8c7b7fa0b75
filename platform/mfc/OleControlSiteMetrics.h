// The container's units: screen pixels, against the HIMETRIC units
// (0.01 mm) controls keep their extents in.  Private to the container's
// sources.
#pragma once
#include <windows.h>

namespace platform::mfc {

// The screen's pixels per inch along LOGPIXELSX or LOGPIXELSY.
inline int ScreenDpi(int index) {
    HDC hdc = ::GetDC(nullptr);
    const int dpi = hdc != nullptr ? ::GetDeviceCaps(hdc, index) : 96;
    if (hdc != nullptr) ::ReleaseDC(nullptr, hdc);
    return dpi > 0 ? dpi : 96;
}

inline LONG PixelsToHimetric(LONG pixels, int dpi) {
    return static_cast<LONG>((static_cast<LONGLONG>(pixels) * 2540 + dpi / 2) / dpi);
}

inline LONG HimetricToPixels(LONG himetric, int dpi) {
    return static_cast<LONG>((static_cast<LONGLONG>(himetric) * dpi + 1270) / 2540);
}

}  // namespace platform::mfc
