// Screen metrics in twips.
#include "KvTwipsPerPixel.h"

// Lends out one shared object that measures the desktop's resolution when this is first called.
// The constructor begins with 96 pixels per inch and 15 twips per pixel, which stay in force when
// no device context can be had.
CKvTwipsPerPixel& CKvTwipsPerPixel::GetTwipsPerPixel() {
    static CKvTwipsPerPixel metrics;
    return metrics;
}

CKvTwipsPerPixel::CKvTwipsPerPixel() : m_x(15.0f), m_y(15.0f), m_nLogPixelsX(96), m_nLogPixelsY(96) {
    HWND desktop = ::GetDesktopWindow();
    HDC dc = ::GetDC(desktop);
    if (dc == nullptr) return;
    const int x = ::GetDeviceCaps(dc, LOGPIXELSX);
    const int y = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(desktop, dc);
    // A screen that reports no resolution keeps the standard 96 per inch.
    if (x > 0) m_nLogPixelsX = x;
    if (y > 0) m_nLogPixelsY = y;
    // An inch has 1440 twips: 96 pixels per inch give 15 twips per pixel, 120 give 12 and 144 give
    // 10.
    m_x = static_cast<float>(1440.0 / m_nLogPixelsX);
    m_y = static_cast<float>(1440.0 / m_nLogPixelsY);
}

CKvTwipsPerPixel& CKvTwipsPerPixel::operator=(const CKvTwipsPerPixel& other) {
    m_x = other.m_x;
    m_y = other.m_y;
    m_nLogPixelsX = other.m_nLogPixelsX;
    m_nLogPixelsY = other.m_nLogPixelsY;
    return *this;
}
