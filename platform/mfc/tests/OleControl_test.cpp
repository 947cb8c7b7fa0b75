// The control framework as a container sees it: the test control library's
// control created by ProgID and driven through the documented interfaces
// by a small container written here (client, in-place and control site,
// ambient properties, event and property notification sinks).
#include <afxctl.h>
#include <gtest/gtest.h>

#include <platform/com/ComObject.h>
#include <platform/registry_testing.h>
#include <platform/test_folder.h>
#include <platform/test_paths.h>
#include <platform/testing.h>
#include <platform/text.h>

#include "testctl/TestCtl.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <functional>
#include <map>
#include <string>
#include <vector>

using platform::com::ComObject;

namespace {

// The dispatch side of the test's objects: no type information, and no
// member names unless the object has some.
template <class Base>
class Dispatch : public Base {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* p) override {
        *p = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** pp) override {
        *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }
};

// The extended control of the site: the container's own "DataChanged".
class ExtendedControl final : public Dispatch<ComObject<IDispatch>> {
public:
    // Held as TRUE or FALSE, not as the VARIANT_BOOL that arrives: VARIANT_TRUE is -1, so Invoke
    // turns it into a plain BOOL on a put and back into VARIANT_TRUE or VARIANT_FALSE on a get.
    BOOL dataChanged = FALSE;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
        // The comparison is exact, including case, and looks at the first name alone. The id 1
        // given back is the one DISPID that Invoke accepts, so the two must change together.
        if (std::u16string(names[0]) != u"DataChanged") return DISP_E_UNKNOWNNAME;
        ids[0] = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        if (id != 1) return DISP_E_MEMBERNOTFOUND;
        if (flags & DISPATCH_PROPERTYPUT) {
            VARIANT v;
            VariantInit(&v);
            // A put carries its new value in rgvarg[0]. It is converted first, so a caller may
            // send a number as well as a VT_BOOL. The converted value is a plain boolean that owns
            // no memory, which is why v needs no VariantClear.
            if (FAILED(VariantChangeType(&v, &params->rgvarg[0], 0, VT_BOOL))) return DISP_E_TYPEMISMATCH;
            dataChanged = v.boolVal != VARIANT_FALSE;
            return S_OK;
        }
        if (result != nullptr) {
            result->vt = VT_BOOL;
            result->boolVal = dataChanged ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return S_OK;
    }
};

// The container's side of one control: its window, ambient properties
// and what the control told it.
class Site final : public Dispatch<ComObject<IOleClientSite, IOleInPlaceSite, IOleControlSite, IDispatch>> {
public:
    // The window is borrowed from the test's parent and not destroyed here. The extended control
    // is owned: the reference taken at construction is given back in the destructor, and
    // GetExtendedControl adds a further one for its caller.
    explicit Site(HWND window) : window_(window) { extended_ = new ExtendedControl; }
    ~Site() override { extended_->Release(); }

    // Left, top, right, bottom in the parent window's client coordinates: 130 - 10 gives a control
    // 120 wide, and 60 - 20 one 40 high. The activation test checks exactly these numbers.
    RECT position{10, 20, 130, 60};
    // Invoke reads this field at the moment the control asks, so a test can change it at any time.
    // The control learns of the change through IOleControl::OnAmbientPropertyChange.
    OLE_COLOR ambientBack = RGB(0, 128, 0);
    BOOL userMode = TRUE;
    int inPlaceActivations = 0, uiActivations = 0, inPlaceDeactivations = 0, focusChanges = 0;
    RECT asked{};  // what the control last asked for (OnPosRectChange)
    ExtendedControl* extended_;

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** pp) override {
        *pp = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** pp) override {
        *pp = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* p) override {
        *p = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // S_OK permits activation; S_FALSE would make the control stay inactive and the in-place tests
    // would have no window to look at.
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override {
        ++inPlaceActivations;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override {
        ++uiActivations;
        return S_OK;
    }
    // The null frame and document window mean that there is no menu or toolbar space to negotiate.
    // Giving the same rectangle as position and as clip leaves the whole control visible.
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO) override {
        *frame = nullptr;
        *doc = nullptr;
        *pos = position;
        *clip = position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
        ++inPlaceDeactivations;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    // The request is recorded and not answered with SetObjectRects, so a test can compare what the
    // control asked for without the container having moved anything.
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT rect) override {
        asked = *rect;
        return S_OK;
    }
    // IOleControlSite
    HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL) override { return S_OK; }
    // The reference is added before the pointer is handed out because the caller has to release
    // it. Without it, the caller's release would use up the one the site's destructor gives back.
    HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** pp) override {
        extended_->AddRef();
        *pp = extended_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    // S_FALSE says the container did not use the keystroke, so the control goes on to process it
    // itself.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFocus(BOOL) override {
        ++focusChanges;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override { return E_NOTIMPL; }
    // IDispatch: the ambient properties.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        // Ambient properties are read and not written here, so a call without a place for the
        // result is refused before any case writes through the pointer.
        if (result == nullptr) return E_POINTER;
        switch (id) {
        case DISPID_AMBIENT_BACKCOLOR: result->vt = VT_I4; result->lVal = static_cast<LONG>(ambientBack); return S_OK;
        case DISPID_AMBIENT_USERMODE:
            result->vt = VT_BOOL;
            result->boolVal = userMode ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        case DISPID_AMBIENT_DISPLAYNAME:
            result->vt = VT_BSTR;
            // The string passes to the control, which has to free it. The property frame's caption
            // that AnswerFrame looks for, "TestCtrl1 Properties", starts with the same name, so
            // changing one means changing the other.
            result->bstrVal = SysAllocString(u"TestCtrl1");
            return S_OK;
        // An ambient the site does not have, such as the font or the text alignment, ends here.
        // The tests of the ambient getters rely on this failure to see the control's fallback
        // answers.
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    HWND window_;
};

// The events the control fires, with what the sink does to by-reference
// arguments: Tick's value is multiplied by ten, a key press becomes keyTo.
class ControlEventSink final : public Dispatch<ComObject<IDispatch>> {
public:
    // DISPIDs in the order the events arrived, repeats included, so that Count can tell one firing
    // from two.
    std::vector<DISPID> fired;
    USHORT keyTo = 'B';
    bool cancelError = false;
    SHORT errorNumber = 0;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        fired.push_back(id);
        // Both the argument count and the exact by-reference type are checked before the pointer
        // is followed. With a counter of 7 the control's variable becomes 70, which is what
        // FireTick then returns.
        if (id == kDispidTick && params->cArgs == 1 && params->rgvarg[0].vt == (VT_BYREF | VT_I4))
            *params->rgvarg[0].plVal *= 10;
        if (id == DISPID_KEYPRESS && params->cArgs == 1 && params->rgvarg[0].vt == (VT_BYREF | VT_I2))
            *params->rgvarg[0].piVal = static_cast<SHORT>(keyTo);
        // Error(Number, Description*, SCode, Source, HelpFile, HelpContext, CancelDisplay*).
        if (id == DISPID_ERROREVENT && params->cArgs == 7) {
            // DISPPARAMS stores arguments last first. Of the seven, Number is therefore at index
            // 6, Description at 5, and CancelDisplay, the last, at 0.
            errorNumber = params->rgvarg[6].iVal;
            if (cancelError)
                *params->rgvarg[0].pboolVal = VARIANT_TRUE;
            else
                SysReAllocString(params->rgvarg[5].pbstrVal, u"Told by the sink.");
        }
        return S_OK;
    }
    int Count(DISPID id) const { return static_cast<int>(std::count(fired.begin(), fired.end(), id)); }
};

