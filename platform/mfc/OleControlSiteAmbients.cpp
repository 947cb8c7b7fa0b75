// A site's IDispatch: the ambient properties of the container, read by
// the control through its client site.
#include <afxocc.h>

namespace {

// Serves a control's late-bound reads of its container's ambient properties. GetIDsOfNames finds a
// name's DISPID in a fixed table, while Invoke checks the request and hands the id to the
// container's GetAmbientProp along with the site. Invoke does not consult the table, so a control
// that already knows an id can read it without a name lookup.
struct AmbientName {
    const char* name;
    DISPID dispid;
};

constexpr AmbientName kAmbients[] = {
    {"BackColor", DISPID_AMBIENT_BACKCOLOR},
    {"DisplayName", DISPID_AMBIENT_DISPLAYNAME},
    {"Font", DISPID_AMBIENT_FONT},
    {"ForeColor", DISPID_AMBIENT_FORECOLOR},
    {"LocaleID", DISPID_AMBIENT_LOCALEID},
    {"MessageReflect", DISPID_AMBIENT_MESSAGEREFLECT},
    {"UserMode", DISPID_AMBIENT_USERMODE},
    {"UIDead", DISPID_AMBIENT_UIDEAD},
    {"ShowGrabHandles", DISPID_AMBIENT_SHOWGRABHANDLES},
    {"ShowHatching", DISPID_AMBIENT_SHOWHATCHING},
    {"DisplayAsDefault", DISPID_AMBIENT_DISPLAYASDEFAULT},
    {"SupportsMnemonics", DISPID_AMBIENT_SUPPORTSMNEMONICS},
    {"AutoClip", DISPID_AMBIENT_AUTOCLIP},
};

}  // namespace

HRESULT COleControlSite::XAmbientProps::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                                                      DISPID* rgDispId) {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (rgszNames == nullptr || rgDispId == nullptr || cNames == 0) return E_INVALIDARG;
    HRESULT hr = S_OK;
    // Slots past the first stay DISPID_UNKNOWN, because ambients take no arguments that could be
    // named. Asking for "Font" with cNames 2 still fills slot 0, but the call returns
    // DISP_E_UNKNOWNNAME.
    for (UINT i = 0; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
    const CString name = rgszNames[0] != nullptr ? CString(rgszNames[0]) : CString();
    for (const AmbientName& ambient : kAmbients)
        if (name.CompareNoCase(ambient.name) == 0) rgDispId[0] = ambient.dispid;
    if (rgDispId[0] == DISPID_UNKNOWN || cNames > 1) hr = DISP_E_UNKNOWNNAME;
    return hr;
}

HRESULT COleControlSite::XAmbientProps::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags,
                                               DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO*, UINT*) {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    // Ambient properties are read only, and take no arguments.
    if (!(wFlags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (pDispParams != nullptr && pDispParams->cArgs != 0) return DISP_E_BADPARAMCOUNT;
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    if (pThis->m_pCtrlCont == nullptr) return DISP_E_MEMBERNOTFOUND;
    VARIANT value;
    VariantInit(&value);
    if (!pThis->m_pCtrlCont->GetAmbientProp(pThis, dispIdMember, &value)) return DISP_E_MEMBERNOTFOUND;
    // The bitwise copy hands a string or interface in value over to the caller, so it must not be
    // cleared here as well; with no result wanted, it is released instead.
    if (pVarResult != nullptr)
        *pVarResult = value;
    else
        VariantClear(&value);
    return S_OK;
}
