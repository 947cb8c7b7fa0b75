// A site's sinks: the control's default source interface and its property
// notifications, connected when the control is made and routed to the
// event sink maps of the control's CWnd and of the container window.
#include <afxocc.h>

#include <new>

namespace {

// The control's default source interface: the one its class information
// names, or the only point (beside property notification) it offers.
bool FindEventInterface(LPUNKNOWN pControl, IID& iid) {
    LPPROVIDECLASSINFO2 pInfo = nullptr;
    if (SUCCEEDED(pControl->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&pInfo)))) {
        GUID guid = IID_NULL;
        const HRESULT hr = pInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &guid);
        pInfo->Release();
        if (SUCCEEDED(hr) && !IsEqualIID(guid, IID_NULL)) {
            iid = guid;
            return true;
        }
    }
    LPCONNECTIONPOINTCONTAINER pContainer = nullptr;
    if (FAILED(pControl->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&pContainer))))
        return false;
    IEnumConnectionPoints* pEnum = nullptr;
    int found = 0;
    IID candidate = IID_NULL;
    if (SUCCEEDED(pContainer->EnumConnectionPoints(&pEnum)) && pEnum != nullptr) {
        LPCONNECTIONPOINT pPoint = nullptr;
        ULONG fetched = 0;
        while (pEnum->Next(1, &pPoint, &fetched) == S_OK && fetched == 1) {
            IID pointIid = IID_NULL;
            if (SUCCEEDED(pPoint->GetConnectionInterface(&pointIid)) &&
                !IsEqualIID(pointIid, IID_IPropertyNotifySink)) {
                candidate = pointIid;
                ++found;
            }
            pPoint->Release();
        }
        pEnum->Release();
    }
    pContainer->Release();
    if (found != 1) return false;
    iid = candidate;
    return true;
}

}  // namespace

void COleControlSite::ConnectSinks() {
    if (m_pObject == nullptr) return;
    IID iid = IID_NULL;
    if (FindEventInterface(m_pObject, iid)) {
        m_iidEvents = iid;
        if (!AfxConnectionAdvise(m_pObject, m_iidEvents, &m_xEventSink, TRUE, &m_dwEventSink)) {
            m_iidEvents = IID_NULL;
            m_dwEventSink = 0;
        }
    }
    if (!AfxConnectionAdvise(m_pObject, IID_IPropertyNotifySink, &m_xPropertyNotifySink, TRUE, &m_dwPropNotifySink))
        m_dwPropNotifySink = 0;
}

void COleControlSite::DisconnectSinks() {
    if (m_pObject == nullptr) return;
    if (m_dwEventSink != 0) AfxConnectionUnadvise(m_pObject, m_iidEvents, &m_xEventSink, TRUE, m_dwEventSink);
    if (m_dwPropNotifySink != 0)
        AfxConnectionUnadvise(m_pObject, IID_IPropertyNotifySink, &m_xPropertyNotifySink, TRUE, m_dwPropNotifySink);
    m_dwEventSink = 0;
    m_dwPropNotifySink = 0;
}

BOOL COleControlSite::RouteEvent(AFX_EVENT& event) {
    // The site stays alive while a handler runs, even if it closes the control.
    InternalAddRef();
    BOOL handled = FALSE;
    try {
        if (m_pWndCtrl != nullptr) handled = m_pWndCtrl->OnCmdMsg(AFX_EVENTSINK_REFLECT, CN_EVENT, &event, nullptr);
        if (!handled && m_pCtrlCont != nullptr && m_pCtrlCont->m_pWnd != nullptr)
            handled = m_pCtrlCont->m_pWnd->OnCmdMsg(m_nID, CN_EVENT, &event, nullptr);
    } catch (CException* e) {
        e->Delete();
        event.m_hResult = E_FAIL;
    } catch (const std::bad_alloc&) {
        event.m_hResult = E_OUTOFMEMORY;
    }
    InternalRelease();
    return handled;
}

// --- the event sink -------------------------------------------------------------

HRESULT COleControlSite::XEventSink::QueryInterface(REFIID iid, LPVOID* ppvObj) {
    if (ppvObj == nullptr) return E_POINTER;
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        (!IsEqualIID(pThis->m_iidEvents, IID_NULL) && IsEqualIID(iid, pThis->m_iidEvents))) {
        *ppvObj = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObj = nullptr;
    return E_NOINTERFACE;
}

// Events come by dispatch identifier only.
HRESULT COleControlSite::XEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT cNames, LCID, DISPID* rgDispId) {
    if (rgDispId != nullptr)
        for (UINT i = 0; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
    return E_NOTIMPL;
}

HRESULT COleControlSite::XEventSink::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD, DISPPARAMS* pDispParams,
                                            VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (pVarResult != nullptr) VariantInit(pVarResult);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    AFX_EVENT event(AFX_EVENT::event, dispIdMember, pDispParams != nullptr ? pDispParams : &none, pExcepInfo,
                    puArgErr);
    static_cast<COleControlSite*>(m_pOwner)->RouteEvent(event);
    // An event nobody handles is no error of the control's.
    return event.m_hResult == DISP_E_EXCEPTION ? DISP_E_EXCEPTION : S_OK;
}

// --- property notification --------------------------------------------------------

HRESULT COleControlSite::XPropertyNotifySink::OnChanged(DISPID dispID) {
    AFX_EVENT event(AFX_EVENT::propChanged, dispID);
    static_cast<COleControlSite*>(m_pOwner)->RouteEvent(event);
    return S_OK;
}

// S_FALSE refuses the change: a handler set its read-only flag.
HRESULT COleControlSite::XPropertyNotifySink::OnRequestEdit(DISPID dispID) {
    AFX_EVENT event(AFX_EVENT::propRequest, dispID);
    static_cast<COleControlSite*>(m_pOwner)->RouteEvent(event);
    return event.m_bPropChanged ? S_OK : S_FALSE;
}
