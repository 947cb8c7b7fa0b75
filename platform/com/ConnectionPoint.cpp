// The connection enumerators and the layer's own connection point.
#include <platform/com/ComObject.h>
#include <platform/com/ConnectionPoint.h>

#include <platform/com/SnapshotEnumerator.h>

#include <algorithm>
#include <memory>

namespace platform::com {
namespace {

// A connection's sink and a connection point are counted while a snapshot
// holds them, and each caller of Next receives its own reference.
struct CountedConnection {
    static constexpr HRESULT kBadPointer = E_POINTER;
    static void Hold(CONNECTDATA& item) { item.pUnk->AddRef(); }
    static void Drop(CONNECTDATA& item) { item.pUnk->Release(); }
    static CONNECTDATA Give(const CONNECTDATA& item) {
        item.pUnk->AddRef();
        return item;
    }
};

struct CountedPoint {
    static constexpr HRESULT kBadPointer = E_POINTER;
    static void Hold(IConnectionPoint* item) { item->AddRef(); }
    static void Drop(IConnectionPoint* item) { item->Release(); }
    static IConnectionPoint* Give(IConnectionPoint* item) {
        item->AddRef();
        return item;
    }
};

}  // namespace

HRESULT CreateConnectionEnumerator(const std::vector<CONNECTDATA>& connections, IEnumConnections** ppEnum) {
    return SnapshotEnumerator<IEnumConnections, CONNECTDATA, CountedConnection>::Create(connections, ppEnum);
}

HRESULT CreateConnectionPointEnumerator(const std::vector<IConnectionPoint*>& points,
                                        IEnumConnectionPoints** ppEnum) {
    return SnapshotEnumerator<IEnumConnectionPoints, IConnectionPoint*, CountedPoint>::Create(points, ppEnum);
}

SinkList::~SinkList() {
    for (IUnknown* sink : sinks_) sink->Release();
}

ConnectionPoint::~ConnectionPoint() {
    // The container is going: its sinks are let go.
    std::vector<Connection> connections;
    connections.swap(connections_);
    for (const Connection& connection : connections) connection.sink->Release();
}

HRESULT ConnectionPoint::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IConnectionPoint)) return E_NOINTERFACE;
    *ppv = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

ULONG ConnectionPoint::AddRef() { return container_.AddRef(); }
ULONG ConnectionPoint::Release() { return container_.Release(); }

HRESULT ConnectionPoint::GetConnectionInterface(IID* pIID) {
    if (pIID == nullptr) return E_POINTER;
    *pIID = iid_;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC) {
    if (ppCPC == nullptr) return E_POINTER;
    container_.AddRef();
    *ppCPC = &container_;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
    if (pdwCookie == nullptr) return E_POINTER;
    *pdwCookie = 0;
    if (pUnkSink == nullptr) return E_POINTER;
    void* sink = nullptr;
    if (FAILED(pUnkSink->QueryInterface(iid_, &sink)) || sink == nullptr) return CONNECT_E_CANNOTCONNECT;
    if (nextCookie_ == 0) {  // every cookie was given out once
        static_cast<IUnknown*>(sink)->Release();
        return CONNECT_E_ADVISELIMIT;
    }
    const DWORD cookie = nextCookie_++;
    connections_.push_back({cookie, static_cast<IUnknown*>(sink)});
    *pdwCookie = cookie;
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD dwCookie) {
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [dwCookie](const Connection& c) { return c.cookie == dwCookie; });
    if (dwCookie == 0 || found == connections_.end()) return CONNECT_E_NOCONNECTION;
    IUnknown* sink = found->sink;
    connections_.erase(found);
    sink->Release();  // last: the sink's release may call back into the point
    return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IEnumConnections** ppEnum) {
    std::vector<CONNECTDATA> data;
    data.reserve(connections_.size());
    for (const Connection& connection : connections_) data.push_back({connection.sink, connection.cookie});
    return CreateConnectionEnumerator(data, ppEnum);
}

SinkList ConnectionPoint::Sinks() const {
    std::vector<IUnknown*> sinks;
    sinks.reserve(connections_.size());
    for (const Connection& connection : connections_) {
        connection.sink->AddRef();
        sinks.push_back(connection.sink);
    }
    return SinkList(std::move(sinks));
}

}  // namespace platform::com
