// Lines, curves, closed figures, regions painted with brushes, and single
// pixels.  Included by <wingdi.h>.
//
// Coordinates are logical and go through the DC's mapping.  Closed figures
// are filled with the selected brush and outlined with the selected pen;
// in the default graphics mode their bounding rectangles exclude the right
// and bottom edges.  Line ends are excluded: LineTo(x, y) does not paint
// the pixel at (x, y).
#pragma once
#include <windef.h>
#include <platform/export.h>

extern "C" {
// Current position and straight lines.
PLATFORM_API BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
PLATFORM_API BOOL WINAPI LineTo(HDC hdc, int x, int y);
PLATFORM_API BOOL WINAPI Polyline(HDC hdc, const POINT* apt, int cpt);
PLATFORM_API BOOL WINAPI PolylineTo(HDC hdc, const POINT* apt, DWORD cpt);
PLATFORM_API BOOL WINAPI PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz);

// Cubic Bezier curves: 1 + 3n points (PolyBezier), 3n points from the
// current position (PolyBezierTo).
PLATFORM_API BOOL WINAPI PolyBezier(HDC hdc, const POINT* apt, DWORD cpt);
PLATFORM_API BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt);

// Elliptic arcs: from the point where the ray from the centre through
// (xStart, yStart) meets the ellipse to the one of (xEnd, yEnd), in the
// DC's arc direction (SetArcDirection).
PLATFORM_API BOOL WINAPI Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                             int yEnd);
PLATFORM_API BOOL WINAPI ArcTo(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                               int yEnd);
PLATFORM_API BOOL WINAPI AngleArc(HDC hdc, int x, int y, DWORD r, FLOAT startAngle, FLOAT sweepAngle);

// Closed figures.
PLATFORM_API BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
PLATFORM_API BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_API BOOL WINAPI Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                               int yEnd);
PLATFORM_API BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                             int yEnd);
PLATFORM_API BOOL WINAPI Polygon(HDC hdc, const POINT* apt, int cpt);
PLATFORM_API BOOL WINAPI PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz);

// Regions painted on a DC (the region is in logical coordinates).
PLATFORM_API BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
PLATFORM_API BOOL WINAPI FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h);
PLATFORM_API BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn);
PLATFORM_API BOOL WINAPI InvertRgn(HDC hdc, HRGN hrgn);

// Single pixels.  SetPixel returns the colour the device actually stores
// (the nearest it can show), or CLR_INVALID (-1) when the point is outside
// the clip region or the call fails.
PLATFORM_API COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color);
PLATFORM_API BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color);
PLATFORM_API COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
}
