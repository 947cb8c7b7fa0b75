// Connection maps of command targets: finding and enumerating points,
// Advise and Unadvise through AfxConnectionAdvise, events fired to every
// sink with by-value and by-reference arguments, sinks that leave during
// an event, and CFontHolder's sink hearing of its font's changes.
#include <gtest/gtest.h>

#include <afxctl.h>
#include <afxdisp.h>
#include <afxwin.h>
#include <platform/com/ComObject.h>

#include "AfxThrow.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// {5A3B7C10-2D4E-4F60-9A1B-3C5D7E9F0B21}: the events of a resume.
constexpr IID DIID_DResumeEvents = {0x5A3B7C10, 0x2D4E, 0x4F60, {0x9A, 0x1B, 0x3C, 0x5D, 0x7E, 0x9F, 0x0B, 0x21}};
// {5A3B7C11-2D4E-4F60-9A1B-3C5D7E9F0B21}: the events of its spelling checks.
constexpr IID DIID_DSpellingEvents = {0x5A3B7C11, 0x2D4E, 0x4F60, {0x9A, 0x1B, 0x3C, 0x5D, 0x7E, 0x9F, 0x0B, 0x21}};

constexpr DISPID kSaved = 1;      // Saved(long pages, BSTR title, BOOL final)
constexpr DISPID kClosing = 2;    // Closing(long* reason, BOOL* cancel, BSTR* title)

}  // namespace

// A command target with one event interface in its own map and one in its
// base's.
class CSpellingSource : public CCmdTarget {
public:
    // Makes the container interface available. CQuietSource names the same interface in its map
    // but leaves this call out, and its QueryInterface answers E_NOINTERFACE.
    CSpellingSource() { EnableConnections(); }

    BEGIN_CONNECTION_PART(CSpellingSource, SpellingPoint)
        CONNECTION_IID(DIID_DSpellingEvents)
    END_CONNECTION_PART(SpellingPoint)
    DECLARE_CONNECTION_MAP()
    DECLARE_INTERFACE_MAP()
};

BEGIN_CONNECTION_MAP(CSpellingSource, CCmdTarget)
    CONNECTION_PART(CSpellingSource, DIID_DSpellingEvents, SpellingPoint)
END_CONNECTION_MAP()

BEGIN_INTERFACE_MAP(CSpellingSource, CCmdTarget)
    INTERFACE_PART(CSpellingSource, IID_IConnectionPointContainer, ConnPtContainer)
END_INTERFACE_MAP()

class CResumeSource : public CSpellingSource {
public:
    // The event form of the part also accepts a sink that answers only IDispatch. SpellingPoint,
    // declared with the plain form, refuses such a sink with CONNECT_E_CANNOTCONNECT.
    BEGIN_EVENT_CONNECTION_PART(CResumeSource, EventPoint)
        CONNECTION_IID(DIID_DResumeEvents)
        int GetMaxConnections() override { return 3; }
        // Hears TRUE for a connection made and FALSE for one ended. Refused calls leave no entry,
        // so two connections and one successful disconnection read TRUE, TRUE, FALSE.
        void OnAdvise(BOOL bAdvise) override { advises.push_back(bAdvise); }
        std::vector<BOOL> advises;
    END_CONNECTION_PART(EventPoint)
    DECLARE_CONNECTION_MAP()

    CConnectionPoint& Events() { return m_xEventPoint; }
    CConnectionPoint& Spelling() { return m_xSpellingPoint; }
    // The pointer is borrowed: GetInterface adds no reference, so callers pass it on without a
    // Release and the source's count stays at 1.
    LPUNKNOWN Unknown() { return GetInterface(&IID_IUnknown); }
    const std::vector<BOOL>& Advises() { return m_xEventPoint.advises; }
};

