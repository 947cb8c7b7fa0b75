// The control's drop target, data source and render object.
//
// A drag over a control lives from the enter to the drop or the leave; in
// between the document holds a context on the control and its window (with
// the window's device context) for hit testing and the caret.  A move
// inside one control runs in one undo group: the copy goes in at the drop
// point first, then the source, shifted by the copy, is deleted.
#include "shell/DragDropObjects.h"

#include "layout/Caret.h"
#include "model/Text.h"
#include "shell/Clipboard.h"
#include "shell/Controls.h"
#include "shell/DragDrop.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

TEXT* DragDocOf(CQLT32Ctrl* control) {
    CONTROLDATA* data = GetControlData(control);
    return data ? data->doc : nullptr;
}

DROPEFFECT DragEffectFor(DWORD keys) { return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE; }

// The document's drag context, made on the control and its window when it
// has none; its device context acquired.  Null when it can't be made.
TEXTCTX* DragContextOf(TEXT* doc, CQLT32Ctrl* control) {
    if (!doc->dragCtx) {
        doc->dragCtx = new (std::nothrow) TEXTCTX(control, control->GetWindow());
        if (!doc->dragCtx) return nullptr;
        ++g_dragContexts;
    }
    doc->dragCtx->AcquireDC();
    return doc->dragCtx;
}

bool DragFormatServed(CLIPFORMAT format) {
    return format == CF_TEXT || (g_rtfClipboardFormat && format == g_rtfClipboardFormat);
}

}  // namespace

BOOL RegisterDropTargetFor(CQltDropTarget* target, HWND window) {
    if (!target || !window) return FALSE;
    // A window of the class library keeps its own object: a stand-in
    // attached and detached would take the window out of the library's map.
    if (CWnd* permanent = CWnd::FromHandlePermanent(window)) return target->Register(permanent);
    CWnd wnd;
    wnd.Attach(window);
    const BOOL registered = target->Register(&wnd);
    wnd.Detach();
    return registered;
}

// ---- the render object

int CQltRenderData::WriteBlock(CArchive& archive, HGLOBAL block) {
    const auto* bytes = static_cast<const char*>(block ? GlobalLock(block) : nullptr);
    if (!bytes) return 0;
    archive.Write(bytes, static_cast<UINT>(GlobalSize(block)));
    GlobalUnlock(block);
    return 1;
}

// ---- the drop target

DROPEFFECT CQltDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD dwKeyState, CPoint) {
    const DROPEFFECT effect = DragEffectFor(dwKeyState);
    TEXT* doc = DragDocOf(m_control);
    if (!doc) return effect;
    ReleaseDragContext(doc);
    TEXTCTX* ctx = DragContextOf(doc, m_control);
    const HWND window = m_control->GetWindow();
    doc->dragFocusWindow = SetFocus(window);
    if (ctx) {
        const CONTROLDATA* data = m_control->GetControlData();
        ShowCaretAt(doc, &doc->caret, data->hOrigin, doc->vScroll - ctx->GetCenteringOffset());
    }
    return effect;
}

DROPEFFECT CQltDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD dwKeyState, CPoint point) {
    const DROPEFFECT effect = DragEffectFor(dwKeyState);
    TEXT* doc = DragDocOf(m_control);
    TEXTCTX* ctx = doc ? DragContextOf(doc, m_control) : nullptr;
    if (!ctx) return effect;
    const POINT at = ClientToDocument(ctx, POINT{point.x, point.y});
    ctx->HitTest(at.x, at.y, &doc->cursor);
    if (!TextPosEqual(doc->cursor, doc->lastCaretPos))
        ctx->SetCursor(doc->cursor.par, doc->cursor.chr, 0x1000, 1, 0);
    return effect;
}

void CQltDropTarget::OnDragLeave(CWnd* pWnd) {
    if (TEXT* doc = DragDocOf(m_control)) {
        ReleaseDragContext(doc);
        HideCaretCounted();
        if (doc->dragFocusWindow) SetFocus(doc->dragFocusWindow);
        doc->dragFocusWindow = nullptr;
    }
    COleDropTarget::OnDragLeave(pWnd);
}

BOOL CQltDropTarget::OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT, CPoint point) {
    // The control (and with it this object) may go away during the read:
    // only locals are used after it.
    CQLT32Ctrl* control = m_control;
    TEXT* doc = DragDocOf(control);
    if (!doc || !pDataObject) return FALSE;
    CWaitCursor wait;
    const uint32_t before = g_destroyedWindows;
    int result = 1;
    try {
        TEXTCTX* ctx = DragContextOf(doc, control);
        const POINT at = ClientToDocument(ctx, POINT{point.x, point.y});
        const CLIPFORMAT rtf = static_cast<CLIPFORMAT>(g_rtfClipboardFormat);
        if (!(rtf && pDataObject->IsDataAvailable(rtf)) && !pDataObject->IsDataAvailable(CF_TEXT)) {
            result = 0;
        } else {
            const int inside = PointInSelection(doc, at.x, at.y, &doc->dropPos);
            if (doc->writeProtect > 0) {
                result = 0;
            } else if (inside && doc->dragFocusWindow == control->GetWindow()) {
                result = 0;  // the selection dropped onto itself
            } else {
                doc->dragStart = doc->selStart;
                doc->dragEnd = doc->selEnd;
                result = ReadDropData(pDataObject);
                if (!ControlGoneSince(control, before)) InvalidateRect(control->GetWindow(), nullptr, FALSE);
            }
        }
    } catch (CException* e) {
        e->Delete();
        result = 0;
    }
    if (ControlGoneSince(control, before)) return FALSE;
    if (TEXT* current = DragDocOf(control)) {
        ReleaseDragContext(current);
        current->dragArmed = 0;
    }
    return result ? TRUE : FALSE;
}

