// The window manager's rectangle functions (the class library's CRect is
// built on them).
#pragma once
#include <windef.h>

extern "C" {
// Each returns FALSE (and changes nothing) when a required pointer is NULL.
PLATFORM_API BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
PLATFORM_API BOOL WINAPI SetRectEmpty(LPRECT lprc);
PLATFORM_API BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
PLATFORM_API BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy);
PLATFORM_API BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy);
// An empty rectangle has no area: right <= left or bottom <= top.
PLATFORM_API BOOL WINAPI IsRectEmpty(const RECT* lprc);
PLATFORM_API BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2);
// The left and top edges are inside, the right and bottom edges are not.
PLATFORM_API BOOL WINAPI PtInRect(const RECT* lprc, POINT pt);
// The intersection; when it is empty, *lprcDst becomes (0,0,0,0) and the
// result is FALSE.
PLATFORM_API BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// The smallest rectangle holding both; empty rectangles are ignored, and
// when both are empty *lprcDst becomes (0,0,0,0) and the result is FALSE.
PLATFORM_API BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// lprcSrc1 less lprcSrc2 when that is a rectangle (lprcSrc2 covers a whole
// side of lprcSrc1), lprcSrc1 otherwise; FALSE when the result is empty.
PLATFORM_API BOOL WINAPI SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
}
