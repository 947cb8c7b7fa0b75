// The application's OLE state: joining OLE, and the count of objects and
// locks that clients hold on a server.
#include <afxdisp.h>
#include <afxwin.h>

#include <atomic>

namespace {

std::atomic<long> g_lockCount{0};
std::atomic<bool> g_userCtrl{true};

}  // namespace

BOOL AFXAPI AfxOleInit() { return SUCCEEDED(OleInitialize(nullptr)) ? TRUE : FALSE; }

void AFXAPI AfxOleTerm(BOOL bJustRevoke) {
    COleObjectFactory::RevokeAll();
    if (!bJustRevoke) OleUninitialize();
}

void AFXAPI AfxOleLockApp() { ++g_lockCount; }

void AFXAPI AfxOleUnlockApp() {
    long current = g_lockCount.load();
    // An unlock without a lock changes nothing.
    while (current > 0 && !g_lockCount.compare_exchange_weak(current, current - 1)) {
    }
    if (current == 1) AfxOleOnReleaseAllObjects();
}

BOOL AFXAPI AfxOleCanExitApp() { return g_lockCount.load() == 0; }

void AFXAPI AfxOleOnReleaseAllObjects() {
    // A server the user does not control closes once its clients are gone.
    if (AfxOleGetUserCtrl()) return;
    if (CWnd* pMainWnd = AfxGetMainWnd(); pMainWnd != nullptr && pMainWnd->GetSafeHwnd() != nullptr)
        pMainWnd->PostMessage(WM_CLOSE);
}

void AFXAPI AfxOleSetUserCtrl(BOOL bUserCtrl) { g_userCtrl = bUserCtrl != FALSE; }
BOOL AFXAPI AfxOleGetUserCtrl() { return g_userCtrl ? TRUE : FALSE; }
