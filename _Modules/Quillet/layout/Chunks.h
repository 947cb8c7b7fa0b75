// Chunk building, layout on demand and text measurement.
//
// Every reader of a paragraph's chunks or lines first asks for its layout
// (TEXTCTX::EnsureLayout): the chunk array is built from the text when it is
// missing and the lines are broken when they are not valid.  Widths come
// from TEXTCTX::MeasureRuns, which measures across font runs in the
// reference fonts when the document has a reference device context.  The
// reference fonts are measured at one twip per device unit from their
// unhinted outlines, so that a paragraph breaks into the same lines against
// a 96-dpi screen, a 600-dpi printer and a PDF page.
#pragma once

#include <windows.h>

#include <cstdint>

struct TEXT;
struct TEXTPAR;
struct PARITER;
struct TEXTRUN;
struct TEXTCTX;
class CDC;

// The limit that measures without fitting.
constexpr int32_t kMeasureUnbounded = 320000;

// TEXTCTX::EnsureLayout for one paragraph through a context made for the document.
int EnsureParLayout(TEXT* doc, TEXTPAR* par);

// Width of a literal text (such as "em") in the font of a run, measured as
// MeasureRuns measures paragraph text.
int32_t MeasureLiteral(TEXTCTX* ctx, const TEXTRUN* run, const char* literal, int n);

// Width in twips of count characters in a reference font on the document's
// reference device context (an upper-cased copy with allCaps).  The device
// maps twips, in which the layer measures every length at the font's exact
// size, so the width is the same on every reference device.
int32_t ReferenceTextExtent(const TEXT* doc, HGDIOBJ refFont, const char* text, int count, int allCaps);
// The same for any font on any device context: the font is selected for
// the measure and the one before it put back (0 without either).
int32_t FontTextExtent(HDC dc, HGDIOBJ font, const char* text, int count, int allCaps);

// Width of count characters (an upper-cased copy with allCaps).
int TextExtent(HDC dc, const char* text, int count, int allCaps);
int TextExtentCDC(CDC* dc, const char* text, int count, int allCaps);
// Width of the characters that fit in limit (at least one); *count becomes
// their number.  A limit of 0 measures all of them.
int FitChars(HDC dc, const char* text, int* count, int limit, int allCaps);
int FitCharsCDC(CDC* dc, const char* text, int* count, int limit, int allCaps);

// Frees the paragraph's lines (layout bit 0 cleared); the document's first
// paragraphs to reposition and to lay out in the background are lowered to it.
void DiscardParLines(TEXT* doc, PARITER* it);
// Frees the chunks and lines; objects of object chunks go back to the
// paragraph's object list.  The two indexes are lowered as above.
void DiscardParLayout(TEXT* doc, PARITER* it);
