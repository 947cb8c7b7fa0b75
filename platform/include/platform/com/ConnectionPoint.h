// Connection points of the layer's own objects (our extension): the
// enumerators every connection point and container gives out, and a small
// connection point for objects such as the standard font, which call their
// sinks directly.
//
// A container holds one ConnectionPoint per outgoing interface as a member;
// the point counts its references on the container, so that it lives as
// long as the object whose events it carries.  Sinks are called over a
// counted snapshot (Sinks()), so that a sink may unadvise itself, or have
// others unadvised, from inside a call.
#pragma once
#include <ocidl.h>
#include <platform/export.h>

#include <cstddef>
#include <vector>

namespace platform::com {

// An IEnumConnections over its own copy of connections (each sink counted
// by the enumerator, and again for whoever Next hands it to).
PLATFORM_API HRESULT CreateConnectionEnumerator(const std::vector<CONNECTDATA>& connections,
                                                IEnumConnections** ppEnum);
// An IEnumConnectionPoints over its own copy of points, counted likewise.
PLATFORM_API HRESULT CreateConnectionPointEnumerator(const std::vector<IConnectionPoint*>& points,
                                                     IEnumConnectionPoints** ppEnum);

// Counted sink interfaces, released when the list goes.
class PLATFORM_API SinkList {
public:
    SinkList() = default;
    explicit SinkList(std::vector<IUnknown*> counted) : sinks_(std::move(counted)) {}
    ~SinkList();
    SinkList(SinkList&& other) noexcept : sinks_(std::move(other.sinks_)) { other.sinks_.clear(); }
    SinkList(const SinkList&) = delete;
    SinkList& operator=(const SinkList&) = delete;
    SinkList& operator=(SinkList&&) = delete;

    auto begin() const { return sinks_.begin(); }
    auto end() const { return sinks_.end(); }
    std::size_t size() const { return sinks_.size(); }

private:
    std::vector<IUnknown*> sinks_;
};

class PLATFORM_API ConnectionPoint final : public IConnectionPoint {
public:
    // Sinks connect for iid; container is the object that holds this point.
    ConnectionPoint(IConnectionPointContainer& container, const IID& iid) : container_(container), iid_(iid) {}
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIID) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    // The sink is asked for the point's interface (CONNECT_E_CANNOTCONNECT
    // when it has none); cookies start at 1 and are not reused.
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwCookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** ppEnum) override;

    const IID& Interface() const { return iid_; }
    // The connected sinks now, each its interface of the point's IID
    // (cast it to that interface), counted for the list.
    SinkList Sinks() const;

private:
    struct Connection {
        DWORD cookie;
        IUnknown* sink;
    };

    IConnectionPointContainer& container_;
    IID iid_;
    std::vector<Connection> connections_;
    DWORD nextCookie_ = 1;
};

}  // namespace platform::com
