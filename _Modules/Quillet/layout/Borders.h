// Paragraph borders and styled horizontal rules.
//
// Paragraph painting, on the screen and for print, ends each paragraph by
// drawing its border box; underlines and similar rules are drawn in pen
// styles.  Coordinates are the device context's logical units: twips under
// the engine's mapping.
#pragma once

#include <windows.h>

#include <cstdint>

struct TEXT;
struct TEXTPAR;

// Bits of a paragraph's border word.
constexpr int32_t kBorderLeft = 0x1;
constexpr int32_t kBorderRight = 0x2;
constexpr int32_t kBorderTop = 0x4;
constexpr int32_t kBorderBottom = 0x8;
constexpr int32_t kBorderSides = 0xF;
constexpr int32_t kBorderDrawTop = 0x10;     // this paragraph draws the top line
constexpr int32_t kBorderDrawBottom = 0x20;  // this paragraph draws the bottom line
constexpr int32_t kBorderShadow = 0x800;
constexpr int32_t kBorderStyleThick = 1;     // style, bits 8-10
constexpr int32_t kBorderStyleDouble = 2;

// The paragraph's border box at document x - xOffset, y - yOffset.
void DrawParagraphBorder(TEXT* doc, HDC dc, const TEXTPAR* par, int32_t xOffset, int32_t yOffset,
                         int32_t extraWidth);
// One frame around the paragraph, inset b units, its lines extended by c.
void DrawBorderFrame(HDC dc, const TEXTPAR* par, int32_t x, int32_t yOffset, int32_t b, int32_t c);
// n parallel lines one unit apart: a vertical line repeats one unit to the
// right, any other line one unit lower.
void DrawThickLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t n);
// A horizontal line from x1 to x2 at y in a pen style (solid, dash, dot,
// dash-dot, dash-dot-dot); dashes and dots lie on a grid of their period.
void DrawStyledRule(HDC dc, int32_t x1, int32_t x2, int32_t y, int32_t width, int32_t style, COLORREF colour);
// b * (a / b), the division truncating toward zero.
int32_t RoundDown(int32_t a, int32_t b);
