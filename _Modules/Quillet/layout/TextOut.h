// Text output and colours: drawing a run of characters at the advances of
// the measuring device, colour-run values as GDI colours, the nearest entry
// of the fixed 16-colour table, and filling a rectangle with a colour.
#pragma once

#include <windows.h>

#include <cstdint>

struct TEXT;
struct FONTREC;

// The bullet typeface of the control's module (string resource 101,
// "VARMEL BULLETS"), at most size - 1 characters, into name.
void LoadBulletTypefaceName(char* name, int size);

// The fixed 16-colour table (red in the low byte); read-only.
extern const COLORREF kFixedColourTable[16];

// Draws (unless measureOnly) the characters at (x, baseline) on the
// drawing device context, each advanced by its width on the measuring device
// context less the record's display overhang; the sum goes to *width.
// Answers 1.  The gap count is not used.
int DrawTextRun(HDC draw, HDC measure, int32_t x, int32_t baseline, const char* chars, int32_t count,
                int measureOnly, int32_t gapCount, const FONTREC* rec, int32_t* width);
// Measures the characters one by one on the measuring device context, each
// advance its width less the record's display overhang, into advances; on
// a device that cannot blit the bullet face's characters are replaced in
// chars by their printable stand-ins first.  Answers the sum.
int32_t MeasureTextRun(HDC measure, char* chars, int32_t count, const FONTREC* rec, INT* advances);
// Whether the record's face is the control's bullet typeface (string
// resource 101 of the module, "VARMEL BULLETS"), case ignored.
bool IsBulletTypeface(const FONTREC* rec);
// A colour-run value as a GDI colour: 0 and palette indexes through the
// document's 16-colour table, an RGB value as a palette-relative colour.
COLORREF ResolveRunColour(const TEXT* doc, int32_t value);
// A colour-run value as a plain RGB value (palette indexes resolved).
COLORREF RunColourToRgb(const TEXT* doc, int32_t value);
// The index of the nearest fixed colour, 0..15.
int32_t ColorRefToIndex(COLORREF colour);
// Fills the rectangle with the colour (the background colour is left set).
int FillRectWithColour(HDC dc, const RECT* rect, COLORREF colour);
