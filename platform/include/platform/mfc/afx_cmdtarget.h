// Command targets: objects that receive commands through their message
// maps (windows, documents, the application), the command-UI objects that
// ask them whether a command is enabled or checked, and the wait cursor.
// A command target is also a COM object: it counts references, answers
// QueryInterface through its interface map and, with automation enabled,
// offers its dispatch map through IDispatch.  With connections enabled it
// is a connection point container over its connection map.
#pragma once
#include <afx.h>
#include <ocidl.h>

#include <platform/mfc/afx_dispmap.h>
#include <platform/mfc/afx_msgmap.h>
#include <platform/mfc/afx_occ_eventsink.h>

class CConnectionPoint;
class CMenu;
class CPtrArray;
class CWnd;

// Interface maps: the interfaces a command target answers in
// QueryInterface besides IUnknown and its IDispatch, each one a nested
// object (an interface part) of the class.
struct AFX_INTERFACEMAP_ENTRY {
    const IID* piid;                   // NULL ends the map
    void* (*pfnPart)(CCmdTarget*);     // the part's interface pointer in an object
};
struct AFX_INTERFACEMAP {
    const AFX_INTERFACEMAP* (*pfnGetBaseMap)();
    const AFX_INTERFACEMAP_ENTRY* pEntry;
};

#define DECLARE_INTERFACE_MAP()                                 \
protected:                                                      \
    static const AFX_INTERFACEMAP* PASCAL GetThisInterfaceMap(); \
    const AFX_INTERFACEMAP* GetInterfaceMap() const override;   \
                                                                \
public:

