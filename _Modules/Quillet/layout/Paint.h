// Paragraph painting on the screen: helpers the painter shares with the
// other screen code.
#pragma once

#include <windows.h>

#include <cstdint>

struct TEXT;
struct TEXTRUN;
struct TEXTCTX;

// A new GDI font for the page-break mark ("Arial", 81/720 inch through the
// device context's mapping); the caller selects and deletes it.
HFONT CreatePageBreakFont(HDC dc);

// The screen ascent and descent of a font run's record (0 without one).
int32_t FontAscent(const TEXT* doc, const TEXTRUN* run);
int32_t FontDescent(const TEXT* doc, const TEXTRUN* run);

// An underline code decoded for drawing: the pen style (solid, dash, dot,
// dash-dot, dash-dot-dot) and whether the line is doubled.  -1 is a single
// solid line.
struct UNDERLINESTYLE {
    int32_t penStyle;
    bool doubled;
};
UNDERLINESTYLE DecodeUnderline(int32_t code);

// Repaints an edited paragraph in place with the flags given: the paint area
// becomes the paragraph's band across the window.  0 when the context has
// no device context and cannot get one, or when the painting gave way to
// waiting input (the caller then invalidates).
int RepaintEditedParagraph(TEXTCTX* ctx, int32_t parIndex, int flags);
