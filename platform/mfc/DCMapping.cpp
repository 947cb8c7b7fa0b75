// CDC's mapping: map modes, window and viewport origins and extents (on
// both contexts), conversions between logical, device and HIMETRIC units
// (through the attribute context).
#include <afxwin.h>

#include <cstdlib>

namespace {

constexpr int kHimetricPerInch = 2540;

// a * b / c rounded to the nearest integer (halves away from zero); 0 when c is 0.
LONG MulDivRounded(LONG a, LONG b, LONG c) {
    if (c == 0) return 0;
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const long long adjusted = (product >= 0) == (c > 0) ? product + (c > 0 ? half : -half)
                                                          : product - (c > 0 ? half : -half);
    return static_cast<LONG>(adjusted / c);
}

}  // namespace

int CDC::SetMapMode(int nMapMode) {
    return OnBoth<int>([&](HDC h) { return ::SetMapMode(h, nMapMode); });
}

CPoint CDC::GetViewportOrg() const {
    POINT point{0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &point);
    return CPoint(point);
}

CPoint CDC::SetViewportOrg(int x, int y) {
    POINT point{0, 0};
    OnBoth<BOOL>([&](HDC h) { return ::SetViewportOrgEx(h, x, y, &point); });
    return CPoint(point);
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
    POINT point{0, 0};
    OnBoth<BOOL>([&](HDC h) { return ::OffsetViewportOrgEx(h, nWidth, nHeight, &point); });
    return CPoint(point);
}

CSize CDC::GetViewportExt() const {
    SIZE size{0, 0};
    ::GetViewportExtEx(m_hAttribDC, &size);
    return CSize(size);
}

CSize CDC::SetViewportExt(int cx, int cy) {
    SIZE size{0, 0};
    OnBoth<BOOL>([&](HDC h) { return ::SetViewportExtEx(h, cx, cy, &size); });
    return CSize(size);
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
    SIZE size{0, 0};
    OnBoth<BOOL>([&](HDC h) { return ::ScaleViewportExtEx(h, xNum, xDenom, yNum, yDenom, &size); });
    return CSize(size);
}

CPoint CDC::GetWindowOrg() const {
    POINT point{0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &point);
    return CPoint(point);
}

CPoint CDC::SetWindowOrg(int x, int y) {
    POINT point{0, 0};
    OnBoth<BOOL>([&](HDC h) { return ::SetWindowOrgEx(h, x, y, &point); });
    return CPoint(point);
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) {
    POINT point{0, 0};
    OnBoth<BOOL>([&](HDC h) { return ::OffsetWindowOrgEx(h, nWidth, nHeight, &point); });
    return CPoint(point);
}

CSize CDC::GetWindowExt() const {
    SIZE size{0, 0};
    ::GetWindowExtEx(m_hAttribDC, &size);
    return CSize(size);
}

CSize CDC::SetWindowExt(int cx, int cy) {
    SIZE size{0, 0};
    OnBoth<BOOL>([&](HDC h) { return ::SetWindowExtEx(h, cx, cy, &size); });
    return CSize(size);
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
    SIZE size{0, 0};
    OnBoth<BOOL>([&](HDC h) { return ::ScaleWindowExtEx(h, xNum, xDenom, yNum, yDenom, &size); });
    return CSize(size);
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
void CDC::DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
void CDC::LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }

// Sizes scale by the extents' ratio and keep their sign: a size has no origin.
void CDC::DPtoLP(LPSIZE lpSize) const {
    const CSize window = GetWindowExt(), viewport = GetViewportExt();
    lpSize->cx = MulDivRounded(lpSize->cx, std::abs(window.cx), std::abs(viewport.cx));
    lpSize->cy = MulDivRounded(lpSize->cy, std::abs(window.cy), std::abs(viewport.cy));
}

void CDC::LPtoDP(LPSIZE lpSize) const {
    const CSize window = GetWindowExt(), viewport = GetViewportExt();
    lpSize->cx = MulDivRounded(lpSize->cx, std::abs(viewport.cx), std::abs(window.cx));
    lpSize->cy = MulDivRounded(lpSize->cy, std::abs(viewport.cy), std::abs(window.cy));
}

// In the fixed metric and English modes HIMETRIC goes through MM_HIMETRIC
// on the device; in MM_TEXT and the scalable modes through the device's
// pixels per logical inch.
void CDC::DPtoHIMETRIC(LPSIZE lpSize) const {
    const int mode = GetMapMode();
    if (mode < MM_ISOTROPIC && mode != MM_TEXT) {
        CDC* self = const_cast<CDC*>(this);
        self->SetMapMode(MM_HIMETRIC);
        DPtoLP(lpSize);
        self->SetMapMode(mode);
        return;
    }
    lpSize->cx = MulDivRounded(lpSize->cx, kHimetricPerInch, GetDeviceCaps(LOGPIXELSX));
    lpSize->cy = MulDivRounded(lpSize->cy, kHimetricPerInch, GetDeviceCaps(LOGPIXELSY));
}

void CDC::HIMETRICtoDP(LPSIZE lpSize) const {
    const int mode = GetMapMode();
    if (mode < MM_ISOTROPIC && mode != MM_TEXT) {
        CDC* self = const_cast<CDC*>(this);
        self->SetMapMode(MM_HIMETRIC);
        LPtoDP(lpSize);
        self->SetMapMode(mode);
        return;
    }
    lpSize->cx = MulDivRounded(lpSize->cx, GetDeviceCaps(LOGPIXELSX), kHimetricPerInch);
    lpSize->cy = MulDivRounded(lpSize->cy, GetDeviceCaps(LOGPIXELSY), kHimetricPerInch);
}

void CDC::LPtoHIMETRIC(LPSIZE lpSize) const {
    LPtoDP(lpSize);
    DPtoHIMETRIC(lpSize);
}

void CDC::HIMETRICtoLP(LPSIZE lpSize) const {
    HIMETRICtoDP(lpSize);
    DPtoLP(lpSize);
}