// Naming CSpellingSource as the base chains the two maps. A search for DIID_DSpellingEvents goes
// on into the base's map, and an enumeration gives this class's point before the base's.
BEGIN_CONNECTION_MAP(CResumeSource, CSpellingSource)
    CONNECTION_PART(CResumeSource, DIID_DResumeEvents, EventPoint)
END_CONNECTION_MAP()

// A command target that names its container but never enables connections.
class CQuietSource : public CCmdTarget {
public:
    DECLARE_INTERFACE_MAP()
};

BEGIN_INTERFACE_MAP(CQuietSource, CCmdTarget)
    INTERFACE_PART(CQuietSource, IID_IConnectionPointContainer, ConnPtContainer)
END_INTERFACE_MAP()

namespace {

// An event sink: records each call's identifier and arguments (in
// declaration order) and runs a handler.  With answersEvents it answers
// the event interface's identifier as well as IDispatch.
class EventSink final : public platform::com::ComObject<IDispatch> {
public:
    explicit EventSink(bool answersEvents = true) : answersEvents_(answersEvents) {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }
    // Automation passes arguments last first, so the loop walks rgvarg from the end: with three
    // arguments it reads indexes 2, 1, 0 and lastArgs comes out in declaration order. Testing
    // before the decrement ends the loop at zero without wrapping the unsigned index. The stored
    // pointers lead into the caller's array, so they are good only while the call runs.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*,
                                     EXCEPINFO*, UINT*) override {
        calls.push_back(id);
        EXPECT_EQ(flags, DISPATCH_METHOD);
        lastArgs.clear();
        for (UINT i = params->cArgs; i-- > 0;) lastArgs.push_back(&params->rgvarg[i]);
        if (handler) handler(id, lastArgs);
        return S_OK;
    }
    ULONG Count() { return References(); }

    std::vector<DISPID> calls;
    std::vector<VARIANT*> lastArgs;
    std::function<void(DISPID, std::vector<VARIANT*>&)> handler;

private:
    // A dispatch event interface has no methods beyond IDispatch, so the same pointer serves for
    // its identifier. A null return means the interface is not supported.
    void* QueryOther(REFIID riid) override {
        return answersEvents_ && IsEqualIID(riid, DIID_DResumeEvents) ? static_cast<IDispatch*>(this) : nullptr;
    }
    bool answersEvents_;
};

// Answers IUnknown only.
class PlainObject final : public platform::com::ComObject<IUnknown> {};

// Holds one reference to the source and one to each sink it makes. A new sink therefore counts 1,
// and 2 once it has a counted connection.
class ConnectionMap : public ::testing::Test {
protected:
    // The fixture's references to the sinks go first. A sink that still has a counted connection
    // lives on until the source is released and drops it. A test that releases a sink itself must
    // also take it out of the vector.
    ~ConnectionMap() override {
        for (EventSink* sink : sinks) sink->Release();
        source->InternalRelease();
    }
    EventSink* Sink(bool answersEvents = true) {
        sinks.push_back(new EventSink(answersEvents));
        return sinks.back();
    }
    // Connects with a counted reference, raising the sink's count by one. The cookie names this
    // one connection and is needed to end it.
    DWORD Advise(EventSink* sink) {
        DWORD cookie = 0;
        EXPECT_TRUE(AfxConnectionAdvise(source->Unknown(), DIID_DResumeEvents, sink, TRUE, &cookie));
        return cookie;
    }
    // Passes TRUE for the reference flag because Advise did. The two calls must agree, or the
    // sink's count ends up one off.
    BOOL Unadvise(EventSink* sink, DWORD cookie) {
        return AfxConnectionUnadvise(source->Unknown(), DIID_DResumeEvents, sink, TRUE, cookie);
    }

    CResumeSource* source = new CResumeSource;
    std::vector<EventSink*> sinks;
};

