/*
 * Scales device contexts so that logical units are twips under a zoom, and converts between screen
 * pixels and twips. The four converters read process-wide factors that SetPixelFactors writes.
 * InitPixelFactors feeds it the screen's resolution, so one of the two has to run before
 * conversions match the real screen.
 */
#include "layout/Units.h"

#include "model/Diagnostics.h"
#include "shell/EngineState.h"

#include <afxwin.h>

namespace {

int WindowExtent(int p, int q) {
    // A zero in either term means no zoom, which also avoids dividing by zero. With p = 1 and q =
    // 2 the extent is 720, so everything appears twice as large.
    if (static_cast<long long>(p) * q == 0) p = q = 1;
    return static_cast<int>(1440.0 * p / q);
}

}  // namespace

void SetMap(HDC dc, int p, int q) {
    if (!dc) {
        DiagnosticTrace("Error DC Sending to SetMap Function");
        return;
    }
    int e = WindowExtent(p, q);
    // The mode is set first because fixed mapping modes ignore extents.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, e, e, nullptr);
    SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), nullptr);
}

void SetMap(CDC* dc, int p, int q) {
    if (!dc || !dc->GetSafeHdc()) {
        DiagnosticTrace("Error DC Sending to SetMap Function");
        return;
    }
    int e = WindowExtent(p, q);
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(e, e);
    dc->SetViewportExt(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
}

int PixelsToTwipsX(int pixels) { return static_cast<int>(pixels * g_twipsPerPixelX); }
int PixelsToTwipsY(int pixels) { return static_cast<int>(pixels * g_twipsPerPixelY); }
int TwipsToPixelsX(int twips) { return static_cast<int>(twips / g_twipsPerPixelX); }
int TwipsToPixelsY(int twips) { return static_cast<int>(twips / g_twipsPerPixelY); }

void SetPixelFactors(int dpiX, int dpiY) {
    if (dpiX <= 0) dpiX = 96;
    if (dpiY <= 0) dpiY = 96;
    g_screenDpiX = dpiX;
    g_screenDpiY = dpiY;
    g_twipsPerPixelX = 1440.0f / static_cast<float>(dpiX);
    g_twipsPerPixelY = 1440.0f / static_cast<float>(dpiY);
    // Built from whole twips: 96 dpi gives 15 / 20 = 0.75 points.
    g_pointsPerPixelX = static_cast<float>(PixelsToTwipsX(1)) / 20.0f;
    g_pointsPerPixelY = static_cast<float>(PixelsToTwipsY(1)) / 20.0f;
}

void InitPixelFactors() {
    HDC screen = GetDC(nullptr);
    int dpiX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    SetPixelFactors(dpiX, dpiY);
}
