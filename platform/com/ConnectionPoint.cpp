// The connection enumerators and the layer's own connection point.
#include <platform/com/ComObject.h>
#include <platform/com/ConnectionPoint.h>

#include <algorithm>
#include <memory>

namespace platform::com {
namespace {

// Counting of the items an enumerator holds: a connection's sink, a point.
void AddRefItem(CONNECTDATA& item) { item.pUnk->AddRef(); }
void ReleaseItem(CONNECTDATA& item) { item.pUnk->Release(); }
void AddRefItem(IConnectionPoint* item) { item->AddRef(); }
void ReleaseItem(IConnectionPoint* item) { item->Release(); }

// The items of one snapshot, shared by an enumerator and its clones.
template <class Item>
class Snapshot {
public:
    explicit Snapshot(const std::vector<Item>& items) : items_(items) {
        for (Item& item : items_) AddRefItem(item);
    }
    ~Snapshot() {
        for (Item& item : items_) ReleaseItem(item);
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    const std::vector<Item>& Items() const { return items_; }

private:
    std::vector<Item> items_;
};

template <class Enum, class Item>
class SnapshotEnumerator final : public ComObject<Enum> {
public:
    SnapshotEnumerator(std::shared_ptr<const Snapshot<Item>> snapshot, size_t next)
        : snapshot_(std::move(snapshot)), next_(next) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG count, Item* items, ULONG* fetched) override {
        if (items == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
        const auto& all = snapshot_->Items();
        ULONG given = 0;
        for (; given < count && next_ < all.size(); ++given, ++next_) {
            items[given] = all[next_];
            AddRefItem(items[given]);
        }
        if (fetched != nullptr) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const size_t left = snapshot_->Items().size() - next_;
        next_ += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(Enum** copy) override {
        if (copy == nullptr) return E_POINTER;
        *copy = new SnapshotEnumerator(snapshot_, next_);
        return S_OK;
    }

private:
    std::shared_ptr<const Snapshot<Item>> snapshot_;
    size_t next_;
};

template <class Enum, class Item>
HRESULT CreateSnapshotEnumerator(const std::vector<Item>& items, Enum** ppEnum) {
    if (ppEnum == nullptr) return E_POINTER;
    *ppEnum = new SnapshotEnumerator<Enum, Item>(std::make_shared<const Snapshot<Item>>(items), 0);
    return S_OK;
}

}  // namespace

HRESULT CreateConnectionEnumerator(const std::vector<CONNECTDATA>& connections, IEnumConnections** ppEnum) {
    return CreateSnapshotEnumerator(connections, ppEnum);
}

HRESULT CreateConnectionPointEnumerator(const std::vector<IConnectionPoint*>& points,
                                        IEnumConnectionPoints** ppEnum) {
    return CreateSnapshotEnumerator(points, ppEnum);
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
