// Hue, luminance and saturation as the colour dialog shows them: each
// 0..240 (hue 240 wraps to 0), with the colour's red, green and blue 0..255.
#pragma once
#include <windows.h>

namespace platform::comdlg {

struct Hls {
    int hue = 0;
    int lum = 0;
    int sat = 0;
};

inline constexpr int kHlsMax = 240;

PLATFORM_API Hls RgbToHls(COLORREF color);
PLATFORM_API COLORREF HlsToRgb(const Hls& hls);

}  // namespace platform::comdlg
