// Connection points of command targets: CConnectionPoint and the macros of
// connection maps.
//
//   class CClock : public CCmdTarget {
//       ...
//       BEGIN_CONNECTION_PART(CClock, TickPoint)
//           CONNECTION_IID(DIID_DClockEvents)
//       END_CONNECTION_PART(TickPoint)
//       DECLARE_CONNECTION_MAP()
//       DECLARE_INTERFACE_MAP()
//   };
//   BEGIN_CONNECTION_MAP(CClock, CCmdTarget)
//       CONNECTION_PART(CClock, DIID_DClockEvents, TickPoint)
//   END_CONNECTION_MAP()
//   BEGIN_INTERFACE_MAP(CClock, CCmdTarget)
//       INTERFACE_PART(CClock, IID_IConnectionPointContainer, ConnPtContainer)
//   END_INTERFACE_MAP()
//
// with EnableConnections() in CClock's constructor.
#pragma once
#include <afxcoll.h>

#include <cstdarg>
#include <vector>

#define DECLARE_CONNECTION_MAP()                                    \
protected:                                                          \
    static const AFX_CONNECTIONMAP* PASCAL GetThisConnectionMap();  \
    const AFX_CONNECTIONMAP* GetConnectionMap() const override;     \
                                                                    \
public:

#define BEGIN_CONNECTION_MAP(theClass, theBase)                                                \
    const AFX_CONNECTIONMAP* theClass::GetConnectionMap() const { return GetThisConnectionMap(); } \
    const AFX_CONNECTIONMAP* PASCAL theClass::GetThisConnectionMap() {                         \
        typedef theBase TheBaseClass;                                                          \
        static const AFX_CONNECTIONMAP_ENTRY _connectionEntries[] = {
#define CONNECTION_PART(theClass, iid, localClass) \
    {&(iid), [](CCmdTarget* p) -> CConnectionPoint* { return &static_cast<theClass*>(p)->m_x##localClass; }},
#define END_CONNECTION_MAP()                                                                      \
    {nullptr, nullptr}                                                                            \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_CONNECTIONMAP connectionMap = {&TheBaseClass::GetThisConnectionMap,         \
                                                    &_connectionEntries[0]};                      \
    return &connectionMap;                                                                        \
    }

// A connection part: a nested CConnectionPoint (or pointBase) declared as
// member m_x<localClass> of the outer class, which is its container.
#define AFX_BEGIN_CONNECTION_PART_OF(localClass, pointBase)                        \
    class X##localClass : public pointBase {                                       \
    public:                                                                        \
        explicit X##localClass(CCmdTarget* pContainer) { m_pContainer = pContainer; }
#define BEGIN_CONNECTION_PART(theClass, localClass) AFX_BEGIN_CONNECTION_PART_OF(localClass, CConnectionPoint)
// Our extension: a part of an event dispatch interface (CEventConnectionPoint).
#define BEGIN_EVENT_CONNECTION_PART(theClass, localClass) \
    AFX_BEGIN_CONNECTION_PART_OF(localClass, CEventConnectionPoint)
#define CONNECTION_IID(iid) \
    REFIID GetIID() override { return iid; }
#define END_CONNECTION_PART(localClass) \
    }                                   \
    m_x##localClass{this};              \
    friend class X##localClass;

// One outgoing interface of a container: the sinks connected to it, each
// held as its interface of GetIID().  The point's IConnectionPoint counts
// its references on the container, whose member it is.  Cookies are
// numbers from 1, not reused while the point lives.
class PLATFORM_API CConnectionPoint : public CCmdTarget {
    DECLARE_DYNAMIC(CConnectionPoint)
public:
    CConnectionPoint();
    ~CConnectionPoint() override;

    // The interface sinks connect for.
    virtual REFIID GetIID() = 0;
    // The container's IConnectionPointContainer (not counted), or NULL.
    virtual LPCONNECTIONPOINTCONTAINER GetContainer();
    // After each Advise (TRUE) and Unadvise (FALSE); nothing here.
    virtual void OnAdvise(BOOL bAdvise);
    // How many sinks may connect at once; -1 (no limit) here.
    virtual int GetMaxConnections();
    // The sink's interface for this point: its GetIID() here.
    virtual HRESULT QuerySinkInterface(LPUNKNOWN pUnkSink, void** ppInterface);

    // The connected sinks, in the order they came: a walk that stays
    // valid while sinks connect and disconnect during it.
    POSITION GetStartPosition() const;
    LPUNKNOWN GetNextConnection(POSITION& pos) const;
    // The connected sinks as an array (rebuilt at each call).
    const CPtrArray* GetConnections();
    int GetConnectionCount() const;
    LPCONNECTIONPOINT GetConnectionPoint() { return &m_xConnPt; }

    // Our extension, what a control's FireEvent calls: IDispatch::Invoke
    // of dispid on each connected sink, with the arguments read from the
    // VTS_ string and the varargs.  By-reference arguments point at the
    // caller's variables, so that a sink's changes come back.  Sinks are
    // called over a counted snapshot: one may unadvise itself or others.
    void FireEvent(DISPID dispid, const BYTE* pbParams, ...);
    void FireEventV(DISPID dispid, const BYTE* pbParams, va_list argList);

protected:
    CCmdTarget* m_pContainer = nullptr;  // the object the point is a member of

    class PLATFORM_API XConnPt : public IConnectionPoint {
    public:
        explicit XConnPt(CConnectionPoint* pOwner) : m_pOwner(pOwner) {}
        XConnPt(const XConnPt&) = delete;
        XConnPt& operator=(const XConnPt&) = delete;
        virtual ~XConnPt() = default;
        STDMETHOD(QueryInterface)(REFIID iid, LPVOID* ppvObj) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        STDMETHOD(GetConnectionInterface)(IID* pIID) override;
        STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** ppCPC) override;
        STDMETHOD(Advise)(IUnknown* pUnkSink, DWORD* pdwCookie) override;
        STDMETHOD(Unadvise)(DWORD dwCookie) override;
        STDMETHOD(EnumConnections)(IEnumConnections** ppEnum) override;
        CConnectionPoint* m_pOwner;
    } m_xConnPt{this};
    friend class XConnPt;

    DECLARE_INTERFACE_MAP()

private:
    struct Connection {
        DWORD cookie;
        LPUNKNOWN sink;  // NULL: a slot freed by Unadvise
    };
    std::vector<Connection> m_connections;
    CPtrArray m_connectionArray;
    DWORD m_nextCookie = 1;
};

// Our extension: the connection point of an event dispatch interface.  A
// sink that does not answer the event interface is taken through its
// IDispatch, as containers that sink every event set by IDispatch expect.
class PLATFORM_API CEventConnectionPoint : public CConnectionPoint {
public:
    HRESULT QuerySinkInterface(LPUNKNOWN pUnkSink, void** ppInterface) override;
};

// Connects pUnkSink to pUnkSrc's connection point for iid; *pdwCookie is
// the connection's cookie.  Without bRefCount the connection does not keep
// the sink alive (its reference is given back at once), for a sink that is
// part of the object holding the source.  FALSE when the source has no
// such point or the point refused the sink.
PLATFORM_API BOOL AFXAPI AfxConnectionAdvise(LPUNKNOWN pUnkSrc, REFIID iid, LPUNKNOWN pUnkSink, BOOL bRefCount,
                                             DWORD* pdwCookie);
// Ends that connection; bRefCount as it was given to AfxConnectionAdvise.
PLATFORM_API BOOL AFXAPI AfxConnectionUnadvise(LPUNKNOWN pUnkSrc, REFIID iid, LPUNKNOWN pUnkSink, BOOL bRefCount,
                                               DWORD dwCookie);
