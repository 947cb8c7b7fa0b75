/*
 * Passes CCmdUI updates to the toolbar button whose command id is m_nID; without a live toolbar
 * window, queries give 0 and changes are dropped.
 */
#include "KvToolBar100CmdUI.h"

#include "KvToolBar100.h"

CKvToolBar100CmdUI::CKvToolBar100CmdUI(CKvToolBar100* pToolBar) : m_pToolBar(pToolBar) {}

BOOL CKvToolBar100CmdUI::IsEnabled() const {
    return m_pToolBar && m_pToolBar->GetSafeHwnd() && m_pToolBar->IsButtonEnabled((int)m_nID);
}

int CKvToolBar100CmdUI::GetCheck() const {
    if (!m_pToolBar || !m_pToolBar->GetSafeHwnd())
        return 0;
    if (m_pToolBar->IsButtonIndeterminate((int)m_nID))
        return 2;
    return m_pToolBar->IsButtonChecked((int)m_nID) ? 1 : 0;
}

void CKvToolBar100CmdUI::Enable(BOOL bOn) {
    if (!m_pToolBar || !m_pToolBar->GetSafeHwnd())
        return;
    // Negating both sides reduces each BOOL to 0 or 1, so two different nonzero values count as
    // equal.
    if (!IsEnabled() != !bOn) {
        m_bEnableChanged = TRUE;
        m_pToolBar->EnableButton((int)m_nID, bOn);
    }
}

void CKvToolBar100CmdUI::SetCheck(int nCheck) {
    if (!m_pToolBar || !m_pToolBar->GetSafeHwnd())
        return;
    switch (nCheck) {
    case 0:
    case 1:
        // Cleared first, because GetCheck tests this state before the checked one and would still
        // report 2.
        m_pToolBar->Indeterminate((int)m_nID, FALSE);
        m_pToolBar->CheckButton((int)m_nID, nCheck == 1);
        break;
    case 2:
        m_pToolBar->Indeterminate((int)m_nID, TRUE);
        break;
    default:
        break;
    }
}
