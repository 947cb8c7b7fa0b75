// CPrintingDialog: the modeless dialog of a print job in progress, with
// the job's abort procedure.
#include "PrintingDialog.h"

thread_local CPrintingDialog* CPrintingDialog::s_pCurrent = nullptr;

CPrintingDialog::CPrintingDialog(CWnd* pParent) : m_bUserAbort(FALSE) {
    CWnd* pOwner = pParent != nullptr ? pParent->GetTopLevelParent() : nullptr;
    if (pOwner == nullptr) pOwner = pParent;
    Create(AFX_IDD_PRINTDLG, pOwner);
    s_pCurrent = this;
}

CPrintingDialog::~CPrintingDialog() {
    if (s_pCurrent == this) s_pCurrent = nullptr;
    if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CPrintingDialog::OnInitDialog() {
    // The application's name is the caption, as for its message boxes.
    if (LPCSTR lpszAppName = AfxGetAppName(); lpszAppName != nullptr && *lpszAppName != '\0')
        SetWindowText(lpszAppName);
    return CDialog::OnInitDialog();
}

void CPrintingDialog::OnCancel() {
    // The job sees it at its next page; the dialog goes at once.
    m_bUserAbort = TRUE;
    CDialog::OnCancel();
}

BOOL CALLBACK CPrintingDialog::AbortProc(HDC, int) {
    MSG msg;
    while ((s_pCurrent == nullptr || !s_pCurrent->m_bUserAbort) &&
           ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The job ends; the application still quits afterwards.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return s_pCurrent == nullptr || !s_pCurrent->m_bUserAbort;
}