// Stands on the container's side of property notifications. OnChanged records the DISPIDs in
// order, while OnRequestEdit returns whatever answer holds: S_OK allows the edit and S_FALSE
// refuses it. As it offers no IDispatch, it also serves as an unsuitable object for the property
// page.
class ControlNotifySink final : public ComObject<IPropertyNotifySink> {
public:
    std::vector<DISPID> changed;
    HRESULT answer = S_OK;
    HRESULT STDMETHODCALLTYPE OnChanged(DISPID id) override {
        changed.push_back(id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return answer; }
};

// One sink for two kinds of connection: IOleObject::Advise delivers the closing notice, and
// IViewObject::SetAdvise the view changes. The other notifications are accepted and ignored.
class ViewSink final : public ComObject<IAdviseSink> {
public:
    int viewChanges = 0, closes = 0;
    void STDMETHODCALLTYPE OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    void STDMETHODCALLTYPE OnViewChange(DWORD, LONG) override { ++viewChanges; }
    void STDMETHODCALLTYPE OnRename(IMoniker*) override {}
    void STDMETHODCALLTYPE OnSave() override {}
    void STDMETHODCALLTYPE OnClose() override { ++closes; }
};

// A property bag of VARIANTs by name.
class Bag final : public ComObject<IPropertyBag> {
public:
    // The bag owns what the VARIANTs hold, such as strings. Write stores a copy and the destructor
    // clears the entries, so the caller keeps responsibility for its own value.
    std::map<std::u16string, VARIANT> values;
    ~Bag() override {
        for (auto& entry : values) VariantClear(&entry.second);
    }
    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR name, VARIANT* value, IErrorLog*) override {
        auto it = values.find(name);
        if (it == values.end()) return E_INVALIDARG;
        // On entry the type field of value says which type the caller wants. It has to be saved
        // before VariantInit, which sets it to VT_EMPTY. A caller that asks for VT_EMPTY gets the
        // stored type as it is, any other gets a conversion.
        const VARTYPE wanted = value->vt;
        VariantInit(value);
        if (wanted == VT_EMPTY) return VariantCopy(value, &it->second);
        return VariantChangeType(value, &it->second, 0, wanted);
    }
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR name, VARIANT* value) override {
        // A name written for the first time gets a value-initialised slot, whose type is 0,
        // VT_EMPTY, so clearing it is valid. On a second write the same clear frees the earlier
        // value.
        VARIANT& slot = values[name];
        VariantClear(&slot);
        return VariantCopy(&slot, value);
    }
};

// A value through IDispatch: by name or by DISPID.
DISPID ControlDispId(IDispatch* disp, const char16_t* name) {
    // The name is copied because GetIDsOfNames takes non-const strings.
    std::u16string text(name);
    LPOLESTR names[1] = {text.data()};
    // The HRESULT of the lookup is dropped. Starting from DISPID_UNKNOWN lets an unknown name show
    // up as that value when the object leaves the id alone.
    DISPID id = DISPID_UNKNOWN;
    disp->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    return id;
}

// The result is initialised without being cleared, so an uninitialised VARIANT may be passed in,
// but one that still owns a string or an interface must be cleared first. What comes back belongs
// to the caller.
HRESULT Get(IDispatch* disp, DISPID id, VARIANT& result) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VariantInit(&result);
    return disp->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
}

// A property put has to name its value argument DISPID_PROPERTYPUT, hence the one named argument.
// The VARIANT is copied shallowly: a BSTR in it stays the caller's to free after the call. No
// EXCEPINFO is passed, so a refusal shows in the HRESULT alone.
HRESULT Put(IDispatch* disp, DISPID id, VARIANT value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    return disp->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

VARIANT Long(LONG v) {
    VARIANT value;
    value.vt = VT_I4;
    value.lVal = v;
    return value;
}

// Arguments are given in reading order and reversed here, since DISPPARAMS expects the last one
// first: {Long(2), Long(40)} goes out with 40 at index 0. When info is passed, the caller must
// free the three strings the control may leave in it.
HRESULT Call(IDispatch* disp, DISPID id, std::vector<VARIANT> args, VARIANT& result, EXCEPINFO* info = nullptr) {
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    VariantInit(&result);
    return disp->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, info, nullptr);
}

// Returns a counted pointer that the caller must release, or null when the interface is not
// supported. The cast is unchecked, so T has to be the interface that iid names.
template <class T>
T* Query(IUnknown* unknown, REFIID iid) {
    T* p = nullptr;
    unknown->QueryInterface(iid, reinterpret_cast<void**>(&p));
    return p;
}

// Holds one site and at most one control at a time. Create, or a test itself, fills object_ and
// dispatch_ with counted references, and TearDown releases whatever is there. A test that needs
// two controls moves the first pair into locals, sets the members to null, and then has to close
// and release that first pair on its own.
class OleControlTest : public ::testing::Test {
protected:
    // The user's registry is a fresh folder; the control is found among the
    // machine's classes, in the build's registry beside the program's folder.
    void SetUp() override {
        ASSERT_FALSE(registry_.Dir().empty());
        ASSERT_EQ(setenv("CVDESK_REGISTRY_DIR", registry_.Dir().c_str(), 1), 0);
        PlatformRegistryReset();
        // SUCCEEDED is used because S_FALSE, the answer when the thread is already initialised,
        // still counts as an initialisation that OleUninitialize must balance.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        platform::testing::ControlParent::Options options;
        options.className = "OleControlTestParent";
        parent_ = std::make_unique<platform::testing::ControlParent>(options);
        ASSERT_NE(parent_->Handle(), nullptr);
        site_ = new Site(parent_->Handle());
    }
    void TearDown() override {
        // The order of the teardown matters. Sinks are disconnected while the control still
        // exists; the control is closed while it still has its site and the parent window; and
        // OleUninitialize runs after the interface pointers the fixture holds have been released.
        for (auto& [point, cookie] : connections_) {
            point->Unadvise(cookie);
            point->Release();
        }
        connections_.clear();
        if (object_ != nullptr) {
            object_->Close(OLECLOSE_NOSAVE);
            object_->SetClientSite(nullptr);
            object_->Release();
        }
        if (dispatch_ != nullptr) dispatch_->Release();
        if (site_ != nullptr) site_->Release();
        parent_.reset();
        OleUninitialize();
        PlatformRegistryReset();
        unsetenv("CVDESK_REGISTRY_DIR");
    }
    platform::testing::ScratchFolder registry_{"cvdesk-olectl"};

    // The control, created by ProgID, given the site first (as its
    // OLEMISC_SETCLIENTSITEFIRST asks) and initialised as new.
    void Create(bool initNew = true) {
        CLSID clsid;
        // Looking the class up by ProgID, and not using CLSID_TestCtrl directly, makes the
        // registration part of what is tested. The next check makes sure that the lookup ended at
        // the expected class.
        ASSERT_EQ(CLSIDFromProgID(platform::AnsiToUtf16(kTestCtrlProgId).c_str(), &clsid), S_OK);
        ASSERT_TRUE(IsEqualCLSID(clsid, CLSID_TestCtrl));
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                   reinterpret_cast<void**>(&object_)),
                  S_OK);
        // With the site in place before InitNew, a new control can already read the ambient
        // properties. The ambient test depends on it: it expects the site's back colour right
        // after Create.
        ASSERT_EQ(object_->SetClientSite(site_), S_OK);
        dispatch_ = Query<IDispatch>(object_, IID_IDispatch);
        ASSERT_NE(dispatch_, nullptr);
        // InitNew and Load are alternatives for giving a control its first state. A test that
        // wants to load saved data passes false, because a control that is already initialised
        // answers a further InitNew with E_UNEXPECTED.
        if (initNew) {
            IPersistStreamInit* persist = Query<IPersistStreamInit>(object_, IID_IPersistStreamInit);
            ASSERT_NE(persist, nullptr);
            EXPECT_EQ(persist->InitNew(), S_OK);
            persist->Release();
        }
    }

    // Connects a sink to the control's connection point for iid. The reference to the point from
    // FindConnectionPoint moves into connections_ with the cookie, and TearDown uses both to
    // disconnect. The caller keeps its own reference to the sink and releases it itself.
    void Connect(REFIID iid, IUnknown* sink) {
        IConnectionPointContainer* container = Query<IConnectionPointContainer>(object_, IID_IConnectionPointContainer);
        ASSERT_NE(container, nullptr);
        IConnectionPoint* point = nullptr;
        ASSERT_EQ(container->FindConnectionPoint(iid, &point), S_OK);
        container->Release();
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
        connections_.emplace_back(point, cookie);
    }

    // Returns null when the control has no in-place interface, and also when GetWindow leaves the
    // handle untouched. The handle is owned by the control and stops being valid once the control
    // is deactivated.
    HWND ControlWindow() {
        IOleInPlaceObject* inplace = Query<IOleInPlaceObject>(object_, IID_IOleInPlaceObject);
        HWND hwnd = nullptr;
        if (inplace != nullptr) {
            inplace->GetWindow(&hwnd);
            inplace->Release();
        }
        return hwnd;
    }

    LONG Counter() {
        VARIANT v;
        EXPECT_EQ(Get(dispatch_, kDispidCounter, v), S_OK);
        return v.lVal;
    }

    std::string Text() {
        VARIANT v;
        EXPECT_EQ(Get(dispatch_, DISPID_TEXT, v), S_OK);
        // A BSTR may be null and then means the empty string, so it is replaced by u"" before the
        // conversion. A value of another type also gives an empty string.
        std::string text = v.vt == VT_BSTR ? platform::Utf16ToAnsi(v.bstrVal ? v.bstrVal : u"") : std::string();
        VariantClear(&v);
        return text;
    }

    std::unique_ptr<platform::testing::ControlParent> parent_;
    Site* site_ = nullptr;
    IOleObject* object_ = nullptr;
    IDispatch* dispatch_ = nullptr;
    std::vector<std::pair<IConnectionPoint*, DWORD>> connections_;
};

