// The manager of control containment: whether it is on for the process,
// and the factory of containers and sites.
#include <afxocc.h>

#include <atomic>

namespace {

std::atomic<COccManager*> g_pOccManager{nullptr};

COccManager& DefaultManager() {
    static COccManager manager;
    return manager;
}

}  // namespace

COleControlContainer* COccManager::CreateContainer(CWnd* pWnd) { return new COleControlContainer(pWnd); }

COleControlSite* COccManager::CreateSite(COleControlContainer* pCtrlCont) { return new COleControlSite(pCtrlCont); }

void AFXAPI AfxEnableControlContainer(COccManager* pOccManager) {
    g_pOccManager.store(pOccManager != nullptr ? pOccManager : &DefaultManager());
}

COccManager* AFXAPI AfxGetOccManager() { return g_pOccManager.load(); }
