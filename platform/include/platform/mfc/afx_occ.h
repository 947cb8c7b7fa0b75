// The class library's container of ActiveX controls.
//
// AfxEnableControlContainer (in InitInstance) turns it on for the process.
// Then CWnd::CreateControl places a control in a window: the window gets a
// COleControlContainer (m_pCtrlCont), which answers the control's ambient
// properties from the window (UserMode, colours, font, locale ...) and is
// its in-place frame; the control gets a COleControlSite, its client site,
// in-place site and control site, which connects the control's default
// event interface and its property notifications to the event sink maps
// of the control's CWnd and of the container window, and gives the
// control an extended control (GetExtendedControl) with the container's
// own properties of it.  The CWnd that CreateControl was called on stands
// for the control: GetSafeHwnd is the control's window, InvokeHelper,
// GetProperty and SetProperty reach the control's IDispatch, and moving,
// showing, enabling and destroying it go through the site.
//
// Controls are in-process and windowed: a control without a window of its
// own once it is in-place active is refused (CreateControl fails).
#pragma once
#include <afxdisp.h>
#include <afxwin.h>
#include <oleidl.h>
#include <olectl.h>

#include <cstdarg>
#include <vector>

class COleControlContainer;
class COleControlSite;

namespace platform::mfc {

// A nested interface object of a command target whose IUnknown is the
// target's (counted and answered by the outer object's interface map).
template <class Interface>
class InterfacePart : public Interface {
public:
    explicit InterfacePart(CCmdTarget* pOwner) : m_pOwner(pOwner) {}
    InterfacePart(const InterfacePart&) = delete;
    InterfacePart& operator=(const InterfacePart&) = delete;
    virtual ~InterfacePart() = default;
    STDMETHOD_(ULONG, AddRef)() override { return m_pOwner->ExternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override { return m_pOwner->ExternalRelease(); }
    STDMETHOD(QueryInterface)(REFIID iid, LPVOID* ppvObj) override {
        return static_cast<HRESULT>(m_pOwner->ExternalQueryInterface(&iid, ppvObj));
    }
    CCmdTarget* m_pOwner;
};

// An IDispatch part without type information.
class DispatchPart : public InterfacePart<IDispatch> {
public:
    using InterfacePart::InterfacePart;
    STDMETHOD(GetTypeInfoCount)(UINT* pctinfo) override {
        if (pctinfo == nullptr) return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo** ppTInfo) override {
        if (ppTInfo != nullptr) *ppTInfo = nullptr;
        return DISP_E_BADINDEX;
    }
};

}  // namespace platform::mfc

// A dialog template's controls named by CLSID (a "{...}" class in the
// resource script): the template the dialog manager gets without them,
// and the items CreateDlgControls makes once the dialog exists.
struct PLATFORM_API _AFX_OCC_DIALOG_INFO {
    struct ItemInfo {
        CLSID clsid;
        UINT nID;
        DWORD dwStyle;
        CRect rect;        // dialog units
        CString strText;   // the item's text (the control's Text or Caption)
        int nPrevious;     // the id of the item before it in the template (-1: it is the first)
    };
    std::vector<BYTE> m_newTemplate;
    std::vector<ItemInfo> m_items;
};

// Makes the containers and sites, and the controls of dialog templates;
// an application may give its own.
class PLATFORM_API COccManager {
public:
    COccManager() = default;
    virtual ~COccManager() = default;
    COccManager(const COccManager&) = delete;
    COccManager& operator=(const COccManager&) = delete;

    virtual COleControlContainer* CreateContainer(CWnd* pWnd);
    virtual COleControlSite* CreateSite(COleControlContainer* pCtrlCont);

