// The IUnknown of the layer's own COM objects (our extension): reference
// counting and QueryInterface over the interfaces an object implements, so
// that each object writes only its interfaces' own methods.
//
//   class Stream final : public platform::com::ComObject<IStream> { ... };
//   class Site final : public platform::com::ComObject<IOleClientSite, IOleInPlaceSite> { ... };
//
// QueryInterface answers IUnknown (always through the first interface, so
// that every IUnknown pointer of the object is the same), each listed
// interface, and the interfaces each one derives from (IStream answers
// ISequentialStream too) as PlatformInterfaceBase names them.  The count
// starts at one: the creator owns the first reference and hands it out
// (or releases it).  The object is deleted when the count reaches zero,
// unless it lives as long as the process (a static object, a singleton):
// such an object overrides Unreferenced, and its count only counts.
#pragma once
#include <platform/com/InterfaceId.h>

#include <atomic>
#include <type_traits>

namespace platform::com {

template <class Interface>
bool InterfaceAnswers(REFIID riid) {
    if (IsEqualIID(riid, PlatformInterfaceId<Interface>::value)) return true;
    using Base = typename PlatformInterfaceBase<Interface>::type;
    if constexpr (std::is_same_v<Base, IUnknown>)
        return false;
    else
        return InterfaceAnswers<Base>(riid);
}

template <class First, class... Rest>
class ComObject : public First, public Rest... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr) return E_POINTER;
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_IUnknown)) {
            *ppv = static_cast<IUnknown*>(static_cast<First*>(this));
        } else if (!(Find<First>(riid, ppv) || (Find<Rest>(riid, ppv) || ...))) {
            *ppv = QueryOther(riid);
            if (*ppv == nullptr) return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) Unreferenced();
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

    // Interfaces answered by other means (a tear-off, an aggregated inner
    // object): the interface pointer for riid, not yet counted, or null.
    virtual void* QueryOther(REFIID) { return nullptr; }

    // The count reached zero: the object deletes itself.  An object that
    // outlives its references overrides this to do nothing.
    virtual void Unreferenced() { delete this; }

    ULONG References() const { return references_.load(); }

private:
    template <class Interface>
    bool Find(REFIID riid, void** ppv) {
        if (!InterfaceAnswers<Interface>(riid)) return false;
        *ppv = static_cast<Interface*>(this);
        return true;
    }

    std::atomic<ULONG> references_{1};
};

}  // namespace platform::com
