// The layer's one IUnknown: which identifiers QueryInterface answers and
// with which pointer, the count, and the object's end.
#include <platform/com/ComObject.h>

#include <gtest/gtest.h>

namespace {

// Three interfaces that extend one another, as IStream extends
// ISequentialStream, and one the object answers by other means.
struct ITestRoot : IUnknown {
    virtual int STDMETHODCALLTYPE Root() = 0;
};
struct ITestBase : ITestRoot {
    virtual int STDMETHODCALLTYPE Base() = 0;
};
struct ITestDerived : ITestBase {
    virtual int STDMETHODCALLTYPE Derived() = 0;
};
struct ITestTearOff : IUnknown {
    virtual int STDMETHODCALLTYPE TearOff() = 0;
};

// The four identifiers differ only in the first field and the last byte, so a comparison that
// skipped part of the value would risk mixing them up.
inline constexpr IID IID_ITestRoot = {0x6A1C0E01, 0x2B3D, 0x4C5E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0x01}};
inline constexpr IID IID_ITestBase = {0x6A1C0E02, 0x2B3D, 0x4C5E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0x02}};
inline constexpr IID IID_ITestDerived = {0x6A1C0E03, 0x2B3D, 0x4C5E,
                                         {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0x03}};
inline constexpr IID IID_ITestTearOff = {0x6A1C0E04, 0x2B3D, 0x4C5E,
                                         {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0x04}};

}  // namespace

// Specialisations belong to the namespace of their template, here the global one, so the unnamed
// namespace is closed before them and opened again after.
template <> struct PlatformInterfaceId<ITestRoot> { static constexpr const IID& value = IID_ITestRoot; };
template <> struct PlatformInterfaceId<ITestBase> { static constexpr const IID& value = IID_ITestBase; };
template <> struct PlatformInterfaceId<ITestDerived> { static constexpr const IID& value = IID_ITestDerived; };
// These two links form the chain from ITestDerived to ITestBase to ITestRoot, through which the
// object can answer for interfaces it does not list. ITestRoot has no link, and the chain ends
// there.
template <> struct PlatformInterfaceBase<ITestBase> { using type = ITestRoot; };
template <> struct PlatformInterfaceBase<ITestDerived> { using type = ITestBase; };

namespace {

using platform::com::ComObject;

// Listed: ITestDerived (answering its bases too) and IClassFactory, at
// another address.  ITestTearOff is a member that forwards its IUnknown to
// the object, answered through QueryOther.
class Widget final : public ComObject<ITestDerived, IClassFactory> {
public:
    // Keeps a reference to the caller's flag, which must outlive the object because the destructor
    // writes to it.
    explicit Widget(bool& destroyed) : destroyed_(destroyed) {}

    int STDMETHODCALLTYPE Root() override { return 1; }
    int STDMETHODCALLTYPE Base() override { return 2; }
    int STDMETHODCALLTYPE Derived() override { return 3; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    ULONG Count() const { return References(); }

    // A second object with its own address but no count of its own. All three IUnknown calls go to
    // the owner, so a reference held here keeps the widget alive and asking for IUnknown gives the
    // widget's identity.
    struct Forwarder final : ITestTearOff {
        // A plain pointer without a reference: counting one would make the widget hold itself and
        // never reach zero. It is null until QueryOther sets it, before the interface is handed
        // out.
        Widget* owner = nullptr;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
            return owner->QueryInterface(riid, ppv);
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return owner->AddRef(); }
        ULONG STDMETHODCALLTYPE Release() override { return owner->Release(); }
        int STDMETHODCALLTYPE TearOff() override { return 4; }
    } tearOff;

private:
    // Private, so a test cannot delete a widget or put one on the stack; it has to end through
    // Release.
    ~Widget() override { destroyed_ = true; }

    // Gives the pointer without adding a reference. The count test expects a single reference for
    // this answer too, so the caller of this hook does the counting. Null means the interface is
    // unknown.
    void* QueryOther(REFIID riid) override {
        if (!IsEqualIID(riid, IID_ITestTearOff)) return nullptr;
        tearOff.owner = this;
        return static_cast<ITestTearOff*>(&tearOff);
    }

