// The class library's geometry: CSize, CPoint and CRect over the platform's
// SIZE, POINT and RECT, with the documented operators.
#pragma once
#include <windef.h>
#include <platform/user/rect.h>

// Adds constructors, arithmetic and comparisons to the platform's SIZE, POINT and RECT by deriving
// from them without adding a field, so an object can go wherever the plain structure is expected.
// Sizes and points do their sums field by field, while rectangles leave much of their work to the
// platform's rectangle functions. Adding a point or a size moves a rectangle; adding another
// rectangle grows it by four margins. Operators that return a class defined further down are only
// declared in CSize and CPoint and get their bodies once CRect is complete.
class CPoint;
class CRect;

class CSize : public tagSIZE {
public:
    CSize() noexcept { cx = 0; cy = 0; }
    CSize(int initCX, int initCY) noexcept { cx = initCX; cy = initCY; }
    CSize(SIZE initSize) noexcept { cx = initSize.cx; cy = initSize.cy; }
    CSize(POINT initPt) noexcept { cx = initPt.x; cy = initPt.y; }
    // cx from the low word, cy from the high word, both signed.
    CSize(DWORD dwSize) noexcept {
        // LOWORD yields an unsigned word, so the cast to short restores the sign: 0x0005FFFE gives
        // cx = -2 and cy = 5, where plain widening would make cx 65534.
        cx = static_cast<short>(LOWORD(dwSize));
        cy = static_cast<short>(HIWORD(dwSize));
    }

    BOOL operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
    BOOL operator!=(SIZE size) const noexcept { return !(*this == size); }
    // Between two CSize objects: without these, C++20 finds the operator
    // above and its reversed form equally good and calls the use ambiguous.
    BOOL operator==(const CSize& size) const noexcept { return *this == static_cast<SIZE>(size); }
    BOOL operator!=(const CSize& size) const noexcept { return !(*this == size); }
    void operator+=(SIZE size) noexcept { cx += size.cx; cy += size.cy; }
    void operator-=(SIZE size) noexcept { cx -= size.cx; cy -= size.cy; }
    void SetSize(int CX, int CY) noexcept { cx = CX; cy = CY; }

    CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
    inline CPoint operator+(POINT point) const noexcept;
    inline CPoint operator-(POINT point) const noexcept;
    inline CRect operator+(const RECT* lpRect) const noexcept;
    inline CRect operator-(const RECT* lpRect) const noexcept;
    inline CRect operator+(const RECT& rect) const noexcept;
    inline CRect operator-(const RECT& rect) const noexcept;
};

class CPoint : public tagPOINT {
public:
    CPoint() noexcept { x = 0; y = 0; }
    CPoint(int initX, int initY) noexcept { x = initX; y = initY; }
    CPoint(POINT initPt) noexcept { x = initPt.x; y = initPt.y; }
    CPoint(SIZE initSize) noexcept { x = initSize.cx; y = initSize.cy; }
    // x from the low word, y from the high word, both signed (as in the
    // lParam of a mouse message).
    CPoint(LPARAM dwPoint) noexcept {
        // Only the low 32 bits of the LPARAM count, even where it is 64 bits wide: 0x000AFFFB
        // gives x = -5 and y = 10.
        x = static_cast<short>(LOWORD(dwPoint));
        y = static_cast<short>(HIWORD(dwPoint));
    }

    void Offset(int xOffset, int yOffset) noexcept { x += xOffset; y += yOffset; }
    void Offset(POINT point) noexcept { Offset(point.x, point.y); }
    void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
    void SetPoint(int X, int Y) noexcept { x = X; y = Y; }

