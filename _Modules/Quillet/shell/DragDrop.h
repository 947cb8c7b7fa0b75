// Drag and drop of text: the engine's side of a drop (the data read in at
// the drag-over point), of a move (the source deleted afterwards) and the
// shell's mouse steps that start a drag.
//
// The OLE objects through which a drag travels (the control's drop
// target, data source and render object) are declared apart, in
// shell/DragDropObjects.h, so that only the shell sees the class library.
#pragma once

#include <windows.h>

#include <cstdint>

struct TEXT;
struct TEXTCTX;
struct TEXTPOS;
class CQLT32Ctrl;

// A point of the control's window (device units) in document coordinates:
// converted through the context's device context (acquired when missing),
// the vertical scroll position added.
POINT ClientToDocument(TEXTCTX* ctx, POINT client);

// Whether document point (x, y) lies in the selection, its ends included;
// 0 for an empty selection.  The hit position goes to *out when given.
int PointInSelection(TEXT* doc, int32_t x, int32_t y, TEXTPOS* out);

// Reads dropped CF_TEXT or RTF (any other format) in at the cursor, where
// the last drag-over left it; the selection is not deleted.  The block
// stays the caller's.  1, or 0 when the control went away during the read.
int InsertDropData(TEXTCTX* ctx, UINT format, HGLOBAL memory);

// After a drag that ended with the effect move: deletes the dragged text.
// A drop inside the control finds its source shifted by the dropped copy;
// a drop elsewhere leaves the source as the selection.
void RemoveDraggedText(TEXTCTX* ctx, DWORD effect);

// Where the source start .. end of a move inside one document lies after
// its copy went in at drop: the selection, anchor and cursor become the
// shifted source, and *out the end the dropped text will have once the
// source is deleted.
void ShiftDraggedRange(TEXTCTX* ctx, const TEXTPOS* drop, const TEXTPOS* start, const TEXTPOS* end,
                       TEXTPOS* out);

// Releases the document's drag context (with its device context); nothing
// without one.
void ReleaseDragContext(TEXT* doc);

// The shell's mouse: a left-button press at a client point inside a
// non-empty selection, without Shift, of a document that is not write
// protected, arms a drag (1); any other press disarms (0).  A move of
// more than 5 pixels from the press point then starts the drag of the
// selection (1 when it ran); the drag context is released afterwards.
int ArmDragOnPress(CQLT32Ctrl* control, POINT client, int shift);
int StartDragOnMove(CQLT32Ctrl* control, POINT client);
