// Inserting and deleting text and paragraphs: typing and replacing the
// selection, deleting across paragraphs, Enter, joining paragraphs, the
// entry by which readers add the paragraphs they build, and the paragraph
// list operations that keep the window in step.  The text of one paragraph
// is changed by paragraph reconstruction and re-broken by line breaking;
// these operations decide what to replace and keep selection, cursor, undo
// and window in step.  (The TEXTCTX operations are declared with TEXTCTX.)
#pragma once

#include <windows.h>

#include <cstdint>

struct TEXT;
struct TEXTPAR;
struct TEXTCTX;

// The paragraph list operations themselves are the document's (Text.h).

// The same with the window scrolled for the height change.
int InsertParagraphAndScroll(TEXT* doc, int32_t index, const TEXTPAR* par, HWND window, int32_t vOffset);
int DeleteParagraphAndScroll(TEXT* doc, int32_t index, TEXTPAR* copyOut, HWND window, int32_t vOffset,
                             int releaseObjects);
// Moves what lies below document y by the height change.
void ScrollAfterHeightChange(TEXT* doc, HWND window, int32_t y, int32_t change, int32_t vOffset);
// Recomputes positions below paragraph index and moves the window below y.
void ShiftBelowParagraph(HWND window, TEXT* doc, int32_t index, int32_t y, int32_t change, int32_t vOffset);

// The selection end becomes the end of the innermost open undo-group entry.
void UpdateUndoGroupEnd(TEXTCTX* ctx);

// Invalidates the band of the control's window that paragraph index covers.
void InvalidateParagraphArea(TEXTCTX* ctx, int32_t index);
