// The test control library: its application object and the entry points
// through which COM creates its classes and regsvr32 registers them.
#include <afxctl.h>

#include "TestCtl.h"

namespace {

class CTestCtlApp : public COleControlModule {
public:
    BOOL InitInstance() override { return COleControlModule::InitInstance(); }
    int ExitInstance() override { return COleControlModule::ExitInstance(); }
};

CTestCtlApp theApp;

}  // namespace

// The library's module handle (the class library's instance handle is the
// program's).
HINSTANCE TestCtlInstance() { return theApp.m_hInstance; }

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) { return AfxDllGetClassObject(rclsid, riid, ppv); }

STDAPI DllCanUnloadNow() { return AfxDllCanUnloadNow(); }

STDAPI DllRegisterServer() {
    if (!AfxOleRegisterTypeLib(TestCtlInstance(), LIBID_TestCtl)) return SELFREG_E_TYPELIB;
    if (!COleObjectFactoryEx::UpdateRegistryAll(TRUE)) return SELFREG_E_CLASS;
    return S_OK;
}

STDAPI DllUnregisterServer() {
    if (!AfxOleUnregisterTypeLib(LIBID_TestCtl, 1, 0)) return SELFREG_E_TYPELIB;
    if (!COleObjectFactoryEx::UpdateRegistryAll(FALSE)) return SELFREG_E_CLASS;
    return S_OK;
}