TEST_F(OleControlTest, ActivatesInPlaceAsAChildOfTheSitesWindowAtItsPosition) {
    Create();
    DWORD misc = 0;
    EXPECT_EQ(object_->GetMiscStatus(DVASPECT_CONTENT, &misc), S_OK);
    EXPECT_TRUE(misc & OLEMISC_SETCLIENTSITEFIRST);
    EXPECT_TRUE(misc & OLEMISC_ACTIVATEWHENVISIBLE);

    EXPECT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, parent_->Handle(), &site_->position), S_OK);
    HWND hwnd = ControlWindow();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(::GetParent(hwnd), parent_->Handle());
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    // GetWindowRect reports screen coordinates. MapWindowPoints turns them into the parent's
    // client coordinates, treating the rectangle as two points, so that they compare directly with
    // the site's position.
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    ::MapWindowPoints(nullptr, parent_->Handle(), reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.right - rc.left, 120);
    EXPECT_EQ(rc.bottom - rc.top, 40);
    EXPECT_EQ(site_->inPlaceActivations, 1);
    EXPECT_EQ(site_->uiActivations, 0);

    // WM_PAINT draws the control (its back colour) into its window.
    EXPECT_EQ(Put(dispatch_, DISPID_BACKCOLOR, Long(RGB(10, 20, 30))), S_OK);
    ::UpdateWindow(hwnd);
    HDC window = ::GetDC(hwnd);
    // (60, 20) is the middle of the 120 by 40 control. UpdateWindow has forced the pending paint
    // by then, so the pixel already has the new colour.
    EXPECT_EQ(::GetPixel(window, 60, 20), RGB(10, 20, 30));
    ::ReleaseDC(hwnd, window);
    platform::testing::ClientPicture picture(hwnd);
    EXPECT_EQ(picture.Count(RGB(10, 20, 30)), picture.Width() * picture.Height()) << "WM_PRINTCLIENT paints it too";

    // UI activation on top of it, then the container moves the control.
    EXPECT_EQ(object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_, 0, parent_->Handle(), &site_->position), S_OK);
    EXPECT_EQ(site_->uiActivations, 1);
    EXPECT_EQ(ControlWindow(), hwnd) << "activating again keeps the window";
    IOleInPlaceObject* inplace = Query<IOleInPlaceObject>(object_, IID_IOleInPlaceObject);
    // The same rectangle serves as position and clip. Its width of 90 - 30 = 60 is what the window
    // must have afterwards, and its left edge must be at 30.
    RECT moved{30, 40, 90, 70};
    EXPECT_EQ(inplace->SetObjectRects(&moved, &moved), S_OK);
    ::GetWindowRect(hwnd, &rc);
    ::MapWindowPoints(nullptr, parent_->Handle(), reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(rc.left, 30);
    EXPECT_EQ(rc.right - rc.left, 60);

    EXPECT_EQ(inplace->InPlaceDeactivate(), S_OK);
    inplace->Release();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(site_->inPlaceDeactivations, 1);

    // Closing tells the advise sinks; an unknown cookie is refused.
    ViewSink* sink = new ViewSink;
    DWORD cookie = 0;
    EXPECT_EQ(object_->Advise(sink, &cookie), S_OK);
    // The cookie is shifted by 100 to get one this control has not issued. The connection made
    // above must survive the refused call, because the closing notice is still expected through
    // it.
    EXPECT_EQ(object_->Unadvise(cookie + 100), OLE_E_NOCONNECTION);
    EXPECT_EQ(object_->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(sink->closes, 1);
    // Close reports to the sink but does not drop the connection, so the right cookie is still
    // accepted afterwards.
    EXPECT_EQ(object_->Unadvise(cookie), S_OK);
    sink->Release();
}

TEST_F(OleControlTest, ItsWindowGoingWithTheContainersLeavesItReadyToActivateAgain) {
    Create();
    // No position is passed with the verb here, unlike in the test above.
    ASSERT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, parent_->Handle(), nullptr), S_OK);
    HWND first = ControlWindow();
    ASSERT_NE(first, nullptr);
    ::DestroyWindow(first);
    ASSERT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, parent_->Handle(), nullptr), S_OK);
    HWND second = ControlWindow();
    ASSERT_NE(second, nullptr);
    // A handle that is not null proves little, since the control could still be returning the
    // destroyed one. IsWindow shows that the second activation really created a window.
    EXPECT_TRUE(::IsWindow(second));
    EXPECT_EQ(::GetParent(second), parent_->Handle());
}

TEST_F(OleControlTest, UnknownVerbsAndAspectsAnswerAsDocumented) {
    Create();
    // Negative verbs are OLE's own, and an unknown one fails without activating. The positive verb
    // 7 below belongs to the object: its answer is a success code, and the window found afterwards
    // shows that the primary verb ran.
    EXPECT_EQ(object_->DoVerb(-42, nullptr, site_, 0, parent_->Handle(), &site_->position), E_NOTIMPL);
    EXPECT_EQ(object_->DoVerb(7, nullptr, site_, 0, parent_->Handle(), &site_->position), OLEOBJ_S_INVALIDVERB)
        << "an unknown verb of the object's own does the primary verb";
    EXPECT_NE(ControlWindow(), nullptr);
    // Extents are in HIMETRIC, hundredths of a millimetre, so this is 10 by 5 mm. The exact values
    // must come back. Storing whole pixels would lose them: at 96 dots per inch 1000 becomes 37.8,
    // rounded 38, which converts back to about 1005.
    SIZEL size{1000, 500};
    EXPECT_EQ(object_->SetExtent(DVASPECT_ICON, &size), DV_E_DVASPECT);
    EXPECT_EQ(object_->SetExtent(DVASPECT_CONTENT, &size), S_OK);
    SIZEL back{};
    EXPECT_EQ(object_->GetExtent(DVASPECT_CONTENT, &back), S_OK);
    EXPECT_EQ(back.cx, 1000);
    EXPECT_EQ(back.cy, 500);
    IPersistStreamInit* persist = Query<IPersistStreamInit>(object_, IID_IPersistStreamInit);
    EXPECT_EQ(persist->InitNew(), E_UNEXPECTED) << "already initialised";
    persist->Release();
}

