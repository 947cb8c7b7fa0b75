// The COM library: initialisation per thread, GUIDs and their strings,
// class objects found through HKEY_CLASSES_ROOT or registered by the
// process, the task allocator, and the entry points of an in-process
// server.  Every server runs in the caller's process; calls between
// threads are direct, never marshalled.
#pragma once
#include <coml2api.h>
#include <objidl.h>
#include <platform/com/InterfaceId.h>
#include <wtypes.h>

// CoInitializeEx's concurrency model.
enum tagCOINIT {
    COINIT_MULTITHREADED = 0x0,
    COINIT_APARTMENTTHREADED = 0x2,
    COINIT_DISABLE_OLE1DDE = 0x4,
    COINIT_SPEED_OVER_MEMORY = 0x8
};
typedef DWORD COINIT;

// CoRegisterClassObject's flags.
enum tagREGCLS {
    REGCLS_SINGLEUSE = 0,
    REGCLS_MULTIPLEUSE = 1,
    REGCLS_MULTI_SEPARATE = 2,
    REGCLS_SUSPENDED = 4,
    REGCLS_SURROGATE = 8
};
typedef DWORD REGCLS;

typedef CLSID* LPCLSID;
typedef IID* LPIID;

#define CLSID_NULL GUID_NULL
#define IID_NULL GUID_NULL
// The length of "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" with its NUL.
#define CHARS_IN_GUID 39

// The entry points of an in-process server, exported when the server
// defines them.
typedef HRESULT(STDAPICALLTYPE* LPFNGETCLASSOBJECT)(REFCLSID, REFIID, LPVOID*);
typedef HRESULT(STDAPICALLTYPE* LPFNCANUNLOADNOW)();
extern "C" {
PLATFORM_EXPORT HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
PLATFORM_EXPORT HRESULT STDAPICALLTYPE DllCanUnloadNow();
PLATFORM_EXPORT HRESULT STDAPICALLTYPE DllRegisterServer();
PLATFORM_EXPORT HRESULT STDAPICALLTYPE DllUnregisterServer();
PLATFORM_EXPORT HRESULT STDAPICALLTYPE DllInstall(BOOL bInstall, LPCWSTR pszCmdLine);
}

extern "C" {
// Joins the calling thread to COM.  The first call of a thread answers
// S_OK, later ones S_FALSE (each must be balanced by CoUninitialize);
// asking for the other concurrency model than the thread's answers
// RPC_E_CHANGED_MODE and counts nothing.
PLATFORM_API HRESULT WINAPI CoInitialize(LPVOID pvReserved);
PLATFORM_API HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
// The thread's last call leaves COM: the libraries that COM loaded and that
// agree to unload (DllCanUnloadNow) are unloaded.
PLATFORM_API void WINAPI CoUninitialize();

// GUIDs and their "{…}" forms.
PLATFORM_API HRESULT WINAPI CoCreateGuid(GUID* pguid);
// Writes the braced form; answers its length with the NUL, or 0 when cchMax
// is too small.
PLATFORM_API int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
// The braced form in a CoTaskMemAlloc block that the caller frees.
PLATFORM_API HRESULT WINAPI StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz);
PLATFORM_API HRESULT WINAPI StringFromIID(REFIID rclsid, LPOLESTR* lplpsz);
// A braced form, or a ProgID looked up in HKEY_CLASSES_ROOT.  NULL gives
// CLSID_NULL.  CO_E_CLASSSTRING when malformed; REGDB_E_CLASSNOTREG for a
// ProgID that is not registered.
PLATFORM_API HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
// The braced form only; E_INVALIDARG when malformed.  NULL gives IID_NULL.
PLATFORM_API HRESULT WINAPI IIDFromString(LPCOLESTR lpsz, LPIID lpiid);
// HKEY_CLASSES_ROOT\<ProgID>\CLSID, following CurVer for a
// version-independent ProgID.  CO_E_CLASSSTRING when not registered.
PLATFORM_API HRESULT WINAPI CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
// HKEY_CLASSES_ROOT\CLSID\{…}\ProgID, in a CoTaskMemAlloc block.
// REGDB_E_CLASSNOTREG when the class has none.
PLATFORM_API HRESULT WINAPI ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID);

// Class objects.  A factory the process registered wins over the
// registry; else InprocServer32 of the class names the library, which is
// loaded once and asked through DllGetClassObject.  CO_E_NOTINITIALIZED on
// a thread that has not called CoInitialize(Ex); REGDB_E_CLASSNOTREG when
// no in-process server is registered for the contexts asked;
// CO_E_DLLNOTFOUND when the library does not load; CO_E_ERRORINDLL when it
// exports no DllGetClassObject.
PLATFORM_API HRESULT WINAPI CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID pvReserved, REFIID riid,
                                             LPVOID* ppv);
PLATFORM_API HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                                             LPVOID* ppv);
// Registers a factory for the process; lpdwRegister receives the cookie
// that CoRevokeClassObject takes.  CO_E_OBJISREG when the class already has
// a multiple-use registration.  REGCLS_SINGLEUSE hands the factory out
// once; REGCLS_SUSPENDED keeps it hidden until CoResumeClassObjects.
PLATFORM_API HRESULT WINAPI CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD flags,
                                                  LPDWORD lpdwRegister);
// E_INVALIDARG for a cookie that names no registration.
PLATFORM_API HRESULT WINAPI CoRevokeClassObject(DWORD dwRegister);
PLATFORM_API HRESULT WINAPI CoResumeClassObjects();
PLATFORM_API HRESULT WINAPI CoSuspendClassObjects();
// Unloads every library COM loaded whose DllCanUnloadNow answers S_OK.
PLATFORM_API void WINAPI CoFreeUnusedLibraries();
PLATFORM_API void WINAPI CoFreeUnusedLibrariesEx(DWORD dwUnloadDelay, DWORD dwReserved);

// The task allocator: blocks one module allocates and another frees.
// CoTaskMemFree(NULL) does nothing; CoTaskMemRealloc(NULL, cb) allocates
// and CoTaskMemRealloc(pv, 0) frees and answers NULL.
PLATFORM_API LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb);
PLATFORM_API LPVOID WINAPI CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
PLATFORM_API void WINAPI CoTaskMemFree(LPVOID pv);
// dwMemContext must be MEMCTX_TASK (1); else E_INVALIDARG.
PLATFORM_API HRESULT WINAPI CoGetMalloc(DWORD dwMemContext, LPMALLOC* ppMalloc);
}
#define MEMCTX_TASK 1

