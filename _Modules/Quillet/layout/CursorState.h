// The cursor state: everything the control reports about the insertion
// point at a text position.
//
// TEXTCTX::UpdateCursorState (declared with the call context) works out
// where the caret goes and how tall it is, the line and page numbers, the
// character at the cursor, and the font, colour and tag values that typing
// there would take; the values land in the document, and the character in
// g_cursorChar.
#pragma once

#include <cstdint>

struct TEXT;
struct CARETREC;
struct CURSORFORMAT;

// The nearest font run of paragraph d that is not in a symbol font, from
// run r (r < 0: the last run) in direction s; an empty paragraph looks in
// its neighbours.  The font index, or -1.
int32_t FindNonSymbolFont(TEXT* doc, int32_t d, int32_t r, int32_t s);

// The document's caret record and its current format values (font index,
// colour, H and N tags with their noted copies, paragraph tag): flag 1
// copies them into the buffers, flag 0 copies them back.
void CopyCursorState(TEXT* doc, int flag, CARETREC* caret, CURSORFORMAT* format);
