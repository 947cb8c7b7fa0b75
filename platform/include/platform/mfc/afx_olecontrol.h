// COleControl: a window of the class library that is also an embeddable,
// in-place activating control object: its container drives it through
// IOleObject, IOleInPlaceObject, IOleInPlaceActiveObject, IOleControl,
// IViewObject2, the persistence interfaces, IProvideClassInfo2,
// ISpecifyPropertyPages and IConnectionPointContainer (its events and its
// property change notifications), and automation clients through the
// IDispatch of its dispatch map.  Also the event maps and the dispatch map
// entries of the stock properties and methods.
#pragma once
#include <afxwin.h>
#include <afxdisp.h>
#include <olectl.h>

#include <functional>
#include <vector>

class CFontHolder;
class CPropExchange;

// ---- Event maps ----

// One event a control fires: its name, dispatch identifier and the VTS_
// string of its parameters.  The map is what a container may learn of the
// control's events, and what the stock events fired from window messages
// look for (a stock event fires only when its entry is in the map).
struct AFX_EVENTMAP_ENTRY {
    LPCSTR pszName;    // NULL ends the map
    DISPID dispid;     // DISPID_UNKNOWN: numbered by its 1-based position
    LPCSTR lpszParams;
};
struct AFX_EVENTMAP {
    const AFX_EVENTMAP* (*pfnGetBaseMap)();
    const AFX_EVENTMAP_ENTRY* lpEntries;
};

#define DECLARE_EVENT_MAP()                                   \
protected:                                                    \
    static const AFX_EVENTMAP* PASCAL GetThisEventMap();      \
    const AFX_EVENTMAP* GetEventMap() const override;         \
                                                              \
public:

#define BEGIN_EVENT_MAP(theClass, baseClass)                                            \
    const AFX_EVENTMAP* theClass::GetEventMap() const { return GetThisEventMap(); }     \
    const AFX_EVENTMAP* PASCAL theClass::GetThisEventMap() {                            \
        typedef baseClass TheBaseClass;                                                 \
        static const AFX_EVENTMAP_ENTRY _eventEntries[] = {
#define END_EVENT_MAP()                                                                         \
    {nullptr, DISPID_UNKNOWN, nullptr}                                                          \
    }                                                                                           \
    ;                                                                                           \
    static const AFX_EVENTMAP eventMap = {&TheBaseClass::GetThisEventMap, &_eventEntries[0]};   \
    return &eventMap;                                                                           \
    }

// The VTS_ string of FireEvent's arguments.
#define EVENT_PARAM(vtsParams) reinterpret_cast<BYTE*>(const_cast<char*>(vtsParams))

// The fire function named in a custom entry is the control's own member
// that calls FireEvent; the map records the event's name and parameters.
#define EVENT_CUSTOM(pszName, pfnFire, vtsParams) {pszName, DISPID_UNKNOWN, vtsParams},
#define EVENT_CUSTOM_ID(pszName, dispid, pfnFire, vtsParams) {pszName, dispid, vtsParams},
#define EVENT_STOCK_CLICK() {"Click", DISPID_CLICK, VTS_NONE},
#define EVENT_STOCK_DBLCLICK() {"DblClick", DISPID_DBLCLICK, VTS_NONE},
#define EVENT_STOCK_KEYDOWN() {"KeyDown", DISPID_KEYDOWN, VTS_PI2 VTS_I2},
#define EVENT_STOCK_KEYPRESS() {"KeyPress", DISPID_KEYPRESS, VTS_PI2},
#define EVENT_STOCK_KEYUP() {"KeyUp", DISPID_KEYUP, VTS_PI2 VTS_I2},
#define EVENT_STOCK_MOUSEDOWN() \
    {"MouseDown", DISPID_MOUSEDOWN, VTS_I2 VTS_I2 VTS_XPOS_PIXELS VTS_YPOS_PIXELS},
#define EVENT_STOCK_MOUSEMOVE() \
    {"MouseMove", DISPID_MOUSEMOVE, VTS_I2 VTS_I2 VTS_XPOS_PIXELS VTS_YPOS_PIXELS},
#define EVENT_STOCK_MOUSEUP() {"MouseUp", DISPID_MOUSEUP, VTS_I2 VTS_I2 VTS_XPOS_PIXELS VTS_YPOS_PIXELS},
// Error(Number, Description*, SCode, Source, HelpFile, HelpContext, CancelDisplay*).
#define EVENT_STOCK_ERROREVENT() \
    {"Error", DISPID_ERROREVENT, VTS_I2 VTS_PBSTR VTS_SCODE VTS_BSTR VTS_BSTR VTS_I4 VTS_PBOOL},

