// CFrameWnd::OnSetPreviewMode: what a frame puts away while a print
// preview takes the place of its view (the view, the menu, the control
// bars but the preview's and the status bar, the accelerators) and gives back afterwards.
#include <afxwin.h>
#include <afxext.h>

#include <platform/mfc/afx_frame.h>

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    if (pState == nullptr) return;
    if (bPreview) {
        m_lpfnCloseProc = pState->lpfnCloseProc;
        pState->hWndFocus = ::GetFocus();
        // The main pane hides and gives its id to the preview view.
        HWND hWndPane = ::GetDlgItem(m_hWnd, static_cast<int>(pState->nIDMainPane));
        if (hWndPane != nullptr) ::ShowWindow(hWndPane, SW_HIDE);
        if (pState->nIDMainPane != AFX_IDW_PANE_FIRST) hWndPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
        if (hWndPane != nullptr) ::SetWindowLongPtrA(hWndPane, GWLP_ID, AFX_IDW_PANE_SAVE);
        // No menu while previewing.
        pState->hMenu = ::GetMenu(m_hWnd);
        if (pState->hMenu != nullptr) {
            ::SetMenu(m_hWnd, nullptr);
            m_nIdleFlags &= ~idleMenu;
        }
        // The preview's keys in place of the frame's.
        pState->hAccelTable = m_hAccelTable;
        m_hAccelTable = nullptr;
        LoadAccelTable(MAKEINTRESOURCEA(AFX_IDR_PREVIEW_ACCEL));
        // The visible control bars hide.
        pState->hiddenBars.RemoveAll();
        pState->dwStates = 0;
        for (HWND hWnd = ::GetTopWindow(m_hWnd); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
            CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
            if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CControlBar))) continue;
            // The preview's bar stays, and the status bar, which shows the pages.
            const int nID = ::GetDlgCtrlID(hWnd);
            if (nID == AFX_IDW_PREVIEW_BAR || nID == AFX_IDW_STATUS_BAR || !::IsWindowVisible(hWnd)) continue;
            const UINT nBit = static_cast<UINT>(::GetDlgCtrlID(hWnd)) - AFX_IDW_CONTROLBAR_FIRST;
            if (nBit < 32) pState->dwStates |= 1u << nBit;
            pState->hiddenBars.AddTail(hWnd);
            ::ShowWindow(hWnd, SW_HIDE);
        }
        RecalcLayout();
        return;
    }

    m_lpfnCloseProc = nullptr;
    // The original pane takes its id back from the preview view.
    if (HWND hWndSaved = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_SAVE); hWndSaved != nullptr) {
        if (HWND hWndPreview = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST); hWndPreview != nullptr)
            ::SetWindowLongPtrA(hWndPreview, GWLP_ID, AFX_IDW_PANE_SAVE);
        ::SetWindowLongPtrA(hWndSaved, GWLP_ID, AFX_IDW_PANE_FIRST);
    }
    if (pState->hMenu != nullptr) ::SetMenu(m_hWnd, pState->hMenu);
    for (POSITION pos = pState->hiddenBars.GetHeadPosition(); pos != nullptr;) {
        HWND hWnd = static_cast<HWND>(pState->hiddenBars.GetNext(pos));
        if (::IsWindow(hWnd)) ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
    }
    pState->hiddenBars.RemoveAll();
    if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = pState->hAccelTable;
    RecalcLayout();
    HWND hWndPane = ::GetDlgItem(m_hWnd, static_cast<int>(pState->nIDMainPane));
    if (hWndPane != nullptr) ::ShowWindow(hWndPane, SW_SHOW);
    if (pState->hWndFocus != nullptr && ::IsWindow(pState->hWndFocus)) ::SetFocus(pState->hWndFocus);
}