TEST_F(OleControlTest, PropertiesAndMethodsByNameAndByDispid) {
    Create();
    EXPECT_EQ(ControlDispId(dispatch_, u"Counter"), kDispidCounter);
    // Written in lower case on purpose: member names are matched without regard to case.
    EXPECT_EQ(ControlDispId(dispatch_, u"add"), kDispidAdd);
    EXPECT_EQ(ControlDispId(dispatch_, u"BackColor"), DISPID_BACKCOLOR);
    EXPECT_EQ(ControlDispId(dispatch_, u"Text"), DISPID_TEXT);

    EXPECT_EQ(Put(dispatch_, ControlDispId(dispatch_, u"Counter"), Long(41)), S_OK);
    EXPECT_EQ(Counter(), 41);

    VARIANT result;
    EXPECT_EQ(Call(dispatch_, kDispidAdd, {Long(2), Long(40)}, result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 42);

    // ThrowError: DISP_E_EXCEPTION with the SCODE and the description.
    EXCEPINFO info{};
    // INT32_MAX + 1 does not fit in the method's long result. The control must raise an exception
    // and not return a wrapped sum.
    EXPECT_EQ(Call(dispatch_, kDispidAdd, {Long(INT32_MAX), Long(1)}, result, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, CTL_E_OVERFLOW);
    EXPECT_EQ(platform::Utf16ToAnsi(info.bstrDescription), "The sum does not fit in a long.");
    EXPECT_EQ(platform::Utf16ToAnsi(info.bstrSource), "CvTest Test Control");
    // The strings in an EXCEPINFO belong to whoever receives it. SysFreeString accepts null, so an
    // absent help file needs no test.
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);

    // Stock properties: a system colour (high bit set) goes through unchanged.
    EXPECT_EQ(Put(dispatch_, DISPID_BACKCOLOR, Long(static_cast<LONG>(0x80000000 | COLOR_BTNFACE))), S_OK);
    VARIANT v;
    EXPECT_EQ(Get(dispatch_, DISPID_BACKCOLOR, v), S_OK);
    // The colour travels as a signed VT_I4, where the high bit makes it negative. Both sides are
    // compared as unsigned values to see the same bits again.
    EXPECT_EQ(static_cast<DWORD>(v.lVal), 0x80000000 | COLOR_BTNFACE);
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"hello");
    EXPECT_EQ(Put(dispatch_, DISPID_TEXT, text), S_OK);
    // The test's string is freed before the property is read back, so the text found next has to
    // be the control's own copy.
    VariantClear(&text);
    EXPECT_EQ(Text(), "hello");
    VARIANT off;
    off.vt = VT_BOOL;
    off.boolVal = VARIANT_FALSE;
    EXPECT_EQ(Put(dispatch_, DISPID_ENABLED, off), S_OK);
    EXPECT_EQ(Get(dispatch_, DISPID_ENABLED, v), S_OK);
    EXPECT_EQ(v.boolVal, VARIANT_FALSE);

    // The stock font is a font object the container can read.
    EXPECT_EQ(Get(dispatch_, DISPID_FONT, v), S_OK);
    ASSERT_EQ(v.vt, VT_DISPATCH);
    ASSERT_NE(v.pdispVal, nullptr);
    IFont* font = Query<IFont>(v.pdispVal, IID_IFont);
    ASSERT_NE(font, nullptr);
    BSTR name = nullptr;
    EXPECT_EQ(font->get_Name(&name), S_OK);
    EXPECT_FALSE(platform::Utf16ToAnsi(name).empty());
    SysFreeString(name);
    font->Release();
    // Clearing the VARIANT releases the font's dispatch pointer that Get returned; the IFont
    // reference was counted and released separately.
    VariantClear(&v);

    // The primary dispatch interface answers as the IDispatch.
    IDispatch* primary = Query<IDispatch>(object_, IID_DTestCtrl);
    EXPECT_EQ(primary, dispatch_);
    if (primary != nullptr) primary->Release();
}

TEST_F(OleControlTest, EventsReachTheSinkAndByReferenceValuesComeBack) {
    Create();
    ControlEventSink* sink = new ControlEventSink;
    Connect(DIID_DTestCtrlEvents, sink);
    EXPECT_EQ(Put(dispatch_, kDispidCounter, Long(7)), S_OK);
    VARIANT result;
    EXPECT_EQ(Call(dispatch_, kDispidFireTick, {}, result), S_OK);
    EXPECT_EQ(result.lVal, 70) << "the sink multiplied the value it was given by reference";
    EXPECT_EQ(sink->Count(kDispidTick), 1);

    // Frozen events are not fired; freezing nests.
    IOleControl* control = Query<IOleControl>(object_, IID_IOleControl);
    ASSERT_NE(control, nullptr);
    control->FreezeEvents(TRUE);
    control->FreezeEvents(TRUE);
    EXPECT_EQ(Call(dispatch_, kDispidFireTick, {}, result), S_OK);
    control->FreezeEvents(FALSE);
    EXPECT_EQ(Call(dispatch_, kDispidFireTick, {}, result), S_OK);
    EXPECT_EQ(result.lVal, 7) << "still frozen once";
    control->FreezeEvents(FALSE);
    EXPECT_EQ(Call(dispatch_, kDispidFireTick, {}, result), S_OK);
    EXPECT_EQ(result.lVal, 70);
    // One Tick came before the freeze and one after the last thaw. The two calls made while frozen
    // are missing from the count even now, so frozen events are dropped and not kept for later.
    EXPECT_EQ(sink->Count(kDispidTick), 2);
    control->Release();

    // The default source interface the container sinks.
    IProvideClassInfo2* info = Query<IProvideClassInfo2>(object_, IID_IProvideClassInfo2);
    ASSERT_NE(info, nullptr);
    GUID source{};
    EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
    EXPECT_TRUE(IsEqualGUID(source, DIID_DTestCtrlEvents));
    // The pointer starts with a value that is not null, so that the check below proves
    // GetClassInfo clears its output even though it fails.
    ITypeInfo* typeInfo = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(info->GetClassInfo(&typeInfo), E_NOTIMPL);
    EXPECT_EQ(typeInfo, nullptr);
    info->Release();
    sink->Release();
}

TEST_F(OleControlTest, ClickAndKeyPressComeFromTheWindowsInput) {
    Create();
    ControlEventSink* sink = new ControlEventSink;
    Connect(DIID_DTestCtrlEvents, sink);
    ASSERT_EQ(object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_, 0, parent_->Handle(), &site_->position), S_OK);
    HWND hwnd = ControlWindow();
    ASSERT_NE(hwnd, nullptr);
    platform::testing::Click(hwnd, POINT{5, 5});
    EXPECT_EQ(sink->Count(DISPID_CLICK), 1);

    // The sink changes the key: the control goes on with the sink's key.
    ::SetFocus(hwnd);
    platform::testing::TypeText("a");
    EXPECT_EQ(sink->Count(DISPID_KEYPRESS), 1);
    // The typed "a" reached the sink by reference, was replaced by keyTo, 'B', and the replacement
    // went into the text.
    EXPECT_EQ(Text(), "B");
    // A key the sink sets to 0 is swallowed.
    sink->keyTo = 0;
    platform::testing::TypeText("c");
    // The event still fires for a key that is then swallowed; what the zero stops is the character
    // reaching the text, which stays "B".
    EXPECT_EQ(sink->Count(DISPID_KEYPRESS), 2);
    EXPECT_EQ(Text(), "B");
    EXPECT_EQ(sink->Count(DISPID_MOUSEDOWN), 0) << "MouseDown is not in the control's event map";
    sink->Release();
}

TEST_F(OleControlTest, PropertyNotificationsAndRefusedEdits) {
    Create();
    ControlNotifySink* notify = new ControlNotifySink;
    Connect(IID_IPropertyNotifySink, notify);
    EXPECT_EQ(Put(dispatch_, kDispidCounter, Long(3)), S_OK);
    EXPECT_EQ(Put(dispatch_, DISPID_FORECOLOR, Long(RGB(1, 2, 3))), S_OK);
    // The whole list is compared, so the notices must come in the order of the two puts, with one
    // for each put and nothing extra.
    EXPECT_EQ(notify->changed, (std::vector<DISPID>{kDispidCounter, DISPID_FORECOLOR}));

    // A sink refusing the edit: the stock property stays as it was.
    notify->answer = S_FALSE;
    EXCEPINFO info{};
    // The put is spelled out here because Put passes no EXCEPINFO, and this test needs the error
    // code from it.
    VARIANT value = Long(RGB(9, 9, 9));
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    EXPECT_EQ(dispatch_->Invoke(DISPID_FORECOLOR, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &info, nullptr),
              DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, CTL_E_SETNOTPERMITTED);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
    VARIANT v;
    EXPECT_EQ(Get(dispatch_, DISPID_FORECOLOR, v), S_OK);
    EXPECT_EQ(v.lVal, static_cast<LONG>(RGB(1, 2, 3)));
    notify->Release();
}

TEST_F(OleControlTest, AmbientChangesAndTheExtendedControl) {
    Create();
    VARIANT v;
    EXPECT_EQ(Get(dispatch_, DISPID_BACKCOLOR, v), S_OK);
    EXPECT_EQ(v.lVal, static_cast<LONG>(RGB(0, 128, 0))) << "a new control takes the ambient back colour";
    site_->ambientBack = RGB(200, 10, 10);
    IOleControl* control = Query<IOleControl>(object_, IID_IOleControl);
    ASSERT_NE(control, nullptr);
    // Changing the site's field tells the control nothing. This call names the ambient that
    // changed, and the control's colour then follows: the next read gives the new value.
    EXPECT_EQ(control->OnAmbientPropertyChange(DISPID_AMBIENT_BACKCOLOR), S_OK);
    EXPECT_EQ(Get(dispatch_, DISPID_BACKCOLOR, v), S_OK);
    EXPECT_EQ(v.lVal, static_cast<LONG>(RGB(200, 10, 10)));
    CONTROLINFO ci{};
    EXPECT_EQ(control->GetControlInfo(&ci), S_OK);
    // The structure was zeroed and its size not filled in, so the size found here was written by
    // the control. A cAccel of 0 means that it has no mnemonics to offer.
    EXPECT_EQ(ci.cb, sizeof(CONTROLINFO));
    EXPECT_EQ(ci.cAccel, 0);
    control->Release();
}

