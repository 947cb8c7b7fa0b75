#include "ExtensionModuleEntry.h"

#include <afxext.h>

#include <platform/module.h>

CExtensionModuleEntry::CExtensionModuleEntry(Chain chain) {
    // The object lives in the library's own data, so its address names the
    // library.
    HINSTANCE hModule = PlatformModuleFromAddress(this);
    if (!AfxInitExtensionModule(m_module, hModule)) return;
    m_hInstance = hModule;
    // The chain's entry is the class library's to delete when the module
    // ends.
    if (chain == joinResourceChain) new CDynLinkLibrary(m_module);
}

CExtensionModuleEntry::~CExtensionModuleEntry() {
    AfxTermExtensionModule(m_module);
    m_hInstance = nullptr;
}