// The mouse buttons and shift states of the stock mouse and key events.
#define LEFT_BUTTON 0x01
#define RIGHT_BUTTON 0x02
#define MIDDLE_BUTTON 0x04
#define SHIFT_MASK 0x01
#define CTRL_MASK 0x02
#define ALT_MASK 0x04

// ---- Property page lists ----

// The property pages a control names for ISpecifyPropertyPages and
// OLEIVERB_PROPERTIES, in order.
#define DECLARE_PROPPAGEIDS(class_name) \
protected:                              \
    LPCLSID GetPropPageIDs(ULONG& cPropPages) override;

#define BEGIN_PROPPAGEIDS(class_name, count)                   \
    static CLSID _rgPropPageIDs_##class_name[count];           \
    LPCLSID class_name::GetPropPageIDs(ULONG& cPropPages) {    \
        static const ULONG _cPropPageCount = count;            \
        CLSID* _pIDs = _rgPropPageIDs_##class_name;            \
        ULONG _n = 0;
#define PROPPAGEID(clsid)                         \
    if (_n < _cPropPageCount) _pIDs[_n++] = clsid;
#define END_PROPPAGEIDS(class_name) \
    cPropPages = _n;                \
    return _pIDs;                   \
    }

// ---- Stock properties and methods ----

#ifndef VT_COLOR
#define VT_COLOR VT_I4
#endif
#ifndef VT_FONT
#define VT_FONT VT_DISPATCH
#endif

#define AFX_STOCK_PROPERTY(name, dispid, vt, getter, setter)                                               \
    {name, dispid, VTS_NONE, static_cast<WORD>(vt), AfxDispKind::property, &COleControl::getter, setter,  \
     afxDispStock},
#define DISP_STOCKPROP_BACKCOLOR() \
    AFX_STOCK_PROPERTY("BackColor", DISPID_BACKCOLOR, VT_COLOR, StockGetBackColor, &COleControl::StockSetBackColor)
#define DISP_STOCKPROP_FORECOLOR() \
    AFX_STOCK_PROPERTY("ForeColor", DISPID_FORECOLOR, VT_COLOR, StockGetForeColor, &COleControl::StockSetForeColor)
#define DISP_STOCKPROP_ENABLED() \
    AFX_STOCK_PROPERTY("Enabled", DISPID_ENABLED, VT_BOOL, StockGetEnabled, &COleControl::StockSetEnabled)
#define DISP_STOCKPROP_FONT() \
    AFX_STOCK_PROPERTY("Font", DISPID_FONT, VT_FONT, StockGetFont, &COleControl::StockSetFont)
#define DISP_STOCKPROP_HWND() AFX_STOCK_PROPERTY("hWnd", DISPID_HWND, VT_I4, StockGetHwnd, nullptr)
#define DISP_STOCKPROP_BORDERSTYLE()                                                        \
    AFX_STOCK_PROPERTY("BorderStyle", DISPID_BORDERSTYLE, VT_I2, StockGetBorderStyle,        \
                       &COleControl::StockSetBorderStyle)
#define DISP_STOCKPROP_TEXT() \
    AFX_STOCK_PROPERTY("Text", DISPID_TEXT, VT_BSTR, StockGetText, &COleControl::StockSetText)
#define DISP_STOCKPROP_CAPTION() \
    AFX_STOCK_PROPERTY("Caption", DISPID_CAPTION, VT_BSTR, StockGetText, &COleControl::StockSetText)
#define DISP_STOCKFUNC_REFRESH()                                                                             \
    {"Refresh", DISPID_REFRESH, VTS_NONE, VT_EMPTY, AfxDispKind::method, &COleControl::StockRefresh, nullptr, \
     afxDispStock},
#define DISP_STOCKFUNC_DOCLICK()                                                                             \
    {"DoClick", DISPID_DOCLICK, VTS_NONE, VT_EMPTY, AfxDispKind::method, &COleControl::StockDoClick, nullptr, \
     afxDispStock},

// ---- Type and class of a control ----

// The control's user type name (a string resource) and OLEMISC_ bits.
#define DECLARE_OLECTLTYPE(class_name)   \
    UINT GetUserTypeNameID() override;   \
    DWORD GetMiscStatus() override;
