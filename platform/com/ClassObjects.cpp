// CoGetClassObject and CoCreateInstance: a class object the process
// registered, else the in-process server HKEY_CLASSES_ROOT names.
#include "ComInternal.h"

using namespace platform::com;

extern "C" {

HRESULT WINAPI CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (!ThreadJoinedCom()) return CO_E_NOTINITIALIZED;
    HRESULT hr = GetRegisteredClassObject(rclsid, dwClsContext, riid, ppv);
    if (hr != REGDB_E_CLASSNOTREG) return hr;
    if (dwClsContext & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_SERVER16)) {
        hr = GetLibraryClassObject(rclsid, "InprocServer32", riid, ppv);
        if (hr != REGDB_E_CLASSNOTREG) return hr;
    }
    if (dwClsContext & (CLSCTX_INPROC_HANDLER | CLSCTX_INPROC_HANDLER16)) {
        hr = GetLibraryClassObject(rclsid, "InprocHandler32", riid, ppv);
        if (hr != REGDB_E_CLASSNOTREG) return hr;
    }
    // Servers in other processes cannot be started: the layer runs every
    // server in the caller's process.
    if ((dwClsContext & (CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)) &&
        ReadClassesRootString("CLSID\\" + GuidKeyText(rclsid) + "\\LocalServer32", nullptr))
        return CO_E_SERVER_EXEC_FAILURE;
    return REGDB_E_CLASSNOTREG;
}

HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                                LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    factory->Release();
    if (FAILED(hr)) *ppv = nullptr;
    return hr;
}

}  // extern "C"
