// CKvTwipsPerPixel2: the screen's twips per pixel and logical pixels per
// inch in both directions, measured once from the desktop window's device
// context and kept for the whole process.  Editors size their previews and
// the ruler converts its positions with it.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvTwipsPerPixel2 {
public:
    // The one measurement of the process, taken on first use.
    static const CKvTwipsPerPixel2& GetTwipsPerPixel();

    CKvTwipsPerPixel2(const CKvTwipsPerPixel2& other) = default;
    CKvTwipsPerPixel2& operator=(const CKvTwipsPerPixel2& other) = default;

    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    LONG GetLogPixelsX() const { return m_nLogPixelsX; }
    LONG GetLogPixelsY() const { return m_nLogPixelsY; }

protected:
    // Measures the screen.
    CKvTwipsPerPixel2();

    float m_fX;
    float m_fY;
    LONG m_nLogPixelsX;
    LONG m_nLogPixelsY;
};