    BOOL operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const noexcept { return !(*this == point); }
    // Between two CPoint objects, so that C++20 finds one best operator.
    BOOL operator==(const CPoint& point) const noexcept { return *this == static_cast<POINT>(point); }
    BOOL operator!=(const CPoint& point) const noexcept { return !(*this == point); }
    void operator+=(SIZE size) noexcept { Offset(size); }
    // Negates the fields and adds, so subtraction shares Offset with addition; the most negative
    // LONG has no positive counterpart and must not be passed.
    void operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) noexcept { Offset(point); }
    void operator-=(POINT point) noexcept { Offset(-point.x, -point.y); }

    CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
    // The difference of two points is a size.
    CSize operator-(POINT point) const noexcept { return CSize(x - point.x, y - point.y); }
    inline CRect operator+(const RECT* lpRect) const noexcept;
    inline CRect operator-(const RECT* lpRect) const noexcept;
    inline CRect operator+(const RECT& rect) const noexcept;
    inline CRect operator-(const RECT& rect) const noexcept;
};

class CRect : public tagRECT {
public:
    CRect() noexcept { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& srcRect) noexcept { ::CopyRect(this, &srcRect); }
    CRect(LPCRECT lpSrcRect) noexcept { ::CopyRect(this, lpSrcRect); }
    CRect(POINT point, SIZE size) noexcept {
        // The inner assignment runs first, so right is built from the stored left: point (10, 20)
        // with size (30, 40) gives (10, 20, 40, 60).
        right = (left = point.x) + size.cx;
        bottom = (top = point.y) + size.cy;
    }
    CRect(POINT topLeft, POINT bottomRight) noexcept {
        left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y;
    }