// Walks the enumerator and checks each point against a direct lookup and against its way back to
// the container. The expected order is the derived class's point, then the base's. Whatever comes
// from Next, FindConnectionPoint and GetConnectionPointContainer is counted and released here,
// which is what brings m_dwRef back to the fixture's single reference.
TEST_F(ConnectionMap, FindsAndEnumeratesThePointsOfTheWholeChain) {
    LPCONNECTIONPOINTCONTAINER container = nullptr;
    ASSERT_EQ(source->Unknown()->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)),
              S_OK);
    const IID* expected[] = {&DIID_DResumeEvents, &DIID_DSpellingEvents};
    IEnumConnectionPoints* points = nullptr;
    ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
    for (const IID* iid : expected) {
        LPCONNECTIONPOINT point = nullptr;
        ASSERT_EQ(points->Next(1, &point, nullptr), S_OK);
        IID found{};
        point->GetConnectionInterface(&found);
        EXPECT_TRUE(IsEqualIID(found, *iid));
        LPCONNECTIONPOINT direct = nullptr;
        ASSERT_EQ(container->FindConnectionPoint(*iid, &direct), S_OK);
        EXPECT_EQ(direct, point);
        LPCONNECTIONPOINTCONTAINER back = nullptr;
        ASSERT_EQ(point->GetConnectionPointContainer(&back), S_OK);
        EXPECT_EQ(back, container);
        back->Release();
        direct->Release();
        point->Release();
    }
    LPCONNECTIONPOINT none = nullptr;
    // Fewer items than asked for gives S_FALSE, which marks the end. A null fetched count is
    // allowed because just one item is requested.
    EXPECT_EQ(points->Next(1, &none, nullptr), S_FALSE);
    points->Release();
    EXPECT_TRUE(IsEqualIID(source->Events().GetIID(), DIID_DResumeEvents));
    EXPECT_EQ(source->Events().GetContainer(), container);
    container->Release();
    // Every reference the points gave out came back to the source.
    EXPECT_EQ(source->m_dwRef, 1);
}

