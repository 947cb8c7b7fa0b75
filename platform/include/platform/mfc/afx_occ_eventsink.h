// Event sink maps: the static tables through which a window that contains
// ActiveX controls handles their events and their property notifications.
//
//   BEGIN_EVENTSINK_MAP(CMyDialog, CDialog)
//       ON_EVENT(CMyDialog, IDC_CLOCK, 1, OnTick, VTS_PI4)
//       ON_PROPNOTIFY(CMyDialog, IDC_CLOCK, 2, OnRequestEdit, OnChanged)
//   END_EVENTSINK_MAP()
//
// An event's arguments reach the handler unpacked by the VTS_ string; a
// by-reference argument (VTS_PI2 ...) is a pointer whose value the control
// sees when the handler returns.  A handler that returns BOOL tells whether
// it handled the event (FALSE lets routing go on); a void handler always
// handles it.  A range handler (ON_EVENT_RANGE, ON_PROPNOTIFY_RANGE) gets
// the control's id first.  The _REFLECT forms belong in the map of the
// control's own CWnd class and see the event before its container.
//
// The container's site for the control routes each event as
// OnCmdMsg(id, CN_EVENT, AFX_EVENT*, NULL): to the control's CWnd with id
// (UINT)-1 for the reflected entries, then to the container window, whose
// command routing (a view's document, a frame's view) goes on from there.
#pragma once
#include <platform/mfc/afx_dispmap.h>

struct AFX_CMDHANDLERINFO;

// One event or property notification on its way to the sink maps.
struct PLATFORM_API AFX_EVENT {
    enum { event, propRequest, propChanged, propDSCNotify };
    explicit AFX_EVENT(int eventKind);
    AFX_EVENT(int eventKind, DISPID dispid, DISPPARAMS* pDispParams = nullptr, EXCEPINFO* pExcepInfo = nullptr,
              UINT* puArgError = nullptr);

    int m_eventKind;
    DISPID m_dispid;
    DISPPARAMS* m_pDispParams;
    EXCEPINFO* m_pExcepInfo;
    UINT* m_puArgError;
    BOOL m_bPropChanged;  // propRequest: FALSE when a handler refused the change
    HRESULT m_hResult;    // what the handler's call gave (a failure of its arguments)
};

// The id range of the reflected entries, and the id the site routes them with.
#define AFX_EVENTSINK_REFLECT ((UINT)(-1))

struct AFX_EVENTSINKMAP_ENTRY {
    // The handler as a dispatch member: lDispID the event's (or the
    // notified property's) identifier, lpszParams its VTS_ string (a range
    // handler's starts with the id), vt VT_BOOL for a BOOL handler.  kind
    // end marks the end of the map.
    AFX_DISPMAP_ENTRY dispEntry;
    UINT nCtrlIDFirst;
    UINT nCtrlIDLast;
    int nEventKind;   // AFX_EVENT::event, propRequest or propChanged
    BOOL bRange;      // the handler takes the control's id first
};

struct AFX_EVENTSINKMAP {
    const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
    const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

namespace platform::mfc {

// VT_BOOL for a handler that reports whether it handled the event.
template <auto pfn>
struct EventHandlerResult;
template <class C, class R, class... A, R (C::*pfn)(A...)>
struct EventHandlerResult<pfn> {
    static constexpr VARTYPE value = std::is_void_v<R> ? VARTYPE(VT_EMPTY) : VARTYPE(VT_BOOL);
};

}  // namespace platform::mfc

#define DECLARE_EVENTSINK_MAP()                                      \
protected:                                                           \
    static const AFX_EVENTSINKMAP* PASCAL GetThisEventSinkMap();     \
    const AFX_EVENTSINKMAP* GetEventSinkMap() const override;        \
                                                                     \
public:

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                                 \
    const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); } \
    const AFX_EVENTSINKMAP* PASCAL theClass::GetThisEventSinkMap() {                            \
        typedef baseClass TheBaseClass;                                                         \
        static const AFX_EVENTSINKMAP_ENTRY _eventsinkEntries[] = {

#define END_EVENTSINK_MAP()                                                                                  \
    {{nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, AfxDispKind::end, nullptr, nullptr, afxDispCustom}, 0, 0, 0, \
     FALSE}                                                                                                  \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_EVENTSINKMAP eventsinkMap = {&TheBaseClass::GetThisEventSinkMap, &_eventsinkEntries[0]}; \
    return &eventsinkMap;                                                                                    \
    }

#define AFX_EVENTSINK_ENTRY(theClass, idFirst, idLast, dispid, pfnHandler, vtsParams, kind, range)               \
    {{"", dispid, vtsParams, ::platform::mfc::EventHandlerResult<&theClass::pfnHandler>::value, AfxDispKind::method, \
      &::platform::mfc::DispFunctionOf<&theClass::pfnHandler>::Call, nullptr, afxDispCustom},                      \
     (UINT)(idFirst), (UINT)(idLast), kind, range},

#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams) \
    AFX_EVENTSINK_ENTRY(theClass, id, id, dispid, pfnHandler, vtsParams, AFX_EVENT::event, FALSE)
#define ON_EVENT_RANGE(theClass, idFirst, idLast, dispid, pfnHandler, vtsParams) \
    AFX_EVENTSINK_ENTRY(theClass, idFirst, idLast, dispid, pfnHandler, VTS_I4 vtsParams, AFX_EVENT::event, TRUE)
#define ON_EVENT_REFLECT(theClass, dispid, pfnHandler, vtsParams)                                            \
    AFX_EVENTSINK_ENTRY(theClass, AFX_EVENTSINK_REFLECT, AFX_EVENTSINK_REFLECT, dispid, pfnHandler, vtsParams, \
                        AFX_EVENT::event, FALSE)

// Property notifications: pfnRequest is BOOL (BOOL* pbReadOnly), asked
// before the property changes (setting *pbReadOnly refuses the change);
// pfnChanged is BOOL (), told after it changed.
#define ON_PROPNOTIFY(theClass, id, dispid, pfnRequest, pfnChanged)                                            \
    AFX_EVENTSINK_ENTRY(theClass, id, id, dispid, pfnRequest, VTS_PBOOL, AFX_EVENT::propRequest, FALSE)      \
    AFX_EVENTSINK_ENTRY(theClass, id, id, dispid, pfnChanged, VTS_NONE, AFX_EVENT::propChanged, FALSE)
#define ON_PROPNOTIFY_RANGE(theClass, idFirst, idLast, dispid, pfnRequest, pfnChanged)                          \
    AFX_EVENTSINK_ENTRY(theClass, idFirst, idLast, dispid, pfnRequest, VTS_I4 VTS_PBOOL, AFX_EVENT::propRequest, \
                        TRUE)                                                                                   \
    AFX_EVENTSINK_ENTRY(theClass, idFirst, idLast, dispid, pfnChanged, VTS_I4, AFX_EVENT::propChanged, TRUE)
#define ON_PROPNOTIFY_REFLECT(theClass, dispid, pfnRequest, pfnChanged)                                    \
    AFX_EVENTSINK_ENTRY(theClass, AFX_EVENTSINK_REFLECT, AFX_EVENTSINK_REFLECT, dispid, pfnRequest, VTS_PBOOL, \
                        AFX_EVENT::propRequest, FALSE)                                                         \
    AFX_EVENTSINK_ENTRY(theClass, AFX_EVENTSINK_REFLECT, AFX_EVENTSINK_REFLECT, dispid, pfnChanged, VTS_NONE,  \
                        AFX_EVENT::propChanged, FALSE)
