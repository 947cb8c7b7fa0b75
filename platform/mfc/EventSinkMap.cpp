// Event sink maps: finding the handlers of a control's event or property
// notification and calling them with the event's arguments, unpacked by
// the handler's VTS_ string as a dispatch member's are.
#include <afxdisp.h>
#include <afxwin.h>

#include <cstring>
#include <new>
#include <vector>

AFX_EVENT::AFX_EVENT(int eventKind) : AFX_EVENT(eventKind, DISPID_UNKNOWN) {}

AFX_EVENT::AFX_EVENT(int eventKind, DISPID dispid, DISPPARAMS* pDispParams, EXCEPINFO* pExcepInfo,
                     UINT* puArgError)
    : m_eventKind(eventKind),
      m_dispid(dispid),
      m_pDispParams(pDispParams),
      m_pExcepInfo(pExcepInfo),
      m_puArgError(puArgError),
      m_bPropChanged(TRUE),
      m_hResult(S_OK) {}

// The root map: no entries, no base.
const AFX_EVENTSINKMAP* PASCAL CCmdTarget::GetThisEventSinkMap() {
    static const AFX_EVENTSINKMAP_ENTRY entries[] = {
        {{nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, AfxDispKind::end, nullptr, nullptr, afxDispCustom}, 0, 0, 0,
         FALSE}};
    static const AFX_EVENTSINKMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetEventSinkMap() const { return GetThisEventSinkMap(); }

namespace {

bool Matches(const AFX_EVENTSINKMAP_ENTRY& entry, UINT idCtrl, const AFX_EVENT& event) {
    if (entry.nEventKind != event.m_eventKind || entry.dispEntry.lDispID != event.m_dispid) return false;
    const bool reflected = entry.nCtrlIDFirst == AFX_EVENTSINK_REFLECT;
    if (idCtrl == AFX_EVENTSINK_REFLECT) return reflected;
    return !reflected && entry.nCtrlIDFirst <= idCtrl && idCtrl <= entry.nCtrlIDLast;
}

// Calls one handler; TRUE when it handled the event.
BOOL CallHandler(CCmdTarget* pTarget, const AFX_EVENTSINKMAP_ENTRY& entry, UINT idCtrl, AFX_EVENT& event) {
    // The handler's arguments, last first as Invoke takes them: the
    // event's own, the read-only flag of a request, and a range
    // handler's control id, which comes first.
    std::vector<VARIANT> args;
    if (event.m_eventKind == AFX_EVENT::event && event.m_pDispParams != nullptr &&
        event.m_pDispParams->rgvarg != nullptr)
        args.assign(event.m_pDispParams->rgvarg, event.m_pDispParams->rgvarg + event.m_pDispParams->cArgs);
    VARIANT_BOOL readOnly = VARIANT_FALSE;
    if (event.m_eventKind == AFX_EVENT::propRequest) {
        VARIANT flag;
        VariantInit(&flag);
        flag.vt = VT_BOOL | VT_BYREF;
        flag.pboolVal = &readOnly;
        args.push_back(flag);
    }
    if (entry.bRange) {
        VARIANT id;
        VariantInit(&id);
        id.vt = VT_I4;
        id.lVal = static_cast<LONG>(idCtrl);
        args.push_back(id);
    }
    DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    VARIANT result;
    VariantInit(&result);
    UINT argErr = 0;
    HRESULT hr;
    try {
        hr = pTarget->CallMemberFunc(&entry.dispEntry, DISPATCH_METHOD, &params, &result, &argErr);
    } catch (CException* e) {
        if (event.m_pExcepInfo != nullptr) COleDispatchException::Process(event.m_pExcepInfo, e);
        e->Delete();
        event.m_hResult = DISP_E_EXCEPTION;
        return TRUE;
    } catch (const std::bad_alloc&) {
        event.m_hResult = E_OUTOFMEMORY;
        return TRUE;
    }
    if (FAILED(hr)) {
        // The event's arguments do not fit the handler: it did not run.
        event.m_hResult = hr;
        if (event.m_puArgError != nullptr) *event.m_puArgError = argErr;
        return FALSE;
    }
    if (event.m_eventKind == AFX_EVENT::propRequest && readOnly != VARIANT_FALSE) event.m_bPropChanged = FALSE;
    BOOL handled = TRUE;
    if (entry.dispEntry.vt == VT_BOOL) handled = result.vt == VT_BOOL && result.boolVal != VARIANT_FALSE;
    VariantClear(&result);
    return handled;
}

}  // namespace

BOOL CCmdTarget::OnEvent(UINT idCtrl, AFX_EVENT* pEvent, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (pEvent == nullptr) return FALSE;
    for (const AFX_EVENTSINKMAP* pMap = GetEventSinkMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_EVENTSINKMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->dispEntry.kind != AfxDispKind::end;
             ++pEntry) {
            if (!Matches(*pEntry, idCtrl, *pEvent)) continue;
            if (pHandlerInfo != nullptr) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = nullptr;
                return TRUE;
            }
            if (CallHandler(this, *pEntry, idCtrl, *pEvent)) return TRUE;
        }
    }
    return FALSE;
}
