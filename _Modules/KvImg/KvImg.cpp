// The image compressor module: its application object and the entry
// points through which COM creates its classes and regsvr32 registers them
// (the type library first, then every class factory of the module).
#include <afxctl.h>

#include "KvImg.h"
#include "KvImgCtrl.h"

namespace {

class CKvImgApp : public COleControlModule {
public:
    BOOL InitInstance() override { return COleControlModule::InitInstance(); }
    int ExitInstance() override { return COleControlModule::ExitInstance(); }
};

CKvImgApp theApp;

}  // namespace

// The module's own handle (the class library's instance handle is the
// program's).
HINSTANCE KvImgInstance() { return theApp.m_hInstance; }

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) { return AfxDllGetClassObject(rclsid, riid, ppv); }

STDAPI DllCanUnloadNow() { return AfxDllCanUnloadNow(); }

STDAPI DllRegisterServer() {
    if (!AfxOleRegisterTypeLib(KvImgInstance(), LIBID_KvImgLib)) return SELFREG_E_TYPELIB;
    if (!COleObjectFactoryEx::UpdateRegistryAll(TRUE)) return SELFREG_E_CLASS;
    return S_OK;
}

STDAPI DllUnregisterServer() {
    if (!AfxOleUnregisterTypeLib(LIBID_KvImgLib, 1, 0)) return SELFREG_E_TYPELIB;
    if (!COleObjectFactoryEx::UpdateRegistryAll(FALSE)) return SELFREG_E_CLASS;
    return S_OK;
}
