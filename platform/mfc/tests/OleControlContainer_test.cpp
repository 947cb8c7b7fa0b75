// The control container: a small windowed control written here on the
// layer's COM base (the container's view of a control is only its OLE
// interfaces), placed with CWnd::CreateControl in a dialog and driven
// through the CWnd, its events and notifications handled by sink maps.
#include <afxocc.h>
#include <afxdlgs.h>
#include <coml2api.h>
#include <platform/com/ComObject.h>
#include <platform/registry_testing.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "../DialogTemplateWriter.h"
#include "AfxThrow.h"

namespace {

// {5E2A7C10-3B4D-4E6F-8A9B-0C1D2E3F4A51}
constexpr CLSID CLSID_StandIn = {0x5e2a7c10, 0x3b4d, 0x4e6f, {0x8a, 0x9b, 0x0c, 0x1d, 0x2e, 0x3f, 0x4a, 0x51}};
// {5E2A7C11-3B4D-4E6F-8A9B-0C1D2E3F4A51}
constexpr IID DIID_StandInEvents = {0x5e2a7c11, 0x3b4d, 0x4e6f, {0x8a, 0x9b, 0x0c, 0x1d, 0x2e, 0x3f, 0x4a, 0x51}};

constexpr DISPID kDispValue = 1;   // long, notifies
constexpr DISPID kDispLabel = 2;   // BSTR
constexpr DISPID kDispBump = 3;    // long Bump(long by)
constexpr DISPID kEventKeyPress = DISPID_KEYPRESS;  // (short* key)
constexpr DISPID kEventDone = 7;   // ()

constexpr UINT IDC_FIRST = 101;
constexpr UINT IDC_SECOND = 102;

// One connection point holding its sinks.
class Point final : public platform::com::ComObject<IConnectionPoint> {
public:
    Point(IConnectionPointContainer* owner, REFIID iid) : owner_(owner), iid_(iid) {}
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIID) override {
        *pIID = iid_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** pp) override {
        *pp = owner_;
        owner_->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override {
        IUnknown* sink = nullptr;
        if (FAILED(pUnkSink->QueryInterface(iid_, reinterpret_cast<void**>(&sink)))) return CONNECT_E_CANNOTCONNECT;
        sinks.push_back(sink);
        *pdwCookie = static_cast<DWORD>(sinks.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwCookie) override {
        if (dwCookie == 0 || dwCookie > sinks.size() || sinks[dwCookie - 1] == nullptr) return CONNECT_E_NOCONNECTION;
        sinks[dwCookie - 1]->Release();
        sinks[dwCookie - 1] = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }
    std::vector<IUnknown*> sinks;

private:
    IConnectionPointContainer* owner_;
    IID iid_;
};

// The stand-in control.
class StandIn final
    : public platform::com::ComObject<IOleObject, IOleInPlaceObject, IOleInPlaceActiveObject, IOleControl,
                                      IDispatch, IConnectionPointContainer, IProvideClassInfo2, IPersistStreamInit,
                                      IPersistStorage> {
public:
    static inline std::vector<StandIn*> live;
    StandIn() { live.push_back(this); }
    ~StandIn() override {
        std::erase(live, this);
        events->Release();
        notify->Release();
    }

    // Fires KeyPress with a by-reference key; what the container left in it.
    SHORT FireKeyPress(SHORT key) {
        VARIANT arg;
        VariantInit(&arg);
        arg.vt = VT_I2 | VT_BYREF;
        arg.piVal = &key;
        DISPPARAMS params{&arg, nullptr, 1, 0};
        Fire(kEventKeyPress, params);
        return key;
    }
    void FireDone() {
        DISPPARAMS params{nullptr, nullptr, 0, 0};
        Fire(kEventDone, params);
    }
    // An ambient property through the client site's IDispatch.
    VARIANT Ambient(DISPID dispid) {
        VARIANT result;
        VariantInit(&result);
        IDispatch* ambients = nullptr;
        if (site && SUCCEEDED(site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambients)))) {
            DISPPARAMS none{nullptr, nullptr, 0, 0};
            ambientResult = ambients->Invoke(dispid, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
            ambients->Release();
        }
        return result;
    }
    IDispatch* Extended() {
        IOleControlSite* controlSite = nullptr;
        IDispatch* extended = nullptr;
        if (site && SUCCEEDED(site->QueryInterface(IID_IOleControlSite, reinterpret_cast<void**>(&controlSite)))) {
            controlSite->GetExtendedControl(&extended);
            controlSite->Release();
        }
        return extended;
    }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pClientSite) override {
        if (pClientSite) pClientSite->AddRef();
        if (site) site->Release();
        site = pClientSite;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** pp) override {
        *pp = site;
        if (site) site->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override {
        closed = true;
        InPlaceDeactivate();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG iVerb, LPMSG, IOleClientSite*, LONG, HWND hwndParent, LPCRECT) override {
        if (iVerb != OLEIVERB_INPLACEACTIVATE && iVerb != OLEIVERB_UIACTIVATE) return OLEOBJ_S_INVALIDVERB;
        if (hwnd == nullptr) {
            IOleInPlaceSite* ip = nullptr;
            if (!site || FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&ip)))) return E_FAIL;
            if (ip->CanInPlaceActivate() != S_OK) {
                ip->Release();
                return E_FAIL;
            }
            ip->OnInPlaceActivate();
            IOleInPlaceFrame* frame = nullptr;
            IOleInPlaceUIWindow* doc = nullptr;
            RECT pos{}, clip{};
            OLEINPLACEFRAMEINFO info{};
            info.cb = sizeof info;
            ip->GetWindowContext(&frame, &doc, &pos, &clip, &info);
            if (frame) frame->Release();
            if (doc) doc->Release();
            HWND parent = nullptr;
            ip->GetWindow(&parent);
            ip->Release();
            if (parent != hwndParent) return E_FAIL;
            hwnd = ::CreateWindowExA(0, "Static", "stand-in", WS_CHILD | WS_VISIBLE, pos.left, pos.top,
                                     pos.right - pos.left, pos.bottom - pos.top, parent, nullptr, nullptr, nullptr);
        }
        return hwnd ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* p) override {
        *p = CLSID_StandIn;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL* psizel) override {
        extent = *psizel;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL* psizel) override {
        *psizel = extent;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* p) override {
        *p = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override {
        *phwnd = hwnd;
        return hwnd ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override {
        if (hwnd == nullptr) return S_OK;
        ::DestroyWindow(hwnd);
        hwnd = nullptr;
        IOleInPlaceSite* ip = nullptr;
        if (site && SUCCEEDED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&ip)))) {
            ip->OnInPlaceDeactivate();
            ip->Release();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT pos, LPCRECT) override {
        rects.push_back(*pos);
        ::MoveWindow(hwnd, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }

    // IOleInPlaceActiveObject: F2 is the control's own key.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG lpmsg) override {
        if (lpmsg->message != WM_KEYDOWN || lpmsg->wParam != VK_F2) return S_FALSE;
        ++accelerators;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* pCI) override {
        pCI->hAccel = nullptr;
        pCI->cAccel = 0;
        pCI->dwFlags = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID dispid) override {
        ambientChanges.push_back(dispid);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return S_OK; }

    // IDispatch: Value, Label, Bump.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* p) override {
        *p = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
        const CString name(names[0]);
        ids[0] = name == "Value" ? kDispValue : name == "Label" ? kDispLabel : name == "Bump" ? kDispBump : DISPID_UNKNOWN;
        return ids[0] == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
        VARIANT v;
        VariantInit(&v);
        switch (id) {
        case kDispValue:
            if (put) {
                if (FAILED(VariantChangeType(&v, &p->rgvarg[0], 0, VT_I4))) return DISP_E_TYPEMISMATCH;
                if (Notify(true, kDispValue) == S_FALSE) return S_OK;  // the container refused
                value = v.lVal;
                Notify(false, kDispValue);
            } else if (result) {
                result->vt = VT_I4;
                result->lVal = value;
            }
            return S_OK;
        case kDispLabel:
            if (put) {
                if (FAILED(VariantChangeType(&v, &p->rgvarg[0], 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
                label = CString(v.bstrVal);
                VariantClear(&v);
            } else if (result) {
                result->vt = VT_BSTR;
                result->bstrVal = label.AllocSysString();
            }
            return S_OK;
        case kDispBump:
            if (p->cArgs != 1) return DISP_E_BADPARAMCOUNT;
            if (FAILED(VariantChangeType(&v, &p->rgvarg[0], 0, VT_I4))) return DISP_E_TYPEMISMATCH;
            value += v.lVal;
            if (result) {
                result->vt = VT_I4;
                result->lVal = value;
            }
            return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override {
        Point* point = IsEqualIID(riid, DIID_StandInEvents) ? events : IsEqualIID(riid, IID_IPropertyNotifySink) ? notify : nullptr;
        *ppCP = point;
        if (!point) return CONNECT_E_NOCONNECTION;
        point->AddRef();
        return S_OK;
    }

    // IProvideClassInfo2
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** pp) override {
        *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* pGUID) override {
        if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
        *pGUID = DIID_StandInEvents;
        return S_OK;
    }

    // IPersistStreamInit: the value, as four bytes.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* p) override {
        *p = CLSID_StandIn;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(IStream* pStm) override {
        ULONG read = 0;
        const HRESULT hr = pStm->Read(&value, sizeof value, &read);
        loaded = SUCCEEDED(hr) && read == sizeof value;
        return loaded ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE Save(IStream* pStm, BOOL) override { return pStm->Write(&value, sizeof value, nullptr); }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* p) override {
        p->QuadPart = sizeof value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InitNew() override {
        initialised = true;
        return S_OK;
    }

    // IPersistStorage: the value in a stream "Value" of the storage.
    HRESULT STDMETHODCALLTYPE InitNew(IStorage*) override {
        initialised = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Load(IStorage* pStg) override {
        IStream* stream = nullptr;
        if (FAILED(pStg->OpenStream(u"Value", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) return E_FAIL;
        const HRESULT hr = Load(stream);
        stream->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Save(IStorage*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override { return S_OK; }

    IOleClientSite* site = nullptr;
    HWND hwnd = nullptr;
    SIZEL extent{2540, 1270};  // an inch by half an inch
    LONG value = 0;
    CString label;
    bool initialised = false, loaded = false, closed = false;
    HRESULT ambientResult = S_OK;
    int accelerators = 0;
    std::vector<RECT> rects;
    std::vector<DISPID> ambientChanges;
    Point* events = new Point(this, DIID_StandInEvents);
    Point* notify = new Point(this, IID_IPropertyNotifySink);

private:
    void Fire(DISPID dispid, DISPPARAMS& params) {
        for (IUnknown* sink : events->sinks)
            if (sink) static_cast<IDispatch*>(sink)->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    }
    HRESULT Notify(bool request, DISPID dispid) {
        HRESULT hr = S_OK;
        for (IUnknown* sink : notify->sinks) {
            if (!sink) continue;
            auto* n = static_cast<IPropertyNotifySink*>(sink);
            const HRESULT one = request ? n->OnRequestEdit(dispid) : n->OnChanged(dispid);
            if (one == S_FALSE) hr = S_FALSE;
        }
        return hr;
    }
    void Unreferenced() override {
        if (site) site->Release();
        site = nullptr;
        delete this;
    }
};

class StandInFactory final : public platform::com::ComObject<IClassFactory> {
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* control = new StandIn;
        const HRESULT hr = control->QueryInterface(riid, ppv);
        control->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// A dialog holding two stand-ins, made in OnInitDialog, with sink maps.
class CHostDlg : public CDialog {
public:
    CWnd m_first, m_second;
    BOOL m_bCreated = FALSE;
    SHORT m_keyReplacement = 'X';
    BOOL m_bHandleKey = TRUE;
    std::vector<UINT> m_done;
    std::vector<DISPID> m_changed;
    int m_requests = 0;
    BOOL m_bRefuseEdit = FALSE;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_bCreated = m_first.CreateControl(CLSID_StandIn, "first", WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 110, 40),
                                           this, IDC_FIRST) &&
                     m_second.CreateControl(CLSID_StandIn, nullptr, WS_VISIBLE, CRect(10, 50, 110, 80), this,
                                            IDC_SECOND);
        return TRUE;
    }
    BOOL OnKeyPress(short* pKey) {
        if (!m_bHandleKey) return FALSE;
        *pKey = m_keyReplacement;
        return TRUE;
    }
    void OnDone(UINT nID) { m_done.push_back(nID); }
    BOOL OnRequestEdit(BOOL* pbReadOnly) {
        ++m_requests;
        *pbReadOnly = m_bRefuseEdit;
        return TRUE;
    }
    BOOL OnValueChanged() {
        m_changed.push_back(kDispValue);
        return TRUE;
    }
    DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CHostDlg, CDialog)
ON_EVENT(CHostDlg, IDC_FIRST, DISPID_KEYPRESS, OnKeyPress, VTS_PI2)
ON_EVENT_RANGE(CHostDlg, IDC_FIRST, IDC_SECOND, kEventDone, OnDone, VTS_NONE)
ON_PROPNOTIFY(CHostDlg, IDC_FIRST, kDispValue, OnRequestEdit, OnValueChanged)
END_EVENTSINK_MAP()

// A control's own CWnd class seeing its events first.
class CReflectingWnd : public CWnd {
public:
    BOOL m_bTake = FALSE;
    int m_seen = 0;
    BOOL OnKeyPressReflect(short* pKey) {
        ++m_seen;
        if (m_bTake) *pKey = 'R';
        return m_bTake;
    }
    DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CReflectingWnd, CWnd)
ON_EVENT_REFLECT(CReflectingWnd, DISPID_KEYPRESS, OnKeyPressReflect, VTS_PI2)
END_EVENTSINK_MAP()

std::vector<BYTE> EmptyDialogTemplate() {
    platform::mfc::DialogTemplateWriter w;
    w.Header(WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 200, 120, "Host", 8, "MS Shell Dlg");
    return w.Take();
}

class OleControlContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("cvdesk-occ-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ::setenv("CVDESK_REGISTRY_DIR", dir_.c_str(), 1);
        PlatformRegistryReset();
        ASSERT_TRUE(AfxOleInit());
        AfxEnableControlContainer();
        factory_ = new StandInFactory;
        ASSERT_EQ(CoRegisterClassObject(CLSID_StandIn, factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_), S_OK);
        templ_ = EmptyDialogTemplate();
    }
    void TearDown() override {
        CoRevokeClassObject(cookie_);
        factory_->Release();
        AfxOleTerm();
        PlatformRegistryReset();
        ::unsetenv("CVDESK_REGISTRY_DIR");
        std::filesystem::remove_all(dir_);
        EXPECT_TRUE(StandIn::live.empty()) << "every control was released";
    }
    bool Open(CDialog& dlg) { return dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(templ_.data()), nullptr, nullptr); }
    static StandIn* ControlOf(CWnd& wnd) {
        for (StandIn* c : StandIn::live)
            if (c->hwnd == wnd.GetSafeHwnd()) return c;
        return nullptr;
    }

    std::filesystem::path dir_;
    StandInFactory* factory_ = nullptr;
    DWORD cookie_ = 0;
    std::vector<BYTE> templ_;
};

TEST_F(OleControlContainerTest, CreateControlInOnInitDialogPlacesTwoControlsAsChildWindows) {
    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    ASSERT_TRUE(dlg.m_bCreated);
    ASSERT_EQ(StandIn::live.size(), 2u);
    for (CWnd* wnd : {&dlg.m_first, &dlg.m_second}) {
        StandIn* control = ControlOf(*wnd);
        ASSERT_NE(control, nullptr) << "GetSafeHwnd answers the control's own window";
        EXPECT_EQ(::GetParent(control->hwnd), dlg.m_hWnd);
        EXPECT_TRUE(control->initialised) << "a new control is initialised through IPersistStreamInit::InitNew";
        EXPECT_EQ(wnd->GetControlUnknown() != nullptr, true);
    }
    EXPECT_EQ(::GetDlgCtrlID(dlg.m_first.m_hWnd), static_cast<int>(IDC_FIRST));
    EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_SECOND), dlg.m_second.m_hWnd);
    CRect rect;
    ::GetWindowRect(dlg.m_first.m_hWnd, &rect);
    dlg.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(10, 10, 110, 40));
    EXPECT_TRUE(dlg.m_first.GetStyle() & WS_TABSTOP);
    ASSERT_NE(dlg.m_pCtrlCont, nullptr);
    EXPECT_EQ(dlg.m_pCtrlCont->GetSites().size(), 2u);
    // The controls find each other through their container.
    IOleContainer* container = nullptr;
    ASSERT_EQ(ControlOf(dlg.m_first)->site->GetContainer(&container), S_OK);
    IEnumUnknown* objects = nullptr;
    ASSERT_EQ(container->EnumObjects(OLECONTF_EMBEDDINGS, &objects), S_OK);
    IUnknown* found[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(objects->Next(3, found, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(found[0], dlg.m_first.GetControlUnknown());
    EXPECT_EQ(found[1], dlg.m_second.GetControlUnknown());
    for (ULONG i = 0; i < fetched; ++i) found[i]->Release();
    objects->Release();
    container->Release();
    EXPECT_EQ(dlg.m_pCtrlCont->FindItem(IDC_SECOND), dlg.m_second.m_pCtrlSite);

    dlg.DestroyWindow();
    EXPECT_TRUE(StandIn::live.empty()) << "the dialog's end closes and releases its controls";
    EXPECT_EQ(dlg.m_first.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_first.m_pCtrlSite, nullptr);
}

TEST_F(OleControlContainerTest, PropertiesAndMethodsGoThroughTheWindowObject) {
    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    dlg.m_first.SetProperty(kDispValue, VT_I4, 41L);
    LONG value = 0;
    dlg.m_first.GetProperty(kDispValue, VT_I4, &value);
    EXPECT_EQ(value, 41);
    LONG bumped = 0;
    dlg.m_first.InvokeHelper(kDispBump, DISPATCH_METHOD, VT_I4, &bumped, reinterpret_cast<const BYTE*>(VTS_I4), 9L);
    EXPECT_EQ(bumped, 50);
    CString label;
    dlg.m_second.SetProperty(kDispLabel, VT_BSTR, "second label");
    dlg.m_second.GetProperty(kDispLabel, VT_BSTR, &label);
    EXPECT_EQ(label, "second label");
    EXPECT_EQ(ControlOf(dlg.m_second)->value, 0) << "each control keeps its own state";
    // A member the control does not have, and a window that is no control.
    EXPECT_AFX_THROW(dlg.m_first.GetProperty(99, VT_I4, &value), COleException);
    CWnd plain;
    EXPECT_AFX_THROW(plain.GetProperty(kDispValue, VT_I4, &value), COleException);
    EXPECT_EQ(plain.GetControlUnknown(), nullptr);
    EXPECT_FALSE(dlg.m_first.m_pCtrlSite->SafeGetProperty(99, VT_I4, &value));
    dlg.DestroyWindow();
}

TEST_F(OleControlContainerTest, ByReferenceEventArgumentChangedByTheHandlerReachesTheControl) {
    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    StandIn* first = ControlOf(dlg.m_first);
    EXPECT_EQ(first->FireKeyPress('a'), 'X');
    dlg.m_bHandleKey = FALSE;
    EXPECT_EQ(first->FireKeyPress('b'), 'b') << "a handler returning FALSE changes nothing";
    // The second control has no KeyPress entry; both share the range entry.
    EXPECT_EQ(ControlOf(dlg.m_second)->FireKeyPress('c'), 'c');
    first->FireDone();
    ControlOf(dlg.m_second)->FireDone();
    EXPECT_EQ(dlg.m_done, (std::vector<UINT>{IDC_FIRST, IDC_SECOND}));
    dlg.DestroyWindow();
}

TEST_F(OleControlContainerTest, ReflectedEventsReachTheControlsOwnWindowObjectFirst) {
    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    CReflectingWnd reflecting;
    ASSERT_TRUE(reflecting.CreateControl(CLSID_StandIn, nullptr, WS_VISIBLE, CRect(0, 0, 20, 20), &dlg, IDC_FIRST + 50));
    StandIn* control = ControlOf(reflecting);
    ASSERT_NE(control, nullptr);
    reflecting.m_bTake = TRUE;
    EXPECT_EQ(control->FireKeyPress('k'), 'R');
    reflecting.m_bTake = FALSE;
    EXPECT_EQ(control->FireKeyPress('k'), 'k') << "not taken: the dialog has no entry for this id";
    EXPECT_EQ(reflecting.m_seen, 2);
    // The first control's events are not reflected to another window.
    EXPECT_EQ(ControlOf(dlg.m_first)->FireKeyPress('z'), 'X');
    EXPECT_EQ(reflecting.m_seen, 2);
    ASSERT_TRUE(reflecting.DestroyWindow());
    EXPECT_EQ(StandIn::live.size(), 2u) << "DestroyWindow closes and releases that one control";
    EXPECT_EQ(dlg.m_pCtrlCont->GetSites().size(), 2u);
    dlg.DestroyWindow();
}

TEST_F(OleControlContainerTest, PropertyNotificationsReachOnPropNotifyHandlers) {
    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    dlg.m_first.SetProperty(kDispValue, VT_I4, 5L);
    EXPECT_EQ(dlg.m_requests, 1);
    EXPECT_EQ(dlg.m_changed.size(), 1u);
    dlg.m_bRefuseEdit = TRUE;
    dlg.m_first.SetProperty(kDispValue, VT_I4, 6L);
    EXPECT_EQ(ControlOf(dlg.m_first)->value, 5) << "the read-only answer refuses the change";
    EXPECT_EQ(dlg.m_changed.size(), 1u);
    dlg.m_second.SetProperty(kDispValue, VT_I4, 7L);
    EXPECT_EQ(dlg.m_requests, 2) << "the entry names the first control only";
    dlg.DestroyWindow();
}

TEST_F(OleControlContainerTest, AmbientPropertiesComeFromTheContainer) {
    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    StandIn* first = ControlOf(dlg.m_first);
    struct Case {
        DISPID dispid;
        VARTYPE vt;
        LONG expected;  // a boolean as 0 or 1
    };
    const Case cases[] = {
        {DISPID_AMBIENT_USERMODE, VT_BOOL, 1},
        {DISPID_AMBIENT_MESSAGEREFLECT, VT_BOOL, 1},
        {DISPID_AMBIENT_SHOWGRABHANDLES, VT_BOOL, 0},
        {DISPID_AMBIENT_SHOWHATCHING, VT_BOOL, 0},
        {DISPID_AMBIENT_BACKCOLOR, VT_I4, static_cast<LONG>(0x80000000 | COLOR_BTNFACE)},
        {DISPID_AMBIENT_FORECOLOR, VT_I4, static_cast<LONG>(0x80000000 | COLOR_BTNTEXT)},
        {DISPID_AMBIENT_LOCALEID, VT_I4, static_cast<LONG>(::GetUserDefaultLCID())},
    };
    for (const Case& c : cases) {
        VARIANT v = first->Ambient(c.dispid);
        ASSERT_EQ(v.vt, c.vt) << c.dispid;
        EXPECT_EQ(c.vt == VT_BOOL ? LONG(v.boolVal != VARIANT_FALSE) : v.lVal, c.expected) << c.dispid;
    }
    VARIANT name = first->Ambient(DISPID_AMBIENT_DISPLAYNAME);
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_EQ(CString(name.bstrVal), "first");
    VariantClear(&name);
    // The font is the dialog's.
    VARIANT font = first->Ambient(DISPID_AMBIENT_FONT);
    ASSERT_EQ(font.vt, VT_DISPATCH);
    IFont* pFont = nullptr;
    ASSERT_EQ(font.pdispVal->QueryInterface(IID_IFont, reinterpret_cast<void**>(&pFont)), S_OK);
    LOGFONTA lf{};
    ::GetObjectA(reinterpret_cast<HFONT>(dlg.SendMessage(WM_GETFONT)), sizeof lf, &lf);
    BSTR face = nullptr;
    pFont->get_Name(&face);
    EXPECT_EQ(CString(face), lf.lfFaceName);
    SysFreeString(face);
    pFont->Release();
    VariantClear(&font);
    VARIANT unknown = first->Ambient(12345);
    EXPECT_EQ(first->ambientResult, DISP_E_MEMBERNOTFOUND);
    VariantClear(&unknown);

    dlg.m_pCtrlCont->SetAmbientColors(RGB(1, 2, 3), static_cast<COLORREF>(0x80000000 | COLOR_BTNTEXT));
    EXPECT_EQ(first->ambientChanges, (std::vector<DISPID>{DISPID_AMBIENT_BACKCOLOR}));
    EXPECT_EQ(first->Ambient(DISPID_AMBIENT_BACKCOLOR).lVal, static_cast<LONG>(RGB(1, 2, 3)));
    dlg.DestroyWindow();
}

TEST_F(OleControlContainerTest, ExtendedControlKeepsContainerPropertiesAndPassesTheRestOn) {
    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    StandIn* first = ControlOf(dlg.m_first);
    COleDispatchDriver extended(first->Extended());
    ASSERT_NE(extended.m_lpDispatch, nullptr);
    auto idOf = [&](const char16_t* name) {
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        extended.m_lpDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
        return id;
    };
    const DISPID dataChanged = idOf(u"DataChanged");
    BOOL flag = TRUE;
    extended.GetProperty(dataChanged, VT_BOOL, &flag);
    EXPECT_FALSE(flag);
    extended.SetProperty(dataChanged, VT_BOOL, TRUE);
    extended.GetProperty(dataChanged, VT_BOOL, &flag);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(dlg.m_first.m_pCtrlSite->m_bDataChanged);

    LONG left = 0, width = 0;
    extended.GetProperty(idOf(u"Left"), VT_I4, &left);
    extended.GetProperty(idOf(u"Width"), VT_I4, &width);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(width, 100);
    extended.SetProperty(idOf(u"Left"), VT_I4, 30L);
    CRect rect;
    ::GetWindowRect(dlg.m_first.m_hWnd, &rect);
    dlg.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(30, 10, 130, 40)) << "moving through the extended control moves the control";
    ASSERT_FALSE(first->rects.empty());
    EXPECT_EQ(CRect(first->rects.back()), rect) << "the control hears its new place";

    CString name;
    extended.GetProperty(idOf(u"Name"), VT_BSTR, &name);
    EXPECT_EQ(name, "first");
    extended.SetProperty(idOf(u"Visible"), VT_BOOL, FALSE);
    EXPECT_FALSE(::IsWindowVisible(dlg.m_first.m_hWnd));
    // Every other name is the control's.
    extended.SetProperty(idOf(u"Value"), VT_I4, 12L);
    EXPECT_EQ(first->value, 12);
    EXPECT_EQ(idOf(u"NoSuchMember"), DISPID_UNKNOWN);
    extended.ReleaseDispatch();
    dlg.DestroyWindow();
}

TEST_F(OleControlContainerTest, MovingShowingAndEnablingTheWindowObjectGoThroughTheSite) {
    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    StandIn* second = ControlOf(dlg.m_second);
    second->rects.clear();
    dlg.m_second.MoveWindow(5, 6, 50, 20);
    ASSERT_EQ(second->rects.size(), 1u);
    EXPECT_EQ(CRect(second->rects[0]), CRect(5, 6, 55, 26));
    EXPECT_EQ(second->extent.cx, MulDiv(50, 2540, 96));
    dlg.m_second.SetWindowPos(nullptr, 7, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(CRect(second->rects.back()), CRect(7, 8, 57, 28));
    dlg.m_second.ShowWindow(SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(second->hwnd));
    dlg.m_second.EnableWindow(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(second->hwnd));
    dlg.DestroyWindow();
}

TEST_F(OleControlContainerTest, FocusGivenToTheContainerGoesBackToTheControlThatHadIt) {
    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    dlg.ShowWindow(SW_SHOW);
    StandIn* second = ControlOf(dlg.m_second);
    IOleControlSite* site = nullptr;
    ASSERT_EQ(second->site->QueryInterface(IID_IOleControlSite, reinterpret_cast<void**>(&site)), S_OK);
    site->OnFocus(TRUE);
    EXPECT_EQ(dlg.m_pCtrlCont->m_pSiteFocus, dlg.m_second.m_pCtrlSite);
    ::SetFocus(dlg.m_hWnd);
    EXPECT_EQ(::GetFocus(), second->hwnd);
    site->OnFocus(FALSE);
    EXPECT_EQ(dlg.m_pCtrlCont->m_pSiteFocus, nullptr);
    site->Release();
    dlg.DestroyWindow();
}

TEST_F(OleControlContainerTest, TheFocusControlSeesItsKeysBeforeTheDialogManager) {
    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    StandIn* first = ControlOf(dlg.m_first);
    MSG own{first->hwnd, WM_KEYDOWN, VK_F2, 0, 0, {0, 0}};
    EXPECT_TRUE(dlg.PreTranslateMessage(&own));
    MSG other{first->hwnd, WM_KEYDOWN, VK_F3, 0, 0, {0, 0}};
    dlg.PreTranslateMessage(&other);
    MSG elsewhere{dlg.m_hWnd, WM_KEYDOWN, VK_F2, 0, 0, {0, 0}};
    dlg.PreTranslateMessage(&elsewhere);
    EXPECT_EQ(first->accelerators, 1) << "only a key for the control's own window reaches it";
    dlg.DestroyWindow();
}

// A container's wrapper that takes right-button releases for itself.
class CTranslatingWnd : public CWnd {
public:
    std::vector<UINT> m_seen;
    BOOL PreTranslateMessage(MSG* pMsg) override {
        m_seen.push_back(pMsg->message);
        return pMsg->message == WM_RBUTTONUP;
    }
};

TEST_F(OleControlContainerTest, TheContainersWrapperPreTranslatesMessagesForItsControlsWindow) {
    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    CTranslatingWnd wrapper;
    ASSERT_TRUE(wrapper.CreateControl(CLSID_StandIn, nullptr, WS_VISIBLE, CRect(0, 0, 20, 20), &dlg, IDC_FIRST + 60));
    MSG rbutton{wrapper.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(3, 4), 0, {0, 0}};
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(dlg.m_hWnd, &rbutton)) << "the wrapper handled it";
    MSG key{wrapper.m_hWnd, WM_KEYDOWN, VK_F3, 0, 0, {0, 0}};
    CWnd::WalkPreTranslateTree(dlg.m_hWnd, &key);
    MSG elsewhere{dlg.m_hWnd, WM_KEYDOWN, VK_F3, 0, 0, {0, 0}};
    CWnd::WalkPreTranslateTree(dlg.m_hWnd, &elsewhere);
    EXPECT_EQ(wrapper.m_seen, (std::vector<UINT>{WM_RBUTTONUP, WM_KEYDOWN})) << "only messages for its own window";
    wrapper.DestroyWindow();
    dlg.DestroyWindow();
}

TEST_F(OleControlContainerTest, AWindowObjectDeletedWithoutItsWindowClosesItsControls) {
    auto* host = new CWnd;
    ASSERT_TRUE(host->CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CWnd control;
    ASSERT_TRUE(control.CreateControl(CLSID_StandIn, nullptr, WS_VISIBLE, CRect(0, 0, 50, 20), host, 1));
    HWND hWnd = host->Detach();
    delete host;
    EXPECT_TRUE(StandIn::live.empty());
    EXPECT_EQ(control.m_pCtrlSite, nullptr);
    ::DestroyWindow(hWnd);
}

TEST_F(OleControlContainerTest, CreatesByProgIdAndFromAPersistedStream) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, "CvTest.StandIn.1\\CLSID", &key), ERROR_SUCCESS);
    const char clsid[] = "{5E2A7C10-3B4D-4E6F-8A9B-0C1D2E3F4A51}";
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid), sizeof clsid);
    RegCloseKey(key);

    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    CWnd byName, byString, saved, missing;
    EXPECT_TRUE(byName.CreateControl("CvTest.StandIn.1", nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &dlg, 201));
    EXPECT_TRUE(byString.CreateControl(clsid, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &dlg, 202));
    EXPECT_FALSE(missing.CreateControl("CvTest.NoSuchControl", nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &dlg, 203));
    EXPECT_EQ(missing.m_hWnd, nullptr);

    CMemFile file;
    const LONG stored = 4242;
    file.Write(&stored, sizeof stored);
    file.SeekToBegin();
    const POINT at{40, 50};
    ASSERT_TRUE(saved.CreateControl(CLSID_StandIn, nullptr, WS_VISIBLE, &at, nullptr, &dlg, 204, &file));
    StandIn* control = ControlOf(saved);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->loaded);
    EXPECT_FALSE(control->initialised);
    EXPECT_EQ(control->value, 4242);
    CRect rect;
    ::GetWindowRect(saved.m_hWnd, &rect);
    dlg.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(40, 50, 40 + 96, 50 + 48)) << "without a size the control takes its own extent";

    // A compound file holding the control's storage.
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    IStream* stream = nullptr;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage), S_OK);
    ASSERT_EQ(storage->CreateStream(u"Value", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
    const LONG inStorage = 515;
    stream->Write(&inStorage, sizeof inStorage, nullptr);
    stream->Release();
    storage->Commit(STGC_DEFAULT);
    storage->Release();
    HGLOBAL hMem = nullptr;
    ASSERT_EQ(GetHGlobalFromILockBytes(bytes, &hMem), S_OK);
    STATSTG stat{};
    bytes->Stat(&stat, STATFLAG_NONAME);
    CMemFile compound;
    compound.Write(::GlobalLock(hMem), static_cast<UINT>(stat.cbSize.QuadPart));
    ::GlobalUnlock(hMem);
    bytes->Release();
    compound.SeekToBegin();
    CWnd fromStorage;
    ASSERT_TRUE(fromStorage.CreateControl(CLSID_StandIn, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &dlg, 205,
                                          &compound, TRUE));
    EXPECT_EQ(ControlOf(fromStorage)->value, 515);
    // A file that holds no compound file is refused.
    CMemFile junk;
    junk.Write("not a compound file", 19);
    junk.SeekToBegin();
    CWnd broken;
    EXPECT_FALSE(broken.CreateControl(CLSID_StandIn, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &dlg, 206, &junk, TRUE));
    dlg.DestroyWindow();
    EXPECT_EQ(byName.m_hWnd, nullptr);
}

TEST_F(OleControlContainerTest, CreateControlFailsWithoutContainmentOrParent) {
    CHostDlg dlg;
    ASSERT_TRUE(Open(dlg));
    CWnd orphan;
    EXPECT_FALSE(orphan.CreateControl(CLSID_StandIn, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 1));
    // A CLSID nobody serves.
    constexpr CLSID unknown = {0x1, 0x2, 0x3, {0, 0, 0, 0, 0, 0, 0, 4}};
    CWnd none;
    EXPECT_FALSE(none.CreateControl(unknown, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &dlg, 2));
    // A licence key needs a licensing factory, which the stand-in's is not.
    BSTR key = SysAllocString(u"key");
    CWnd licensed;
    EXPECT_FALSE(licensed.CreateControl(CLSID_StandIn, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &dlg, 3, nullptr,
                                        FALSE, key));
    SysFreeString(key);
    EXPECT_EQ(dlg.m_pCtrlCont->GetSites().size(), 2u) << "a failed creation leaves no site";
    EXPECT_TRUE(StandIn::live.size() == 2u) << "nor a control";
    dlg.DestroyWindow();
}

TEST_F(OleControlContainerTest, DialogTemplateItemsNamedByClsidBecomeControlsLoadedFromTheDialogInitData) {
    platform::mfc::DialogTemplateWriter w;
    w.Header(WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 3, 200, 120, "Templated", 8, "MS Shell Dlg");
    w.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 14, 301, nullptr, 0x0080, "Button");
    w.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 25, 60, 20, 302, "{5E2A7C10-3B4D-4E6F-8A9B-0C1D2E3F4A51}", 0,
           "templated");
    w.Item(WS_CHILD | WS_VISIBLE, 5, 50, 40, 14, 303, nullptr, 0x0082, "Label");
    std::vector<BYTE> bytes = w.Take();
    // The DLGINIT record of control 302: its stream, the value 77.
    std::vector<BYTE> init = {0x2E, 0x01, 0x76, 0x03, 4, 0, 0, 0, 77, 0, 0, 0, 0, 0};

    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), nullptr, init.data()));
    ASSERT_EQ(StandIn::live.size(), 1u);
    CWnd* pControl = dlg.GetDlgItem(302);
    ASSERT_NE(pControl, nullptr);
    ASSERT_NE(pControl->m_pCtrlSite, nullptr) << "GetDlgItem gives the control's own object";
    LONG value = 0;
    pControl->GetProperty(kDispValue, VT_I4, &value);
    EXPECT_EQ(value, 77);
    EXPECT_TRUE(StandIn::live[0]->loaded);
    CRect expected(5, 25, 65, 45);
    dlg.MapDialogRect(&expected);
    CRect rect;
    ::GetWindowRect(pControl->m_hWnd, &rect);
    dlg.ScreenToClient(&rect);
    EXPECT_EQ(rect, expected);
    // The other items are the dialog manager's, and the control keeps its
    // place between them in the tab order.
    HWND hButton = ::GetDlgItem(dlg.m_hWnd, 301), hLabel = ::GetDlgItem(dlg.m_hWnd, 303);
    ASSERT_NE(hButton, nullptr);
    ASSERT_NE(hLabel, nullptr);
    EXPECT_EQ(::GetWindow(hButton, GW_HWNDNEXT), pControl->m_hWnd);
    EXPECT_EQ(::GetWindow(pControl->m_hWnd, GW_HWNDNEXT), hLabel);
    dlg.DestroyWindow();
    EXPECT_TRUE(StandIn::live.empty());
}

}  // namespace