// A control of the test's own, to reach the class's members directly.
class CProbeCtrl : public COleControl {
public:
    using COleControl::GetAmbientProperty;
    int metafileDraws = 0;
    void OnDrawMetafile(CDC* pDC, const CRect& rcBounds) override {
        ++metafileDraws;
        COleControl::OnDrawMetafile(pDC, rcBounds);
    }
};

TEST_F(OleControlTest, AmbientGettersAndTheExtendedControlFromTheControlsSide) {
    auto* probe = new CProbeCtrl;
    // GetIDispatch(FALSE) gives the pointer without counting it, and Query adds a counted
    // reference. This has to come before InternalRelease, which gives up the reference from
    // creation and would otherwise destroy the probe.
    IOleObject* object = Query<IOleObject>(probe->GetIDispatch(FALSE), IID_IOleObject);
    probe->InternalRelease();  // the interface holds it now
    EXPECT_EQ(probe->GetExtendedControl(), nullptr) << "no site yet";
    EXPECT_TRUE(probe->AmbientUserMode()) << "without a site the program runs";
    ASSERT_EQ(object->SetClientSite(site_), S_OK);
    site_->userMode = FALSE;
    EXPECT_FALSE(probe->AmbientUserMode());
    EXPECT_EQ(probe->AmbientDisplayName(), CString("TestCtrl1"));
    EXPECT_EQ(probe->AmbientBackColor(), RGB(0, 128, 0));
    EXPECT_EQ(probe->AmbientFont(), nullptr);
    // The value 5 is a marker: the site has no such ambient, so the getter must fail and leave the
    // variable as it was.
    short align = 5;
    EXPECT_FALSE(probe->GetAmbientProperty(DISPID_AMBIENT_TEXTALIGN, VT_I2, &align));
    EXPECT_EQ(align, 5);

    // The extended control is counted for the caller, and writable.
    LPDISPATCH extended = probe->GetExtendedControl();
    ASSERT_EQ(extended, site_->extended_);
    // The driver takes over the reference that GetExtendedControl added, so no Release appears
    // here. The raw pointer stays usable below because the driver lives until the end of the test.
    COleDispatchDriver driver(extended);  // releases it
    DISPID id = ControlDispId(extended, u"DataChanged");
    driver.SetProperty(id, VT_BOOL, TRUE);
    EXPECT_TRUE(site_->extended_->dataChanged);
    // This control was never put in object_, so TearDown does not know about it. It has to let go
    // of the site and be released here, before the fixture releases the site.
    object->SetClientSite(nullptr);
    object->Release();
}

TEST_F(OleControlTest, PersistsToAStreamAndToAPropertyBag) {
    Create();
    EXPECT_EQ(Put(dispatch_, kDispidCounter, Long(1234)), S_OK);
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"saved text");
    EXPECT_EQ(Put(dispatch_, DISPID_TEXT, text), S_OK);
    VariantClear(&text);
    IPersistStreamInit* persist = Query<IPersistStreamInit>(object_, IID_IPersistStreamInit);
    // S_OK means that there are unsaved changes and S_FALSE that there are none. Saving with TRUE
    // as second argument clears the mark, as the check after Save confirms.
    EXPECT_EQ(persist->IsDirty(), S_OK);
    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_TestCtrl));

    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    EXPECT_EQ(persist->Save(stream, TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    // What the container writes after the control stays its own.
    const char trailer[] = "after";
    // The six bytes, terminator included, follow straight after the control's data. After Load
    // they must be the next thing in the stream, which proves that the control read exactly what
    // it had written.
    EXPECT_EQ(stream->Write(trailer, sizeof trailer, nullptr), S_OK);

    Bag* bag = new Bag;
    IPersistPropertyBag* bagPersist = Query<IPersistPropertyBag>(object_, IID_IPersistPropertyBag);
    ASSERT_NE(bagPersist, nullptr);
    // The two TRUE arguments ask the control to clear its dirty mark and to write all its
    // properties, even those that still have their default values.
    EXPECT_EQ(bagPersist->Save(bag, TRUE, TRUE), S_OK);
    EXPECT_EQ(bag->values[u"Counter"].lVal, 1234);
    bagPersist->Release();
    persist->Release();

    // A second control of the class loads each form back.
    IOleObject* first = object_;
    IDispatch* firstDispatch = dispatch_;
    object_ = nullptr;
    dispatch_ = nullptr;
    Create(false);
    EXPECT_NE(object_, first);
    persist = Query<IPersistStreamInit>(object_, IID_IPersistStreamInit);
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(persist->Load(stream), S_OK);
    char after[sizeof trailer] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(after, sizeof after, &read), S_OK);
    EXPECT_STREQ(after, trailer);
    EXPECT_EQ(Counter(), 1234);
    EXPECT_EQ(Text(), "saved text");

    // Set to 0 so that the 99 expected after the load can have come from nowhere but the bag.
    EXPECT_EQ(Put(dispatch_, kDispidCounter, Long(0)), S_OK);
    bag->values[u"Counter"].lVal = 99;
    bagPersist = Query<IPersistPropertyBag>(object_, IID_IPersistPropertyBag);
    EXPECT_EQ(bagPersist->Load(bag, nullptr), S_OK);
    EXPECT_EQ(Counter(), 99);
    EXPECT_EQ(Text(), "saved text");
    bagPersist->Release();

    // Damaged data is refused and the stream's garbage does not crash.
    IStream* damaged = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &damaged), S_OK);
    const BYTE lie[] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    damaged->Write(lie, sizeof lie, nullptr);
    damaged->Seek(start, STREAM_SEEK_SET, nullptr);
    EXPECT_TRUE(FAILED(persist->Load(damaged)));
    EXPECT_EQ(Counter(), 99) << "a refused load leaves the control as it was";
    damaged->Release();
    persist->Release();

    // A storage: the control's data in its Contents stream.
    EXPECT_EQ(Put(dispatch_, kDispidCounter, Long(-5)), S_OK);
    ILockBytes* bytes = nullptr;
    // TRUE makes the memory behind the byte array go away with the object, so the storage needs
    // neither a file nor a separate cleanup.
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
    IPersistStorage* storagePersist = Query<IPersistStorage>(object_, IID_IPersistStorage);
    ASSERT_NE(storagePersist, nullptr);
    // The control already has its state from the stream, so it refuses to start anew through the
    // storage interface too, though with a different code from that of IPersistStreamInit.
    EXPECT_EQ(storagePersist->InitNew(storage), CO_E_ALREADYINITIALIZED);
    EXPECT_EQ(storagePersist->Save(storage, TRUE), S_OK);
    EXPECT_EQ(storagePersist->IsDirty(), S_FALSE);
    storagePersist->Release();
    IPersistStorage* firstStorage = Query<IPersistStorage>(first, IID_IPersistStorage);
    EXPECT_EQ(firstStorage->Load(storage), S_OK);
    firstStorage->Release();
    VARIANT v;
    EXPECT_EQ(Get(firstDispatch, kDispidCounter, v), S_OK);
    // The first control still held 1234, and -5 was set on the second. Finding it here shows that
    // the value went through the storage from one to the other.
    EXPECT_EQ(v.lVal, -5);
    storage->Release();
    bytes->Release();

    bag->Release();
    stream->Release();
    // The same order as in TearDown: close while the site is still there, then detach, then
    // release.
    first->Close(OLECLOSE_NOSAVE);
    first->SetClientSite(nullptr);
    first->Release();
    firstDispatch->Release();
}