    // The right edge counts as outside, so 10 to 40 is 30 wide; with crossed edges the result is
    // negative.
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(right - left, bottom - top); }
    // Views left and top in place as the x and y of a CPoint. This relies on RECT holding left,
    // top, right and bottom in that order and on CPoint adding no field or virtual function.
    // Writing through the reference changes this rectangle, and it must not outlive the object.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the fraction towards zero, so edges 0 and 5 give 2 and edges -5 and 0
    // give -2. The sum of two opposite edges has to fit in a LONG.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
    void SwapLeftRight() noexcept { SwapLeftRight(this); }
    static void WINAPI SwapLeftRight(LPRECT lpRect) noexcept {
        LONG temp = lpRect->left; lpRect->left = lpRect->right; lpRect->right = temp;
    }

    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    // Empty means no area, which includes crossed edges: (5, 5, 5, 9) is empty, yet IsRectNull is
    // false for it.
    BOOL IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
    // All four coordinates are zero.
    BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // Points on the left and top edges are inside, those on the right and bottom edges are not.
    // The edges must be in order, so call NormalizeRect first if they may be crossed.
    BOOL PtInRect(POINT point) const noexcept { return ::PtInRect(this, point); }

    void SetRect(int x1, int y1, int x2, int y2) noexcept { ::SetRect(this, x1, y1, x2, y2); }
    void SetRect(POINT topLeft, POINT bottomRight) noexcept {
        ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() noexcept { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT lpSrcRect) noexcept { ::CopyRect(this, lpSrcRect); }
    BOOL EqualRect(LPCRECT lpRect) const noexcept { return ::EqualRect(this, lpRect); }

    void InflateRect(int x, int y) noexcept { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) noexcept { ::InflateRect(this, size.cx, size.cy); }
    // The argument is read as four margins, not as a place: (1, 2, 3, 4) moves left by 1, top by
    // 2, right by 3 and bottom by 4, each outward.
    void InflateRect(LPCRECT lpRect) noexcept {
        left -= lpRect->left; top -= lpRect->top; right += lpRect->right; bottom += lpRect->bottom;
    }
    void InflateRect(int l, int t, int r, int b) noexcept {
        left -= l; top -= t; right += r; bottom += b;
    }
    void DeflateRect(int x, int y) noexcept { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE size) noexcept { ::InflateRect(this, -size.cx, -size.cy); }
    void DeflateRect(LPCRECT lpRect) noexcept {
        left += lpRect->left; top += lpRect->top; right -= lpRect->right; bottom -= lpRect->bottom;
    }
    // Nothing stops the edges from crossing: 10 to 20 deflated by 8 on both sides becomes 18 to
    // 12, a width of -6.
    void DeflateRect(int l, int t, int r, int b) noexcept {
        left += l; top += t; right -= r; bottom -= b;
    }
    // Swaps edges so that left <= right and top <= bottom.
    void NormalizeRect() noexcept {
        if (left > right) { LONG t = left; left = right; right = t; }
        if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
    }

    void OffsetRect(int x, int y) noexcept { ::OffsetRect(this, x, y); }
    void OffsetRect(SIZE size) noexcept { ::OffsetRect(this, size.cx, size.cy); }
    void OffsetRect(POINT point) noexcept { ::OffsetRect(this, point.x, point.y); }
    // bottom must be set first, because Height() still needs the old top: 10 to 30 moved to 50
    // gives bottom 20 + 50 = 70, then top 50. The other order would lose the height.
    void MoveToY(int y) noexcept { bottom = Height() + y; top = y; }
    void MoveToX(int x) noexcept { right = Width() + x; left = x; }
    void MoveToXY(int x, int y) noexcept { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT point) noexcept { MoveToXY(point.x, point.y); }

    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept { return ::IntersectRect(this, lpRect1, lpRect2); }
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept { return ::UnionRect(this, lpRect1, lpRect2); }
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) noexcept {
        return ::SubtractRect(this, lpRectSrc1, lpRectSrc2);
    }

    // Returns void, so assignments from a plain RECT can't be chained; between two CRect objects
    // the implicit copy assignment is chosen instead.
    void operator=(const RECT& srcRect) noexcept { ::CopyRect(this, &srcRect); }
    BOOL operator==(const RECT& rect) const noexcept { return ::EqualRect(this, &rect); }
    BOOL operator!=(const RECT& rect) const noexcept { return !::EqualRect(this, &rect); }
    // Between two CRect objects, so that C++20 finds one best operator.
    BOOL operator==(const CRect& rect) const noexcept { return ::EqualRect(this, &rect); }
    BOOL operator!=(const CRect& rect) const noexcept { return !::EqualRect(this, &rect); }
    void operator+=(POINT point) noexcept { ::OffsetRect(this, point.x, point.y); }
    void operator+=(SIZE size) noexcept { ::OffsetRect(this, size.cx, size.cy); }
    void operator+=(LPCRECT lpRect) noexcept { InflateRect(lpRect); }
    void operator-=(POINT point) noexcept { ::OffsetRect(this, -point.x, -point.y); }
    void operator-=(SIZE size) noexcept { ::OffsetRect(this, -size.cx, -size.cy); }
    void operator-=(LPCRECT lpRect) noexcept { DeflateRect(lpRect); }
    // This rectangle is both a source and the destination; with no overlap it ends up empty, which
    // is the only sign, as the BOOL is dropped.
    void operator&=(const RECT& rect) noexcept { ::IntersectRect(this, this, &rect); }
    void operator|=(const RECT& rect) noexcept { ::UnionRect(this, this, &rect); }

    CRect operator+(POINT point) const noexcept { CRect r(*this); r.OffsetRect(point); return r; }
    CRect operator-(POINT point) const noexcept { CRect r(*this); r.OffsetRect(-point.x, -point.y); return r; }
    CRect operator+(SIZE size) const noexcept { CRect r(*this); r.OffsetRect(size); return r; }
    CRect operator-(SIZE size) const noexcept { CRect r(*this); r.OffsetRect(-size.cx, -size.cy); return r; }
    CRect operator+(LPCRECT lpRect) const noexcept { CRect r(this); r.InflateRect(lpRect); return r; }
    CRect operator-(LPCRECT lpRect) const noexcept { CRect r(this); r.DeflateRect(lpRect); return r; }
    // The same with a rectangle object, which would otherwise be ambiguous
    // with the built-in pointer arithmetic its conversions allow.
    CRect operator+(const RECT& rect) const noexcept { return *this + &rect; }
    // Taking the address selects the LPCRECT overload, which works on a copy; passing rect itself
    // would call this operator again.
    CRect operator-(const RECT& rect) const noexcept { return *this - &rect; }
    void operator+=(const RECT& rect) noexcept { InflateRect(&rect); }
    void operator-=(const RECT& rect) noexcept { DeflateRect(&rect); }
    CRect operator&(const RECT& rect2) const noexcept { CRect r; ::IntersectRect(&r, this, &rect2); return r; }
    CRect operator|(const RECT& rect2) const noexcept { CRect r; ::UnionRect(&r, this, &rect2); return r; }

    // Each coordinate multiplied by nMultiplier and divided by nDivisor,
    // rounded as MulDiv rounds.
    CRect MulDiv(int nMultiplier, int nDivisor) const noexcept {
        // Each edge is scaled and rounded on its own, so the width need not scale exactly: edges 1
        // and 2 times 1/2 both become 1, leaving width 0. A zero divisor turns all four edges into
        // -1.
        return CRect(Scale(left, nMultiplier, nDivisor), Scale(top, nMultiplier, nDivisor),
                     Scale(right, nMultiplier, nDivisor), Scale(bottom, nMultiplier, nDivisor));
    }