    // The template to create a dialog from: pOrigTemplate itself when it
    // names no control by CLSID, else a copy without those items, which
    // pOccDialogInfo keeps (with the copy) for CreateDlgControls.
    virtual const DLGTEMPLATE* PreCreateDialog(_AFX_OCC_DIALOG_INFO* pOccDialogInfo,
                                               const DLGTEMPLATE* pOrigTemplate);
    virtual void PostCreateDialog(_AFX_OCC_DIALOG_INFO* pOccDialogInfo);
    // Creates those controls in the dialog (at WM_INITDIALOG), each in its
    // place in the tab order, initialised from the DLGINIT records of its
    // id: WM_OCC_LOADFROMSTREAM (the control's stream), WM_OCC_LOADFROMSTORAGE
    // (a compound file holding its storage), or new.  FALSE when one cannot
    // be made.
    virtual BOOL CreateDlgControls(CWnd* pWndParent, LPCSTR lpszResourceName, _AFX_OCC_DIALOG_INFO* pOccDialogInfo);
    virtual BOOL CreateDlgControls(CWnd* pWndParent, void* lpResource, _AFX_OCC_DIALOG_INFO* pOccDialogInfo);

    // A key for a control of pWndDlg goes first to the control's in-place
    // active object (IOleInPlaceActiveObject::TranslateAccelerator), then to
    // the dialog manager.  TRUE when one of them took the message.
    static BOOL PASCAL IsDialogMessage(CWnd* pWndDlg, LPMSG lpMsg);
};

// The DLGINIT records of a control's persistent state.
#define WM_OCC_LOADFROMSTREAM 0x0376
#define WM_OCC_LOADFROMSTORAGE 0x0377
#define WM_OCC_INITNEW 0x0378

// Turns on control containment for the process, with pOccManager (which
// must outlive its use) or the class library's own manager.
PLATFORM_API void AFXAPI AfxEnableControlContainer(COccManager* pOccManager = nullptr);
// The manager in use; NULL until AfxEnableControlContainer.
PLATFORM_API COccManager* AFXAPI AfxGetOccManager();
#define afxOccManager AfxGetOccManager()

// The container side of the controls of one window.
class PLATFORM_API COleControlContainer : public CCmdTarget {
public:
    explicit COleControlContainer(CWnd* pWnd);
    ~COleControlContainer() override;

    // Creates a control in a new site; FALSE (nothing left behind) when
    // the control cannot be made, initialised or activated.
    virtual BOOL CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle,
                               const RECT& rect, UINT nID, CFile* pPersist = nullptr, BOOL bStorage = FALSE,
                               BSTR bstrLicKey = nullptr, COleControlSite** ppNewSite = nullptr);
    // The site of the control with id nID or window hWnd; NULL when none.
    COleControlSite* FindItem(UINT nID) const;
    COleControlSite* FindSite(HWND hWnd) const;
    // The sites, in creation order.
    const std::vector<COleControlSite*>& GetSites() const { return m_sites; }

    // An ambient property for a control: TRUE with *pvarResult set when
    // the container answers dispid.
    virtual BOOL GetAmbientProp(COleControlSite* pSite, DISPID dispid, VARIANT* pvarResult);
    // Tells every control that an ambient property changed
    // (IOleControl::OnAmbientPropertyChange; DISPID_UNKNOWN: several).
    void BroadcastAmbientPropertyChange(DISPID dispid);
    // The ambient colours; changing them tells the controls.
    void SetAmbientColors(COLORREF crBack, COLORREF crFore);

    // A control becomes UI active: the one active before is deactivated.
    virtual void OnUIActivate(COleControlSite* pSite);
    virtual void OnUIDeactivate(COleControlSite* pSite);
    // The focus reached the container window: it goes on to the control
    // that had it.  TRUE when a control took it.
    virtual BOOL HandleSetFocus();

    // Closes every control (the container window is going away).
    void DestroyAllSites();
    // The window is going away: closes the controls, lets go of the window
    // and gives up the window's reference to the container.
    void CloseContainer();

