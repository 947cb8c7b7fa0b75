#include "KvLex100Module.h"

#include <commctrl.h>
#include <uisupport/ExtensionModuleEntry.h>

HINSTANCE CKvLex100Module::m_hInstance = nullptr;

HINSTANCE CKvLex100Module::GetInstanceHandle() { return m_hInstance; }

void CKvLex100Module::SetInstanceHandle(HINSTANCE hInstance) { m_hInstance = hInstance; }

CString CKvLex100Module::GetString(UINT nID) {
    CString text;
    text.LoadString(m_hInstance, nID);
    return text;
}

namespace {

// The library's entry point: it becomes an extension module of the class
// library and joins the resource chain, so that its dialogs and strings are
// found; its handle is stored and the common controls are set up.  It leaves
// again when it is unloaded.
struct LibraryEntry {
    CExtensionModuleEntry module{CExtensionModuleEntry::joinResourceChain};

    LibraryEntry() {
        CKvLex100Module::SetInstanceHandle(module.GetInstanceHandle());
        if (module.GetInstanceHandle()) InitCommonControls();
    }
};
const LibraryEntry entry;

}  // namespace