#define IMPLEMENT_OLECTLTYPE(class_name, idsUserTypeName, dwOleMisc) \
    UINT class_name::GetUserTypeNameID() { return idsUserTypeName; } \
    DWORD class_name::GetMiscStatus() { return dwOleMisc; }

// The control's type library: its identifier and version, which the
// container finds under the class's TypeLib and Version keys.
#define DECLARE_OLETYPELIB(class_name) \
    HRESULT GetTypeLib(LCID lcid, ITypeLib** ppTypeLib) override;
// No binary type library exists in this layer: GetTypeLib answers
// TYPE_E_CANTLOADLIBRARY, and what the registry records of the library
// (AfxOleRegisterTypeLib) is all a container can learn of it.
#define IMPLEMENT_OLETYPELIB(class_name, tlid, wVerMajor, wVerMinor)  \
    HRESULT class_name::GetTypeLib(LCID, ITypeLib** ppTypeLib) {       \
        if (ppTypeLib != nullptr) *ppTypeLib = nullptr;                \
        return TYPE_E_CANTLOADLIBRARY;                                 \
    }

// ---- The control ----

class PLATFORM_API COleControl : public CWnd {
    DECLARE_DYNAMIC(COleControl)
public:
    COleControl();
    ~COleControl() override;

    // What the control's constructor calls: the identifiers of its
    // primary dispatch interface and of its event interface.
    void InitializeIIDs(const IID* piidPrimary, const IID* piidEvents);
    // The size a new control has, in pixels.
    void SetInitialSize(int cx, int cy);

    // The container.
    LPOLECLIENTSITE GetClientSite() { return m_pClientSite; }
    // The site's extended control (its own properties of the control, such
    // as its position or "DataChanged"), counted for the caller; NULL when
    // the site has none.
    LPDISPATCH GetExtendedControl();
    BOOL IsInPlaceActive() const { return m_bInPlaceActive; }
    BOOL IsUIActive() const { return m_bUIActive; }

    // Ambient properties, read through the site's IDispatch.  pvProp points
    // to a value of the type vtProp names (as CPropExchange::ExchangeProp;
    // VT_DISPATCH and VT_UNKNOWN an interface pointer, counted for the
    // caller); FALSE when the site has no such property.
    BOOL GetAmbientProperty(DISPID dwDispid, VARTYPE vtProp, void* pvProp);
    OLE_COLOR AmbientBackColor();
    OLE_COLOR AmbientForeColor();
    CString AmbientDisplayName();
    // Counted for the caller; NULL without one.
    LPFONTDISP AmbientFont();
    LCID AmbientLocaleID();
    CString AmbientScaleUnits();
    short AmbientTextAlign();
    BOOL AmbientUserMode();
    BOOL AmbientUIDead();
    BOOL AmbientShowGrabHandles();
    BOOL AmbientShowHatching();
    short AmbientAppearance();

    // Events: FireEvent calls the event sinks with the arguments the VTS_
    // string describes; by-reference arguments point at the caller's
    // variables, which hold what the sinks left there afterwards.  Nothing
    // is fired while the container froze the events.
    void AFX_CDECL FireEvent(DISPID dispid, BYTE* pbParams, ...);
    void FireClick();
    void FireDblClick();
    void FireKeyDown(USHORT* pnChar, short nShiftState);
    void FireKeyPress(USHORT* pnChar);
    void FireKeyUp(USHORT* pnChar, short nShiftState);
    void FireMouseDown(short nButton, short nShiftState, LONG x, LONG y);
    void FireMouseMove(short nButton, short nShiftState, LONG x, LONG y);
    void FireMouseUp(short nButton, short nShiftState, LONG x, LONG y);
    // The stock Error event; unless a sink cancels the display, the
    // description (as the sinks left it) is shown in a message box.
    void FireError(SCODE scode, LPCSTR lpszDescription, UINT nHelpID = 0);
    BOOL AreEventsFrozen() const { return m_nFreezeEvents > 0; }
    // Whether the event map holds an entry with this dispatch identifier.
    BOOL IsEventInMap(DISPID dispid);

    // Ends the current automation call with an exception: Invoke answers
    // DISP_E_EXCEPTION with the SCODE and the description.
    [[noreturn]] void ThrowError(SCODE sc, UINT nDescriptionID, UINT nHelpID = (UINT)-1);
    [[noreturn]] void ThrowError(SCODE sc, LPCSTR pszDescription = NULL, UINT nHelpID = 0);