    CWnd* m_pWnd;
    COleControlSite* m_pSiteUIActive = nullptr;
    COleControlSite* m_pSiteFocus = nullptr;
    // Ambient BackColor and ForeColor: OLE colours, the system's 3-D face
    // and its text unless the container sets its own.
    COLORREF m_crBack;
    COLORREF m_crFore;

protected:
    friend class COleControlSite;
    void RemoveSite(COleControlSite* pSite);
    std::vector<COleControlSite*> m_sites;

    // The in-place frame the controls see (the container window).
    class PLATFORM_API XOleIPFrame : public platform::mfc::InterfacePart<IOleInPlaceFrame> {
    public:
        using InterfacePart::InterfacePart;
        STDMETHOD(GetWindow)(HWND* phwnd) override;
        STDMETHOD(ContextSensitiveHelp)(BOOL fEnterMode) override;
        STDMETHOD(GetBorder)(LPRECT lprectBorder) override;
        STDMETHOD(RequestBorderSpace)(LPCBORDERWIDTHS pborderwidths) override;
        STDMETHOD(SetBorderSpace)(LPCBORDERWIDTHS pborderwidths) override;
        STDMETHOD(SetActiveObject)(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR pszObjName) override;
        STDMETHOD(InsertMenus)(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) override;
        STDMETHOD(SetMenu)(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) override;
        STDMETHOD(RemoveMenus)(HMENU hmenuShared) override;
        STDMETHOD(SetStatusText)(LPCOLESTR pszStatusText) override;
        STDMETHOD(EnableModeless)(BOOL fEnable) override;
        STDMETHOD(TranslateAccelerator)(LPMSG lpmsg, WORD wID) override;
    } m_xOleIPFrame{this};

    // The container of the controls (IOleClientSite::GetContainer); its
    // embedded objects are the controls.
    class PLATFORM_API XOleContainer : public platform::mfc::InterfacePart<IOleContainer> {
    public:
        using InterfacePart::InterfacePart;
        STDMETHOD(ParseDisplayName)(IBindCtx* pbc, LPOLESTR pszDisplayName, ULONG* pchEaten,
                                    IMoniker** ppmkOut) override;
        STDMETHOD(EnumObjects)(DWORD grfFlags, IEnumUnknown** ppenum) override;
        STDMETHOD(LockContainer)(BOOL fLock) override;
    } m_xOleContainer{this};

    IOleInPlaceActiveObject* m_pActiveObject = nullptr;  // the UI-active control's

    DECLARE_INTERFACE_MAP()
};

// The site of one control.
class PLATFORM_API COleControlSite : public CCmdTarget {
public:
    explicit COleControlSite(COleControlContainer* pCtrlCont);
    ~COleControlSite() override;

