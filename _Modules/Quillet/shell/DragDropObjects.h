// The OLE objects of a control's drag and drop: its drop target, its data
// source and the render object that writes a rendering into a file.
//
// Each control owns one of each, made and destroyed with it; the drop
// target is registered for the control's window.  Data travels as the
// registered "Rich Text Format" and as CF_TEXT.  Only the shell and the
// tests include this header: it brings in the class library.
#pragma once

#include <afxole.h>

class CQLT32Ctrl;

// Writes a rendered block into a class-library archive.
class CQltRenderData {
public:
    // The block's bytes, its terminating zero included: 1, or 0 when the
    // block can't be read.  The archive's exceptions pass through.
    int WriteBlock(CArchive& archive, HGLOBAL block);
};

class CQltDropTarget : public COleDropTarget {
public:
    explicit CQltDropTarget(CQLT32Ctrl* control) : m_control(control) {}

    // Move, or copy with Ctrl: the data's formats are not looked at while
    // the drag passes.  Entering takes the focus and makes the drag
    // context; passing over puts the caret at the point.
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    // Inserts the data at the caret: TRUE when it went in.
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;

    // Takes the data in the preferred format (RTF when the control's
    // FormatPaste is on, else CF_TEXT), or else in the other, and inserts
    // it: 1 when something was inserted.
    int ReadDropData(COleDataObject* pDataObject);

    CQLT32Ctrl* m_control;
};

class CQltDataSource : public COleDataSource {
public:
    CQltDataSource(CQLT32Ctrl* control, CQltRenderData* render) : m_render(render), m_control(control) {}

    // Offers the selection in the format, rendered when asked for, in
    // global memory or a stream.
    void OfferSelection(CLIPFORMAT format);
    // Offers the selection and runs the drag inside one undo group; after
    // a move the source is deleted.  The drag's effect.
    DROPEFFECT StartDrag(DWORD effects, CLIPFORMAT format);

    // CF_TEXT and RTF requests get the current selection; a block the
    // caller supplies must be large enough (else the class library's
    // memory exception).
    BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal) override;
    // The same rendering written into the file.
    BOOL OnRenderFileData(LPFORMATETC lpFormatEtc, CFile* pFile) override;

    CQltRenderData* m_render;
    CQLT32Ctrl* m_control;
};

// Registers the drop target for a window: FALSE when it can't be (no OLE
// on the thread, say).
BOOL RegisterDropTargetFor(CQltDropTarget* target, HWND window);
