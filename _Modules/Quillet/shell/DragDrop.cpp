// Drag and drop of text, the engine's side: the point tested against the
// selection, dropped data read in at the drag-over point, and the source of
// a move deleted, shifted first when the drop went into its own document.
#include "shell/DragDrop.h"

#include "layout/Caret.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/Clipboard.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <oleidl.h>

POINT ClientToDocument(TEXTCTX* ctx, POINT client) {
    POINT point = client;
    if (!ctx) return point;
    ctx->AcquireDC();
    if (ctx->hdc) DPtoLP(ctx->hdc, &point, 1);
    point.y += ctx->data ? ctx->data->vPosition : ctx->text ? ctx->text->vScroll : 0;
    return point;
}

int PointInSelection(TEXT* doc, int32_t x, int32_t y, TEXTPOS* out) {
    if (!doc) return 0;
    TEXTCTX ctx(doc, doc->screenDC);
    TEXTPOS hit{};
    ctx.HitTest(x, y, &hit);
    if (out) *out = hit;
    if (TextPosEqual(doc->selStart, doc->selEnd)) return 0;
    return TextPosLessEqual(doc->selStart, hit) && TextPosLessEqual(hit, doc->selEnd) ? 1 : 0;
}

int InsertDropData(TEXTCTX* ctx, UINT format, HGLOBAL memory) {
    TEXT* doc = ctx ? ctx->text : nullptr;
    if (!doc) return 1;
    CQLT32Ctrl* owner = ctx->control;
    if (!ReadBlockAtCursor(ctx, format, memory)) return 0;
    if (format != CF_TEXT) {
        ctx->NotifyChanges(1);
        ctx->UpdateScrollBars(1);
        MarkDataChanged(owner, kChangeKindData);
    }
    InvalidateWithChildren(ctx->hwnd);
    PlaceCursorAfterInsertion(ctx);
    return 1;
}

void ShiftDraggedRange(TEXTCTX* ctx, const TEXTPOS* drop, const TEXTPOS* start, const TEXTPOS* end,
                       TEXTPOS* out) {
    const TEXTPOS D = *drop, S = *start, E = *end;
    const int32_t P = E.par - S.par;  // paragraph breaks in the dragged text
    const int32_t C = E.chr - S.chr;
    TEXTPOS newStart = S, newEnd = E, dropEnd{};
    if (TextPosLess(E, D)) {
        // The copy went in behind the source, which stays where it was.
        dropEnd.par = D.par;
        dropEnd.chr = P > 0 ? E.chr : D.par != E.par ? D.chr + C : D.chr;
    } else {
        // The copy went in before the source and pushed it on.
        newStart.par = S.par + P;
        newStart.chr = D.par != S.par ? S.chr : P == 0 ? E.chr : S.chr - D.chr + E.chr;
        newEnd.par = E.par + P;
        newEnd.chr = P == 0 ? newStart.chr + C : E.chr;
        dropEnd.par = D.par + P;
        dropEnd.chr = P > 0 ? E.chr : D.chr + C;
    }
    newStart.chunk = newEnd.chunk = dropEnd.chunk = nullptr;
    if (TEXT* doc = ctx ? ctx->text : nullptr) {
        doc->selStart = doc->anchor = newStart;
        doc->selEnd = doc->cursor = newEnd;
    }
    if (out) *out = dropEnd;
}

void RemoveDraggedText(TEXTCTX* ctx, DWORD effect) {
    TEXT* doc = ctx ? ctx->text : nullptr;
    if (!doc || effect != DROPEFFECT_MOVE) return;
    if (doc->dragFocusWindow && doc->dragFocusWindow == ctx->hwnd) {
        // Dropped inside this control: the source moved with the copy.
        TEXTPOS dropEnd{};
        ShiftDraggedRange(ctx, &doc->dropPos, &doc->dragStart, &doc->dragEnd, &dropEnd);
        ctx->InsertString("", 15, 0, nullptr, 0);
        ctx->SetCursor(dropEnd.par, dropEnd.chr, 0, 1, 1);
    } else {
        // Dropped elsewhere: the selection is still the dragged text.
        ctx->InsertString("", 15, 0, nullptr, 0);
    }
}

void ReleaseDragContext(TEXT* doc) {
    if (!doc || !doc->dragCtx) return;
    TEXTCTX* ctx = doc->dragCtx;
    doc->dragCtx = nullptr;
    delete ctx;
    --g_dragContexts;
}

int ArmDragOnPress(CQLT32Ctrl* control, POINT client, int shift) {
    CONTROLDATA* data = GetControlData(control);
    TEXT* doc = data ? data->doc : nullptr;
    if (!doc) return 0;
    doc->dragArmed = 0;
    if (shift || doc->writeProtect > 0 || TextPosEqual(doc->selStart, doc->selEnd)) return 0;
    TEXTCTX ctx(control, control->GetWindow());
    const POINT point = ClientToDocument(&ctx, client);
    if (!PointInSelection(doc, point.x, point.y, nullptr)) return 0;
    doc->dragArmed = 1;
    doc->dragPressX = client.x;
    doc->dragPressY = client.y;
    return 1;
}
