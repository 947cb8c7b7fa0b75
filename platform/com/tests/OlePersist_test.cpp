// OleSave/OleLoad and OleSaveToStream/OleLoadFromStream with an object of
// the test's own class, registered with CoRegisterClassObject.
#include <coml2api.h>
#include <ole2.h>
#include <platform/com/ComObject.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// {6a0c1f52-3b1e-4d5a-9e21-7c4b2f1d8e90}
constexpr CLSID kNoteClass = {0x6a0c1f52, 0x3b1e, 0x4d5a, {0x9e, 0x21, 0x7c, 0x4b, 0x2f, 0x1d, 0x8e, 0x90}};

// An object holding one number, saved as a stream "Note" in its storage or
// as four bytes in a stream.
// As an OLE object it keeps the client site it is given and notes whether
// the site came before the data.
class Note final : public platform::com::ComObject<IPersistStorage, IPersistStream, IOleObject> {
public:
    // Saved as its raw four bytes, so storage and stream hold the same form.
    LONG value = 0;
    // A counted reference or null, exchanged in SetClientSite and released by the destructor.
    IOleClientSite* site = nullptr;
    // Set by the stream Load, which the storage Load also goes through.
    bool loaded = false;
    bool siteBeforeLoad = false;

    ~Note() {
        if (site != nullptr) site->Release();
    }

    // One override serves both persist interfaces. The id it gives is what gets written at save
    // time and what leads back to NoteFactory at load time.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override {
        *clsid = kNoteClass;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE InitNew(IStorage*) override { return S_OK; }
    // Opens the "Note" stream and leaves the reading to the stream overload. If the stream is
    // missing, the error is passed on with `value` and `loaded` untouched.
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) override {
        IStream* stream = nullptr;
        HRESULT hr = storage->OpenStream(u"Note", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
        if (FAILED(hr)) return hr;
        hr = Load(stream);
        stream->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL) override {
        IStream* stream = nullptr;
        // STGM_CREATE replaces a "Note" stream that is already there, so the same storage can be
        // saved to again.
        HRESULT hr = storage->CreateStream(u"Note", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                           &stream);
        if (FAILED(hr)) return hr;
        hr = Save(stream, TRUE);
        stream->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override { return S_OK; }
    // `loaded` is set before reading, so a failed attempt counts as well. A stream may deliver
    // fewer bytes and still report success, hence the check of the count: 2 of 4 bytes gives
    // STG_E_READFAULT.
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override {
        loaded = true;
        ULONG read = 0;
        HRESULT hr = stream->Read(&value, sizeof value, &read);
        return FAILED(hr) ? hr : read == sizeof value ? S_OK : STG_E_READFAULT;
    }
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL) override {
        return stream->Write(&value, sizeof value, nullptr);
    }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override {
        size->QuadPart = sizeof value;
        return S_OK;
    }

    // ---- IOleObject: the site; the rest answers E_NOTIMPL as the test
    // needs none of it ----
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* clientSite) override {
        // The new site is counted before the old one is released, so being given the same site
        // twice can't destroy it in between. Null just lets go of the current one.
        if (clientSite != nullptr) clientSite->AddRef();
        if (site != nullptr) site->Release();
        site = clientSite;
        // Judged anew at each call: true if no load has begun yet, false for a site that arrives
        // after the data.
        siteBeforeLoad = !loaded;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** clientSite) override {
        *clientSite = site;
        // The caller gets a count of its own and must release it. Without a site the answer is
        // null with S_OK.
        if (site != nullptr) site->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    // This flag asks the loader to call SetClientSite before Load. The site test depends on it.
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override {
        *status = OLEMISC_SETCLIENTSITEFIRST;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }
};

// A container's site for one object; nothing is asked of it here.
class Site final : public platform::com::ComObject<IOleClientSite> {
public:
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
};