// Goes through the refusals in turn: no matching point, no container, a null source, a sink
// without the right interface, and a full point. The sink used for refused calls must still count
// 1 afterwards, so a failed Advise may not keep a reference.
TEST_F(ConnectionMap, RefusesWhatItCannotConnect) {
    EventSink* sink = Sink();
    auto* plain = new PlainObject;
    EventSink* dispatchOnly = Sink(false);
    DWORD cookie = 0;
    // The source has no point for the interface, or no container at all.
    EXPECT_FALSE(AfxConnectionAdvise(source->Unknown(), IID_IPropertyNotifySink, sink, TRUE, &cookie));
    EXPECT_FALSE(AfxConnectionAdvise(plain, DIID_DResumeEvents, sink, TRUE, &cookie));
    EXPECT_FALSE(AfxConnectionAdvise(nullptr, DIID_DResumeEvents, sink, TRUE, &cookie));
    auto* quiet = new CQuietSource;
    LPUNKNOWN quietUnknown = quiet->GetInterface(&IID_IUnknown);
    void* container = nullptr;
    EXPECT_EQ(quietUnknown->QueryInterface(IID_IConnectionPointContainer, &container), E_NOINTERFACE);
    EXPECT_FALSE(AfxConnectionAdvise(quietUnknown, DIID_DSpellingEvents, sink, TRUE, &cookie));
    quiet->InternalRelease();

    // The sink lacks the point's interface; the event point takes its
    // IDispatch instead.
    LPCONNECTIONPOINT spelling = source->Spelling().GetConnectionPoint();
    // Calls the point directly, because AfxConnectionAdvise answers just TRUE or FALSE and would
    // hide which error was returned.
    EXPECT_EQ(spelling->Advise(dispatchOnly, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(spelling->Advise(plain, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_TRUE(AfxConnectionAdvise(source->Unknown(), DIID_DResumeEvents, dispatchOnly, TRUE, &cookie));
    EXPECT_EQ(source->Events().GetConnectionPoint()->Advise(plain, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(sink->Count(), 1u);
    // One reference is the fixture's and one the connection's, unlike the refused sink above,
    // which has the fixture's alone.
    EXPECT_EQ(dispatchOnly->Count(), 2u);

    // The limit of three connections.
    Advise(Sink());
    // The third connection, after dispatchOnly and the sink before it. This reaches
    // GetMaxConnections, so the next Advise must fail even though its sink answers the right
    // interface.
    Advise(Sink());
    EXPECT_EQ(source->Events().GetConnectionPoint()->Advise(sink, &cookie), CONNECT_E_ADVISELIMIT);
    EXPECT_EQ(source->Events().GetConnectionCount(), 3);
    plain->Release();
}

TEST_F(ConnectionMap, UnadviseTakesOnlyTheCookiesItGave) {
    EventSink* sink = Sink();
    const DWORD cookie = Advise(sink);
    const DWORD other = Advise(Sink());
    EXPECT_NE(cookie, 0u);
    EXPECT_NE(cookie, other);
    EXPECT_EQ(source->Advises(), (std::vector<BOOL>{TRUE, TRUE}));

    // Each row is wrong in a different way. The third uses a cookie that is valid at the event
    // point but asks the spelling point, which shows that a cookie counts only at the point that
    // issued it.
    const struct {
        const char* what;
        IID iid;
        DWORD cookie;
    } bad[] = {
        {"no cookie", DIID_DResumeEvents, 0},
        {"never given", DIID_DResumeEvents, other + 100},
        {"another point's interface", DIID_DSpellingEvents, cookie},
        {"an interface without a point", IID_IDispatch, cookie},
    };
    for (const auto& row : bad) {
        // With FALSE the function adds a reference to the sink before disconnecting, to make up
        // for the one the connection will release. When the call fails that reference has to be
        // returned: the count must stay 2, not rise to 3.
        EXPECT_FALSE(AfxConnectionUnadvise(source->Unknown(), row.iid, sink, FALSE, row.cookie)) << row.what;
        EXPECT_EQ(sink->Count(), 2u) << row.what;  // the failed call's reference was given back
    }
    EXPECT_TRUE(Unadvise(sink, cookie));
    EXPECT_FALSE(Unadvise(sink, cookie)) << "twice";
    EXPECT_EQ(sink->Count(), 1u);
    // The four bad calls and the repeated one left no FALSE behind; the single entry belongs to
    // the one disconnection that worked.
    EXPECT_EQ(source->Advises(), (std::vector<BOOL>{TRUE, TRUE, FALSE}));
    EXPECT_EQ(source->Events().GetConnectionCount(), 1);
}

// The count stays at 1 from start to end, yet the event still arrives. Since the connection does
// not keep the sink alive, it has to be ended before the sink goes.
TEST_F(ConnectionMap, WithoutRefCountTheConnectionDoesNotHoldTheSink) {
    EventSink* sink = Sink();
    DWORD cookie = 0;
    ASSERT_TRUE(AfxConnectionAdvise(source->Unknown(), DIID_DResumeEvents, sink, FALSE, &cookie));
    EXPECT_EQ(sink->Count(), 1u);
    source->Events().FireEvent(kSaved, reinterpret_cast<const BYTE*>(VTS_I4 VTS_BSTR VTS_BOOL), 1L, "x", FALSE);
    EXPECT_EQ(sink->calls, (std::vector<DISPID>{kSaved}));
    // The flag is FALSE again to match the Advise. Passing TRUE would let the disconnection
    // release the fixture's own reference, taking the count from 1 to 0 and destroying the sink.
    ASSERT_TRUE(AfxConnectionUnadvise(source->Unknown(), DIID_DResumeEvents, sink, FALSE, cookie));
    EXPECT_EQ(sink->Count(), 1u);
}

// The arguments leave as C++ values and reach the sink as variants: the byte 0xE9 becomes the
// character U+00E9 in a BSTR, and TRUE, which is 1, becomes VARIANT_TRUE, which is -1.
TEST_F(ConnectionMap, FiresByValueArgumentsInOrder) {
    EventSink* sink = Sink();
    Advise(sink);
    sink->handler = [](DISPID, std::vector<VARIANT*>& args) {
        ASSERT_EQ(args.size(), 3u);
        EXPECT_EQ(args[0]->vt, VT_I4);
        EXPECT_EQ(args[0]->lVal, 2);
        EXPECT_EQ(args[1]->vt, VT_BSTR);
        EXPECT_EQ(std::u16string(args[1]->bstrVal), u"Caf\u00e9 resume");
        EXPECT_EQ(args[2]->vt, VT_BOOL);
        EXPECT_EQ(args[2]->boolVal, VARIANT_TRUE);
    };
    // The VTS_ strings join into one string with a type byte per parameter, and the variable
    // arguments are read by it. Number, order and type must match, hence 2L for VTS_I4.
    source->Events().FireEvent(kSaved, reinterpret_cast<const BYTE*>(VTS_I4 VTS_BSTR VTS_BOOL), 2L,
                               "Caf\xe9 resume", TRUE);
    EXPECT_EQ(sink->calls, (std::vector<DISPID>{kSaved}));
    // A parameter type that cannot be passed (VT_DECIMAL) is the caller's error.
    EXPECT_AFX_THROW(source->Events().FireEvent(kSaved, reinterpret_cast<const BYTE*>("\x0e"), 0), COleException);
    // The exception came before the sink was called, so the one call is still that of the first
    // event.
    EXPECT_EQ(sink->calls.size(), 1u);
}

// Sinks are called in the order they connected and share the same variables. The reason goes from
// 5 to 40 in the first sink and to 42 in the second.
TEST_F(ConnectionMap, SinksChangeByReferenceArgumentsForTheFirer) {
    // The first sink sets the reason and cancels; the second sees that,
    // renames, and counts the reason up.
    EventSink* first = Sink();
    EventSink* second = Sink();
    Advise(first);
    Advise(second);
    first->handler = [](DISPID, std::vector<VARIANT*>& args) {
        ASSERT_EQ(args.size(), 3u);
        ASSERT_EQ(args[0]->vt, VT_I4 | VT_BYREF);
        ASSERT_EQ(args[1]->vt, VT_BOOL | VT_BYREF);
        ASSERT_EQ(args[2]->vt, VT_BSTR | VT_BYREF);
        EXPECT_EQ(*args[0]->plVal, 5);
        EXPECT_EQ(*args[1]->pboolVal, VARIANT_FALSE);
        *args[0]->plVal = 40;
        *args[1]->pboolVal = VARIANT_TRUE;
    };
    second->handler = [](DISPID, std::vector<VARIANT*>& args) {
        ASSERT_EQ(args.size(), 3u);
        EXPECT_EQ(*args[1]->pboolVal, VARIANT_TRUE);
        *args[0]->plVal += 2;
        // The sink owns a by-reference string while it handles the event, so it frees the old one
        // before storing its own. The firer then owns the replacement and frees it at the end of
        // the test.
        SysFreeString(*args[2]->pbstrVal);
        *args[2]->pbstrVal = SysAllocString(u"Renamed");
    };
    LONG reason = 5;
    BOOL cancel = FALSE;
    BSTR title = SysAllocString(u"Resume");
    source->Events().FireEvent(kClosing, reinterpret_cast<const BYTE*>(VTS_PI4 VTS_PBOOL VTS_PBSTR), &reason, &cancel,
                               &title);
    EXPECT_EQ(reason, 42);
    // BOOL and VARIANT_BOOL differ in size and in their true value, so the flag is converted both
    // ways: VARIANT_TRUE, -1, comes back as TRUE, 1.
    EXPECT_EQ(cancel, TRUE);
    EXPECT_EQ(std::u16string(title), u"Renamed");
    SysFreeString(title);
    EXPECT_EQ(first->calls, (std::vector<DISPID>{kClosing}));
    EXPECT_EQ(second->calls, (std::vector<DISPID>{kClosing}));
}

// The first sink ends two of the three connections while the event is being delivered. That event
// must still reach all three sinks, and the next one just the third.
TEST_F(ConnectionMap, SinksMayLeaveDuringAnEvent) {
    EventSink* leaving = Sink();
    EventSink* other = Sink();
    EventSink* later = Sink();
    const DWORD leavingCookie = Advise(leaving);
    const DWORD otherCookie = Advise(other);
    Advise(later);
    // Taken before the event, this enumerator is a snapshot with references of its own. It still
    // hands out the leaving sink later, so that sink outlives the release inside its handler.
    IEnumConnections* before = nullptr;
    ASSERT_EQ(source->Events().GetConnectionPoint()->EnumConnections(&before), S_OK);

    // The first sink disconnects itself and the second, and its owner lets
    // go of it, all from inside the event.
    leaving->handler = [&](DISPID, std::vector<VARIANT*>&) {
        EXPECT_TRUE(Unadvise(leaving, leavingCookie));
        EXPECT_TRUE(Unadvise(other, otherCookie));
        // Taken out of the vector before the release, or the fixture's destructor would release
        // the sink a second time.
        std::erase(sinks, leaving);
        leaving->Release();
    };
    source->Events().FireEvent(kSaved, reinterpret_cast<const BYTE*>(VTS_I4 VTS_BSTR VTS_BOOL), 1L, "a", FALSE);
    // The event went to the sinks connected when it was fired.
    EXPECT_EQ(other->calls.size(), 1u);
    EXPECT_EQ(later->calls.size(), 1u);
    // Only the last sink is still connected: its count of calls rises to 2, while the second sink
    // stays at 1.
    source->Events().FireEvent(kSaved, reinterpret_cast<const BYTE*>(VTS_I4 VTS_BSTR VTS_BOOL), 1L, "a", FALSE);
    EXPECT_EQ(other->calls.size(), 1u);
    EXPECT_EQ(later->calls.size(), 2u);

    // The enumerator made before still gives all three, counted.
    CONNECTDATA data[4] = {};
    ULONG fetched = 0;
    // Four were asked for and three exist, so the answer is S_FALSE with three entries filled.
    // Each pUnk comes with a reference that the caller must release.
    EXPECT_EQ(before->Next(4, data, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(data[1].pUnk, static_cast<IUnknown*>(other));
    EXPECT_EQ(data[1].dwCookie, otherCookie);
    for (ULONG i = 0; i < fetched; ++i) data[i].pUnk->Release();
    before->Release();
    EXPECT_EQ(other->Count(), 1u);
}

// Removes b while the walk stands between a and c, then connects it again. The position must stay
// usable across the removal and must not yield the sink that left.
TEST_F(ConnectionMap, AWalkOverTheConnectionsSurvivesChanges) {
    EventSink* a = Sink();
    EventSink* b = Sink();
    EventSink* c = Sink();
    Advise(a);
    const DWORD bCookie = Advise(b);
    Advise(c);
    std::vector<LPUNKNOWN> walked;
    CConnectionPoint& point = source->Events();
    POSITION pos = point.GetStartPosition();
    while (pos != nullptr) {
        LPUNKNOWN sink = point.GetNextConnection(pos);
        walked.push_back(sink);
        if (sink == a) Unadvise(b, bCookie);  // the next one goes before the walk reaches it
    }
    EXPECT_EQ(walked, (std::vector<LPUNKNOWN>{a, c}));
    const CPtrArray* array = point.GetConnections();
    // The array has no gap for the removed sink: its size is 2 and c sits at index 1.
    ASSERT_EQ(array->GetSize(), 2);
    EXPECT_EQ(array->GetAt(1), static_cast<void*>(static_cast<IUnknown*>(c)));
    // A new connection takes the freed place.
    Advise(b);
    walked.clear();
    for (pos = point.GetStartPosition(); pos != nullptr;) walked.push_back(point.GetNextConnection(pos));
    // The reconnected sink appears between a and c, not at the end, so walking order is not always
    // the order of connecting.
    EXPECT_EQ(walked, (std::vector<LPUNKNOWN>{a, b, c}));
}

// Releasing the source's last reference ends its connections, taking the sink from 2 to 1. A new
// source is put in place because the fixture's destructor releases one.
TEST_F(ConnectionMap, TheSourceLetsGoOfItsSinksWhenItGoes) {
    EventSink* sink = Sink();
    Advise(sink);
    EXPECT_EQ(sink->Count(), 2u);
    source->InternalRelease();
    source = new CResumeSource;
    EXPECT_EQ(sink->Count(), 1u);
}

// Records the font's notifications; refuses edits while `refuse` is set.
class NotifySink final : public platform::com::ComObject<IPropertyNotifySink> {
public:
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override {
        changed.push_back(id);
        return S_OK;
    }
    // Asked before a property changes. S_FALSE vetoes the change, and the setter then fails with
    // CTL_E_SETNOTPERMITTED; S_OK lets it go ahead and OnChanged follows.
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID id) override {
        requested.push_back(id);
        return refuse ? S_FALSE : S_OK;
    }
    ULONG Count() { return References(); }
    std::vector<DISPID> changed;
    std::vector<DISPID> requested;
    bool refuse = false;
};

// The holder connects the sink without a reference, so the sink must outlive the holder. The inner
// scope destroys the holder before the last Release.
TEST(FontHolderNotification, TheSinkHearsOfTheHeldFontOnly) {
    auto* sink = new NotifySink;
    {
        CFontHolder holder(sink);
        holder.InitializeFont();
        EXPECT_EQ(sink->Count(), 1u);  // connected without a reference
        ASSERT_EQ(holder.m_pFont->put_Bold(TRUE), S_OK);
        EXPECT_EQ(sink->requested, (std::vector<DISPID>{DISPID_FONT_BOLD}));
        EXPECT_EQ(sink->changed, (std::vector<DISPID>{DISPID_FONT_BOLD}));

        sink->refuse = true;
        EXPECT_EQ(holder.m_pFont->put_Italic(TRUE), CTL_E_SETNOTPERMITTED);
        // Starts as TRUE so that the FALSE checked below must have come from the font.
        BOOL italic = TRUE;
        holder.m_pFont->get_Italic(&italic);
        EXPECT_FALSE(italic);
        // The single entry is still the one for bold: a refused edit sends no change notification.
        EXPECT_EQ(sink->changed.size(), 1u);
        sink->refuse = false;

        // A new font: the old one, still alive elsewhere, no longer tells.
        LPFONT old = holder.m_pFont;
        // SetFont drops the holder's reference to the old font, so the test needs its own to go on
        // using it.
        old->AddRef();
        LPFONT replacement = nullptr;
        ASSERT_EQ(old->Clone(&replacement), S_OK);
        // The holder takes over the reference that Clone returned, so replacement is not released
        // here. The sink's connection moves from the old font to this one.
        holder.SetFont(replacement);
        sink->changed.clear();
        old->put_Underline(TRUE);
        EXPECT_TRUE(sink->changed.empty());
        holder.m_pFont->put_Underline(TRUE);
        EXPECT_EQ(sink->changed, (std::vector<DISPID>{DISPID_FONT_UNDER}));
        old->Release();
        EXPECT_EQ(sink->Count(), 1u);
    }
    // The holder's font went and took its connection with it.
    EXPECT_EQ(sink->Release(), 0u);
}

}  // namespace
