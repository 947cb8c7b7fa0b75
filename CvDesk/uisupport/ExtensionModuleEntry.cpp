#include "ExtensionModuleEntry.h"

#include <platform/module.h>

CExtensionModuleEntry::CExtensionModuleEntry() {
    // The object lives in the library's own data, so its address names the
    // library.
    HINSTANCE hModule = PlatformModuleFromAddress(this);
    if (AfxInitExtensionModule(m_module, hModule)) m_hInstance = hModule;
}

CExtensionModuleEntry::~CExtensionModuleEntry() {
    AfxTermExtensionModule(m_module);
    m_hInstance = nullptr;
}
