/*
 * Supplies default tool-bar answers for documents and loads a bar from the list and bitmap that an
 * override of GetToolBarInfo names.
 */
#include "FrameDocument.h"

IMPLEMENT_DYNCREATE(CFrameDocument, COleServerDoc)
IMPLEMENT_DYNCREATE(CKvDocument, CFrameDocument)

CFrameDocument::CFrameDocument() = default;

CFrameDocument::~CFrameDocument() = default;

BOOL CFrameDocument::HasToolBar(int) const { return TRUE; }

BOOL CFrameDocument::GetToolBarInfo(int, const UINT**, UINT*) const { return FALSE; }

BOOL CFrameDocument::LoadToolBar(int n, CToolBar* pToolBar) {
    const UINT* ids = nullptr;
    UINT bitmap = 0;
    if (!GetToolBarInfo(n, &ids, &bitmap)) return FALSE;
    if (!ids || !pToolBar) return TRUE;
    // The closing -1 is not counted: ids 10, 0, 11, -1 give 3 buttons.
    int count = 0;
    while (ids[count] != (UINT)-1) ++count;
    if (!pToolBar->LoadBitmap(bitmap)) return FALSE;
    return pToolBar->SetButtons(ids, count);
}

BOOL CKvDocument::OnNewDocument() { return COleLinkingDoc::OnNewDocument(); }