private:
    // MulDiv: the 64-bit product divided with rounding half away from zero;
    // -1 for a zero divisor or a result beyond 32 bits.
    static int Scale(int value, int mul, int div) noexcept {
        // Has to come before the division further down. -1 can also be a proper result (value -1,
        // mul 1, div 1), so the return value alone does not prove a failure.
        if (div == 0) return -1;
        // Widening one factor first makes the multiplication 64-bit; the product of two 32-bit
        // ints always fits.
        long long p = static_cast<long long>(value) * mul;
        long long d = div;
        bool negative = (p < 0) != (d < 0);
        unsigned long long ap = p < 0 ? -static_cast<unsigned long long>(p) : p;
        unsigned long long ad = d < 0 ? -static_cast<unsigned long long>(d) : d;
        // Adding half the divisor to the magnitude rounds halves away from zero once the sign is
        // back: -7 * 1 / 2 has ap = 7 and ad = 2, so q = 8 / 2 = 4 and the result is -4.
        unsigned long long q = (ap + ad / 2) / ad;
        // The negative side reaches one further than the positive: a magnitude of 2^31 passes only
        // for a negative result.
        if (q > 0x7FFFFFFFull + (negative ? 1 : 0)) return -1;
        // Negates in 64 bits before narrowing, since 2^31 does not fit in an int while -2^31 does.
        return negative ? static_cast<int>(-static_cast<long long>(q)) : static_cast<int>(q);
    }
};

inline CPoint CSize::operator+(POINT point) const noexcept { return CPoint(cx + point.x, cy + point.y); }
inline CPoint CSize::operator-(POINT point) const noexcept { return CPoint(cx - point.x, cy - point.y); }
inline CRect CSize::operator+(const RECT* lpRect) const noexcept { return CRect(lpRect) + *this; }
// The operands change places: size (5, 5) minus rectangle (10, 10, 20, 20) is that rectangle moved
// to (5, 5, 15, 15).
inline CRect CSize::operator-(const RECT* lpRect) const noexcept { return CRect(lpRect) - *this; }
inline CRect CPoint::operator+(const RECT* lpRect) const noexcept { return CRect(lpRect) + *this; }
inline CRect CPoint::operator-(const RECT* lpRect) const noexcept { return CRect(lpRect) - *this; }
inline CRect CSize::operator+(const RECT& rect) const noexcept { return *this + &rect; }
inline CRect CSize::operator-(const RECT& rect) const noexcept { return *this - &rect; }
inline CRect CPoint::operator+(const RECT& rect) const noexcept { return *this + &rect; }
inline CRect CPoint::operator-(const RECT& rect) const noexcept { return *this - &rect; }
