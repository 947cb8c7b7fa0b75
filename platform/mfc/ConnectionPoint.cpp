// CConnectionPoint: the sinks of one outgoing interface of a command
// target, its IConnectionPoint, event firing through the sinks' IDispatch,
// and AfxConnectionAdvise/AfxConnectionUnadvise.
#include <afxdisp.h>
#include <afxwin.h>

#include <platform/com/ConnectionPoint.h>

#include "DispatchArguments.h"

#include <cstdint>
#include <cstring>

// Keeps the sinks connected for one outgoing interface, offers them through COM's IConnectionPoint
// and fires events to them with IDispatch::Invoke. Advise stores a counted sink with its cookie in
// m_connections, Unadvise empties that slot, and walks over the list skip slots whose sink is
// null. FireEventV works on a counted copy, so a handler may connect or disconnect during an
// event. The nested XConnPt passes its reference count to the container when there is one. The two
// AfxConnection functions are the client side: they find a source's point and go through the same
// Advise and Unadvise.
IMPLEMENT_DYNAMIC(CConnectionPoint, CCmdTarget)

BEGIN_INTERFACE_MAP(CConnectionPoint, CCmdTarget)
    INTERFACE_PART(CConnectionPoint, IID_IConnectionPoint, ConnPt)
END_INTERFACE_MAP()

CConnectionPoint::CConnectionPoint() = default;

CConnectionPoint::~CConnectionPoint() {
    // The container is going: its sinks are let go.
    std::vector<Connection> connections;
    // The swap empties m_connections before the first Release, so a sink that calls back into the
    // point while being released finds no connection to release again.
    connections.swap(m_connections);
    for (const Connection& connection : connections)
        if (connection.sink != nullptr) connection.sink->Release();
}

// Adds no reference here; GetConnectionPointContainer adds the one it hands to a COM caller.
LPCONNECTIONPOINTCONTAINER CConnectionPoint::GetContainer() {
    if (m_pContainer == nullptr) return nullptr;
    return reinterpret_cast<LPCONNECTIONPOINTCONTAINER>(m_pContainer->GetInterface(&IID_IConnectionPointContainer));
}

// Advise calls this with TRUE once the sink is stored, Unadvise with FALSE once the slot is empty,
// so an override sees the list already changed.
void CConnectionPoint::OnAdvise(BOOL) {}

// A negative value means no limit; an override that returns 0 makes Advise refuse each sink.
int CConnectionPoint::GetMaxConnections() { return -1; }

// The reference gained by this QueryInterface is the one the connection holds until Unadvise or
// the destructor releases it.
HRESULT CConnectionPoint::QuerySinkInterface(LPUNKNOWN pUnkSink, void** ppInterface) {
    return pUnkSink->QueryInterface(GetIID(), ppInterface);
}

HRESULT CEventConnectionPoint::QuerySinkInterface(LPUNKNOWN pUnkSink, void** ppInterface) {
    const HRESULT hr = CConnectionPoint::QuerySinkInterface(pUnkSink, ppInterface);
    if (SUCCEEDED(hr)) return hr;
    // A sink that implements only IDispatch, and does not answer to the event interface's own IID,
    // can still connect.
    return pUnkSink->QueryInterface(IID_IDispatch, ppInterface);
}

// A position is the 1-based index of a live slot.
namespace {

// The offset keeps slot 0 apart from NULL: index 0 becomes position 1, and IndexOf turns 1 back
// into 0.
POSITION PositionOf(size_t index) { return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index) + 1); }
size_t IndexOf(POSITION pos) { return static_cast<size_t>(reinterpret_cast<std::uintptr_t>(pos)) - 1; }

}  // namespace

POSITION CConnectionPoint::GetStartPosition() const {
    for (size_t i = 0; i < m_connections.size(); ++i)
        if (m_connections[i].sink != nullptr) return PositionOf(i);
    return nullptr;
}

// With slots A, empty, C, position 1 returns A and moves pos to 3; the next call returns C and
// sets pos to NULL. The sink comes back without an added reference.
LPUNKNOWN CConnectionPoint::GetNextConnection(POSITION& pos) const {
    if (pos == nullptr) return nullptr;
    // A slot freed since the position was given: on to the next live one.
    size_t i = IndexOf(pos);
    while (i < m_connections.size() && m_connections[i].sink == nullptr) ++i;
    // Reached when the slots from the position onward were emptied after it was given, so a caller
    // can get NULL even for a position that was not NULL.
    if (i >= m_connections.size()) {
        pos = nullptr;
        return nullptr;
    }
    LPUNKNOWN sink = m_connections[i].sink;
    pos = nullptr;
    for (size_t next = i + 1; next < m_connections.size(); ++next) {
        if (m_connections[next].sink != nullptr) {
            pos = PositionOf(next);
            break;
        }
    }
    return sink;
}

