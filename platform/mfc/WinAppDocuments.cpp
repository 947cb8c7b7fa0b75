// CWinApp's documents: the templates through the document manager, File
// New and Open, saving and closing everything when the application ends.
#include <afxwin.h>

#include <platform/mfc/afx_docview.h>

// Passes the application's document work on to a document manager that is made on first need, by
// adding a template, prompting for a file name or opening a file. Until then there are no
// documents, and most other calls answer accordingly with null, zero or nothing done. The
// destructor of CWinApp deletes the manager.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (m_pDocManager == nullptr) m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_pDocManager != nullptr ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

// Needs a position from GetFirstDocTemplatePosition that is not null; such a position implies that
// the manager exists, which is not checked here.
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const { return m_pDocManager->GetNextDocTemplate(pos); }

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
    return m_pDocManager != nullptr ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

// TRUE means closing may go on, so having no manager counts as success.
BOOL CWinApp::SaveAllModified() { return m_pDocManager == nullptr || m_pDocManager->SaveAllModified(); }

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    if (m_pDocManager != nullptr) m_pDocManager->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount() { return m_pDocManager != nullptr ? m_pDocManager->GetDocumentCount() : 0; }

void CWinApp::HideApplication() {
    if (m_pMainWnd == nullptr) return;
    m_pMainWnd->ShowWindow(SW_HIDE);
    m_pMainWnd->ShowOwnedPopups(FALSE);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    if (m_pDocManager == nullptr) m_pDocManager = new CDocManager;
    return m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

void CWinApp::OnFileNew() {
    if (m_pDocManager != nullptr) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
    if (m_pDocManager == nullptr) m_pDocManager = new CDocManager;
    m_pDocManager->OnFileOpen();
}

void CWinApp::OnAppExit() {
    // As if the user closed the main window: documents are saved first.
    if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}