    // Creates, initialises (from pPersist when given: a stream, or with
    // bStorage a compound file) and in-place activates the control, with
    // the window id nID and the rectangle *prect (or its natural extent
    // at the top left corner).  The HRESULT of the step that failed.
    virtual HRESULT CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle,
                                  const RECT* prect, UINT nID, CFile* pPersist = nullptr, BOOL bStorage = FALSE,
                                  BSTR bstrLicKey = nullptr);
    // Deactivates and closes the control and ends the site (which may no
    // longer be used afterwards).
    virtual BOOL DestroyControl();

    // Calls on the control's IDispatch; failures throw COleException or
    // COleDispatchException as COleDispatchDriver does.
    void AFX_CDECL InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                                ...);
    virtual void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                               va_list argList);
    virtual void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    void AFX_CDECL SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
    virtual void SetPropertyV(DISPID dwDispID, VARTYPE vtProp, va_list argList);
    // The same without exceptions: FALSE when the call failed.
    BOOL AFX_CDECL SafeSetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
    BOOL SafeGetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;

    // The control's window through the site: the rectangle reaches the
    // control (IOleInPlaceObject::SetObjectRects), which moves its window.
    virtual BOOL MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    virtual BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    virtual BOOL ShowWindow(int nCmdShow);
    // Sets the control's Enabled property when it has one and enables its window.
    virtual BOOL EnableWindow(BOOL bEnable);
    virtual BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    virtual DWORD GetStyle() const;
    virtual void SetWindowText(LPCSTR lpszString);
    virtual void GetWindowText(CString& str) const;
    // Gives the control's window the focus (UI-activating the control).
    virtual void SetFocus();

    // The control's CONTROLINFO again (its mnemonics changed).
    virtual void GetControlInfo();
    // The extended control (counted), made on first use.
    LPDISPATCH GetExtendedControl();

    UINT GetID() const { return m_nID; }
    COleControlContainer* GetContainer() const { return m_pCtrlCont; }

    COleControlContainer* m_pCtrlCont;
    CWnd* m_pWndCtrl = nullptr;
    BOOL m_bAutoDeleteWndCtrl = FALSE;  // the site made m_pWndCtrl (a dialog template's control)
    HWND m_hWnd = nullptr;
    UINT m_nID = 0;
    CRect m_rect;           // the control's place, container client coordinates
    DWORD m_dwStyle = 0;    // WS_VISIBLE, WS_DISABLED, WS_TABSTOP, WS_GROUP as the container keeps them
    DWORD m_dwMiscStatus = 0;
    CLSID m_clsid;
    CString m_strName;      // the control's name in the container (ambient DisplayName, extended Name)
    BOOL m_bDefault = FALSE;  // extended Default and Cancel
    BOOL m_bCancel = FALSE;
    BOOL m_bDataChanged = FALSE;  // extended DataChanged
    BOOL m_bInPlaceActive = FALSE;
    BOOL m_bUIActive = FALSE;
    int m_nInPlaceLocks = 0;
    CONTROLINFO m_ctlInfo;

    LPOLEOBJECT m_pObject = nullptr;
    LPOLEINPLACEOBJECT m_pInPlaceObject = nullptr;
    LPOLEINPLACEACTIVEOBJECT m_pActiveObject = nullptr;
    COleDispatchDriver m_dispDriver;  // the control's IDispatch
    IID m_iidEvents;                   // the control's default source interface (IID_NULL: none)
    DWORD m_dwEventSink = 0;
    DWORD m_dwPropNotifySink = 0;

