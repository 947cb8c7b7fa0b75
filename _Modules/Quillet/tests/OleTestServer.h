// Test support: a small in-process OLE server, "QltTest.Swatch", whose
// objects are a colour swatch.  It draws itself filled with its colour,
// saves the colour in its storage (stream "Swatch"), loads it from a file
// of three bytes (red, green, blue; files "*.qsw" are registered for the
// class), gives its presentation as a metafile picture, and reports the
// extent it is given (2540 x 1270 HIMETRIC at first).  Its primary verb
// steps the colour and tells the container the view changed.
//
// The class object is registered with the process for in-process use, and
// the class's keys go into the test's own registry under HKEY_CLASSES_ROOT;
// a second class, "QltTest.Remote", names only a server in another process.
#pragma once

#include <ole2.h>
#include <olectl.h>

#include <platform/text.h>

#include <string>

// {6D3F1C2A-4B5E-4F60-9A1B-2C3D4E5F6071}
inline constexpr CLSID CLSID_QltTestSwatch = {0x6d3f1c2a, 0x4b5e, 0x4f60, {0x9a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71}};
// {6D3F1C2A-4B5E-4F60-9A1B-2C3D4E5F6072}
inline constexpr CLSID CLSID_QltTestRemote = {0x6d3f1c2a, 0x4b5e, 0x4f60, {0x9a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x72}};

// Shared record through which tests watch objects they don't hold a pointer to. Nothing in this
// header resets it, so counts carry on from one test to the next unless a test clears them or
// compares differences.
struct SwatchStats {
    // Raised by the constructor and lowered by the destructor. A value above the starting one
    // after a test has let go of its objects means that a reference is still held somewhere.
    int live = 0;
    int draws = 0;
    int verbs = 0;
    HDC lastDrawDC = nullptr;
    RECTL lastDrawRect{};
    std::u16string hostApp, hostObject;
    // Copied into each object as it is constructed, so a change here reaches only objects created
    // afterwards.
    SIZEL extent{2540, 1270};  // what new objects report
};
// Being inline, this is one instance for the whole program, even when several source files include
// the header.
inline SwatchStats g_swatch;

