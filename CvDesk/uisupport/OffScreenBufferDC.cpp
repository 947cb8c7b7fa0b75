/*
 * Opens a paint buffer for drawing as long as the object lives, counting itself in the buffer's
 * m_nDCCount. The constructor attaches the DIB section's DC and saves its state; the destructor
 * undoes both in reverse. The text and visibility calls go straight to GDI on m_hDC.
 */
#include "OffScreenBufferDC.h"

COffScreenBufferDC::COffScreenBufferDC(COffScreenBuffer& buffer)
    : m_pBuffer(&buffer), m_dibDC(&buffer.m_dib), m_nSavedDC(0) {
    Attach(m_dibDC);
    m_nSavedDC = SaveDC();
    ++m_pBuffer->m_nDCCount;
}

COffScreenBufferDC::~COffScreenBufferDC() {
    // Restored while the DC is still attached, so that objects selected by the drawing code are
    // deselected.
    if (m_nSavedDC) RestoreDC(m_nSavedDC);
    // The DC belongs to m_dibDC; left attached, the base class would delete it as well.
    Detach();
    --m_pBuffer->m_nDCCount;
}

BOOL COffScreenBufferDC::PtVisible(int x, int y) const {
    return ::PtVisible(m_hDC, x, y);
}

BOOL COffScreenBufferDC::RectVisible(LPCRECT lpRect) const {
    return ::RectVisible(m_hDC, lpRect);
}

BOOL COffScreenBufferDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) {
    return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}

BOOL COffScreenBufferDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                                    LPINT lpDxWidths) {
    return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

CSize COffScreenBufferDC::TabbedTextOut(int x, int y, LPCSTR lpszString, int nCount, int nTabPositions,
                                        LPINT lpnTabStopPositions, int nTabOrigin) {
    const LONG extent =
        ::TabbedTextOutA(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
    // Width is in the low word, height in the high: 0x000D0040 means 64 by 13.
    return CSize(LOWORD(extent), HIWORD(extent));
}

int COffScreenBufferDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int COffScreenBufferDC::DrawTextEx(LPSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat,
                                   LPDRAWTEXTPARAMS lpDTParams) {
    return ::DrawTextExA(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
}

int COffScreenBufferDC::Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData) {
    return ::Escape(m_hDC, nEscape, nCount, lpszInData, lpOutData);
}

