// The "Printing" dialog a print job shows while its pages go to the
// printer (AFX_IDD_PRINTDLG), and the abort procedure that keeps the
// program answering and ends the job when the dialog's Cancel is pressed.
#pragma once
#include <afxwin.h>

class CPrintingDialog : public CDialog {
public:
    // Creates the modeless dialog over pParent's top-level window.
    explicit CPrintingDialog(CWnd* pParent);
    ~CPrintingDialog() override;
    CPrintingDialog(const CPrintingDialog&) = delete;
    CPrintingDialog& operator=(const CPrintingDialog&) = delete;

    BOOL IsCreated() const { return m_hWnd != nullptr; }
    // Cancel was pressed (or the dialog closed): the job is to end.
    BOOL UserAborted() const { return m_bUserAbort; }

    // The abort procedure of the job's printer DC (SetAbortProc): runs
    // the waiting messages, the dialog's among them, and answers FALSE once
    // the user cancelled or the application is quitting.
    static BOOL CALLBACK AbortProc(HDC hDC, int nCode);

    BOOL OnInitDialog() override;

protected:
    void OnCancel() override;

private:
    BOOL m_bUserAbort;
    // The dialog of the job running on this thread (one at a time: the
    // program's windows are disabled while a job runs).
    static thread_local CPrintingDialog* s_pCurrent;
};
