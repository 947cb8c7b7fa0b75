// The editor library's module: its instance handle, its entry point as an
// extension module of the class library, and the registered editor host.
#include "KvEdit98.h"

#include "KvEditHost.h"

#include <afxext.h>
#include <platform/module.h>

HINSTANCE CKvEdit98::m_hInstance = nullptr;
CKvEditHost* CKvEdit98::m_pHost = nullptr;

HINSTANCE CKvEdit98::GetInstanceHandle() { return m_hInstance; }

void CKvEdit98::SetHost(CKvEditHost* host) { m_pHost = host; }

CKvEditHost& CKvEdit98::GetHost() {
    if (!m_pHost) AfxThrowNotSupportedException();
    return *m_pHost;
}

namespace {

AFX_EXTENSION_MODULE editModule = {};

}  // namespace

// The library's entry point: the instance handle is stored first; then the
// library becomes an extension module of the class library and joins the
// resource chain, so that its resources and run-time classes are found from
// the program.  It leaves again when it is unloaded.
class CKvEdit98Entry {
public:
    CKvEdit98Entry() {
        CKvEdit98::m_hInstance =
            PlatformModuleFromAddress(reinterpret_cast<const void*>(&CKvEdit98::GetInstanceHandle));
        if (!AfxInitExtensionModule(editModule, CKvEdit98::m_hInstance)) return;
        new CDynLinkLibrary(editModule);
    }
    ~CKvEdit98Entry() { AfxTermExtensionModule(editModule); }
    CKvEdit98Entry(const CKvEdit98Entry&) = delete;
    CKvEdit98Entry& operator=(const CKvEdit98Entry&) = delete;
};

namespace {

const CKvEdit98Entry entry;

}  // namespace
