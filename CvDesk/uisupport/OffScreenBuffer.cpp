/*
 * Keeps a paint buffer's pixels in one DIB section, replaced by each Create.
 */
#include "OffScreenBuffer.h"

COffScreenBuffer::~COffScreenBuffer() {
    m_dib.DeleteObject();
}

BOOL COffScreenBuffer::Create(int width, int height) {
    m_dib.DeleteObject();
    return m_dib.Create(width, height);
}

BOOL COffScreenBuffer::Draw(CDC* pDC, const CRect* pDst, int x, int y) {
    if (IsEmpty() || !pDC) return FALSE;
    const CSize size = GetSize();
    const CRect dst = pDst ? *pDst : CRect(0, 0, size.cx, size.cy);
    pDC->SetStretchBltMode(HALFTONE);
    // The source takes the target's size: 50 by 20 at (10, 5) reads up to (60, 25).
    return m_dib.StretchBlt(pDC->GetSafeHdc(), dst, CRect(x, y, x + dst.Width(), y + dst.Height()), SRCCOPY);
}

