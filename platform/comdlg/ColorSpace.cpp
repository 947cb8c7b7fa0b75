// RGB <-> HLS on the 0..240 scale of the colour dialog's edits.
#include "ColorSpace.h"

#include <algorithm>

namespace platform::comdlg {
namespace {

constexpr int kRgbMax = 255;
constexpr int kUndefinedHue = kHlsMax * 2 / 3;  // the hue shown for greys

int HueToRgb(int n1, int n2, int hue) {
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
    if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
    if (hue < kHlsMax / 2) return n2;
    if (hue < kHlsMax * 2 / 3) return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    return n1;
}

}  // namespace

Hls RgbToHls(COLORREF color) {
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const int cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
    Hls out;
    out.lum = ((cMax + cMin) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    if (cMax == cMin) {
        out.sat = 0;
        out.hue = kUndefinedHue;
        return out;
    }
    const int sum = cMax + cMin, diff = cMax - cMin;
    if (out.lum <= kHlsMax / 2)
        out.sat = (diff * kHlsMax + sum / 2) / sum;
    else
        out.sat = (diff * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
    const int rDelta = ((cMax - r) * (kHlsMax / 6) + diff / 2) / diff;
    const int gDelta = ((cMax - g) * (kHlsMax / 6) + diff / 2) / diff;
    const int bDelta = ((cMax - b) * (kHlsMax / 6) + diff / 2) / diff;
    int hue = 0;
    if (r == cMax)
        hue = bDelta - gDelta;
    else if (g == cMax)
        hue = kHlsMax / 3 + rDelta - bDelta;
    else
        hue = kHlsMax * 2 / 3 + gDelta - rDelta;
    if (hue < 0) hue += kHlsMax;
    if (hue >= kHlsMax) hue -= kHlsMax;
    out.hue = hue;
    return out;
}

COLORREF HlsToRgb(const Hls& in) {
    const int hue = std::clamp(in.hue, 0, kHlsMax), lum = std::clamp(in.lum, 0, kHlsMax),
              sat = std::clamp(in.sat, 0, kHlsMax);
    if (sat == 0) {
        const int v = (lum * kRgbMax + kHlsMax / 2) / kHlsMax;
        return RGB(v, v, v);
    }
    int n2 = lum <= kHlsMax / 2 ? (lum * (kHlsMax + sat) + kHlsMax / 2) / kHlsMax
                                : lum + sat - (lum * sat + kHlsMax / 2) / kHlsMax;
    int n1 = 2 * lum - n2;
    auto channel = [&](int h) {
        return std::clamp((HueToRgb(n1, n2, h) * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
    };
    return RGB(channel(hue + kHlsMax / 3), channel(hue), channel(hue - kHlsMax / 3));
}

}  // namespace platform::comdlg
