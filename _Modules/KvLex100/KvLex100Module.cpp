#include "KvLex100Module.h"

#include <afxext.h>
#include <commctrl.h>
#include <platform/module.h>

HINSTANCE CKvLex100Module::m_hInstance = nullptr;

HINSTANCE CKvLex100Module::GetInstanceHandle() { return m_hInstance; }

void CKvLex100Module::SetInstanceHandle(HINSTANCE hInstance) { m_hInstance = hInstance; }

CString CKvLex100Module::GetString(UINT nID) {
    CString text;
    text.LoadString(m_hInstance, nID);
    return text;
}

namespace {

AFX_EXTENSION_MODULE lexModule = {};

HINSTANCE ThisModule() {
    return PlatformModuleFromAddress(reinterpret_cast<const void*>(&CKvLex100Module::GetInstanceHandle));
}

// The library's entry point: the instance handle is stored first; then the
// library becomes an extension module of the class library, the common
// controls are set up, and the library joins the resource chain, so that
// its dialogs and strings are found.  It leaves again when it is unloaded.
struct LibraryEntry {
    LibraryEntry() {
        CKvLex100Module::SetInstanceHandle(ThisModule());
        if (!AfxInitExtensionModule(lexModule, CKvLex100Module::GetInstanceHandle()))
            return;
        InitCommonControls();
        new CDynLinkLibrary(lexModule);
    }
    ~LibraryEntry() { AfxTermExtensionModule(lexModule); }
    LibraryEntry(const LibraryEntry&) = delete;
    LibraryEntry& operator=(const LibraryEntry&) = delete;
};
const LibraryEntry entry;

}  // namespace
