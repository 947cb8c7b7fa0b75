// The module state: application object, instance and resource handles, and
// the resource chain searched for resources and strings.
#include <afx.h>

#include <platform/module.h>

#include "ModuleStateLock.h"

namespace {
constinit AFX_MODULE_STATE g_appModuleState;
}

std::recursive_mutex& platform::mfc::ModuleStateLock() {
    static std::recursive_mutex lock;
    return lock;
}

AFX_MODULE_STATE* AFXAPI AfxGetModuleState() { return &g_appModuleState; }
AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState() { return &g_appModuleState; }
AFX_MODULE_STATE* AFXAPI AfxGetStaticModuleState() { return &g_appModuleState; }

CWinApp* AFXAPI AfxGetApp() { return g_appModuleState.m_pCurrentWinApp; }
void AFXAPI AfxSetApp(CWinApp* pApp) { g_appModuleState.m_pCurrentWinApp = pApp; }

LPCSTR AFXAPI AfxGetAppName() { return g_appModuleState.m_lpszCurrentAppName; }
void AFXAPI AfxSetAppName(LPCSTR lpszAppName) { g_appModuleState.m_lpszCurrentAppName = lpszAppName; }

HINSTANCE AFXAPI AfxGetInstanceHandle() {
    HINSTANCE h = g_appModuleState.m_hCurrentInstanceHandle;
    return h != nullptr ? h : GetModuleHandleA(nullptr);
}

void AFXAPI AfxSetInstanceHandle(HINSTANCE hInstance) { g_appModuleState.m_hCurrentInstanceHandle = hInstance; }

HINSTANCE AFXAPI AfxGetResourceHandle() {
    HINSTANCE h = g_appModuleState.m_hCurrentResourceHandle;
    return h != nullptr ? h : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) {
    g_appModuleState.m_hCurrentResourceHandle = hInstResource;
}

namespace {

// The modules searched, in order: the resource handle, the extension
// libraries (most recently joined first, system libraries last), the
// instance handle, then the class library itself.  `found` decides whether
// a module holds what is sought.
template <class Found>
HINSTANCE SearchChain(Found found) {
    std::lock_guard<std::recursive_mutex> lock(platform::mfc::ModuleStateLock());
    HINSTANCE hResource = AfxGetResourceHandle();
    if (hResource != nullptr && found(hResource)) return hResource;
    for (int pass = 0; pass < 2; ++pass) {
        for (CDynLinkLibrary* p = g_appModuleState.m_pDynLinkList; p != nullptr; p = p->m_pNextDLL) {
            if ((p->m_bSystem != FALSE) == (pass == 1) && p->m_hResource != nullptr && found(p->m_hResource))
                return p->m_hResource;
        }
    }
    HINSTANCE hInstance = AfxGetInstanceHandle();
    if (hInstance != nullptr && hInstance != hResource && found(hInstance)) return hInstance;
    // Last, the class library's own texts (its standard prompts).
    HINSTANCE hLibrary = PlatformModuleFromAddress(reinterpret_cast<const void*>(&AfxGetModuleState));
    if (hLibrary != nullptr && hLibrary != hInstance && hLibrary != hResource && found(hLibrary)) return hLibrary;
    return nullptr;
}

}  // namespace

HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
    HINSTANCE h = SearchChain([&](HINSTANCE m) { return FindResourceA(m, lpszName, lpszType) != nullptr; });
    return h != nullptr ? h : AfxGetResourceHandle();
}

HINSTANCE AFXAPI AfxFindStringResourceHandle(UINT nID) {
    return SearchChain([nID](HINSTANCE m) {
        const WCHAR* text = nullptr;
        return LoadStringW(m, nID, reinterpret_cast<LPWSTR>(&text), 0) > 0;
    });
}

int AFXAPI AfxLoadString(UINT nID, LPSTR lpszBuf, UINT nMaxBuf) {
    if (lpszBuf == nullptr || nMaxBuf == 0) return 0;
    lpszBuf[0] = '\0';
    HINSTANCE h = AfxFindStringResourceHandle(nID);
    if (h == nullptr) return 0;
    return LoadStringA(h, nID, lpszBuf, static_cast<int>(nMaxBuf));
}