#define BEGIN_INTERFACE_MAP(theClass, theBase)                                               \
    const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return GetThisInterfaceMap(); } \
    const AFX_INTERFACEMAP* PASCAL theClass::GetThisInterfaceMap() {                        \
        typedef theBase TheBaseClass;                                                       \
        static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[] = {
#define INTERFACE_PART(theClass, iid, localClass) \
    {&(iid), [](CCmdTarget* p) -> void* { return &static_cast<theClass*>(p)->m_x##localClass; }},
#define END_INTERFACE_MAP()                                                                     \
    {nullptr, nullptr}                                                                          \
    }                                                                                           \
    ;                                                                                           \
    static const AFX_INTERFACEMAP interfaceMap = {&TheBaseClass::GetThisInterfaceMap, &_interfaceEntries[0]}; \
    return &interfaceMap;                                                                       \
    }

// An interface part: a nested class implementing baseClass, declared as
// member m_x<localClass> of the outer class, which METHOD_PROLOGUE finds
// again as pThis.  The part's IUnknown methods are the class's to write
// (usually forwarding to pThis->ExternalAddRef and its kin).
#define BEGIN_INTERFACE_PART(localClass, baseClass)                         \
    class X##localClass : public baseClass {                                \
    public:                                                                 \
        explicit X##localClass(void* pOuter) : m_pOuterObject(pOuter) {}    \
        X##localClass(const X##localClass&) = delete;                       \
        X##localClass& operator=(const X##localClass&) = delete;            \
        void* m_pOuterObject;                                               \
        STDMETHOD_(ULONG, AddRef)() override;                               \
        STDMETHOD_(ULONG, Release)() override;                              \
        STDMETHOD(QueryInterface)(REFIID iid, LPVOID * ppvObj) override;
#define BEGIN_INTERFACE_PART_DERIVE(localClass, baseClass) BEGIN_INTERFACE_PART(localClass, baseClass)
#define INIT_INTERFACE_PART(theClass, localClass)
#define END_INTERFACE_PART(localClass) \
    }                                  \
    m_x##localClass{this};             \
    friend class X##localClass;
#define END_INTERFACE_PART_STATIC END_INTERFACE_PART

// Connection maps: the connection points of a command target's outgoing
// interfaces, each one a nested CConnectionPoint of the class (see
// <platform/mfc/afx_connmap.h> for the macros that write them).
struct AFX_CONNECTIONMAP_ENTRY {
    const IID* piid;                              // NULL ends the map
    CConnectionPoint* (*pfnPoint)(CCmdTarget*);   // the point in an object
};
struct AFX_CONNECTIONMAP {
    const AFX_CONNECTIONMAP* (*pfnGetBaseMap)();
    const AFX_CONNECTIONMAP_ENTRY* pEntry;
};

#define METHOD_PROLOGUE(theClass, localClass) \
    theClass* pThis = static_cast<theClass*>(m_pOuterObject); \
    (void)pThis;
#define METHOD_PROLOGUE_EX(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)
#define METHOD_PROLOGUE_EX_(theClass, localClass) METHOD_PROLOGUE(theClass, localClass)

class PLATFORM_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // The object's reference count.  It starts at 1, the reference of the
    // code that created the object; the last release calls OnFinalRelease.
    // Without aggregation the External forms are the Internal ones.
    DWORD InternalQueryInterface(const void* iid, LPVOID* ppvObj);
    DWORD InternalAddRef();
    DWORD InternalRelease();
    DWORD ExternalQueryInterface(const void* iid, LPVOID* ppvObj);
    DWORD ExternalAddRef();
    DWORD ExternalRelease();
    // The interface pointer for iid (not counted), or NULL: IUnknown, the
    // IDispatch when automation is enabled, then the interface maps.
    LPUNKNOWN GetInterface(const void* iid);
    LPUNKNOWN GetControllingUnknown();
    // Called at the last release: deletes the object.
    virtual void OnFinalRelease();

    // Automation: EnableAutomation (in the constructor) makes the object
    // answer IDispatch with its dispatch map.  GetIDispatch gives that
    // interface (NULL when automation is not enabled), counted with
    // bAddRef; FromIDispatch gives back the object behind a dispatch
    // interface that a command target gave out, NULL for any other.
    void EnableAutomation();
    LPDISPATCH GetIDispatch(BOOL bAddRef);
    static CCmdTarget* PASCAL FromIDispatch(LPDISPATCH lpDispatch);
    // Inside a dispatch handler: whether the caller asked for a result.
    BOOL IsResultExpected();
    // Whether Invoke may call member dispid now (a control refuses some in
    // design mode); TRUE here.
    virtual BOOL IsInvokeAllowed(DISPID dispid);
    // The identifier of the object's primary dispatch interface; FALSE when
    // it has none beyond IDispatch.
    virtual BOOL GetDispatchIID(IID* pIID);

    // Connections: EnableConnections (in the constructor) makes the
    // object's IConnectionPointContainer, named in its interface map as
    //   INTERFACE_PART(CMyClass, IID_IConnectionPointContainer, ConnPtContainer)
    // answer QueryInterface, over the points of its connection map, the
    // points GetExtraConnectionPoints adds (CConnectionPoint pointers,
    // not counted) and the one GetConnectionHook gives for an interface.
    void EnableConnections();

    // The entry of member dispid (resolving DISPID_VALUE through the
    // DISP_DEFVALUE entries), or NULL; the dispatch identifier of name
    // (case-insensitive), or DISPID_UNKNOWN.
    const AFX_DISPMAP_ENTRY* GetDispEntry(DISPID dispid);
    DISPID MemberIDFromName(LPCSTR lpszName);
    // Invoke's work once the member is found: checks the flags and the
    // arguments, coerces them to the entry's types and calls the handler.
    HRESULT CallMemberFunc(const AFX_DISPMAP_ENTRY* pEntry, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pvarResult,
                           UINT* puArgErr);

    long m_dwRef = 1;
    LPUNKNOWN m_pOuterUnknown = nullptr;  // the controlling object when aggregated
    BOOL m_bResultExpected = TRUE;

    // Routes a command (nCode CN_COMMAND or a control notification), a
    // command-UI update (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI*) or a
    // notification (MAKELONG(code, WM_NOTIFY), pExtra the AFX_NOTIFY*)
    // through this object's message map.  The high word of nCode names the
    // message of the entries searched (0: WM_COMMAND), except for
    // CN_UPDATE_COMMAND_UI.  With pHandlerInfo, only reports the handler
    // that would run.  TRUE when a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The hourglass while this object works: counted, so that nested
    // calls show it until the outermost one ends.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The first entry of `lpEntry` (a whole map's entries) for message
    // nMsg with code nCode and an id range holding nID; NULL when none.
    static const AFX_MSGMAP_ENTRY* PASCAL FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                           UINT nID);
    // The entry of window message nMsg (a registered one from 0xC000) in a
    // whole map's entries; NULL when none.
    static const AFX_MSGMAP_ENTRY* PASCAL FindWindowMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg);

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_DISPMAP* PASCAL GetThisDispatchMap();
    virtual const AFX_DISPMAP* GetDispatchMap() const;
    static const AFX_INTERFACEMAP* PASCAL GetThisInterfaceMap();
    virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;
    // A last chance for interfaces the maps do not name; NULL here.
    virtual LPUNKNOWN GetInterfaceHook(const void* iid);

    // The handlers of the events of contained ActiveX controls.
    static const AFX_EVENTSINKMAP* PASCAL GetThisEventSinkMap();
    virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;

