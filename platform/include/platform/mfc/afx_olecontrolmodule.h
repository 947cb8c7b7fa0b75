// A control server's application object (COleControlModule), the class
// factories of its controls and property pages (COleObjectFactoryEx with
// BEGIN_OLEFACTORY / IMPLEMENT_OLECREATE_EX) and the registration helpers
// their UpdateRegistry calls.
#pragma once
#include <afxwin.h>
#include <afxdisp.h>

// The application object of a shared library that serves controls.  It
// is not the program's application: constructing it leaves AfxGetApp as
// it was.  It joins the resource chain with its library's module, so that
// the library's dialogs, strings and bitmaps are found.  InitInstance runs
// the first time the library is asked for a class object, ExitInstance when
// the process ends (a library that COM unloads before then leaves without
// it: nothing here tells the module it is about to go).
class PLATFORM_API COleControlModule : public CWinApp {
    DECLARE_DYNAMIC(COleControlModule)
public:
    COleControlModule();
    ~COleControlModule() override;

    // Registers the module's factories with COM for the process.
    BOOL InitInstance() override;
    // Revokes them.
    int ExitInstance() override;

    // Runs InitInstance of every control module loaded and not yet
    // started; EndModules runs ExitInstance of those started (at the end
    // of the process).
    static void PASCAL StartModules();
    static void PASCAL EndModules();
    // Runs this module's ExitInstance when its InitInstance ran and it has
    // not ended yet.  A library that can be unloaded before the end of the
    // process calls it from a static object destroyed before the module
    // object, so that its shut-down runs when it is unloaded.
    void EndModule();

    HMODULE m_hModule = nullptr;  // the library that holds the module object

private:
    CDynLinkLibrary* m_pResourceLink = nullptr;
    BOOL m_bStarted = FALSE;
    COleControlModule* m_pNextModule = nullptr;
};

// The factory of a control or property page class: its UpdateRegistry is
// the class's own (written with AfxOleRegisterControlClass or
// AfxOleRegisterPropertyPageClass).
class PLATFORM_API COleObjectFactoryEx : public COleObjectFactory {
public:
    COleObjectFactoryEx(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance, LPCSTR lpszProgID)
        : COleObjectFactory(clsid, pRuntimeClass, bMultiInstance, lpszProgID) {}
};

#define BEGIN_OLEFACTORY(class_name)                                                                      \
protected:                                                                                                \
    class class_name##Factory : public COleObjectFactoryEx {                                              \
    public:                                                                                               \
        class_name##Factory(REFCLSID clsid, CRuntimeClass* pRuntimeClass, BOOL bMultiInstance,             \
                            LPCSTR lpszProgID)                                                            \
            : COleObjectFactoryEx(clsid, pRuntimeClass, bMultiInstance, lpszProgID) {}                    \
        BOOL UpdateRegistry(BOOL bRegister) override;
// GetClassID overrides COleControl's in a control and stands alone in a
// property page, so the macro cannot mark it override; clang asks for the
// mark in a class that marks its other overrides.
#if defined(__clang__)
#define AFX_OLEFACTORY_GETCLASSID                                                   \
    _Pragma("clang diagnostic push")                                                \
    _Pragma("clang diagnostic ignored \"-Winconsistent-missing-override\"")        \
    virtual HRESULT GetClassID(LPCLSID pclsid);                                     \
    _Pragma("clang diagnostic pop")
#else
#define AFX_OLEFACTORY_GETCLASSID virtual HRESULT GetClassID(LPCLSID pclsid);
#endif
#define END_OLEFACTORY(class_name)          \
    };                                      \
    friend class class_name##Factory;       \
    static class_name##Factory factory;     \
                                            \
public:                                     \
    static const GUID guid;                 \
    AFX_OLEFACTORY_GETCLASSID
#define DECLARE_OLECREATE_EX(class_name) \
    BEGIN_OLEFACTORY(class_name)         \
    END_OLEFACTORY(class_name)

#define IMPLEMENT_OLECREATE_EX(class_name, external_name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)       \
    const GUID class_name::guid = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};                           \
    class_name::class_name##Factory class_name::factory(class_name::guid, RUNTIME_CLASS(class_name), FALSE, \
                                                        external_name);                                    \
    HRESULT class_name::GetClassID(LPCLSID pclsid) {                                                       \
        if (pclsid == nullptr) return E_POINTER;                                                           \
        *pclsid = guid;                                                                                    \
        return S_OK;                                                                                       \
    }

// Threading models of InprocServer32.
enum AFX_REG_FLAGS {
    afxRegDefault = 0x0000,
    afxRegInsertable = 0x0001,
    afxRegApartmentThreading = 0x0002,
    afxRegFreeThreading = 0x0004,
};

// Writes HKEY_CLASSES_ROOT\CLSID\{clsid}: the user type name (string
// idTypeName of hInstance), ProgID, InprocServer32 (the library that serves
// the class, with its threading model), Control, ToolboxBitmap32
// ("<library>, <idBitmap>"), MiscStatus and MiscStatus\1 (dwMiscStatus),
// TypeLib and Version; Insertable only with afxRegInsertable; and the
// ProgID's key with its CLSID.  FALSE when a key could not be written.
PLATFORM_API BOOL AFXAPI AfxOleRegisterControlClass(HINSTANCE hInstance, REFCLSID clsid, LPCSTR pszProgID,
                                                    UINT idTypeName, UINT idBitmap, int nRegFlags,
                                                    DWORD dwMiscStatus, REFGUID tlid, WORD wVerMajor,
                                                    WORD wVerMinor);
// A property page class: its CLSID key with the name and InprocServer32.
PLATFORM_API BOOL AFXAPI AfxOleRegisterPropertyPageClass(HINSTANCE hInstance, REFCLSID clsid, UINT idTypeName,
                                                         int nRegFlags = afxRegDefault);
// Removes the class's CLSID key and (when given) its ProgID key.
PLATFORM_API BOOL AFXAPI AfxOleUnregisterClass(REFCLSID clsid, LPCSTR pszProgID);
// Records the type library under HKEY_CLASSES_ROOT\TypeLib\{tlid}\<major.minor>:
// its name, 0\win32 (the library's file: pszFileName, or the module of
// hInstance with ".tlb"), FLAGS and HELPDIR (pszHelpDir, or the file's
// folder).  No binary library exists to read the version from: it is
// given (1.0 by default).
PLATFORM_API BOOL AFXAPI AfxOleRegisterTypeLib(HINSTANCE hInstance, REFGUID tlid, LPCSTR pszFileName = NULL,
                                               LPCSTR pszHelpDir = NULL, WORD wVerMajor = 1, WORD wVerMinor = 0);
PLATFORM_API BOOL AFXAPI AfxOleUnregisterTypeLib(REFGUID tlid, WORD wVerMajor = 0, WORD wVerMinor = 0,
                                                 LCID lcid = 0);
