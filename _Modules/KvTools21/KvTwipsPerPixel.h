// CKvTwipsPerPixel: the screen's twips per pixel and logical pixels per
// inch, measured once for the whole process.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvTwipsPerPixel {
public:
    static CKvTwipsPerPixel& GetTwipsPerPixel();

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    long GetLogPixelsX() const { return m_nLogPixelsX; }
    long GetLogPixelsY() const { return m_nLogPixelsY; }

    CKvTwipsPerPixel();
    CKvTwipsPerPixel& operator=(const CKvTwipsPerPixel& other);

protected:
    float m_x;
    float m_y;
    LONG m_nLogPixelsX;
    LONG m_nLogPixelsY;
};
