// The root of the class library: CObject, run-time class information and the
// macros that declare and implement it, the dump context, and (through the
// headers included at the end) strings and exceptions.
#pragma once
#include <platform/mfc/afx_defs.h>

// A class declared with IMPLEMENT_SERIAL and this flag in its schema accepts
// every schema when loading; the object reads the actual one from
// CArchive::GetObjectSchema().
#define VERSIONABLE_SCHEMA (0x80000000)

struct AFX_CLASSINIT;

// Run-time information about a class derived from CObject.  One static
// instance exists per class that uses the DYNAMIC/DYNCREATE/SERIAL macros.
// Every instance is registered in one process-wide list while its module is
// loaded, so that FromName finds classes of every module.
struct PLATFORM_API CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF for classes that are not serialisable
    CObject* (PASCAL* m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    // A new object of this class (default constructed), or NULL when the
    // class does not support dynamic creation or memory runs out.
    CObject* CreateObject();
    // Whether this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    CRuntimeClass* GetBaseClass() const { return m_pBaseClass; }

    // The registered class of that name (case-sensitive), or NULL.
    static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
    static CRuntimeClass* PASCAL FromName(LPCWSTR lpszClassName);
    // A new object of the named class, or NULL when there is none or it
    // cannot be created dynamically.
    static CObject* PASCAL CreateObject(LPCSTR lpszClassName);
    static CObject* PASCAL CreateObject(LPCWSTR lpszClassName);

    // Writes and reads the class reference (schema and name) of the
    // persistent-object format; implemented with CArchive.
    void Store(CArchive& ar) const;
    static CRuntimeClass* PASCAL Load(CArchive& ar, UINT* pwSchemaNum);

    // Next class in the process-wide list (maintained by AFX_CLASSINIT).
    CRuntimeClass* m_pNextClass;
    const AFX_CLASSINIT* m_pClassInit;
};

// Registers a run-time class in the process-wide list for as long as the
// object lives: a static AFX_CLASSINIT in the class's module joins at load
// and leaves when the module unloads.
struct PLATFORM_API AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
    ~AFX_CLASSINIT();
    AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
    AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;

    CRuntimeClass* m_pClass;
};

// The process-wide list of run-time classes, first to last registered, for
// diagnostics and tests (our extension).
PLATFORM_API CRuntimeClass* AFXAPI AfxGetFirstRuntimeClass();
PLATFORM_API void AFXAPI AfxLockGlobals(int nLockType);
PLATFORM_API void AFXAPI AfxUnlockGlobals(int nLockType);

// The root class of the class library.
class PLATFORM_API CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();

protected:
    CObject();

private:
    // Objects are not copyable unless a derived class says how.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

public:
    // Whether the class was declared with DECLARE_SERIAL (has a schema).
    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    // Writes or reads the object's state; the base version does nothing.
    virtual void Serialize(CArchive& ar);
    // Checks the object's invariants (debug builds call it through
    // ASSERT_VALID).
    virtual void AssertValid() const;
    // Writes the object's state to a dump context.
    virtual void Dump(CDumpContext& dc) const;

    static CRuntimeClass classCObject;
    static CRuntimeClass* PASCAL GetThisClass();
};

// Where Dump writes to: a trace sink that forwards every text to AfxTrace's
// destination (standard error when CVDESK_TRACE is set), or to a callback
// that tests install.
class PLATFORM_API CDumpContext {
public:
    CDumpContext();
    // Our extension: a sink that receives every text written.
    typedef void (*Sink)(void* pContext, LPCSTR lpszText);
    CDumpContext(Sink pfnSink, void* pContext);

    int GetDepth() const;
    void SetDepth(int nNewDepth);

    CDumpContext& operator<<(LPCSTR lpsz);
    CDumpContext& operator<<(LPCWSTR lpsz);
    CDumpContext& operator<<(const void* lp);
    CDumpContext& operator<<(const CObject* pOb);
    CDumpContext& operator<<(const CObject& ob);
    CDumpContext& operator<<(BYTE by);
    CDumpContext& operator<<(WORD w);
    // UINT is DWORD and LONG is int on this platform.
    CDumpContext& operator<<(UINT u);
    CDumpContext& operator<<(LONG l);
    CDumpContext& operator<<(float f);
    CDumpContext& operator<<(double d);
    CDumpContext& operator<<(LONGLONG n);
    CDumpContext& operator<<(ULONGLONG n);
    CDumpContext& operator<<(HWND h);
    CDumpContext& operator<<(HDC h);
    CDumpContext& operator<<(HMENU h);
    CDumpContext& operator<<(HACCEL h);
    CDumpContext& operator<<(HFONT h);

    CDumpContext& DumpAsHex(BYTE b);
    CDumpContext& DumpAsHex(WORD w);
    CDumpContext& DumpAsHex(UINT u);
    CDumpContext& DumpAsHex(LONG l);
    CDumpContext& DumpAsHex(LONGLONG n);
    CDumpContext& DumpAsHex(ULONGLONG n);
    // Writes nBytes of pby as hex, nWidth bytes a line, each line prefixed
    // with lpszLine.
    void HexDump(LPCSTR lpszLine, BYTE* pby, int nBytes, int nWidth);
    void Flush();

private:
    void OutputString(LPCSTR lpsz);

    int m_nDepth;
    Sink m_pfnSink;
    void* m_pContext;
};

// The dump context of the process (a trace sink).
extern PLATFORM_API CDumpContext afxDump;
extern PLATFORM_API BOOL afxTraceEnabled;

// ---------------------------------------------------------------------------
// Run-time class macros.

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))

// The object itself when it is of (or derives from) pClass, NULL otherwise.
PLATFORM_API CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
PLATFORM_API const CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, const CObject* pObject);

#define DECLARE_DYNAMIC(class_name)                     \
public:                                                 \
    static CRuntimeClass class##class_name;             \
    static CRuntimeClass* PASCAL GetThisClass();        \
    virtual CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* PASCAL CreateObject();

#define DECLARE_SERIAL(class_name)   \
    DECLARE_DYNCREATE(class_name)    \
    PLATFORM_EXPORT friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                         \
    CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name), (wSchema), \
                                                   pfnNew, RUNTIME_CLASS(base_class_name), NULL,     \
                                                   NULL};                                            \
    static const AFX_CLASSINIT _init_##class_name(&class_name::class##class_name);                   \
    [[maybe_unused]] CRuntimeClass* PASCAL class_name::GetThisClass() { return RUNTIME_CLASS(class_name); } \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                             \
    CObject* PASCAL class_name::CreateObject() { return new class_name; }            \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                            \
    CObject* PASCAL class_name::CreateObject() { return new class_name; }                 \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    [[maybe_unused]] CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb) {        \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));          \
        return ar;                                                                        \
    }

#include <platform/mfc/afx_string.h>
#include <platform/mfc/afx_exception.h>