int CQltDropTarget::ReadDropData(COleDataObject* pDataObject) {
    CQLT32Ctrl* control = m_control;
    TEXT* doc = DragDocOf(control);
    if (!doc || !pDataObject) return 0;
    const CLIPFORMAT rtf = static_cast<CLIPFORMAT>(g_rtfClipboardFormat);
    const CLIPFORMAT first = control->GetControlData()->formatPaste ? rtf : CLIPFORMAT(CF_TEXT);
    const CLIPFORMAT second = first == CF_TEXT ? rtf : CLIPFORMAT(CF_TEXT);
    CLIPFORMAT format = first;
    HGLOBAL memory = first ? pDataObject->GetGlobalData(first) : nullptr;
    if (!memory && second) {
        format = second;
        memory = pDataObject->GetGlobalData(second);
    }
    // Nothing to insert: the drop did not take, so a move deletes nothing.
    if (!memory) return 0;
    TEXTCTX* ctx = DragContextOf(doc, control);
    const int inserted = ctx ? InsertDropData(ctx, format, memory) : 0;
    GlobalFree(memory);
    return inserted;
}

// ---- the data source

void CQltDataSource::OfferSelection(CLIPFORMAT format) {
    Empty();
    FORMATETC offered{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_ISTREAM};
    DelayRenderData(format, &offered);
}

DROPEFFECT CQltDataSource::StartDrag(DWORD effects, CLIPFORMAT format) {
    CQLT32Ctrl* control = m_control;
    TEXT* doc = DragDocOf(control);
    if (!doc) return DROPEFFECT_NONE;
    // Only a drop of this drag may count as a drop into this control.
    doc->dragFocusWindow = nullptr;
    doc->undo.BeginGroup();
    OfferSelection(format);
    const uint32_t before = g_destroyedWindows;
    const DROPEFFECT effect = DoDragDrop(effects, nullptr, nullptr);
    if (ControlGoneSince(control, before)) return effect;
    TEXT* current = DragDocOf(control);
    if (effect == DROPEFFECT_MOVE && current && current->writeProtect == 0) {
        TEXTCTX ctx(control, control->GetWindow());
        RemoveDraggedText(&ctx, effect);
    }
    if (current == doc) doc->undo.EndGroup();
    return effect;
}

BOOL CQltDataSource::OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal) {
    if (!lpFormatEtc || !phGlobal || !m_control || !DragFormatServed(lpFormatEtc->cfFormat)) return FALSE;
    TEXTCTX ctx(m_control, m_control->GetWindow());
    HGLOBAL rendered = RenderSelection(&ctx, lpFormatEtc->cfFormat);
    if (!rendered) return FALSE;
    if (!*phGlobal) {
        *phGlobal = rendered;
        return TRUE;
    }
    const SIZE_T size = GlobalSize(rendered);
    if (GlobalSize(*phGlobal) < size) {
        GlobalFree(rendered);
        AfxThrowMemoryException();
    }
    void* target = GlobalLock(*phGlobal);
    const void* source = GlobalLock(rendered);
    if (target && source) std::memcpy(target, source, size);
    if (source) GlobalUnlock(rendered);
    if (target) GlobalUnlock(*phGlobal);
    GlobalFree(rendered);
    return target && source ? TRUE : FALSE;
}

BOOL CQltDataSource::OnRenderFileData(LPFORMATETC lpFormatEtc, CFile* pFile) {
    if (!lpFormatEtc || !pFile || !m_control || !DragFormatServed(lpFormatEtc->cfFormat))
        return COleDataSource::OnRenderFileData(lpFormatEtc, pFile);
    TEXTCTX ctx(m_control, m_control->GetWindow());
    HGLOBAL rendered = RenderSelection(&ctx, lpFormatEtc->cfFormat);
    if (!rendered) return FALSE;
    BOOL written = FALSE;
    CArchive archive(pFile, CArchive::store, 4096);
    try {
        written = m_render && m_render->WriteBlock(archive, rendered) ? TRUE : FALSE;
        archive.Close();
    } catch (CException* e) {
        e->Delete();
        archive.Abort();
        written = FALSE;
    }
    GlobalFree(rendered);
    return written;
}

// ---- the shell's drag start

int StartDragOnMove(CQLT32Ctrl* control, POINT client) {
    TEXT* doc = DragDocOf(control);
    if (!doc || !doc->dragArmed || !control->DataSource()) return 0;
    if (std::abs(client.x - doc->dragPressX) <= 5 && std::abs(client.y - doc->dragPressY) <= 5) return 0;
    const uint32_t before = g_destroyedWindows;
    control->DataSource()->StartDrag(DROPEFFECT_COPY | DROPEFFECT_MOVE, static_cast<CLIPFORMAT>(g_rtfClipboardFormat));
    if (ControlGoneSince(control, before)) return 1;
    if (TEXT* current = DragDocOf(control)) {
        ReleaseDragContext(current);
        current->dragArmed = 0;
    }
    return 1;
}