TEST_F(OleControlTest, DrawsIntoAMetafileAndTellsTheViewSinkWhenNotActive) {
    Create();
    EXPECT_EQ(Put(dispatch_, DISPID_BACKCOLOR, Long(RGB(10, 200, 30))), S_OK);
    IViewObject2* view = Query<IViewObject2>(object_, IID_IViewObject2);
    ASSERT_NE(view, nullptr);
    HDC meta = ::CreateMetaFileA(nullptr);
    ASSERT_NE(meta, nullptr);
    RECTL bounds{0, 0, 40, 20};
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, meta, &bounds, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(view->Draw(DVASPECT_ICON, -1, nullptr, nullptr, nullptr, meta, &bounds, nullptr, nullptr, 0),
              DV_E_DVASPECT);
    HMETAFILE picture = ::CloseMetaFile(meta);
    ASSERT_NE(picture, nullptr);
    // Played back, the recording paints the control's back colour.
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // A new memory device context holds a one-pixel monochrome bitmap, so a 32-bit one of the
    // picture's size is selected to keep the colours exact. It is filled with white first, so the
    // green read at the centre, (20, 10), must come from the recording.
    bitmap.CreateBitmap(40, 20, 1, 32, nullptr);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 40, 20, RGB(255, 255, 255));
    EXPECT_TRUE(::PlayMetaFile(memory.m_hDC, picture));
    EXPECT_EQ(memory.GetPixel(20, 10), RGB(10, 200, 30));
    // The bitmap is destroyed before the device context, being declared after it. It must not be
    // selected at that moment, so the earlier one is put back.
    memory.SelectObject(old);
    ::DeleteMetaFile(picture);

    SIZEL extent{};
    EXPECT_EQ(view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &extent), S_OK);
    EXPECT_GT(extent.cx, 0);

    // Not active: a change is a view change for the sink.
    ViewSink* sink = new ViewSink;
    EXPECT_EQ(view->SetAdvise(DVASPECT_CONTENT, 0, sink), S_OK);
    EXPECT_EQ(Put(dispatch_, DISPID_BACKCOLOR, Long(RGB(1, 1, 1))), S_OK);
    // At least one notice is required and no exact number, since a single change may be reported
    // more than once.
    EXPECT_GE(sink->viewChanges, 1);
    // A view object holds one advise sink, and passing null removes it. This ends the connection
    // before the test gives up its own reference.
    view->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
    view->Release();
    sink->Release();
}

TEST(OleControlDraw, AMetafileDeviceContextGoesToOnDrawMetafile) {
    auto* probe = new CProbeCtrl;
    IViewObject* view = Query<IViewObject>(probe->GetIDispatch(FALSE), IID_IViewObject);
    probe->InternalRelease();
    ASSERT_NE(view, nullptr);
    HDC meta = ::CreateMetaFileA(nullptr);
    RECTL bounds{0, 0, 10, 10};
    view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, meta, &bounds, nullptr, nullptr, 0);
    ::DeleteMetaFile(::CloseMetaFile(meta));
    EXPECT_EQ(probe->metafileDraws, 1);
    CDC memory;
    // No bitmap is selected because the picture does not matter here: the test looks at which
    // drawing function was called.
    memory.CreateCompatibleDC(nullptr);
    view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, memory.m_hDC, &bounds, nullptr, nullptr, 0);
    EXPECT_EQ(probe->metafileDraws, 1) << "any other device context is drawn by OnDraw";
    // The view holds the last reference to the probe, so its counter has to be read before this
    // release.
    view->Release();
}

// Answers the property frame once it is up: the page's counter edited to
// `counter`, then `button` pressed.
struct FrameAnswer {
    std::string counter;
    int button = IDOK;
    bool answered = false;
};
// A timer callback has no parameter for data of its own, so the running test passes its answer
// through this pointer. It refers to a local variable of the test and is reset to null when the
// verb returns.
FrameAnswer* g_answer = nullptr;

// Runs on the test's own thread, from the message loop of the modal property frame that DoVerb
// opens. Until the frame exists it returns and leaves the timer running, so it tries again at the
// next tick, 20 ms later.
void CALLBACK AnswerFrame(HWND, UINT, UINT_PTR id, DWORD) {
    HWND frame = platform::testing::FindWindowByText("TestCtrl1 Properties");
    if (frame == nullptr || g_answer == nullptr || g_answer->answered) return;
    ::KillTimer(nullptr, id);
    // Set before the frame is touched, so that a tick arriving during the calls below does
    // nothing. The button press is posted and not sent, which lets this callback return before the
    // frame starts to close.
    g_answer->answered = true;
    HWND edit = platform::testing::FindWindowById(frame, 27111);
    if (edit != nullptr) ::SetWindowTextA(edit, g_answer->counter.c_str());
    ::PostMessageA(frame, WM_COMMAND, MAKEWPARAM(g_answer->button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(frame, g_answer->button)));
}

TEST_F(OleControlTest, PropertiesVerbShowsThePagesAndOkApplies) {
    Create();
    EXPECT_EQ(Put(dispatch_, kDispidCounter, Long(5)), S_OK);
    ISpecifyPropertyPages* specify = Query<ISpecifyPropertyPages>(object_, IID_ISpecifyPropertyPages);
    ASSERT_NE(specify, nullptr);
    CAUUID pages{};
    EXPECT_EQ(specify->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 1u);
    EXPECT_TRUE(IsEqualCLSID(pages.pElems[0], CLSID_TestCtrlPropPage));
    // The control allocated the array of page classes, and the caller has to free it.
    CoTaskMemFree(pages.pElems);
    specify->Release();

    struct Case {
        const char* counter;
        int button;
        LONG expected;
    };
    // The order counts, since both cases use the same control: Cancel must leave the 5 set above,
    // and OK then changes it to 42. The other way round, Cancel would find 42 already there.
    for (const Case& c : {Case{"42", IDCANCEL, 5}, Case{"42", IDOK, 42}}) {
        FrameAnswer answer{c.counter, c.button, false};
        g_answer = &answer;
        ::SetTimer(nullptr, 0, 20, AnswerFrame);
        // The call returns when the frame has been closed, so the answer must be in place and the
        // timer running before it.
        EXPECT_EQ(object_->DoVerb(OLEIVERB_PROPERTIES, nullptr, site_, 0, parent_->Handle(), nullptr), S_OK);
        g_answer = nullptr;
        EXPECT_TRUE(answer.answered);
        EXPECT_EQ(Counter(), c.expected) << (c.button == IDOK ? "OK applies" : "Cancel does not");
    }
    EXPECT_EQ(platform::testing::FindWindowByText("TestCtrl1 Properties"), nullptr);
}

TEST_F(OleControlTest, ThePageAnswersItsFrameAlone) {
    IPropertyPage* page = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestCtrlPropPage, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                               reinterpret_cast<void**>(&page)),
              S_OK);
    PROPPAGEINFO info{};
    // The size has to be filled in before the call, as it tells the page which form of the
    // structure it may write.
    info.cb = sizeof info;
    EXPECT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(platform::Utf16ToAnsi(info.pszTitle), "General");
    EXPECT_GT(info.size.cx, 0);
    EXPECT_GT(info.size.cy, 0);
    CoTaskMemFree(info.pszTitle);
    EXPECT_EQ(page->Apply(), E_UNEXPECTED) << "no objects yet";
    IUnknown* bad = new ControlNotifySink;  // answers no IDispatch
    // The page reaches the properties of its objects through IDispatch, so an object without it is
    // turned down when it is handed over and not later, on Apply.
    EXPECT_EQ(page->SetObjects(1, &bad), E_NOINTERFACE);
    bad->Release();
    IPropertyPage2* page2 = Query<IPropertyPage2>(page, IID_IPropertyPage2);
    EXPECT_NE(page2, nullptr);
    if (page2 != nullptr) page2->Release();
    page->Release();
}

TEST_F(OleControlTest, TwoControlsInOneProcessAreIndependent) {
    Create();
    IOleObject* first = object_;
    IDispatch* firstDispatch = dispatch_;
    object_ = nullptr;
    dispatch_ = nullptr;
    Site* secondSite = new Site(parent_->Handle());
    secondSite->position = RECT{150, 20, 270, 60};
    // After the swap the names are crossed: site_ is the new site, for the control created next,
    // and secondSite is the one the first control already uses. That is why the first control's
    // verb is given secondSite, and why secondSite is released at the end while TearDown takes
    // care of the new one.
    std::swap(site_, secondSite);
    Create();
    ASSERT_EQ(first->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, secondSite, 0, parent_->Handle(), nullptr), S_OK);
    ASSERT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, parent_->Handle(), nullptr), S_OK);
    EXPECT_EQ(Put(firstDispatch, kDispidCounter, Long(1)), S_OK);
    EXPECT_EQ(Put(dispatch_, kDispidCounter, Long(2)), S_OK);
    VARIANT v;
    EXPECT_EQ(Get(firstDispatch, kDispidCounter, v), S_OK);
    EXPECT_EQ(v.lVal, 1);
    EXPECT_EQ(Counter(), 2);
    HWND second = ControlWindow();
    EXPECT_NE(second, nullptr);
    first->Close(OLECLOSE_NOSAVE);
    EXPECT_TRUE(::IsWindow(second)) << "closing one leaves the other";
    first->SetClientSite(nullptr);
    first->Release();
    firstDispatch->Release();
    secondSite->Release();
}

