#include "DibSection.h"

#include "MemoryDCPool.h"

CDibSection::~CDibSection() {
    // A use left open would keep the bitmap selected in a pooled DC.
    if (m_hDC) {
        m_nUseCount = 1;
        ReleaseDC();
    }
}

BOOL CDibSection::LoadBitmap(HINSTANCE hInstance, LPCSTR lpszName) {
    auto hBitmap = static_cast<HBITMAP>(::LoadImageA(hInstance, lpszName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!hBitmap) return FALSE;
    return Attach(hBitmap);
}

BOOL CDibSection::Create(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!hBitmap) return FALSE;
    return Attach(hBitmap);
}

BOOL CDibSection::Attach(HBITMAP hBitmap) {
    if (!hBitmap) return FALSE;
    DeleteObject();
    return m_bitmap.Attach(hBitmap);
}

HBITMAP CDibSection::Detach() {
    return static_cast<HBITMAP>(m_bitmap.Detach());
}

BOOL CDibSection::DeleteObject() {
    if (IsEmpty()) return FALSE;
    return m_bitmap.DeleteObject();
}

CSize CDibSection::GetSize() const {
    BITMAP bm{};
    if (IsEmpty() || !m_bitmap.GetObject(sizeof bm, &bm)) return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}

HDC CDibSection::GetDC() {
    ++m_nUseCount;
    if (m_hDC) return m_hDC;
    m_hDC = CMemoryDCPool::GetModulePool().AcquireDC();
    if (m_hDC) m_hPrevious = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
    return m_hDC;
}

void CDibSection::ReleaseDC() {
    // An unmatched release changes nothing.
    if (m_nUseCount <= 0) return;
    if (--m_nUseCount != 0 || !m_hDC) return;
    if (m_hPrevious) ::SelectObject(m_hDC, m_hPrevious);
    CMemoryDCPool::GetModulePool().ReleaseDC(m_hDC);
    m_hDC = nullptr;
    m_hPrevious = nullptr;
}

BOOL CDibSection::Draw(HDC hDC, const RECT& dst) {
    const CSize size = GetSize();
    return StretchBlt(hDC, dst, CRect(0, 0, size.cx, size.cy), SRCCOPY);
}

BOOL CDibSection::StretchBlt(HDC hDC, const RECT& dst, const RECT& src, DWORD rop) {
    if (IsEmpty()) return FALSE;
    CDibSectionDC dc(this);
    return ::StretchBlt(hDC, dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, dc, src.left, src.top,
                        src.right - src.left, src.bottom - src.top, rop);
}

COLORREF CDibSection::GetPixel(int x, int y) {
    if (IsEmpty()) return CLR_INVALID;
    CDibSectionDC dc(this);
    return ::GetPixel(dc, x, y);
}

