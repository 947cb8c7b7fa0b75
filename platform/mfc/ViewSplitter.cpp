// A view's commands for the splitter it is a pane of: Window > Split
// (ID_WINDOW_SPLIT) and the next and previous pane (ID_NEXT_PANE,
// ID_PREV_PANE).
#include <afxext.h>

CSplitterWnd* PASCAL CView::GetParentSplitter(const CWnd* pWnd, BOOL bAnyState) {
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr) return nullptr;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(pWnd->m_hWnd));
    if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CSplitterWnd))) return nullptr;
    // A splitter in a minimized window is out of play unless asked for.
    if (!bAnyState)
        for (HWND hWnd = pParent->m_hWnd; hWnd != nullptr; hWnd = ::GetParent(hWnd))
            if (::IsIconic(hWnd)) return nullptr;
    return static_cast<CSplitterWnd*>(pParent);
}

void CView::OnSplitCmd() {
    if (CSplitterWnd* pSplitter = GetParentSplitter(this, FALSE)) pSplitter->DoKeyboardSplit();
}

void CView::OnUpdateSplitCmd(CCmdUI* pCmdUI) {
    CSplitterWnd* pSplitter = GetParentSplitter(this, FALSE);
    pCmdUI->Enable(pSplitter != nullptr && (pSplitter->GetStyle() & SPLS_DYNAMIC_SPLIT) && !pSplitter->IsTracking());
}

BOOL CView::OnNextPaneCmd(UINT nID) {
    CSplitterWnd* pSplitter = GetParentSplitter(this, FALSE);
    if (pSplitter == nullptr) return FALSE;
    pSplitter->ActivateNext(nID == ID_PREV_PANE);
    return TRUE;
}

void CView::OnUpdateNextPaneMenu(CCmdUI* pCmdUI) {
    CSplitterWnd* pSplitter = GetParentSplitter(this, FALSE);
    pCmdUI->Enable(pSplitter != nullptr && pSplitter->CanActivateNext(pCmdUI->m_nID == ID_PREV_PANE));
}
