// The extended control: the container's own properties of a control,
// given to the control (IOleControlSite::GetExtendedControl) and to the
// container's code, with every other member passed on to the control.
#include <afxocc.h>

namespace {

// Puts a dispatch interface in front of a control that joins the site's own properties to the
// control's members. Names and ids are looked up in kExtended first, and what is not there goes on
// to the control's dispatch in m_dispDriver. For an extended property, Invoke converts an incoming
// value to the table's type and passes it to PutExtended, or has GetExtended fill a VARIANT. Both
// work on the site's state, partly through its window methods, so a put can move, show or enable
// the real control.
enum class ExtType { Text, Bool, Long, Dispatch };

struct ExtendedProperty {
    const char* name;
    DISPID dispid;
    ExtType type;
    // False makes Invoke refuse a put with DISP_E_MEMBERNOTFOUND before its arguments are looked
    // at.
    bool writable;
};

// A new row also needs a case in GetExtended and, if writable, in PutExtended: without them a read
// yields VT_EMPTY and a put succeeds without effect.
constexpr ExtendedProperty kExtended[] = {
    {"Name", DISPID_EXTENDED_NAME, ExtType::Text, true},
    {"Visible", DISPID_EXTENDED_VISIBLE, ExtType::Bool, true},
    {"Parent", DISPID_EXTENDED_PARENT, ExtType::Dispatch, false},
    {"Default", DISPID_EXTENDED_DEFAULT, ExtType::Bool, true},
    {"Cancel", DISPID_EXTENDED_CANCEL, ExtType::Bool, true},
    {"Left", DISPID_EXTENDED_LEFT, ExtType::Long, true},
    {"Top", DISPID_EXTENDED_TOP, ExtType::Long, true},
    {"Width", DISPID_EXTENDED_WIDTH, ExtType::Long, true},
    {"Height", DISPID_EXTENDED_HEIGHT, ExtType::Long, true},
    {"TabStop", DISPID_EXTENDED_TABSTOP, ExtType::Bool, true},
    {"Enabled", DISPID_EXTENDED_ENABLED, ExtType::Bool, true},
    {"DataChanged", DISPID_EXTENDED_DATACHANGED, ExtType::Bool, true},
};

// Null means the id is not the site's, which Invoke takes as the sign to pass the call to the
// control.
const ExtendedProperty* FindExtended(DISPID dispid) {
    for (const ExtendedProperty& p : kExtended)
        if (p.dispid == dispid) return &p;
    return nullptr;
}

// Serves both directions: the tag of a value read and the type a put is converted to.
VARTYPE VariantTypeOf(ExtType type) {
    switch (type) {
    case ExtType::Text: return VT_BSTR;
    case ExtType::Bool: return VT_BOOL;
    case ExtType::Long: return VT_I4;
    case ExtType::Dispatch: return VT_DISPATCH;
    }
    return VT_EMPTY;
}

// The site's value of an extended property.
void GetExtended(COleControlSite* pSite, const ExtendedProperty& p, VARIANT& out) {
    // The tag is set before the value, so each case must fill the union member that matches its
    // row's type.
    out.vt = VariantTypeOf(p.type);
    auto setBool = [&out](bool value) { out.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; };
    const CRect& r = pSite->m_rect;
    switch (p.dispid) {
    // A fresh BSTR that the VARIANT now owns; clearing the VARIANT frees it.
    case DISPID_EXTENDED_NAME: out.bstrVal = pSite->m_strName.AllocSysString(); break;
    case DISPID_EXTENDED_VISIBLE: setBool((pSite->GetStyle() & WS_VISIBLE) != 0); break;
    case DISPID_EXTENDED_PARENT: {
        CWnd* pWnd = pSite->m_pCtrlCont != nullptr ? pSite->m_pCtrlCont->m_pWnd : nullptr;
        // TRUE asks for an added reference, which the VARIANT releases when cleared. With no
        // container window the result is a null VT_DISPATCH.
        out.pdispVal = pWnd != nullptr ? pWnd->GetIDispatch(TRUE) : nullptr;
        break;
    }
    case DISPID_EXTENDED_DEFAULT: setBool(pSite->m_bDefault != FALSE); break;
    case DISPID_EXTENDED_CANCEL: setBool(pSite->m_bCancel != FALSE); break;
    case DISPID_EXTENDED_LEFT: out.lVal = r.left; break;
    case DISPID_EXTENDED_TOP: out.lVal = r.top; break;
    case DISPID_EXTENDED_WIDTH: out.lVal = r.Width(); break;
    case DISPID_EXTENDED_HEIGHT: out.lVal = r.Height(); break;
    case DISPID_EXTENDED_TABSTOP: setBool((pSite->GetStyle() & WS_TABSTOP) != 0); break;
    case DISPID_EXTENDED_ENABLED: setBool((pSite->GetStyle() & WS_DISABLED) == 0); break;
    case DISPID_EXTENDED_DATACHANGED: setBool(pSite->m_bDataChanged != FALSE); break;
    default: out.vt = VT_EMPTY; break;
    }
}

// A new value (already of the property's type) into the site.
void PutExtended(COleControlSite* pSite, const ExtendedProperty& p, const VARIANT& v) {
    // boolVal shares its storage with the other value types, so it is read only for a Bool
    // property.
    const bool flag = p.type == ExtType::Bool && v.boolVal != VARIANT_FALSE;
    CRect r = pSite->m_rect;
    switch (p.dispid) {
    case DISPID_EXTENDED_NAME: pSite->m_strName = CString(v.bstrVal); break;
    case DISPID_EXTENDED_VISIBLE: pSite->ShowWindow(flag ? SW_SHOWNA : SW_HIDE); break;
    case DISPID_EXTENDED_DEFAULT:
        // Only a real change is announced to the control. The flag is stored first, because a
        // control told of an ambient change may ask for the new value during the call.
        if ((pSite->m_bDefault != FALSE) != flag) {
            pSite->m_bDefault = flag;
            // The control draws itself as the default button or not.
            if (pSite->m_pObject != nullptr) {
                LPOLECONTROL pControl = nullptr;
                if (SUCCEEDED(pSite->m_pObject->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&pControl)))) {
                    pControl->OnAmbientPropertyChange(DISPID_AMBIENT_DISPLAYASDEFAULT);
                    pControl->Release();
                }
            }
        }
        break;
    case DISPID_EXTENDED_CANCEL: pSite->m_bCancel = flag; break;
    case DISPID_EXTENDED_LEFT:
        // Shifts both edges, so the width is kept: with left 10 and right 60, a new Left of 25
        // offsets by 15 and gives 25 to 75.
        r.OffsetRect(v.lVal - r.left, 0);
        pSite->MoveWindow(r.left, r.top, r.Width(), r.Height());
        break;
    case DISPID_EXTENDED_TOP:
        r.OffsetRect(0, v.lVal - r.top);
        pSite->MoveWindow(r.left, r.top, r.Width(), r.Height());
        break;
    case DISPID_EXTENDED_WIDTH: pSite->MoveWindow(r.left, r.top, v.lVal, r.Height()); break;
    case DISPID_EXTENDED_HEIGHT: pSite->MoveWindow(r.left, r.top, r.Width(), v.lVal); break;
    case DISPID_EXTENDED_TABSTOP: pSite->ModifyStyle(flag ? 0 : WS_TABSTOP, flag ? WS_TABSTOP : 0, 0); break;
    case DISPID_EXTENDED_ENABLED: pSite->EnableWindow(flag); break;
    case DISPID_EXTENDED_DATACHANGED: pSite->m_bDataChanged = flag; break;
    default: break;
    }
}

}  // namespace