// One object answers for five interfaces and has a single reference count. Colour and extent are
// its whole saved state. It keeps references to at most one site, one OLE sink and one view sink,
// and gives them up in Drop when the last reference goes.
class SwatchObject final : public IOleObject, public IViewObject2, public IPersistStorage, public IDataObject,
                           public IPersistFile {
public:
    SwatchObject() { ++g_swatch.live; }
    virtual ~SwatchObject() {
        // Sinks and site are let go before the count falls, so live still includes this object
        // while their Release methods run.
        Drop();
        --g_swatch.live;
    }

    COLORREF colour = RGB(200, 30, 40);
    // The initial value is read at construction. SetExtent and the storage form of Load replace it
    // later, while loading from a file leaves it alone.
    SIZEL extent = g_swatch.extent;

    // ---- IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // The casts matter: with several base interfaces, each one sits at its own address inside
        // the object. IUnknown is always answered with the IOleObject base, because COM compares
        // IUnknown pointers to tell whether two interfaces belong to one object.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleObject)) *ppv = static_cast<IOleObject*>(this);
        else if (IsEqualIID(riid, IID_IViewObject) || IsEqualIID(riid, IID_IViewObject2))
            *ppv = static_cast<IViewObject2*>(this);
        else if (IsEqualIID(riid, IID_IPersistStorage) || IsEqualIID(riid, IID_IPersist))
            *ppv = static_cast<IPersistStorage*>(this);
        else if (IsEqualIID(riid, IID_IDataObject)) *ppv = static_cast<IDataObject*>(this);
        else if (IsEqualIID(riid, IID_IPersistFile)) *ppv = static_cast<IPersistFile*>(this);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // The count is copied to a local first, since refs_ no longer exists once the object has
    // deleted itself.
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // ---- IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override {
        // The new site gains its reference before the old one loses its own, so setting the same
        // site again can't bring its count to zero in between. A null site just detaches the
        // object.
        if (site) site->AddRef();
        if (site_) site_->Release();
        site_ = site;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** out) override {
        *out = site_;
        if (site_) site_->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR app, LPCOLESTR object) override {
        // A null name is stored as an empty string, since a std::u16string can't be assigned from
        // a null pointer.
        g_swatch.hostApp = app ? app : u"";
        g_swatch.hostObject = object ? object : u"";
        return S_OK;
    }
    // The save option is ignored and the container is not called back, so a changed colour reaches
    // storage only if the container calls Save itself.
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override {
        // OLEOBJ_S_INVALIDVERB is a success code, so a caller testing only FAILED won't notice
        // that the verb was refused. Refused verbs are not counted.
        if (verb != OLEIVERB_PRIMARY) return OLEOBJ_S_INVALIDVERB;
        ++g_swatch.verbs;
        // Rotates the three channels: (200, 30, 40) becomes (40, 200, 30), then (30, 40, 200), and
        // the third call brings the first colour back. A colour with three equal channels stays
        // the same.
        colour = RGB(GetBValue(colour), GetRValue(colour), GetGValue(colour));
        // The colour is changed before the notice goes out, so a container that redraws from
        // within the callback gets the new one. The index -1 stands for the whole content.
        if (viewSink_) viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* out) override {
        *out = CLSID_QltTestSwatch;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR* out) override {
        *out = nullptr;
        // Tells the caller to look the type name up in the registry, so no string is allocated
        // here.
        return OLE_S_USEREG;
    }
    // The aspect is not looked at: a size given for any aspect becomes the content extent that
    // GetExtent reports. No view notice is sent.
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL* size) override {
        extent = *size;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override {
        if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
        *size = extent;
        return S_OK;
    }
    // There is one slot, so a new sink replaces the earlier one, and the connection number is the
    // same each time. Unadvise therefore ignores the number it is given.
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* connection) override {
        if (oleSink_) oleSink_->Release();
        oleSink_ = sink;
        if (sink) sink->AddRef();
        *connection = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override {
        if (oleSink_) oleSink_->Release();
        oleSink_ = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override {
        *status = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // ---- IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds,
                                   LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override {
        // A missing device context or rectangle gets the same error as a wrong aspect, and none of
        // these refused calls changes the draw records.
        if (aspect != DVASPECT_CONTENT || !dc || !bounds) return DV_E_DVASPECT;
        ++g_swatch.draws;
        g_swatch.lastDrawDC = dc;
        g_swatch.lastDrawRect = *bounds;
        Paint(dc, RECT{bounds->left, bounds->top, bounds->right, bounds->bottom});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** out) override {
        *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    // Holds one sink, whatever aspect and flags come with it, and a null sink ends the notices.
    // This is the sink DoVerb calls, not the one given to Advise.
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink* sink) override {
        if (viewSink_) viewSink_->Release();
        viewSink_ = sink;
        if (sink) sink->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD*, DWORD*, IAdviseSink** out) override {
        *out = viewSink_;
        if (viewSink_) viewSink_->AddRef();
        return S_OK;
    }
    // IViewObject2 has its own GetExtent with more parameters. It forwards to the IOleObject one,
    // so both interfaces report the same size and refuse the same aspects.
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) override {
        return GetExtent(aspect, size);
    }

    // ---- IPersistStorage (and the class of IPersistFile)
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* out) override {
        *out = CLSID_QltTestSwatch;
        return S_OK;
    }
    // For this method S_OK means changed and S_FALSE unchanged, so a container that asks first
    // will save the object each time.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_OK; }
    // The storage is not kept and the defaults from construction stand. As no storage is held
    // between calls, SaveCompleted and HandsOffStorage have nothing to do.
    HRESULT STDMETHODCALLTYPE InitNew(IStorage*) override { return S_OK; }
    // Reads the three DWORDs Save wrote: colour, width, height. Both members are assigned only
    // after the full read succeeds, so a failed load leaves the object as it was.
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) override {
        IStream* stream = nullptr;
        HRESULT hr = storage->OpenStream(u"Swatch", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
        if (FAILED(hr)) return hr;
        DWORD value[3] = {};
        ULONG read = 0;
        hr = stream->Read(value, sizeof value, &read);
        stream->Release();
        // A stream that ends early can still report success, so the byte count is checked too:
        // anything short of 12 bytes is a read fault.
        if (FAILED(hr) || read != sizeof value) return STG_E_READFAULT;
        colour = value[0];
        extent = SIZEL{static_cast<LONG>(value[1]), static_cast<LONG>(value[2])};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL) override {
        IStream* stream = nullptr;
        // STGM_CREATE replaces a stream left by an earlier save, so saving twice into one storage
        // works. Streams inside a storage have to be opened for exclusive sharing.
        HRESULT hr = storage->CreateStream(u"Swatch", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
        if (FAILED(hr)) return hr;
        // For a new object with the default extent the values are 0x00281EC8, 2540 and 1270, as a
        // COLORREF keeps red in its lowest byte.
        DWORD value[3] = {colour, static_cast<DWORD>(extent.cx), static_cast<DWORD>(extent.cy)};
        hr = stream->Write(value, sizeof value, nullptr);
        stream->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override { return S_OK; }

    // ---- IPersistFile
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR name, DWORD) override {
        const std::string path = platform::Utf16ToAnsi(name ? name : u"");
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // Whatever stopped the file from opening, the caller is told that it was not found.
        if (file == INVALID_HANDLE_VALUE) return STG_E_FILENOTFOUND;
        unsigned char rgb[3] = {};
        DWORD read = 0;
        const BOOL ok = ReadFile(file, rgb, 3, &read, nullptr);
        CloseHandle(file);
        // A file shorter than three bytes is refused and the colour kept; bytes after the third
        // are never read.
        if (!ok || read != 3) return STG_E_READFAULT;
        colour = RGB(rgb[0], rgb[1], rgb[2]);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }

    // ---- IDataObject: the content as a metafile picture
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) return E_INVALIDARG;
        // tymed is a set of flags, so a caller may offer several media as long as the metafile
        // picture is among them.
        if (format->cfFormat != CF_METAFILEPICT || !(format->tymed & TYMED_MFPICT)) return DV_E_FORMATETC;
        HDC meta = CreateMetaFileA(nullptr);
        if (!meta) return E_OUTOFMEMORY;
        Paint(meta, RECT{0, 0, 100, 50});
        // Closing ends the recording and uses up the device context, leaving only the metafile
        // handle to pass on.
        HMETAFILE metafile = CloseMetaFile(meta);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
        auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
        *picture = METAFILEPICT{MM_ANISOTROPIC, extent.cx, extent.cy, metafile};
        GlobalUnlock(block);
        medium->tymed = TYMED_MFPICT;
        medium->hMetaFilePict = block;
        // With no release object named, the receiver owns the result, and ReleaseStgMedium frees
        // both the metafile and the block that holds it.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        return format && format->cfFormat == CF_METAFILEPICT ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        // Clearing the device pointer keeps a caller from using or freeing a leftover value, even
        // though the call itself fails.
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override {
        *out = nullptr;
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    // Shared by Draw and GetData, so screen and metafile show the same fill. FillRect leaves out
    // the right and bottom edges of the rectangle.
    void Paint(HDC dc, const RECT& rect) const {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    void Drop() {
        if (site_) site_->Release();
        if (oleSink_) oleSink_->Release();
        if (viewSink_) viewSink_->Release();
        site_ = nullptr;
        oleSink_ = viewSink_ = nullptr;
    }

    // A new object starts with one reference that belongs to whoever created it. The count is a
    // plain integer, so an object must stay on one thread.
    ULONG refs_ = 1;
    IOleClientSite* site_ = nullptr;
    IAdviseSink* oleSink_ = nullptr;
    IAdviseSink* viewSink_ = nullptr;
};

// Lives as a member of SwatchServer and is never deleted through COM, so AddRef and Release return
// fixed numbers and QueryInterface hands out the pointer without counting.
class SwatchFactory final : public IClassFactory {
public:
    virtual ~SwatchFactory() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        // An outer object is refused because SwatchObject has no separate inner IUnknown to
        // aggregate.
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* object = new SwatchObject();
        HRESULT hr = object->QueryInterface(riid, ppv);
        // Gives up the creation reference. After a successful query the count goes from 2 to 1,
        // which is the caller's; after a failed one it goes from 1 to 0 and the object deletes
        // itself.
        object->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// Registers the swatch class with the process and its keys in the current
// registry; Unregister takes the class object back.
class SwatchServer {
public:
    // Registers the class object first, then writes the keys, stopping at the first that fails. On
    // a false result the class object may already be registered, so Unregister is still needed.
    // COM is given the address of factory_, so this object must stay in place until then.
    bool Register() {
        if (FAILED(CoRegisterClassObject(CLSID_QltTestSwatch, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                         &cookie_)))
            return false;
        const char* swatch = "{6D3F1C2A-4B5E-4F60-9A1B-2C3D4E5F6071}";
        const char* remote = "{6D3F1C2A-4B5E-4F60-9A1B-2C3D4E5F6072}";
        return Set("QltTest.Swatch\\CLSID", swatch) && Set(std::string("CLSID\\") + swatch + "\\ProgID", "QltTest.Swatch") &&
               Set(".qsw", "QltTest.Swatch") && Set("QltTest.Remote\\CLSID", remote) &&
               Set(std::string("CLSID\\") + remote + "\\LocalServer32", "/nonexistent/remote-server");
    }
    // The cookie is zeroed after use, so a second call, or one without a registration, does
    // nothing. The registry keys stay behind.
    void Unregister() {
        if (cookie_) CoRevokeClassObject(cookie_);
        cookie_ = 0;
    }

private:
    // Writes the default value of the key, creating the key when it is not there yet.
    static bool Set(const std::string& key, const char* value) {
        return RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value, static_cast<DWORD>(std::strlen(value))) ==
               ERROR_SUCCESS;
    }
    SwatchFactory factory_;
    DWORD cookie_ = 0;
};