// A control of the test's own with the stock members the test control
// lacks.
// {5E2B7C10-3A4D-4C6E-8F10-2A3B4C5D6E7F}
constexpr IID kProbeEvents = {0x5E2B7C10, 0x3A4D, 0x4C6E, {0x8F, 0x10, 0x2A, 0x3B, 0x4C, 0x5D, 0x6E, 0x7F}};

class CStockProbe : public COleControl {
public:
    // The probe has no primary dispatch interface of its own, hence the null. The event interface
    // given here is the one under which Connect later finds the connection point.
    CStockProbe() { InitializeIIDs(nullptr, &kProbeEvents); }
    int borderChanges = 0;
    // Counts the accepted changes and then lets the base class react as usual. A refused style
    // must not get this far: the test puts 1 and then 2, and expects a count of one.
    void OnBorderStyleChanged() override {
        ++borderChanges;
        COleControl::OnBorderStyleChanged();
    }
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
};

// These two maps decide what a container can reach. The probe offers Caption but not Text and,
// unlike the test control, fires MouseDown. Adding or removing an entry changes which of the
// checks below hold.
BEGIN_DISPATCH_MAP(CStockProbe, COleControl)
DISP_STOCKPROP_HWND()
DISP_STOCKPROP_BORDERSTYLE()
DISP_STOCKPROP_CAPTION()
DISP_STOCKFUNC_REFRESH()
DISP_STOCKFUNC_DOCLICK()
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CStockProbe, COleControl)
EVENT_STOCK_CLICK()
EVENT_STOCK_DBLCLICK()
EVENT_STOCK_MOUSEDOWN()
EVENT_STOCK_ERROREVENT()
END_EVENT_MAP()

TEST_F(OleControlTest, StockMembersEventsAndTheErrorEvent) {
    auto* probe = new CStockProbe;
    object_ = Query<IOleObject>(probe->GetIDispatch(FALSE), IID_IOleObject);
    probe->InternalRelease();
    ASSERT_EQ(object_->SetClientSite(site_), S_OK);
    // TRUE adds a reference, because TearDown releases dispatch_ as well as object_. The probe
    // does not go through Create, so InitNew is not called on it.
    dispatch_ = probe->GetIDispatch(TRUE);
    ControlEventSink* sink = new ControlEventSink;
    Connect(kProbeEvents, sink);

    VARIANT result;
    EXPECT_EQ(Call(dispatch_, DISPID_DOCLICK, {}, result), S_OK);
    EXPECT_EQ(sink->Count(DISPID_CLICK), 1);
    EXPECT_EQ(Call(dispatch_, DISPID_REFRESH, {}, result), S_OK);

    VARIANT border;
    border.vt = VT_I2;
    border.iVal = 1;
    EXPECT_EQ(Put(dispatch_, DISPID_BORDERSTYLE, border), S_OK);
    border.iVal = 2;
    EXPECT_EQ(Put(dispatch_, DISPID_BORDERSTYLE, border), DISP_E_EXCEPTION) << "0 and 1 are the styles";
    VARIANT v;
    EXPECT_EQ(Get(dispatch_, DISPID_BORDERSTYLE, v), S_OK);
    EXPECT_EQ(v.iVal, 1);
    EXPECT_EQ(probe->borderChanges, 1);
    VARIANT caption;
    caption.vt = VT_BSTR;
    caption.bstrVal = SysAllocString(u"Caption text");
    EXPECT_EQ(Put(dispatch_, DISPID_CAPTION, caption), S_OK);
    VariantClear(&caption);
    // Caption and Text have separate DISPIDs, and the map lists the first alone, so asking for the
    // second fails even though the control has a text by now.
    EXPECT_EQ(Get(dispatch_, DISPID_TEXT, v), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Get(dispatch_, DISPID_HWND, v), S_OK);
    EXPECT_EQ(v.lVal, 0) << "no window yet";
    EXPECT_EQ(Put(dispatch_, DISPID_HWND, Long(5)), DISP_E_MEMBERNOTFOUND) << "hWnd is read-only";

    // In place, the window has the border and the caption, and a press
    // fires MouseDown as well as Click.
    ASSERT_EQ(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, parent_->Handle(), nullptr), S_OK);
    HWND hwnd = ControlWindow();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(Get(dispatch_, DISPID_HWND, v), S_OK);
    // The property is a 32-bit long while a window handle can be wider, so the low 32 bits are
    // compared.
    EXPECT_EQ(static_cast<UINT>(v.lVal), static_cast<UINT>(reinterpret_cast<UINT_PTR>(hwnd)));
    EXPECT_TRUE(::GetWindowLongA(hwnd, GWL_STYLE) & WS_BORDER);
    char text[32] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    EXPECT_STREQ(text, "Caption text");
    platform::testing::Click(hwnd, POINT{4, 4});
    EXPECT_EQ(sink->Count(DISPID_MOUSEDOWN), 1);
    EXPECT_EQ(sink->Count(DISPID_CLICK), 2);
    EXPECT_EQ(site_->uiActivations, 1) << "a click makes the control UI active";
    platform::testing::DoubleClick(hwnd, POINT{4, 4});
    EXPECT_EQ(sink->Count(DISPID_CLICK), 3) << "a double click is one Click and one DblClick";
    EXPECT_EQ(sink->Count(DISPID_DBLCLICK), 1);
    // One press came from the single click and two from the double click, since its second press
    // also counts as a MouseDown. The three Clicks are one from DoClick, one from the single click
    // and one from the double click.
    EXPECT_EQ(sink->Count(DISPID_MOUSEDOWN), 3);

    // A new size in place is the container's to grant; the extent follows.
    EXPECT_TRUE(probe->SetControlSize(50, 30));
    EXPECT_EQ(site_->asked.right - site_->asked.left, 50);
    EXPECT_EQ(site_->asked.bottom - site_->asked.top, 30);
    SIZEL extent{};
    EXPECT_EQ(object_->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    // 50 pixels at 96 dots per inch are 50 * 2540 / 96 = 1322 in HIMETRIC. The tolerance is a
    // tenth of that, 132, and leaves room for rounding and for a slightly different screen
    // resolution.
    EXPECT_NEAR(extent.cx, 50 * 2540 / 96, 50 * 2540 / 96 / 10);
    EXPECT_FALSE(probe->SetControlSize(-1, 30));

    // The Error event: the sink's description is shown; a sink may cancel it.
    platform::testing::ClearRecordedMessageBoxes();
    probe->FireError(CTL_E_INVALIDPROPERTYVALUE, "Told by the control.");
    // The event's Number is the low word of the error code: CTL_E_INVALIDPROPERTYVALUE is built
    // from 380.
    EXPECT_EQ(sink->errorNumber, 380);
    auto boxes = platform::testing::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Told by the sink.");
    sink->cancelError = true;
    probe->FireError(CTL_E_INVALIDPROPERTYVALUE, "Told by the control.");
    // The count is still the one from the first error, so no second message was shown once the
    // sink had set CancelDisplay.
    EXPECT_EQ(platform::testing::RecordedMessageBoxes().size(), 1u);

    // The stock properties the map holds persist with the control.
    IPersistStreamInit* persist = Query<IPersistStreamInit>(object_, IID_IPersistStreamInit);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    EXPECT_EQ(persist->Save(stream, TRUE), S_OK);
    persist->Release();
    // The copy has no site and is given its state by Load alone. The border style and the caption
    // it shows afterwards can therefore come only from the stream.
    auto* copy = new CStockProbe;
    persist = Query<IPersistStreamInit>(copy->GetIDispatch(FALSE), IID_IPersistStreamInit);
    copy->InternalRelease();
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(persist->Load(stream), S_OK);
    EXPECT_EQ(copy->GetBorderStyle(), 1);
    EXPECT_EQ(copy->InternalGetText(), CString("Caption text"));
    // This is the last reference to the copy, so both checks on it have to come before this line.
    persist->Release();
    stream->Release();
    sink->Release();
}