// The array is a member rebuilt on each call, so an earlier result changes with the next call. Its
// pointers carry no references of their own.
const CPtrArray* CConnectionPoint::GetConnections() {
    m_connectionArray.RemoveAll();
    for (const Connection& connection : m_connections)
        if (connection.sink != nullptr) m_connectionArray.Add(connection.sink);
    return &m_connectionArray;
}

// Counts live slots, not the vector's size, because Unadvise leaves empty slots behind; the limit
// check in Advise depends on this.
int CConnectionPoint::GetConnectionCount() const {
    int count = 0;
    for (const Connection& connection : m_connections)
        if (connection.sink != nullptr) ++count;
    return count;
}

void CConnectionPoint::FireEvent(DISPID dispid, const BYTE* pbParams, ...) {
    va_list args;
    va_start(args, pbParams);
    try {
        FireEventV(dispid, pbParams, args);
    } catch (...) {
        // va_end has to run on the throwing path too, hence the catch and rethrow around
        // FireEventV.
        va_end(args);
        throw;
    }
    va_end(args);
}

void CConnectionPoint::FireEventV(DISPID dispid, const BYTE* pbParams, va_list argList) {
    platform::mfc::DispatchArguments args(pbParams, argList);
    std::vector<IUnknown*> counted;
    for (const Connection& connection : m_connections) {
        if (connection.sink == nullptr) continue;
        // Without this reference, a sink disconnected by another sink's handler could be destroyed
        // before its turn. It still receives the current event, while a sink connected during the
        // event does not.
        connection.sink->AddRef();
        counted.push_back(connection.sink);
    }
    const platform::com::SinkList sinks(std::move(counted));
    for (IUnknown* sink : sinks) {
        // The sink was connected for a dispatch interface: its IDispatch
        // when it answers one, else the interface it was connected by.
        LPDISPATCH dispatch = nullptr;
        if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) || dispatch == nullptr) {
            dispatch = static_cast<LPDISPATCH>(sink);
            // This pointer did not come from QueryInterface, so a reference is added to balance
            // the Release at the end of the loop body.
            dispatch->AddRef();
        }
        DISPPARAMS params{args.data(), nullptr, args.size(), 0};
        EXCEPINFO info;
        std::memset(&info, 0, sizeof info);
        UINT argErr = 0;
        // An event is a notification: a sink's failure does not stop the others.
        const HRESULT hr = dispatch->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &info, &argErr);
        // On DISP_E_EXCEPTION the strings belong to the caller. Those the sink left unset are
        // still NULL from the memset, which SysFreeString accepts.
        if (hr == DISP_E_EXCEPTION) {
            SysFreeString(info.bstrSource);
            SysFreeString(info.bstrDescription);
            SysFreeString(info.bstrHelpFile);
        }
        dispatch->Release();
    }
    // Runs once, after the last sink has been called.
    args.CopyBack();
}

HRESULT CConnectionPoint::XConnPt::QueryInterface(REFIID iid, LPVOID* ppvObj) {
    if (ppvObj == nullptr) return E_POINTER;
    *ppvObj = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IConnectionPoint)) return E_NOINTERFACE;
    *ppvObj = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

// The point lives as long as its container, which counts its references.
ULONG CConnectionPoint::XConnPt::AddRef() {
    // AddRef and Release must pick the same object, so m_pContainer must not change while a client
    // holds a reference to the point.
    CCmdTarget* container = m_pOwner->m_pContainer;
    return container != nullptr ? container->ExternalAddRef() : m_pOwner->ExternalAddRef();
}
ULONG CConnectionPoint::XConnPt::Release() {
    CCmdTarget* container = m_pOwner->m_pContainer;
    return container != nullptr ? container->ExternalRelease() : m_pOwner->ExternalRelease();
}

HRESULT CConnectionPoint::XConnPt::GetConnectionInterface(IID* pIID) {
    if (pIID == nullptr) return E_POINTER;
    *pIID = m_pOwner->GetIID();
    return S_OK;
}

HRESULT CConnectionPoint::XConnPt::GetConnectionPointContainer(IConnectionPointContainer** ppCPC) {
    if (ppCPC == nullptr) return E_POINTER;
    *ppCPC = m_pOwner->GetContainer();
    if (*ppCPC == nullptr) return E_FAIL;
    (*ppCPC)->AddRef();
    return S_OK;
}

