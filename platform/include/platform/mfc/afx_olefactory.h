// COleObjectFactory: the class factory through which COM creates objects of
// a dynamically creatable CCmdTarget class, known by its CLSID and ProgID;
// the server entry points of a shared library built on it; and the
// application's count of objects and locks that keeps a server alive.
#pragma once
#include <platform/mfc/afx_cmdtarget.h>

class PLATFORM_API COleObjectFactory : public CCmdTarget {
    DECLARE_DYNAMIC(COleObjectFactory)
public:
    // bMultiInstance: a new instance of the application serves each
    // object (REGCLS_SINGLEUSE); FALSE: this one serves all (multiple use).
    COleObjectFactory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance, LPCSTR lpszProgID);
    ~COleObjectFactory() override;

    REFCLSID GetClassID() const { return m_clsid; }
    BOOL IsRegistered() const { return m_dwRegister != 0; }

    // The factory for the process (CoRegisterClassObject); Revoke undoes it.
    virtual BOOL Register();
    void Revoke();
    static BOOL PASCAL RegisterAll();
    static void PASCAL RevokeAll();

    // Writes (or with FALSE removes) HKEY_CLASSES_ROOT\<ProgID>\CLSID and
    // HKEY_CLASSES_ROOT\CLSID\{clsid} with its ProgID and the module that
    // serves it: InprocServer32 for a shared library, LocalServer32 for
    // the program.
    virtual BOOL UpdateRegistry(BOOL bRegister);
    void UpdateRegistry(LPCSTR lpszProgID = NULL);
    static BOOL PASCAL UpdateRegistryAll(BOOL bRegister = TRUE);

    // The factory of clsid in this process, or NULL.
    static COleObjectFactory* PASCAL FindFactory(REFCLSID clsid);

    // A new object of the class, holding its first reference.
    virtual CCmdTarget* OnCreateObject();

    void OnFinalRelease() override;  // a factory is static: it stays

    CLSID m_clsid;
    CRuntimeClass* m_pRuntimeClass;
    BOOL m_bMultiInstance;
    LPCSTR m_lpszProgID;
    DWORD m_dwRegister;
    COleObjectFactory* m_pNextFactory;

protected:
    BEGIN_INTERFACE_PART(ClassFactory, IClassFactory)
        STDMETHOD(CreateInstance)(LPUNKNOWN pUnkOuter, REFIID riid, LPVOID* ppvObject) override;
        STDMETHOD(LockServer)(BOOL fLock) override;
    END_INTERFACE_PART(ClassFactory)
    DECLARE_INTERFACE_MAP()
};

#define DECLARE_OLECREATE(class_name)   \
public:                                 \
    static COleObjectFactory factory;   \
    static const GUID guid;

#define IMPLEMENT_OLECREATE(class_name, external_name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)            \
    const GUID class_name::guid = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};                              \
    COleObjectFactory class_name::factory(class_name::guid, RUNTIME_CLASS(class_name), FALSE, external_name);

// The entry points of a shared library that serves its factories: its
// DllGetClassObject and DllCanUnloadNow call these.
PLATFORM_API HRESULT AFXAPI AfxDllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
PLATFORM_API HRESULT AFXAPI AfxDllCanUnloadNow();

// Joins the thread to OLE; FALSE when that fails.  AfxOleTerm revokes the
// factories and leaves OLE again.
PLATFORM_API BOOL AFXAPI AfxOleInit();
PLATFORM_API void AFXAPI AfxOleTerm(BOOL bJustRevoke = FALSE);
// The count of objects and locks that clients hold.  At zero, a server
// that the user does not control closes its main window.
PLATFORM_API void AFXAPI AfxOleLockApp();
PLATFORM_API void AFXAPI AfxOleUnlockApp();
PLATFORM_API BOOL AFXAPI AfxOleCanExitApp();
PLATFORM_API void AFXAPI AfxOleOnReleaseAllObjects();
PLATFORM_API void AFXAPI AfxOleSetUserCtrl(BOOL bUserCtrl);
PLATFORM_API BOOL AFXAPI AfxOleGetUserCtrl();