    // Stock properties.
    OLE_COLOR GetBackColor() const { return m_clrBackColor; }
    void SetBackColor(OLE_COLOR clr);
    OLE_COLOR GetForeColor() const { return m_clrForeColor; }
    void SetForeColor(OLE_COLOR clr);
    BOOL GetEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled);
    CFontHolder& InternalGetFont();
    // Counted for the caller; NULL without a font.
    LPFONTDISP GetFont();
    void SetFont(LPFONTDISP pFontDisp);
    // Selects the stock font into pDC (for its resolution); the font that
    // was selected before.
    CFont* SelectStockFont(CDC* pDC);
    OLE_HANDLE GetHwnd();
    short GetBorderStyle() const { return m_sBorderStyle; }
    void SetBorderStyle(short sBorderStyle);
    const CString& InternalGetText() const { return m_strText; }
    BSTR GetText();
    void SetText(LPCSTR pszText);
    // The colour an OLE_COLOR names (a system colour, a palette index or an
    // RGB value).
    COLORREF TranslateColor(OLE_COLOR clrColor, HPALETTE hpal = NULL);
    void Refresh();
    void DoClick();

    // Persistence: every medium goes through DoPropExchange.  The base
    // exchanges the extent and the stock properties the dispatch map holds.
    virtual void DoPropExchange(CPropExchange* pPX);
    // The state of a new control: DoPropExchange over a reset exchange.
    virtual void OnResetState();
    BOOL ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault, BOOL bConvert = TRUE);
    BOOL ExchangeExtent(CPropExchange* pPX);
    void ExchangeStockProps(CPropExchange* pPX);
    void SetModifiedFlag(BOOL bModified = TRUE);
    BOOL IsModified() const { return m_bModified; }
    // The version of the data last loaded.
    DWORD GetLoadedVersion() const { return m_dwVersionLoaded; }

    // Property notifications to every connected IPropertyNotifySink.
    void BoundPropertyChanged(DISPID dispid);
    // FALSE when any sink refuses the change.
    BOOL BoundPropertyRequestEdit(DISPID dispid);

    // Drawing.  OnDraw paints the control into rcBounds (the window on
    // WM_PAINT, any device context through IViewObject::Draw);
    // OnDrawMetafile draws into a metafile device context and calls OnDraw.
    virtual void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid);
    virtual void OnDrawMetafile(CDC* pDC, const CRect& rcBounds);
    // Repaints the window when active in place, else tells the advise sinks
    // the view changed.
    void InvalidateControl(LPCRECT lpRect = NULL, BOOL bErase = TRUE);
    // The size in pixels (of the window, or of the extent).
    void GetControlSize(int* pcx, int* pcy);
    BOOL SetControlSize(int cx, int cy);

    // What the container learns of the control.
    virtual UINT GetUserTypeNameID();
    virtual DWORD GetMiscStatus();
    virtual HRESULT GetClassID(LPCLSID pclsid);
    virtual HRESULT GetTypeLib(LCID lcid, ITypeLib** ppTypeLib);
    virtual void OnGetControlInfo(LPCONTROLINFO pControlInfo);
    virtual void OnMnemonic(LPMSG pMsg);
    virtual void OnAmbientPropertyChange(DISPID dispid);
    virtual void OnFreezeEvents(BOOL bFreeze);
    virtual void OnSetClientSite();
    virtual BOOL OnSetExtent(LPSIZEL lpSizeL);
    virtual BOOL OnSetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect);
    virtual void OnEventAdvise(BOOL bAdvise);
    virtual void OnClose(DWORD dwSaveOption);
    // Shows the property pages in a modal frame; FALSE when the control
    // names none or the frame could not be shown.
    virtual BOOL OnProperties(LPMSG lpMsg, HWND hWndParent, LPCRECT lpRect);
    // Activates the control in place (creating its window in the site's
    // window) and, with bUIActivate, makes it UI active.
    virtual HRESULT OnActivateInPlace(BOOL bUIActivate, LPMSG pMsg);

    // Stock change hooks; each invalidates the control here.
    virtual void OnBackColorChanged();
    virtual void OnForeColorChanged();
    virtual void OnEnabledChanged();
    virtual void OnFontChanged();
    virtual void OnBorderStyleChanged();
    virtual void OnTextChanged();
    // The click the stock Click event reports, and the key events.
    virtual void OnClick(USHORT iButton);
    virtual void OnKeyPressEvent(USHORT nChar);
    virtual void OnKeyDownEvent(USHORT nChar, USHORT nShiftState);
    virtual void OnKeyUpEvent(USHORT nChar, USHORT nShiftState);

    void OnFinalRelease() override;

    // The dispatch thunks of the stock entries.
    static void StockGetBackColor(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockSetBackColor(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockGetForeColor(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockSetForeColor(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockGetEnabled(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockSetEnabled(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockGetFont(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockSetFont(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockGetHwnd(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockGetBorderStyle(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockSetBorderStyle(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockGetText(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockSetText(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockRefresh(CCmdTarget* p, platform::mfc::DispCall& call);
    static void StockDoClick(CCmdTarget* p, platform::mfc::DispCall& call);

protected:
    static const AFX_EVENTMAP* PASCAL GetThisEventMap();
    virtual const AFX_EVENTMAP* GetEventMap() const;
    // The control's property pages; none here.
    virtual LPCLSID GetPropPageIDs(ULONG& cPropPages);

    BOOL GetDispatchIID(IID* pIID) override;
    LPCONNECTIONPOINT GetConnectionHook(REFIID iid) override;
    // The primary dispatch interface answers as the IDispatch.
    LPUNKNOWN GetInterfaceHook(const void* iid) override;
    BOOL GetExtraConnectionPoints(CPtrArray* pConnPoints) override;

    // Creates the window as a child of hWndParent at rcPos.
    virtual BOOL CreateControlWindow(HWND hWndParent, const CRect& rcPos, LPCRECT prcClip = NULL);
    HRESULT InPlaceDeactivateControl();
    HRESULT UIDeactivateControl();
    void SendAdvise(UINT uCode);
    void ChangeStockProperty(DISPID dispid, const std::function<void()>& apply, void (COleControl::*pfnChanged)());
    void SetClientSiteInternal(LPOLECLIENTSITE pClientSite);
    HRESULT SaveState(IStream* pStm);
    HRESULT LoadState(IStream* pStm);
    void FireKeyEvent(DISPID dispid, UINT nChar, UINT nFlags, BOOL bChar);
    void FireMouseEvent(DISPID dispid, UINT nFlags, CPoint point, short nButton);
    static short ShiftState();

    afx_msg void OnPaint();
    // Paints the control into the device context the message gives.
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

    // What the control holds.
    LPOLECLIENTSITE m_pClientSite = nullptr;
    LPOLEINPLACESITE m_pInPlaceSite = nullptr;
    LPOLECONTROLSITE m_pControlSite = nullptr;
    LPDISPATCH m_pAmbientDispatch = nullptr;
    LPOLEINPLACEFRAME m_pInPlaceFrame = nullptr;
    LPOLEINPLACEUIWINDOW m_pInPlaceDoc = nullptr;
    LPADVISESINK m_pViewAdviseSink = nullptr;
    DWORD m_dwViewAdviseAspects = 0;
    DWORD m_dwViewAdviseFlags = 0;
    std::vector<std::pair<DWORD, LPADVISESINK>> m_adviseSinks;  // IOleObject::Advise, by cookie
    DWORD m_nextAdviseCookie = 1;
    const IID* m_piidPrimary = nullptr;
    const IID* m_piidEvents = nullptr;
    CSize m_sizeExtent;          // HIMETRIC
    CSize m_sizeInitial;         // HIMETRIC, what a reset gives
    CRect m_rcPos;               // in the container's window, while active
    BOOL m_bInPlaceActive = FALSE;
    BOOL m_bUIActive = FALSE;
    BOOL m_bModified = FALSE;
    BOOL m_bInitialized = FALSE;  // InitNew or Load has run
    BOOL m_bClosing = FALSE;
    int m_nFreezeEvents = 0;
    DWORD m_dwVersionLoaded = 0;
    BOOL m_bMouseDown = FALSE;    // a left press began inside the window
    CString m_strHostApp, m_strHostObj;

    // Stock property values.
    OLE_COLOR m_clrBackColor;
    OLE_COLOR m_clrForeColor;
    BOOL m_bEnabled = TRUE;
    short m_sBorderStyle = 0;
    CString m_strText;
    CFontHolder* m_pFont = nullptr;
    CFont m_fontStockCache;

    // The event connection point (the control's events interface) and the
    // property notification point.
    class PLATFORM_API XEventConnPt : public CEventConnectionPoint {
    public:
        explicit XEventConnPt(COleControl* pOwner) : m_pControl(pOwner) { m_pContainer = pOwner; }
        REFIID GetIID() override;
        void OnAdvise(BOOL bAdvise) override;
        COleControl* m_pControl;
    } m_xEventConnPt{this};
    class PLATFORM_API XPropConnPt : public CConnectionPoint {
    public:
        explicit XPropConnPt(COleControl* pOwner) { m_pContainer = pOwner; }
        REFIID GetIID() override { return IID_IPropertyNotifySink; }
    } m_xPropConnPt{this};
    friend class XEventConnPt;

    // The font's notifications of its own changes.
    BEGIN_INTERFACE_PART(FontNotification, IPropertyNotifySink)
        STDMETHOD(OnChanged)(DISPID dispid) override;
        STDMETHOD(OnRequestEdit)(DISPID dispid) override;
    END_INTERFACE_PART(FontNotification)

    BEGIN_INTERFACE_PART(OleObject, IOleObject)
        STDMETHOD(SetClientSite)(LPOLECLIENTSITE pClientSite) override;
        STDMETHOD(GetClientSite)(LPOLECLIENTSITE* ppClientSite) override;
        STDMETHOD(SetHostNames)(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) override;
        STDMETHOD(Close)(DWORD dwSaveOption) override;
        STDMETHOD(SetMoniker)(DWORD dwWhichMoniker, LPMONIKER pmk) override;
        STDMETHOD(GetMoniker)(DWORD dwAssign, DWORD dwWhichMoniker, LPMONIKER* ppmk) override;
        STDMETHOD(InitFromData)(LPDATAOBJECT pDataObject, BOOL fCreation, DWORD dwReserved) override;
        STDMETHOD(GetClipboardData)(DWORD dwReserved, LPDATAOBJECT* ppDataObject) override;
        STDMETHOD(DoVerb)(LONG iVerb, LPMSG lpmsg, LPOLECLIENTSITE pActiveSite, LONG lindex, HWND hwndParent,
                          LPCRECT lprcPosRect) override;
        STDMETHOD(EnumVerbs)(IEnumOLEVERB** ppenumOleVerb) override;
        STDMETHOD(Update)() override;
        STDMETHOD(IsUpToDate)() override;
        STDMETHOD(GetUserClassID)(CLSID* pClsid) override;
        STDMETHOD(GetUserType)(DWORD dwFormOfType, LPOLESTR* pszUserType) override;
        STDMETHOD(SetExtent)(DWORD dwDrawAspect, LPSIZEL lpsizel) override;
        STDMETHOD(GetExtent)(DWORD dwDrawAspect, LPSIZEL lpsizel) override;
        STDMETHOD(Advise)(LPADVISESINK pAdvSink, DWORD* pdwConnection) override;
        STDMETHOD(Unadvise)(DWORD dwConnection) override;
        STDMETHOD(EnumAdvise)(LPENUMSTATDATA* ppenumAdvise) override;
        STDMETHOD(GetMiscStatus)(DWORD dwAspect, DWORD* pdwStatus) override;
        STDMETHOD(SetColorScheme)(LPLOGPALETTE pLogpal) override;
    END_INTERFACE_PART(OleObject)

    BEGIN_INTERFACE_PART(OleInPlaceObject, IOleInPlaceObject)
        STDMETHOD(GetWindow)(HWND* phwnd) override;
        STDMETHOD(ContextSensitiveHelp)(BOOL fEnterMode) override;
        STDMETHOD(InPlaceDeactivate)() override;
        STDMETHOD(UIDeactivate)() override;
        STDMETHOD(SetObjectRects)(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override;
        STDMETHOD(ReactivateAndUndo)() override;
    END_INTERFACE_PART(OleInPlaceObject)

    BEGIN_INTERFACE_PART(OleInPlaceActiveObject, IOleInPlaceActiveObject)
        STDMETHOD(GetWindow)(HWND* phwnd) override;
        STDMETHOD(ContextSensitiveHelp)(BOOL fEnterMode) override;
        STDMETHOD(TranslateAccelerator)(LPMSG lpmsg) override;
        STDMETHOD(OnFrameWindowActivate)(BOOL fActivate) override;
        STDMETHOD(OnDocWindowActivate)(BOOL fActivate) override;
        STDMETHOD(ResizeBorder)(LPCRECT prcBorder, LPOLEINPLACEUIWINDOW pUIWindow, BOOL fFrameWindow) override;
        STDMETHOD(EnableModeless)(BOOL fEnable) override;
    END_INTERFACE_PART(OleInPlaceActiveObject)

    BEGIN_INTERFACE_PART(OleControl, IOleControl)
        STDMETHOD(GetControlInfo)(LPCONTROLINFO pCI) override;
        STDMETHOD(OnMnemonic)(LPMSG pMsg) override;
        STDMETHOD(OnAmbientPropertyChange)(DISPID dispid) override;
        STDMETHOD(FreezeEvents)(BOOL bFreeze) override;
    END_INTERFACE_PART(OleControl)

    BEGIN_INTERFACE_PART(ViewObject, IViewObject2)
        STDMETHOD(Draw)(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd, HDC hdcTargetDev,
                        HDC hdcDraw, LPCRECTL lprcBounds, LPCRECTL lprcWBounds,
                        BOOL(STDMETHODCALLTYPE* pfnContinue)(ULONG_PTR), ULONG_PTR dwContinue) override;
        STDMETHOD(GetColorSet)(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
                               HDC hicTargetDev, LOGPALETTE** ppColorSet) override;
        STDMETHOD(Freeze)(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DWORD* pdwFreeze) override;
        STDMETHOD(Unfreeze)(DWORD dwFreeze) override;
        STDMETHOD(SetAdvise)(DWORD aspects, DWORD advf, LPADVISESINK pAdvSink) override;
        STDMETHOD(GetAdvise)(DWORD* pAspects, DWORD* pAdvf, LPADVISESINK* ppAdvSink) override;
        STDMETHOD(GetExtent)(DWORD dwDrawAspect, LONG lindex, DVTARGETDEVICE* ptd, LPSIZEL lpsizel) override;
    END_INTERFACE_PART(ViewObject)

    BEGIN_INTERFACE_PART(PersistStreamInit, IPersistStreamInit)
        STDMETHOD(GetClassID)(LPCLSID pClassID) override;
        STDMETHOD(IsDirty)() override;
        STDMETHOD(Load)(LPSTREAM pStm) override;
        STDMETHOD(Save)(LPSTREAM pStm, BOOL fClearDirty) override;
        STDMETHOD(GetSizeMax)(ULARGE_INTEGER* pcbSize) override;
        STDMETHOD(InitNew)() override;
    END_INTERFACE_PART(PersistStreamInit)

    BEGIN_INTERFACE_PART(PersistStorage, IPersistStorage)
        STDMETHOD(GetClassID)(LPCLSID pClassID) override;
        STDMETHOD(IsDirty)() override;
        STDMETHOD(InitNew)(LPSTORAGE pStg) override;
        STDMETHOD(Load)(LPSTORAGE pStg) override;
        STDMETHOD(Save)(LPSTORAGE pStgSave, BOOL fSameAsLoad) override;
        STDMETHOD(SaveCompleted)(LPSTORAGE pStgNew) override;
        STDMETHOD(HandsOffStorage)() override;
    END_INTERFACE_PART(PersistStorage)

    BEGIN_INTERFACE_PART(PersistPropertyBag, IPersistPropertyBag)
        STDMETHOD(GetClassID)(LPCLSID pClassID) override;
        STDMETHOD(InitNew)() override;
        STDMETHOD(Load)(LPPROPERTYBAG pPropBag, LPERRORLOG pErrorLog) override;
        STDMETHOD(Save)(LPPROPERTYBAG pPropBag, BOOL fClearDirty, BOOL fSaveAllProperties) override;
    END_INTERFACE_PART(PersistPropertyBag)

    BEGIN_INTERFACE_PART(ProvideClassInfo, IProvideClassInfo2)
        STDMETHOD(GetClassInfo)(ITypeInfo** ppTypeInfo) override;
        STDMETHOD(GetGUID)(DWORD dwGuidKind, GUID* pGUID) override;
    END_INTERFACE_PART(ProvideClassInfo)

    BEGIN_INTERFACE_PART(SpecifyPropertyPages, ISpecifyPropertyPages)
        STDMETHOD(GetPages)(CAUUID* pPages) override;
    END_INTERFACE_PART(SpecifyPropertyPages)

    DECLARE_INTERFACE_MAP()
};