// ---- Registration ----

std::string ReadClassesRoot(const std::string& key) {
    char value[512] = {};
    LONG size = sizeof value;
    // Any failure gives "<missing>", which keeps an absent key apart from one whose default value
    // is empty. Keys such as Control and Insertable carry their meaning by existing, so the tests
    // depend on the difference. A value too long for the buffer also reads as missing.
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return "<missing>";
    return value;
}

TEST_F(OleControlTest, TheBuildRegisteredTheControlClassAndItsTypeLibrary) {
    const std::string clsid = "CLSID\\{6A3C1E20-5B7D-4F21-9C3A-7E1D2B4C5A01}";
    struct Row {
        std::string key;
        std::string value;
    };
    const Row rows[] = {
        {clsid, "CvTest Test Control"},
        {clsid + "\\ProgID", kTestCtrlProgId},
        {clsid + "\\Control", ""},
        {clsid + "\\MiscStatus", "0"},
        {clsid + "\\MiscStatus\\1", "131473"},
        {clsid + "\\TypeLib", "{6A3C1E24-5B7D-4F21-9C3A-7E1D2B4C5A01}"},
        {clsid + "\\Version", "1.0"},
        {std::string(kTestCtrlProgId) + "\\CLSID", "{6A3C1E20-5B7D-4F21-9C3A-7E1D2B4C5A01}"},
        {"TypeLib\\{6A3C1E24-5B7D-4F21-9C3A-7E1D2B4C5A01}\\1.0\\FLAGS", "0"},
    };
    for (const Row& row : rows) EXPECT_EQ(ReadClassesRoot(row.key), row.value) << row.key;
    EXPECT_EQ(ReadClassesRoot(clsid + "\\Insertable"), "<missing>");
    const std::string server = ReadClassesRoot(clsid + "\\InprocServer32");
    // The folder depends on the build, so the library's name is looked for within the path. The
    // toolbox bitmap entry is then checked against that same path, followed by a comma and the
    // resource number.
    EXPECT_NE(server.find("testctl"), std::string::npos) << server;
    EXPECT_EQ(ReadClassesRoot(clsid + "\\ToolboxBitmap32"), server + ", 27103");
    const std::string tlb = ReadClassesRoot("TypeLib\\{6A3C1E24-5B7D-4F21-9C3A-7E1D2B4C5A01}\\1.0\\0\\win32");
    EXPECT_EQ(tlb.substr(tlb.size() - 4), ".tlb");
}

// The helpers write into a registry folder of the test's own.
class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.Dir().empty());
        setenv("CVDESK_REGISTRY_DIR", folder_.Dir().c_str(), 1);
        PlatformRegistryReset();
    }
    void TearDown() override {
        PlatformRegistryReset();
        unsetenv("CVDESK_REGISTRY_DIR");
    }
    platform::testing::ScratchFolder folder_{"cvdesk-olectl"};
};

// {5E2B7C11-3A4D-4C6E-8F10-2A3B4C5D6E7F}
constexpr CLSID kLooseClass = {0x5E2B7C11, 0x3A4D, 0x4C6E, {0x8F, 0x10, 0x2A, 0x3B, 0x4C, 0x5D, 0x6E, 0x7F}};

TEST_F(RegistrationTest, ControlClassesAreWrittenAndRemovedWhole) {
    const std::string key = "CLSID\\{5E2B7C11-3A4D-4C6E-8F10-2A3B4C5D6E7F}";
    HINSTANCE self = ::GetModuleHandleA(nullptr);
    // One GUID serves as both the class and the type library id, which is enough for checking what
    // is written. The last two numbers are the version, read back as "2.5", and OLEMISC_INSIDEOUT
    // is stored as the decimal text "128".
    ASSERT_TRUE(AfxOleRegisterControlClass(self, kLooseClass, "CvTest.Loose.1", 0, 3,
                                           afxRegInsertable | afxRegApartmentThreading, OLEMISC_INSIDEOUT,
                                           kLooseClass, 2, 5));
    EXPECT_EQ(ReadClassesRoot(key + "\\Version"), "2.5");
    EXPECT_EQ(ReadClassesRoot(key + "\\MiscStatus\\1"), "128");
    EXPECT_EQ(ReadClassesRoot(key + "\\Insertable"), "");
    EXPECT_EQ(ReadClassesRoot("CvTest.Loose.1\\Insertable"), "");
    char exe[4096] = {};
    ::GetModuleFileNameA(nullptr, exe, sizeof exe);
    EXPECT_EQ(ReadClassesRoot(key + "\\InprocServer32"), exe) << "a class without a factory: hInstance's module";
    HKEY server = nullptr;
    // ThreadingModel is a named value, and ReadClassesRoot reads a key's default value, so the key
    // has to be opened and queried here.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, (key + "\\InprocServer32").c_str(), 0, KEY_READ, &server),
              ERROR_SUCCESS);
    char model[32] = {};
    DWORD size = sizeof model;
    EXPECT_EQ(RegQueryValueExA(server, "ThreadingModel", nullptr, nullptr, reinterpret_cast<BYTE*>(model), &size),
              ERROR_SUCCESS);
    RegCloseKey(server);
    EXPECT_STREQ(model, "Apartment");

    // Registering again without Insertable leaves no Insertable behind.
    ASSERT_TRUE(AfxOleRegisterControlClass(self, kLooseClass, "CvTest.Loose.1", 0, 3, afxRegDefault, 0, kLooseClass,
                                           1, 0));
    EXPECT_EQ(ReadClassesRoot(key + "\\Insertable"), "<missing>");
    EXPECT_EQ(ReadClassesRoot("CvTest.Loose.1\\Insertable"), "<missing>");
    EXPECT_TRUE(AfxOleUnregisterClass(kLooseClass, "CvTest.Loose.1"));
    EXPECT_EQ(ReadClassesRoot(key), "<missing>");
    EXPECT_EQ(ReadClassesRoot("CvTest.Loose.1\\CLSID"), "<missing>");
    EXPECT_TRUE(AfxOleUnregisterClass(kLooseClass, "CvTest.Loose.1")) << "nothing left to remove is no failure";
}

TEST_F(RegistrationTest, TypeLibrariesAreRecordedByVersion) {
    const std::string key = "TypeLib\\{5E2B7C11-3A4D-4C6E-8F10-2A3B4C5D6E7F}";
    ASSERT_TRUE(AfxOleRegisterTypeLib(nullptr, kLooseClass, "/opt/cv/Loose.tlb", nullptr, 1, 0));
    // The version numbers in the key are hexadecimal, so minor version 10 is stored under "2.a".
    // This call names a help folder; the one before passes null, and its HELPDIR becomes the
    // folder of the library file, "/opt/cv".
    ASSERT_TRUE(AfxOleRegisterTypeLib(nullptr, kLooseClass, "/opt/cv/Loose2.tlb", "/opt/help", 2, 10));
    struct Row {
        std::string key;
        std::string value;
    };
    const Row rows[] = {
        {key + "\\1.0", "Loose.tlb"},           {key + "\\1.0\\0\\win32", "/opt/cv/Loose.tlb"},
        {key + "\\1.0\\HELPDIR", "/opt/cv"},  {key + "\\2.a\\0\\win32", "/opt/cv/Loose2.tlb"},
        {key + "\\2.a\\HELPDIR", "/opt/help"}, {key + "\\2.a\\FLAGS", "0"},
    };
    for (const Row& row : rows) EXPECT_EQ(ReadClassesRoot(row.key), row.value) << row.key;
    EXPECT_TRUE(AfxOleUnregisterTypeLib(kLooseClass, 1, 0));
    EXPECT_EQ(ReadClassesRoot(key + "\\1.0"), "<missing>");
    // Removing version 1.0 must leave the other version's entries alone. Its default value is the
    // library's file name without the folder.
    EXPECT_EQ(ReadClassesRoot(key + "\\2.a"), "Loose2.tlb");
    EXPECT_TRUE(AfxOleUnregisterTypeLib(kLooseClass, 2, 10));
    HKEY library = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &library), ERROR_SUCCESS)
        << "the library's key goes with its last version";
}

}  // namespace
