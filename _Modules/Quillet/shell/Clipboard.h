// Text in and out of the control in blocks of global memory: the clipboard
// and the drag-and-drop data share the renderings of the selection and the
// reading of a block at the cursor.
#pragma once

#include <windows.h>

#include <cstdint>

struct TEXTCTX;

// The shell's ClipboardAction: 1 cuts (copy, then delete the selection),
// 2 copies, 3 pastes, 4 deletes the selection; cut and copy do nothing
// with an empty selection.  0, or 1 for any other action (refused).
int ClipboardAction(TEXTCTX* ctx, int32_t action);

// The selection as CF_TEXT (plain text) or, for any other format, as RTF
// for other programs, in a new block of movable global memory that ends
// with a zero byte; null when nothing was written (an empty selection).
HGLOBAL RenderSelection(TEXTCTX* ctx, UINT format);

// Reads a block of CF_TEXT or RTF (any other format) in at the cursor; the
// block stays the caller's, and its text ends at its first zero byte.
// After RTF the context's document and settings block are taken from the
// control again.  1, also after a read that failed part-way (what went in
// stays), or 0 when the control went away during the read: nothing of it
// or of the context may be touched then.
int ReadBlockAtCursor(TEXTCTX* ctx, UINT format, HGLOBAL memory);

// After text went in: the caret forced to update, the cursor at the end
// of the inserted text with the selection collapsed, and scrolled to.
void PlaceCursorAfterInsertion(TEXTCTX* ctx);