public:
    // An event or property notification of control idCtrl (OnCmdMsg gives
    // CN_EVENT here): the handlers of the sink maps matching it, most
    // derived first, until one handles it.  With pHandlerInfo, only reports
    // that one exists.  TRUE when handled.
    virtual BOOL OnEvent(UINT idCtrl, AFX_EVENT* pEvent, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:

    static const AFX_CONNECTIONMAP* PASCAL GetThisConnectionMap();
    virtual const AFX_CONNECTIONMAP* GetConnectionMap() const;
    // Points beyond the map for EnumConnectionPoints; FALSE (none) here.
    virtual BOOL GetExtraConnectionPoints(CPtrArray* pConnPoints);
    // A point beyond the map for FindConnectionPoint (not counted); NULL here.
    virtual LPCONNECTIONPOINT GetConnectionHook(REFIID iid);

    // The object's IConnectionPointContainer.
    class PLATFORM_API XConnPtContainer : public IConnectionPointContainer {
    public:
        explicit XConnPtContainer(CCmdTarget* pOwner) : m_pOwner(pOwner) {}
        XConnPtContainer(const XConnPtContainer&) = delete;
        XConnPtContainer& operator=(const XConnPtContainer&) = delete;
        virtual ~XConnPtContainer() = default;
        STDMETHOD(QueryInterface)(REFIID iid, LPVOID* ppvObj) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** ppEnum) override;
        STDMETHOD(FindConnectionPoint)(REFIID riid, IConnectionPoint** ppCP) override;
        CCmdTarget* m_pOwner;
        BOOL m_bEnabled = FALSE;
    } m_xConnPtContainer{this};
    friend class XConnPtContainer;

    // The object's IDispatch, over its dispatch map.
    class PLATFORM_API XDispatch : public IDispatch {
    public:
        explicit XDispatch(CCmdTarget* pOwner) : m_pOwner(pOwner) {}
        XDispatch(const XDispatch&) = delete;
        XDispatch& operator=(const XDispatch&) = delete;
        virtual ~XDispatch() = default;
        STDMETHOD(QueryInterface)(REFIID iid, LPVOID* ppvObj) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override;
        STDMETHOD(GetTypeInfo)(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
        STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
        STDMETHOD(Invoke)(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                          VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
        CCmdTarget* m_pOwner;
        BOOL m_bEnabled = FALSE;
    } m_xDispatch{this};
    friend class XDispatch;

    // Calls the thunk of an entry for a command, update or notification
    // (the routing step OnCmdMsg takes for each matching entry).
    static BOOL PASCAL DispatchCmdEntry(CCmdTarget* pTarget, const AFX_MSGMAP_ENTRY* pEntry, UINT nID, UINT nCode,
                                        void* pExtra);
    friend class CWnd;
};

// What a handler of ON_UPDATE_COMMAND_UI changes: the state of a menu item
// (m_pMenu and m_nIndex) or of another object (m_pOther: a toolbar
// button, a status bar pane, a dialog-bar control).
class PLATFORM_API CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI() = default;

    UINT m_nID;
    UINT m_nIndex;
    CMenu* m_pMenu;
    CMenu* m_pSubMenu;
    CWnd* m_pOther;
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
    UINT m_nIndexMax;
    CMenu* m_pParentMenu;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);   // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    // Asks the router to go on to the next target after this handler.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget about m_nID; with bDisableIfNoHndler, a command nobody
    // handles is disabled.  TRUE when an update handler or the disabling
    // decided the state.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

namespace platform::mfc {
// The update pass over a popup menu's items, as a frame runs it when the
// popup opens: state.m_pMenu (and m_pParentMenu, when known) are set by the
// caller; each command item asks pTarget for its state, a submenu takes the
// state of its first command, and with bAutoMenuEnable a command without a
// handler is disabled (system commands never are).  Handlers may add or
// remove items while the pass runs.
PLATFORM_API void UpdateMenuItems(CCmdUI& state, CCmdTarget* pTarget, BOOL bAutoMenuEnable);
}  // namespace platform::mfc

// The hourglass for the lifetime of the object.
class PLATFORM_API CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows the hourglass again after something (a message box) replaced it.
    void Restore();
};

// The wait-cursor count behind CCmdTarget::BeginWaitCursor and
// CWinApp::DoWaitCursor: nCode 1 adds one (showing the hourglass), -1
// removes one (the arrow comes back at zero), 0 shows the current one again.
PLATFORM_API void AFXAPI AfxDoWaitCursor(int nCode);

#include <platform/mfc/afx_connmap.h>