HRESULT CConnectionPoint::XConnPt::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
    if (pdwCookie == nullptr) return E_POINTER;
    *pdwCookie = 0;
    if (pUnkSink == nullptr) return E_POINTER;
    CConnectionPoint& point = *m_pOwner;
    const int limit = point.GetMaxConnections();
    // A next cookie of 0 means the counter has wrapped past 0xFFFFFFFF. Further connections are
    // then refused, so no cookie is given out twice and 0 stays free to mean "none".
    if ((limit >= 0 && point.GetConnectionCount() >= limit) || point.m_nextCookie == 0) return CONNECT_E_ADVISELIMIT;
    void* sink = nullptr;
    if (FAILED(point.QuerySinkInterface(pUnkSink, &sink)) || sink == nullptr) return CONNECT_E_CANNOTCONNECT;
    const DWORD cookie = point.m_nextCookie++;
    const Connection connection{cookie, static_cast<LPUNKNOWN>(sink)};
    // Reusing an emptied slot keeps the vector from growing with each connect and disconnect. The
    // cookie is still new, so the former occupant's cookie does not match.
    auto freeSlot = std::find_if(point.m_connections.begin(), point.m_connections.end(),
                                 [](const Connection& c) { return c.sink == nullptr; });
    if (freeSlot != point.m_connections.end()) *freeSlot = connection;
    else point.m_connections.push_back(connection);
    *pdwCookie = cookie;
    point.OnAdvise(TRUE);
    return S_OK;
}

HRESULT CConnectionPoint::XConnPt::Unadvise(DWORD dwCookie) {
    CConnectionPoint& point = *m_pOwner;
    auto found = std::find_if(point.m_connections.begin(), point.m_connections.end(),
                              [dwCookie](const Connection& c) { return c.sink != nullptr && c.cookie == dwCookie; });
    if (dwCookie == 0 || found == point.m_connections.end()) return CONNECT_E_NOCONNECTION;
    // The pointer is copied out and the slot cleared before Release, because releasing can run
    // sink code that calls back into this point.
    LPUNKNOWN sink = found->sink;
    // The slot stays (empty) so that positions of a walk in progress hold.
    *found = Connection{0, nullptr};
    sink->Release();
    point.OnAdvise(FALSE);
    return S_OK;
}

// The enumerator is built from the live connections of this moment, in slot order.
HRESULT CConnectionPoint::XConnPt::EnumConnections(IEnumConnections** ppEnum) {
    std::vector<CONNECTDATA> data;
    for (const Connection& connection : m_pOwner->m_connections)
        if (connection.sink != nullptr) data.push_back({connection.sink, connection.cookie});
    return platform::com::CreateConnectionEnumerator(data, ppEnum);
}

namespace {

// The source's connection point for iid, counted, or NULL.
LPCONNECTIONPOINT FindPoint(LPUNKNOWN pUnkSrc, REFIID iid) {
    if (pUnkSrc == nullptr) return nullptr;
    LPCONNECTIONPOINTCONTAINER container = nullptr;
    if (FAILED(pUnkSrc->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) ||
        container == nullptr)
        return nullptr;
    LPCONNECTIONPOINT point = nullptr;
    if (FAILED(container->FindConnectionPoint(iid, &point))) point = nullptr;
    // The point found holds its own reference, so the container can go now; the caller releases
    // the point.
    container->Release();
    return point;
}

}  // namespace

BOOL AFXAPI AfxConnectionAdvise(LPUNKNOWN pUnkSrc, REFIID iid, LPUNKNOWN pUnkSink, BOOL bRefCount,
                                DWORD* pdwCookie) {
    if (pUnkSink == nullptr || pdwCookie == nullptr) return FALSE;
    LPCONNECTIONPOINT point = FindPoint(pUnkSrc, iid);
    if (point == nullptr) return FALSE;
    const BOOL advised = SUCCEEDED(point->Advise(pUnkSink, pdwCookie));
    point->Release();
    // The connection's reference given back: the sink's owner keeps it.
    if (advised && !bRefCount) pUnkSink->Release();
    return advised;
}

BOOL AFXAPI AfxConnectionUnadvise(LPUNKNOWN pUnkSrc, REFIID iid, LPUNKNOWN pUnkSink, BOOL bRefCount,
                                  DWORD dwCookie) {
    if (pUnkSink == nullptr) return FALSE;
    LPCONNECTIONPOINT point = FindPoint(pUnkSrc, iid);
    if (point == nullptr) return FALSE;
    // The reference Unadvise releases, when the connection gave its own back.
    if (!bRefCount) pUnkSink->AddRef();
    const BOOL unadvised = SUCCEEDED(point->Unadvise(dwCookie));
    // When Unadvise fails, nothing has used up the reference added above, so it is taken back
    // here.
    if (!unadvised && !bRefCount) pUnkSink->Release();
    point->Release();
    return unadvised;
}
