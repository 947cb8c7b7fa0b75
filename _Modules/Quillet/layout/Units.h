// Twips mapping and the process-wide pixel factors.
//
// The engine measures, lays out, hit-tests and paints in twips on every
// device.  SetMap makes one logical unit one twip at a zoom of q/p.
#pragma once

#include <windows.h>

class CDC;

void SetMap(HDC dc, int p, int q);
void SetMap(CDC* dc, int p, int q);
// pixels x twips-per-pixel, truncated toward zero (and the inverse).
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
// Reads the screen's dots per inch and sets the twips-per-pixel factors.
void InitPixelFactors();
// Sets the factors from given dots per inch (start-up and tests).
void SetPixelFactors(int dpiX, int dpiY);
