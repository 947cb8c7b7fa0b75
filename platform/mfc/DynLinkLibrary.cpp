// Extension libraries: their records, their CDynLinkLibrary objects in the
// resource chain, and loading them under the class library's lock.
#include <afx.h>

#include "ModuleStateLock.h"

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (state.bInitialized) return TRUE;
    if (hModule == nullptr) return FALSE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.pFirstSharedClass = nullptr;
    state.pFirstSharedFactory = nullptr;
    state.bInitialized = TRUE;
    return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) {
    if (!state.bInitialized) return;
    std::lock_guard<std::recursive_mutex> lock(platform::mfc::ModuleStateLock());
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    for (CDynLinkLibrary* p = pState->m_pDynLinkList; p != nullptr;) {
        CDynLinkLibrary* next = p->m_pNextDLL;
        if (p->m_hModule == state.hModule) delete p;  // leaves the chain
        p = next;
    }
    state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(nullptr) {
    Join();
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE), m_pNextDLL(nullptr) {
    Join();
}

void CDynLinkLibrary::Join() {
    std::lock_guard<std::recursive_mutex> lock(platform::mfc::ModuleStateLock());
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    m_pNextDLL = pState->m_pDynLinkList;
    pState->m_pDynLinkList = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
    std::lock_guard<std::recursive_mutex> lock(platform::mfc::ModuleStateLock());
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    for (CDynLinkLibrary** link = &pState->m_pDynLinkList; *link != nullptr; link = &(*link)->m_pNextDLL) {
        if (*link == this) {
            *link = m_pNextDLL;
            break;
        }
    }
}

HINSTANCE AFXAPI AfxLoadLibrary(LPCSTR lpszModuleName) {
    std::lock_guard<std::recursive_mutex> lock(platform::mfc::ModuleStateLock());
    return LoadLibraryA(lpszModuleName);
}

BOOL AFXAPI AfxFreeLibrary(HINSTANCE hInstLib) {
    std::lock_guard<std::recursive_mutex> lock(platform::mfc::ModuleStateLock());
    return FreeLibrary(hInstLib);
}
