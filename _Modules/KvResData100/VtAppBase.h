// The program's application base: the class library's application with
// access to its printer selection.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CVtAppBase : public CWinApp {
    DECLARE_DYNCREATE(CVtAppBase)

public:
    explicit CVtAppBase(LPCSTR lpszAppName = nullptr);
    ~CVtAppBase() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The application's DEVMODE and DEVNAMES global handles.  The setters
    // replace the handle and free nothing.
    HGLOBAL GetDevMode() const { return m_hDevMode; }
    void SetDevMode(HGLOBAL hDevMode) { m_hDevMode = hDevMode; }
    HGLOBAL GetDevNames() const { return m_hDevNames; }
    void SetDevNames(HGLOBAL hDevNames) { m_hDevNames = hDevNames; }

protected:
    DECLARE_MESSAGE_MAP()
};
