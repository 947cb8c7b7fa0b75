// The caret shared by every control, and cursor and selection moves.
//
// A thread has one system caret; the book-keeping here remembers which
// window holds it, its size and how often it was hidden, so that placing the
// cursor again in the same window only shows and moves the caret.  The
// cursor moves of the call context (TEXTCTX::SetCursor and its primitives)
// place the caret for a document's cursor at the document's editing scale
// and repaint exactly the span whose highlight changed.
#pragma once

#include <windows.h>

#include <cstdint>

struct TEXT;
struct TEXTPOS;
struct CARETREC;

// Creates a solid caret in the window when it has the focus; remembers the
// window and size either way, with no hides outstanding.
void CreateCaretShared(HWND window, int32_t width, int32_t height);
// Hides the caret once and counts it; the system's result, 0 without caret.
BOOL HideCaretCounted();
// Destroys the thread's caret; forgets the window when it is the given one.
void DestroyCaretShared(HWND window);
// Shows the caret for the record at document position (x, y) less the
// origins, at the document's editing scale.
void ShowCaretAt(TEXT* doc, const CARETREC* caret, int32_t xOrigin, int32_t yOrigin);
// Clamps a position into the document; clears its cached chunk when
// anything changed.
void ClampTextPos(TEXT* doc, TEXTPOS* pos);
