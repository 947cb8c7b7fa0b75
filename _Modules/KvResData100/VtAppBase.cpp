#include "VtAppBase.h"

IMPLEMENT_DYNCREATE(CVtAppBase, CWinApp)

BEGIN_MESSAGE_MAP(CVtAppBase, CWinApp)
END_MESSAGE_MAP()

CVtAppBase::CVtAppBase(LPCSTR lpszAppName) : CWinApp(lpszAppName) {}
CVtAppBase::~CVtAppBase() = default;

BOOL CVtAppBase::InitInstance() { return CWinApp::InitInstance(); }

int CVtAppBase::ExitInstance() { return CWinApp::ExitInstance(); }