// Makes a new Note for each request, so a loaded object is never the one that was saved.
class NoteFactory final : public platform::com::ComObject<IClassFactory> {
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        // Note has no support for an outer object, so aggregation is refused before anything is
        // made.
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        auto* note = new Note;
        const HRESULT hr = note->QueryInterface(riid, ppv);
        // Drops the creation count. After a successful QueryInterface the caller's count remains;
        // after a failed one this destroys the note.
        note->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

class OlePersist : public ::testing::Test {
protected:
    void SetUp() override {
        // Insists on S_OK, so the thread must not have COM initialised already; S_FALSE would fail
        // here.
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        factory_ = new NoteFactory;
        // REGCLS_MULTIPLEUSE lets one registration serve any number of loads. The cookie is needed
        // to revoke it.
        ASSERT_EQ(CoRegisterClassObject(kNoteClass, factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
                  S_OK);
    }
    void TearDown() override {
        // Revoked while COM is still up, and before the test gives back its own count on the
        // factory.
        CoRevokeClassObject(cookie_);
        factory_->Release();
        CoUninitialize();
    }
    // A new compound file in memory.
    static void NewStorage(ILockBytes*& bytes, IStorage*& storage) {
        // The null handle makes the byte array allocate its own memory, and TRUE frees it with the
        // last release. An ASSERT only leaves this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
        ASSERT_EQ(
            StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
            S_OK);
    }

    NoteFactory* factory_ = nullptr;
    DWORD cookie_ = 0;
};

TEST_F(OlePersist, StorageRoundTripMakesTheClassAgain) {
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewStorage(bytes, storage));
    auto* note = new Note;
    note->value = 1234;
    ASSERT_EQ(OleSave(note, storage, FALSE), S_OK);
    // The saved note is gone before loading, so 1234 can only come back through the storage.
    note->Release();
    CLSID written{};
    ReadClassStg(storage, &written);
    EXPECT_TRUE(IsEqualCLSID(written, kNoteClass));

    IPersistStream* loaded = nullptr;
    ASSERT_EQ(OleLoad(storage, IID_IPersistStream, nullptr, reinterpret_cast<void**>(&loaded)), S_OK);
    // The cast goes from the very interface that was asked for, and works because the class object
    // lives in this process and hands out the real Note.
    EXPECT_EQ(static_cast<Note*>(loaded)->value, 1234);
    loaded->Release();

    // A storage of an unregistered class makes nothing.
    WriteClassStg(storage, CLSID_NULL);
    // A non-null start value, so the check below proves that the failing call cleared the pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(OleLoad(storage, IID_IUnknown, nullptr, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    storage->Release();
    bytes->Release();
}

// A save without a site, then a load with one: the new object must hold that site and must have
// got it before its Load ran.
TEST_F(OlePersist, LoadHandsTheSiteToTheOleObjectBeforeItsData) {
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewStorage(bytes, storage));
    auto* note = new Note;
    note->value = 55;
    ASSERT_EQ(OleSave(note, storage, FALSE), S_OK);
    note->Release();

    auto* site = new Site;
    IOleObject* loaded = nullptr;
    ASSERT_EQ(OleLoad(storage, IID_IOleObject, site, reinterpret_cast<void**>(&loaded)), S_OK);
    auto* object = static_cast<Note*>(loaded);
    EXPECT_EQ(object->value, 55);
    EXPECT_EQ(object->site, site);
    EXPECT_TRUE(object->siteBeforeLoad);
    IOleClientSite* asked = nullptr;
    ASSERT_EQ(loaded->GetClientSite(&asked), S_OK);
    EXPECT_EQ(asked, site);
    // Gives back the count GetClientSite added; the object keeps its own.
    asked->Release();
    loaded->Release();  // lets go of the site too
    site->Release();
    storage->Release();
    bytes->Release();
}

// The stream holds 16 bytes of class id and 4 of value, then 16 more for the null object. Each
// load continues where the last one stopped: at 0, at 20, and at 36, where the data ends.
TEST_F(OlePersist, StreamRoundTripWritesTheClassFirst) {
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    auto* note = new Note;
    note->value = -7;
    ASSERT_EQ(OleSaveToStream(note, stream), S_OK);
    note->Release();
    ASSERT_EQ(OleSaveToStream(nullptr, stream), S_OK);  // CLSID_NULL alone

    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    IPersistStorage* loaded = nullptr;
    // The object is read through IPersistStream, yet the caller may ask for any interface it has.
    ASSERT_EQ(OleLoadFromStream(stream, IID_IPersistStorage, reinterpret_cast<void**>(&loaded)), S_OK);
    EXPECT_EQ(static_cast<Note*>(loaded)->value, -7);
    loaded->Release();
    void* object = reinterpret_cast<void*>(1);
    // Reads the CLSID_NULL written for the null object, for which no class is registered.
    EXPECT_EQ(OleLoadFromStream(stream, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(FAILED(OleLoadFromStream(stream, IID_IUnknown, &object)));  // nothing more to read
    stream->Release();
}

}  // namespace