protected:
    // Routes an event or notification: to the control's CWnd (reflected
    // entries), then to the container window.  TRUE when handled; a
    // handler's exception ends there (the control is not to see it).
    BOOL RouteEvent(AFX_EVENT& event);
    // Makes the events and property notifications of the control reach
    // the sink maps, and ends that.
    void ConnectSinks();
    void DisconnectSinks();
    // Initialises the control's persistent state.
    HRESULT InitControl(CFile* pPersist, BOOL bStorage);
    // Applies the container's style bits to the control's window.
    void ApplyStyle(DWORD dwStyle);
    // The rectangle the control's window has now, reported to the control.
    HRESULT SetObjectRects(const RECT& rect);
    void ReleaseControl();

    class PLATFORM_API XOleClientSite : public platform::mfc::InterfacePart<IOleClientSite> {
    public:
        using InterfacePart::InterfacePart;
        STDMETHOD(SaveObject)() override;
        STDMETHOD(GetMoniker)(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) override;
        STDMETHOD(GetContainer)(IOleContainer** ppContainer) override;
        STDMETHOD(ShowObject)() override;
        STDMETHOD(OnShowWindow)(BOOL fShow) override;
        STDMETHOD(RequestNewObjectLayout)() override;
    } m_xOleClientSite{this};

    class PLATFORM_API XOleIPSite : public platform::mfc::InterfacePart<IOleInPlaceSite> {
    public:
        using InterfacePart::InterfacePart;
        STDMETHOD(GetWindow)(HWND* phwnd) override;
        STDMETHOD(ContextSensitiveHelp)(BOOL fEnterMode) override;
        STDMETHOD(CanInPlaceActivate)() override;
        STDMETHOD(OnInPlaceActivate)() override;
        STDMETHOD(OnUIActivate)() override;
        STDMETHOD(GetWindowContext)(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                    LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
        STDMETHOD(Scroll)(SIZE scrollExtant) override;
        STDMETHOD(OnUIDeactivate)(BOOL fUndoable) override;
        STDMETHOD(OnInPlaceDeactivate)() override;
        STDMETHOD(DiscardUndoState)() override;
        STDMETHOD(DeactivateAndUndo)() override;
        STDMETHOD(OnPosRectChange)(LPCRECT lprcPosRect) override;
    } m_xOleIPSite{this};

    class PLATFORM_API XOleControlSite : public platform::mfc::InterfacePart<IOleControlSite> {
    public:
        using InterfacePart::InterfacePart;
        STDMETHOD(OnControlInfoChanged)() override;
        STDMETHOD(LockInPlaceActive)(BOOL fLock) override;
        STDMETHOD(GetExtendedControl)(IDispatch** ppDisp) override;
        STDMETHOD(TransformCoords)(POINTL* pPtlHimetric, POINTF* pPtfContainer, DWORD dwFlags) override;
        STDMETHOD(TranslateAccelerator)(MSG* pMsg, DWORD grfModifiers) override;
        STDMETHOD(OnFocus)(BOOL fGotFocus) override;
        STDMETHOD(ShowPropertyFrame)() override;
    } m_xOleControlSite{this};

    // The ambient properties (the site's IDispatch).
    class PLATFORM_API XAmbientProps : public platform::mfc::DispatchPart {
    public:
        using DispatchPart::DispatchPart;
        STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
        STDMETHOD(Invoke)(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                          VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    } m_xAmbientProps{this};

    class PLATFORM_API XPropertyNotifySink : public platform::mfc::InterfacePart<IPropertyNotifySink> {
    public:
        using InterfacePart::InterfacePart;
        STDMETHOD(OnChanged)(DISPID dispID) override;
        STDMETHOD(OnRequestEdit)(DISPID dispID) override;
    } m_xPropertyNotifySink{this};

    // The sink of the control's default source interface: an IDispatch
    // that also answers that interface's IID.
    class PLATFORM_API XEventSink : public platform::mfc::DispatchPart {
    public:
        using DispatchPart::DispatchPart;
        STDMETHOD(QueryInterface)(REFIID iid, LPVOID* ppvObj) override;
        STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
        STDMETHOD(Invoke)(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                          VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    } m_xEventSink{this};

    // The extended control: the container's properties of the control
    // (Name, Visible, Parent, Default, Cancel, Left, Top, Width, Height,
    // TabStop, Enabled, DataChanged) before the control's own members.
    // Other interfaces it is asked for are the control's.
    class PLATFORM_API XExtendedControl : public platform::mfc::DispatchPart {
    public:
        using DispatchPart::DispatchPart;
        STDMETHOD(QueryInterface)(REFIID iid, LPVOID* ppvObj) override;
        STDMETHOD(GetIDsOfNames)(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
        STDMETHOD(Invoke)(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                          VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    } m_xExtendedControl{this};

    friend class COleControlContainer;
    DECLARE_INTERFACE_MAP()
};

// The extended control's own dispatch identifiers.
#define DISPID_EXTENDED_NAME (-800)
#define DISPID_EXTENDED_PARENT (-803)
#define DISPID_EXTENDED_VISIBLE (-0x7FFF0001)
#define DISPID_EXTENDED_DEFAULT (-0x7FFF0002)
#define DISPID_EXTENDED_CANCEL (-0x7FFF0003)
#define DISPID_EXTENDED_LEFT (-0x7FFF0004)
#define DISPID_EXTENDED_TOP (-0x7FFF0005)
#define DISPID_EXTENDED_WIDTH (-0x7FFF0006)
#define DISPID_EXTENDED_HEIGHT (-0x7FFF0007)
#define DISPID_EXTENDED_TABSTOP (-0x7FFF0008)
#define DISPID_EXTENDED_ENABLED (-0x7FFF0009)
#define DISPID_EXTENDED_DATACHANGED (-0x7FFF000A)
