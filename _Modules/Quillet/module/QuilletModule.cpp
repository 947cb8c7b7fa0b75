// The rich-text control's module: its application object with the
// process-wide start-up and shut-down of the control, and the entry points
// through which COM creates its classes and regsvr32 registers them (the
// type library first, then every class factory of the module).
#include <afxctl.h>

#include "shell/EngineState.h"
#include "shell/ModuleStartup.h"
#include "shell/QltIds.h"

namespace {

class CQLT32App : public COleControlModule {
public:
    // The module's handle is known from construction on, so that
    // registration (which runs without start-up) finds the module's
    // resources.
    CQLT32App() { ControlModuleHandle = m_hInstance; }

    BOOL InitInstance() override {
        if (!COleControlModule::InitInstance()) return FALSE;
        QltModuleStartup(m_hInstance);
        return TRUE;
    }
    int ExitInstance() override {
        QltModuleShutdown();
        return COleControlModule::ExitInstance();
    }
};

CQLT32App theApp;

// Switches the class library's resource lookups to this module for the
// duration of a registration call.
class ModuleStateScope {
public:
    ModuleStateScope() : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(theApp.m_hInstance); }
    ~ModuleStateScope() { AfxSetResourceHandle(m_previous); }
    ModuleStateScope(const ModuleStateScope&) = delete;
    ModuleStateScope& operator=(const ModuleStateScope&) = delete;

private:
    HINSTANCE m_previous;
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) { return AfxDllGetClassObject(rclsid, riid, ppv); }

STDAPI DllCanUnloadNow() { return AfxDllCanUnloadNow(); }

STDAPI DllRegisterServer() {
    ModuleStateScope scope;
    if (!AfxOleRegisterTypeLib(theApp.m_hInstance, LIBID_QLT32Lib)) return SELFREG_E_TYPELIB;
    if (!COleObjectFactoryEx::UpdateRegistryAll(TRUE)) return SELFREG_E_CLASS;
    return S_OK;
}

STDAPI DllUnregisterServer() {
    ModuleStateScope scope;
    if (!AfxOleUnregisterTypeLib(LIBID_QLT32Lib, kQlt32LibMajor, kQlt32LibMinor)) return SELFREG_E_TYPELIB;
    if (!COleObjectFactoryEx::UpdateRegistryAll(FALSE)) return SELFREG_E_CLASS;
    return S_OK;
}
