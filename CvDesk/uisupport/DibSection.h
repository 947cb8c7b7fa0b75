// A bitmap that is selected into a memory device context only while
// someone draws with it.  The DC comes from the module's CMemoryDCPool on
// the first open use and goes back to it when the last use ends; nested
// uses share one DC and its state.
#pragma once
#include <afxwin.h>

class CDibSection : public CObject {
public:
    CDibSection() noexcept = default;
    ~CDibSection() override;

    // A bitmap resource as a DIB section at its own size.
    BOOL LoadBitmap(HINSTANCE hInstance, LPCSTR lpszName);
    // A bottom-up 24-bit DIB section of width x height.
    BOOL Create(int width, int height);
    // Takes ownership of hBitmap, deleting a bitmap held before.
    BOOL Attach(HBITMAP hBitmap);
    HBITMAP Detach();
    BOOL DeleteObject();
    BOOL IsEmpty() const { return m_bitmap.GetSafeHandle() == nullptr; }
    HBITMAP GetSafeHandle() const { return static_cast<HBITMAP>(m_bitmap.GetSafeHandle()); }

    CSize GetSize() const;

    // A DC with the bitmap selected; every GetDC needs one ReleaseDC.
    HDC GetDC();
    void ReleaseDC();

    // The whole bitmap stretched into dst.
    BOOL Draw(HDC hDC, const RECT& dst);
    BOOL StretchBlt(HDC hDC, const RECT& dst, const RECT& src, DWORD rop);
    COLORREF GetPixel(int x, int y);

private:
    CBitmap m_bitmap;
    HDC m_hDC = nullptr;
    int m_nUseCount = 0;
    HGDIOBJ m_hPrevious = nullptr;
};

// One use of a CDibSection's device context for the scope of the object.
class CDibSectionDC {
public:
    explicit CDibSectionDC(CDibSection* pDib) : m_pDib(pDib), m_hDC(pDib->GetDC()) {}
    ~CDibSectionDC() { m_pDib->ReleaseDC(); }
    CDibSectionDC(const CDibSectionDC&) = delete;
    CDibSectionDC& operator=(const CDibSectionDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

private:
    CDibSection* m_pDib;
    HDC m_hDC;
};