    bool& destroyed_;
};

TEST(ComObject, QueryInterfaceAnswersListedBaseAndOtherInterfaces) {
    bool destroyed = false;
    auto* widget = new Widget(destroyed);
    // The two listed interfaces lie at different addresses in the object, so the expected pointers
    // are cast first and only then turned to void.
    void* const derived = static_cast<ITestDerived*>(widget);
    void* const factory = static_cast<IClassFactory*>(widget);
    struct Row {
        const char* what;
        const IID& iid;
        HRESULT hr;
        void* pointer;
    } const rows[] = {
        {"IUnknown through the first interface", IID_IUnknown, S_OK, derived},
        {"listed interface", IID_ITestDerived, S_OK, derived},
        {"interface it extends", IID_ITestBase, S_OK, derived},
        {"interface two levels up", IID_ITestRoot, S_OK, derived},
        {"second listed interface", IID_IClassFactory, S_OK, factory},
        {"answered by QueryOther", IID_ITestTearOff, S_OK, &widget->tearOff},
        {"not implemented", IID_IStream, E_NOINTERFACE, nullptr},
        {"a base of an unlisted interface", IID_ISequentialStream, E_NOINTERFACE, nullptr},
        {"GUID_NULL", GUID_NULL, E_NOINTERFACE, nullptr},
    };
    // The object starts with the reference that new gave to the test.
    ULONG expectedCount = 1;
    for (const Row& row : rows) {
        void* out = reinterpret_cast<void*>(1);  // refused queries must clear it
        EXPECT_EQ(widget->QueryInterface(row.iid, &out), row.hr) << row.what;
        EXPECT_EQ(out, row.pointer) << row.what;
        if (SUCCEEDED(row.hr)) ++expectedCount;
        EXPECT_EQ(widget->Count(), expectedCount) << row.what << ": a success counts once, a refusal never";
    }
    // Six of the rows succeed, so the count is 7 here. The loop gives back six, all through widget
    // because the interfaces share one count, and the last Release ends the object.
    for (ULONG i = 1; i < expectedCount; ++i) widget->Release();
    EXPECT_EQ(widget->Release(), 0u);
    EXPECT_TRUE(destroyed);
}

// COM compares objects by their IUnknown pointer, so each route must lead back to the same one,
// the forwarding member included.
TEST(ComObject, EveryInterfaceGivesTheSameIUnknown) {
    bool destroyed = false;
    auto* widget = new Widget(destroyed);
    IUnknown* identity = nullptr;
    ASSERT_EQ(widget->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    for (const IID* iid : {&IID_ITestDerived, &IID_ITestBase, &IID_ITestRoot, &IID_IClassFactory, &IID_ITestTearOff}) {
        IUnknown* through = nullptr;
        ASSERT_EQ(identity->QueryInterface(*iid, reinterpret_cast<void**>(&through)), S_OK);
        IUnknown* back = nullptr;
        ASSERT_EQ(through->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
        EXPECT_EQ(back, identity);
        // Both references of a turn are given back, so the count is the same before each
        // interface.
        back->Release();
        through->Release();
    }
    identity->Release();
    // Only the reference from QueryInterface has gone; the first one still holds the object.
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(widget->Release(), 0u);
    EXPECT_TRUE(destroyed);
}

TEST(ComObject, NullOutPointerIsRefusedWithoutCounting) {
    bool destroyed = false;
    auto* widget = new Widget(destroyed);
    // The null is refused for an interface the object has and for one it lacks, so E_POINTER takes
    // precedence over E_NOINTERFACE.
    EXPECT_EQ(widget->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(widget->QueryInterface(IID_IStream, nullptr), E_POINTER);
    EXPECT_EQ(widget->Count(), 1u);
    widget->Release();
}

TEST(ComObject, CountStartsAtOneAndTheLastReleaseDeletes) {
    bool destroyed = false;
    auto* widget = new Widget(destroyed);
    // Both calls return the count after the change, so 0 from Release means that the object is
    // gone and must not be touched again.
    EXPECT_EQ(widget->AddRef(), 2u);
    EXPECT_EQ(widget->AddRef(), 3u);
    EXPECT_EQ(widget->Release(), 2u);
    EXPECT_EQ(widget->Release(), 1u);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(widget->Release(), 0u);
    EXPECT_TRUE(destroyed);
}

// An object that outlives its references: reaching zero does not delete it
// (a delete of a stack object would be caught by the sanitizers).
class Resident final : public ComObject<IClassFactory> {
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
    ULONG Count() const { return References(); }
    // Counts how often the references ran out, which shows that the hook ran once and not on each
    // Release.
    int unreferenced = 0;

private:
    // Replaces what happens at zero. Widget leaves this alone and is deleted.
    void Unreferenced() override { ++unreferenced; }
};

TEST(ComObject, AnObjectThatOutlivesItsReferencesOnlyCounts) {
    Resident resident;
    IClassFactory* factory = nullptr;
    ASSERT_EQ(resident.QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    // The object on the stack also starts at one, and the query added the second reference.
    EXPECT_EQ(resident.Count(), 2u);
    EXPECT_EQ(factory->Release(), 1u);
    EXPECT_EQ(resident.unreferenced, 0);
    EXPECT_EQ(resident.Release(), 0u);
    EXPECT_EQ(resident.unreferenced, 1);
    // Still whole: it answers and counts again.
    EXPECT_EQ(resident.QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&factory)), S_OK);
    // The count rose from 0 to 1, so it goes on from zero and the object can be handed out again.
    EXPECT_EQ(resident.Count(), 1u);
}

}  // namespace
