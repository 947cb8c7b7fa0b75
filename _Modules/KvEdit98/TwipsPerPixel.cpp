// The screen measurement behind every twips-to-pixels conversion of the
// editors.
#include "TwipsPerPixel.h"

CKvTwipsPerPixel2::CKvTwipsPerPixel2() : m_fX(15.0f), m_fY(15.0f), m_nLogPixelsX(96), m_nLogPixelsY(96) {
    CWnd* desktop = CWnd::GetDesktopWindow();
    HWND hwnd = desktop ? desktop->GetSafeHwnd() : nullptr;
    HDC dc = ::GetDC(hwnd);
    if (!dc) return;
    const int saved = ::SaveDC(dc);
    ::SetMapMode(dc, MM_TWIPS);
    const int x = ::GetDeviceCaps(dc, LOGPIXELSX);
    const int y = ::GetDeviceCaps(dc, LOGPIXELSY);
    // A device that reports no resolution keeps the standard 96 pixels per
    // inch rather than dividing by zero.
    if (x > 0) {
        m_nLogPixelsX = x;
        m_fX = 1440.0f / static_cast<float>(x);
    }
    if (y > 0) {
        m_nLogPixelsY = y;
        m_fY = 1440.0f / static_cast<float>(y);
    }
    ::RestoreDC(dc, saved);
    ::ReleaseDC(hwnd, dc);
}

const CKvTwipsPerPixel2& CKvTwipsPerPixel2::GetTwipsPerPixel() {
    static const CKvTwipsPerPixel2 measurement;
    return measurement;
}
