// Colours that respect the system's high-contrast setting, and the dotted
// focus mark drawn in them.
#pragma once
#include <afxwin.h>

// TRUE when the system reports high contrast on; FALSE also when it cannot
// be asked.
BOOL IsHighContrast();

// Black in high contrast, else the window-text colour.
COLORREF GetContrastTextColor();
// White in high contrast, else the window colour.
COLORREF GetContrastWindowColor();
// 0xC0C0C0 in high contrast, else the per-channel mean of the two above.
COLORREF GetContrastGrayColor();
// Steps from the window-text colour (0) to the window colour (4); 1 to 3
// are palette-relative blends between them; any other index gives 0.
COLORREF GetHighContrastColor(UINT index);

// The dotted focus mark: every second pixel of the rectangle's outline (its
// right and bottom lines included) in the colour, or in the high-contrast
// text colour while high contrast is on.  Nothing for a null or empty
// rectangle.
void DrawFocusDots(CDC* dc, const RECT* rect, COLORREF color);
