// Paragraph painting on the screen: helpers the painter shares with the
// other screen code.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

struct TEXT;
struct TEXTRUN;
struct TEXTCTX;
struct TEXTPAR;
struct TEXTLINE;
struct FONTREC;
struct SEGMENT;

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

// The colour-run value in force at character c (0, automatic, without runs).
int32_t ParColourAt(const TEXTPAR* par, int32_t c);

// The characters a text segment shows: upper-cased for an all-caps font.
std::string SegmentText(const TEXTPAR* par, const SEGMENT& s, const FONTREC* rec);
// Whether the font draws shadow or highlight copies of its text (a shadow
// code with a non-zero offset).
bool HasTextEffects(const FONTREC* rec);
// Draws a text segment at (x, baseline) with DrawTextRun, upper-cased for
// an all-caps font, with its shadow and highlight effects first; the
// background mode is restored afterwards.
void DrawSegmentText(HDC dc, HDC measure, const TEXT* doc, const TEXTPAR* par, const SEGMENT& s, int32_t x,
                     int32_t baseline, const FONTREC* rec, int32_t colourValue);

// The state of the underline along one line.
struct UNDERLINEPEN {
    bool remembered = false;  // the previous segment was underlined
    int32_t offset = 0;       // the offset it used
    int32_t chunk = -1;       // the chunk it belonged to
    int32_t endX = 0;         // where it ended
};
// Where a line's underlines go: its justification, the paragraph's right
// edge (device x), the baseline without vertical offset (device y), and
// whether they are drawn for a printer (twip positions, thinner lines)
// rather than rounded to screen pixels.
struct UNDERLINEPLACE {
    const TEXTLINE* line;
    bool justified;
    int32_t perGap;
    int32_t rightEdge;
    int32_t baseline;
    bool print;
};
// Underlines a segment when its font asks for it (never a subscript); a
// segment without underline clears the remembered offset.
void DrawSegmentUnderline(HDC dc, UNDERLINEPEN* ul, const UNDERLINEPLACE& at, const TEXT* doc, const SEGMENT& s,
                          int32_t x, const FONTREC* rec, int32_t colourValue);

// Repaints an edited paragraph in place inside the off-screen bracket
// (bracketFlags as for TEXTCTX::BeginOffscreenPaint, paintFlags as for
// TEXTCTX::PaintParagraph): the paint area becomes the paragraph's band
// across the window, inside the device context's clip box.  0 when the
// context has no device context and cannot get one, or when the painting
// gave way to waiting input (the caller then invalidates).
int RepaintEditedParagraph(TEXTCTX* ctx, int32_t parIndex, int paintFlags, int bracketFlags);
