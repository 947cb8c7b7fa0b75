// The editor library's module: its instance handle, its entry point as an
// extension module of the class library, and the registered editor host.
#include "KvEdit98.h"

#include "KvEditHost.h"

#include <uisupport/ExtensionModuleEntry.h>

CKvEditHost* CKvEdit98::m_pHost = nullptr;

namespace {

// The library becomes an extension module of the class library when it is
// loaded and joins the resource chain, so that its resources and run-time
// classes are found from the program.  It leaves again when it is unloaded.
const CExtensionModuleEntry entry(CExtensionModuleEntry::joinResourceChain);

}  // namespace

HINSTANCE CKvEdit98::GetInstanceHandle() { return entry.GetInstanceHandle(); }

void CKvEdit98::SetHost(CKvEditHost* host) { m_pHost = host; }

CKvEditHost& CKvEdit98::GetHost() {
    if (!m_pHost) AfxThrowNotSupportedException();
    return *m_pHost;
}