LPDISPATCH COleControlSite::GetExtendedControl() {
    if (m_pObject == nullptr) return nullptr;
    // The reference counted here belongs to the caller, who must release it. The object is a
    // member of the site, not a separate allocation.
    m_xExtendedControl.AddRef();
    return &m_xExtendedControl;
}

HRESULT COleControlSite::XExtendedControl::QueryInterface(REFIID iid, LPVOID* ppvObj) {
    if (ppvObj == nullptr) return E_POINTER;
    *ppvObj = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
        *ppvObj = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    // Other interfaces come straight from the control, so calls on them bypass this object.
    return pThis->m_pObject != nullptr ? pThis->m_pObject->QueryInterface(iid, ppvObj) : E_NOINTERFACE;
}

HRESULT COleControlSite::XExtendedControl::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                                         DISPID* rgDispId) {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (rgszNames == nullptr || rgDispId == nullptr || cNames == 0) return E_INVALIDARG;
    if (rgszNames[0] != nullptr) {
        const CString name(rgszNames[0]);
        for (const ExtendedProperty& p : kExtended) {
            // An extended name, compared without case, wins over a member of the same name in the
            // control, which is then not asked.
            if (name.CompareNoCase(p.name) != 0) continue;
            rgDispId[0] = p.dispid;
            for (UINT i = 1; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
            return cNames > 1 ? DISP_E_UNKNOWNNAME : S_OK;
        }
    }
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    LPDISPATCH pControl = pThis->m_dispDriver.m_lpDispatch;
    if (pControl == nullptr) {
        for (UINT i = 0; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    // All names go on together, since those after the first name the arguments of the control's
    // own member.
    return pControl->GetIDsOfNames(riid, rgszNames, cNames, lcid, rgDispId);
}

HRESULT COleControlSite::XExtendedControl::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                                  DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                                  UINT* puArgErr) {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    const ExtendedProperty* p = FindExtended(dispIdMember);
    // Neither flags nor arguments are checked for the control's members; the control judges them
    // itself.
    if (p == nullptr) {
        LPDISPATCH pControl = pThis->m_dispDriver.m_lpDispatch;
        if (pControl == nullptr) return DISP_E_MEMBERNOTFOUND;
        return pControl->Invoke(dispIdMember, riid, lcid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
    }
    if (pDispParams == nullptr) return E_INVALIDARG;
    if (pVarResult != nullptr) VariantInit(pVarResult);
    // Tested before the get flag, so a call carrying both is treated as a put.
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (!p->writable) return DISP_E_MEMBERNOTFOUND;
        if (pDispParams->cArgs != 1 || pDispParams->rgvarg == nullptr) return DISP_E_BADPARAMCOUNT;
        // Automation marks the new value of a property put as a named argument with the id
        // DISPID_PROPERTYPUT.
        if (pDispParams->cNamedArgs != 1 || pDispParams->rgdispidNamedArgs == nullptr ||
            pDispParams->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTOPTIONAL;
        VARIANT value;
        VariantInit(&value);
        // Converts into a local, leaving the caller's argument as it was. PutExtended reads the
        // union without checking vt and depends on this step: the string "12" for Left becomes
        // VT_I4 12, and the integer 1 for Visible becomes VARIANT_TRUE.
        const HRESULT hr = VariantChangeType(&value, &pDispParams->rgvarg[0], 0, VariantTypeOf(p->type));
        if (FAILED(hr)) {
            if (puArgErr != nullptr) *puArgErr = 0;
            return hr;
        }
        PutExtended(pThis, *p, value);
        // Frees the converted string of a Name put; PutExtended has already copied the text into
        // m_strName.
        VariantClear(&value);
        return S_OK;
    }
    if (!(wFlags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (pDispParams->cArgs != 0) return DISP_E_BADPARAMCOUNT;
    VARIANT value;
    VariantInit(&value);
    GetExtended(pThis, *p, value);
    // Ownership moves with the copy, so value is cleared only when the caller wants no result.
    if (pVarResult != nullptr)
        *pVarResult = value;
    else
        VariantClear(&value);
    return S_OK;
}
