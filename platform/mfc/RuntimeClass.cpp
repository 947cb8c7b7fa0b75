// Run-time class information: derivation checks, dynamic creation and the
// process-wide list of classes that FromName searches.
#include <afx.h>

#include <cstring>
#include <mutex>
#include <new>

#include <platform/text.h>

namespace {

// The list is threaded through CRuntimeClass::m_pNextClass, most recently
// registered first.  Both are constant-initialised, so modules may register
// from their static constructors in any order and unregister from their
// static destructors even while the process exits.
std::mutex g_classListLock;
CRuntimeClass* g_pFirstClass = nullptr;

}  // namespace

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass) {
    if (pNewClass == nullptr) return;
    std::lock_guard<std::mutex> lock(g_classListLock);
    pNewClass->m_pClassInit = this;
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
}

AFX_CLASSINIT::~AFX_CLASSINIT() {
    if (m_pClass == nullptr) return;
    std::lock_guard<std::mutex> lock(g_classListLock);
    for (CRuntimeClass** link = &g_pFirstClass; *link != nullptr; link = &(*link)->m_pNextClass) {
        if (*link == m_pClass) {
            *link = m_pClass->m_pNextClass;
            break;
        }
    }
    m_pClass->m_pNextClass = nullptr;
    m_pClass->m_pClassInit = nullptr;
}

CRuntimeClass* AFXAPI AfxGetFirstRuntimeClass() {
    std::lock_guard<std::mutex> lock(g_classListLock);
    return g_pFirstClass;
}

CObject* CRuntimeClass::CreateObject() {
    if (m_pfnCreateObject == nullptr) {
        TRACE("Error: cannot create an object of class %s dynamically\n", m_lpszClassName);
        return nullptr;
    }
    try {
        return (*m_pfnCreateObject)();
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    if (pBaseClass == nullptr) return FALSE;
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
        if (p == pBaseClass) return TRUE;
    }
    return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (lpszClassName == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(g_classListLock);
    for (CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass) {
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
    }
    return nullptr;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCWSTR lpszClassName) {
    if (lpszClassName == nullptr) return nullptr;
    return FromName(platform::Utf16ToAnsi(lpszClassName).c_str());
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    CRuntimeClass* pClass = FromName(lpszClassName);
    if (pClass == nullptr) {
        TRACE("Warning: cannot find class '%s' for dynamic creation\n", lpszClassName ? lpszClassName : "");
        return nullptr;
    }
    return pClass->CreateObject();
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCWSTR lpszClassName) {
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}
