// OLE drag and drop: the drop source and drop target interfaces, the drop
// effects and the results of DoDragDrop; the interfaces of embedded and
// in-place active objects and of the containers that hold them.
#pragma once
#include <objidl.h>
#include <platform/com/InterfaceId.h>
#include <wingdi.h>
#include <winuser.h>

// {00000121-0000-0000-C000-000000000046}
inline constexpr IID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000122-0000-0000-C000-000000000046}
inline constexpr IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

#ifndef DRAGDROP_S_DROP
#define DRAGDROP_S_DROP ((HRESULT)0x00040100L)
#define DRAGDROP_S_CANCEL ((HRESULT)0x00040101L)
#define DRAGDROP_S_USEDEFAULTCURSORS ((HRESULT)0x00040102L)
#define DRAGDROP_E_NOTREGISTERED ((HRESULT)0x80040100L)
#define DRAGDROP_E_ALREADYREGISTERED ((HRESULT)0x80040101L)
#define DRAGDROP_E_INVALIDHWND ((HRESULT)0x80040102L)
#endif

// What a drop does with the data; DROPEFFECT_SCROLL is added while the
// target scrolls under the pointer.
typedef DWORD DROPEFFECT;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000

// The key state bit of the Alt key (the others are the MK_ values of the
// mouse messages).
#ifndef MK_ALT
#define MK_ALT 0x20
#endif

// The defaults of drag scrolling and of the start of a drag: the width of
// the scrolling band inside a target's border, the wait before scrolling
// starts and between scrolls, the wait and the distance before a press
// becomes a drag.
#define DD_DEFSCROLLINSET 11
#define DD_DEFSCROLLDELAY 50
#define DD_DEFSCROLLINTERVAL 50
#define DD_DEFDRAGDELAY 200
#define DD_DEFDRAGMINDIST 2

// The side that starts a drag: says whether the drag goes on and shows
// the feedback of each effect.
struct IDropSource : public IUnknown {
    // S_OK to go on, DRAGDROP_S_DROP to drop, DRAGDROP_S_CANCEL to cancel.
    virtual HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) = 0;
    // S_OK when it set the cursor, DRAGDROP_S_USEDEFAULTCURSORS for the
    // layer's cursors.
    virtual HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD dwEffect) = 0;

protected:
    ~IDropSource() = default;
};
typedef IDropSource* LPDROPSOURCE;

// A window that accepts drops (RegisterDragDrop).  Points are in screen
// coordinates; *pdwEffect comes in as the effects the source allows and
// goes out as the one the target would take.
struct IDropTarget : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                                DWORD* pdwEffect) = 0;
    virtual HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;
    virtual HRESULT STDMETHODCALLTYPE DragLeave() = 0;
    virtual HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                           DWORD* pdwEffect) = 0;

protected:
    ~IDropTarget() = default;
};
typedef IDropTarget* LPDROPTARGET;

template <> struct PlatformInterfaceId<IDropSource> { static constexpr const IID& value = IID_IDropSource; };
template <> struct PlatformInterfaceId<IDropTarget> { static constexpr const IID& value = IID_IDropTarget; };

// ---- Embedding and in-place activation ----

// {00000114-0000-0000-C000-000000000046}
inline constexpr IID IID_IOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000118-0000-0000-C000-000000000046}
inline constexpr IID IID_IOleClientSite = {0x00000118, 0x0000, 0x0000,
                                           {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000112-0000-0000-C000-000000000046}
inline constexpr IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000113-0000-0000-C000-000000000046}
inline constexpr IID IID_IOleInPlaceObject = {0x00000113, 0x0000, 0x0000,
                                              {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000117-0000-0000-C000-000000000046}
inline constexpr IID IID_IOleInPlaceActiveObject = {0x00000117, 0x0000, 0x0000,
                                                    {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000115-0000-0000-C000-000000000046}
inline constexpr IID IID_IOleInPlaceUIWindow = {0x00000115, 0x0000, 0x0000,
                                                {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000116-0000-0000-C000-000000000046}
inline constexpr IID IID_IOleInPlaceFrame = {0x00000116, 0x0000, 0x0000,
                                             {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000119-0000-0000-C000-000000000046}
inline constexpr IID IID_IOleInPlaceSite = {0x00000119, 0x0000, 0x0000,
                                            {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0000011a-0000-0000-C000-000000000046}
inline constexpr IID IID_IParseDisplayName = {0x0000011a, 0x0000, 0x0000,
                                              {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0000011b-0000-0000-C000-000000000046}
inline constexpr IID IID_IOleContainer = {0x0000011b, 0x0000, 0x0000,
                                          {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000104-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumOLEVERB = {0x00000104, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000111-0000-0000-C000-000000000046}
inline constexpr IID IID_IOleAdviseHolder = {0x00000111, 0x0000, 0x0000,
                                             {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0000010d-0000-0000-C000-000000000046}
inline constexpr IID IID_IViewObject = {0x0000010d, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000127-0000-0000-C000-000000000046}
inline constexpr IID IID_IViewObject2 = {0x00000127, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0000000f-0000-0000-C000-000000000046}
inline constexpr IID IID_IMoniker = {0x0000000f, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0000000e-0000-0000-C000-000000000046}
inline constexpr IID IID_IBindCtx = {0x0000000e, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

#ifndef OLE_E_OLEVERB
#define OLE_E_OLEVERB ((HRESULT)0x80040000L)
#define OLE_E_ADVF ((HRESULT)0x80040001L)
#define OLE_E_ENUM_NOMORE ((HRESULT)0x80040002L)
#ifndef OLE_E_ADVISENOTSUPPORTED
#define OLE_E_ADVISENOTSUPPORTED ((HRESULT)0x80040003L)
#endif
#define OLE_E_NOCONNECTION ((HRESULT)0x80040004L)
#define OLE_E_NOTRUNNING ((HRESULT)0x80040005L)
#define OLE_E_NOCACHE ((HRESULT)0x80040006L)
#define OLE_E_BLANK ((HRESULT)0x80040007L)
#define OLE_E_NOT_INPLACEACTIVE ((HRESULT)0x80040010L)
#define OLE_E_CANT_BINDTOSOURCE ((HRESULT)0x8004000AL)
#define OLE_E_PROMPTSAVECANCELLED ((HRESULT)0x8004000CL)
#define OLE_E_INVALIDRECT ((HRESULT)0x8004000DL)
#define OLE_S_USEREG ((HRESULT)0x00040000L)
#define OLE_S_STATIC ((HRESULT)0x00040001L)
#endif
// The object's, view's and in-place activation's own codes.
#ifndef OLEOBJ_E_NOVERBS
#define OLEOBJ_E_NOVERBS ((HRESULT)0x80040180L)
#define OLEOBJ_E_INVALIDVERB ((HRESULT)0x80040181L)
#define OLEOBJ_S_INVALIDVERB ((HRESULT)0x00040180L)
#define OLEOBJ_S_CANNOT_DOVERB_NOW ((HRESULT)0x00040181L)
#define OLEOBJ_S_INVALIDHWND ((HRESULT)0x00040182L)
#define VIEW_E_DRAW ((HRESULT)0x80040140L)
#define VIEW_S_ALREADY_FROZEN ((HRESULT)0x00040140L)
#define INPLACE_E_NOTUNDOABLE ((HRESULT)0x800401A0L)
#define INPLACE_E_NOTOOLSPACE ((HRESULT)0x800401A1L)
#endif

typedef const RECTL* LPCRECTL;
typedef SIZEL* LPSIZEL;

// The verbs every object understands (IOleObject::DoVerb); an object's own
// verbs are numbered from 0 up.
#define OLEIVERB_PRIMARY (0L)
#define OLEIVERB_SHOW (-1L)
#define OLEIVERB_OPEN (-2L)
#define OLEIVERB_HIDE (-3L)
#define OLEIVERB_UIACTIVATE (-4L)
#define OLEIVERB_INPLACEACTIVATE (-5L)
#define OLEIVERB_DISCARDUNDOSTATE (-6L)
#define OLEIVERB_PROPERTIES (-7L)

// What an object is like (IOleObject::GetMiscStatus, the class's MiscStatus
// registry key).  SETCLIENTSITEFIRST objects take their site before they
// are initialised or loaded.
#define OLEMISC_RECOMPOSEONRESIZE 0x00000001
#define OLEMISC_ONLYICONIC 0x00000002
#define OLEMISC_INSERTNOTREPLACE 0x00000004
#define OLEMISC_STATIC 0x00000008
#define OLEMISC_CANTLINKINSIDE 0x00000010
#define OLEMISC_CANLINKBYOLE1 0x00000020
#define OLEMISC_ISLINKOBJECT 0x00000040
#define OLEMISC_INSIDEOUT 0x00000080
#define OLEMISC_ACTIVATEWHENVISIBLE 0x00000100
#define OLEMISC_RENDERINGISDEVICEINDEPENDENT 0x00000200
#define OLEMISC_INVISIBLEATRUNTIME 0x00000400
#define OLEMISC_ALWAYSRUN 0x00000800
#define OLEMISC_ACTSLIKEBUTTON 0x00001000
#define OLEMISC_ACTSLIKELABEL 0x00002000
#define OLEMISC_NOUIACTIVATE 0x00004000
#define OLEMISC_ALIGNABLE 0x00008000
#define OLEMISC_SIMPLEFRAME 0x00010000
#define OLEMISC_SETCLIENTSITEFIRST 0x00020000
#define OLEMISC_IMEMODE 0x00040000
#define OLEMISC_IGNOREACTIVATEWHENVISIBLE 0x00080000
#define OLEMISC_WANTSTOMENUMERGE 0x00100000
#define OLEMISC_SUPPORTSMULTILEVELUNDO 0x00200000

// IOleObject::Close.
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1
#define OLECLOSE_PROMPTSAVE 2

// GetMoniker's dwAssign and dwWhichMoniker.
#define OLEGETMONIKER_ONLYIFTHERE 1
#define OLEGETMONIKER_FORCEASSIGN 2
#define OLEGETMONIKER_UNASSIGN 3
#define OLEGETMONIKER_TEMPFORUSER 4
#define OLEWHICHMK_CONTAINER 1
#define OLEWHICHMK_OBJREL 2
#define OLEWHICHMK_OBJFULL 3

// IOleObject::GetUserType.
#define USERCLASSTYPE_FULL 1
#define USERCLASSTYPE_SHORT 2
#define USERCLASSTYPE_APPNAME 3

// IOleContainer::EnumObjects.
#define OLECONTF_EMBEDDINGS 1
#define OLECONTF_LINKS 2
#define OLECONTF_OTHERS 4
#define OLECONTF_ONLYUSER 8
#define OLECONTF_ONLYIFRUNNING 16

// One verb of an object: its number, its menu text and the flags of its
// menu item (MF_*), and OLEVERBATTRIB_* attributes.
#define OLEVERBATTRIB_NEVERDIRTIES 1
#define OLEVERBATTRIB_ONCONTAINERMENU 2
typedef struct tagOLEVERB {
    LONG lVerb;
    LPOLESTR lpszVerbName;
    DWORD fuFlags;
    DWORD grfAttribs;
} OLEVERB, *LPOLEVERB;

// The space a frame or document window keeps for an object's tools, one
// width per side (left, top, right, bottom).
typedef RECT BORDERWIDTHS;
typedef RECT* LPBORDERWIDTHS;
typedef const RECT* LPCBORDERWIDTHS;

// A shared menu's descriptor (OleCreateMenuDescriptor).
typedef HGLOBAL HOLEMENU;

// The counts of menus in each group of a shared menu: File, Edit, Container,
// Object, Window, Help; the container fills 0, 2 and 4, the object 1, 3 and 5.
typedef struct tagOLEMENUGROUPWIDTHS {
    LONG width[6];
} OLEMENUGROUPWIDTHS, *LPOLEMENUGROUPWIDTHS;

// The frame an in-place object works in: whether it is an MDI frame, its
// window and the accelerators the object passes on to it.
typedef struct tagOIFI {
    UINT cb;
    BOOL fMDIApp;
    HWND hwndFrame;
    HACCEL haccel;
    UINT cAccelEntries;
} OLEINPLACEFRAMEINFO, *LPOLEINPLACEFRAMEINFO;

// A moniker and the bind context it is bound in are only passed through
// here: nothing in this layer binds monikers.
struct IBindCtx : public IUnknown {
protected:
    ~IBindCtx() = default;
};
typedef IBindCtx* LPBC;
typedef IBindCtx* LPBINDCTX;

struct IMoniker : public IUnknown {
protected:
    ~IMoniker() = default;
};
typedef IMoniker* LPMONIKER;

struct IOleContainer;
struct IOleInPlaceUIWindow;

// A window that takes part in in-place activation.
struct IOleWindow : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) = 0;
    virtual HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL fEnterMode) = 0;

protected:
    ~IOleWindow() = default;
};
typedef IOleWindow* LPOLEWINDOW;

// The container's side of one embedded object.
struct IOleClientSite : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SaveObject() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** ppContainer) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowObject() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL fShow) = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};
typedef IOleClientSite* LPOLECLIENTSITE;

// The verbs of an object.
struct IEnumOLEVERB : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG celt, LPOLEVERB rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG celt) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumOLEVERB** ppenum) = 0;

protected:
    ~IEnumOLEVERB() = default;
};
typedef IEnumOLEVERB* LPENUMOLEVERB;

// An embedded object as its container drives it.  Extents are in HIMETRIC.
struct IOleObject : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pClientSite) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** ppClientSite) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) = 0;
    virtual HRESULT STDMETHODCALLTYPE Close(DWORD dwSaveOption) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMoniker(DWORD dwWhichMoniker, IMoniker* pmk) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) = 0;
    virtual HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* pDataObject, BOOL fCreation, DWORD dwReserved) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD dwReserved, IDataObject** ppDataObject) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoVerb(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite, LONG lindex,
                                             HWND hwndParent, LPCRECT lprcPosRect) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** ppEnumOleVerb) = 0;
    virtual HRESULT STDMETHODCALLTYPE Update() = 0;
    virtual HRESULT STDMETHODCALLTYPE IsUpToDate() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* pClsid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUserType(DWORD dwFormOfType, LPOLESTR* pszUserType) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetExtent(DWORD dwDrawAspect, SIZEL* psizel) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetExtent(DWORD dwDrawAspect, SIZEL* psizel) = 0;
    virtual HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* pAdvSink, DWORD* pdwConnection) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwConnection) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** ppenumAdvise) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD dwAspect, DWORD* pdwStatus) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* pLogpal) = 0;

protected:
    ~IOleObject() = default;
};
typedef IOleObject* LPOLEOBJECT;

// An object while it is active in place.
struct IOleInPlaceObject : public IOleWindow {
    virtual HRESULT STDMETHODCALLTYPE InPlaceDeactivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIDeactivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReactivateAndUndo() = 0;

protected:
    ~IOleInPlaceObject() = default;
};
typedef IOleInPlaceObject* LPOLEINPLACEOBJECT;

// The user-interface-active object as its frame and document windows talk
// to it.
struct IOleInPlaceActiveObject : public IOleWindow {
    virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG lpmsg) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL fActivate) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL fActivate) = 0;
    virtual HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow,
                                                   BOOL fFrameWindow) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnableModeless(BOOL fEnable) = 0;

protected:
    ~IOleInPlaceActiveObject() = default;
};
typedef IOleInPlaceActiveObject* LPOLEINPLACEACTIVEOBJECT;

// A container's document window: border space for an active object's tools.
struct IOleInPlaceUIWindow : public IOleWindow {
    virtual HRESULT STDMETHODCALLTYPE GetBorder(LPRECT lprectBorder) = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS pborderwidths) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS pborderwidths) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* pActiveObject,
                                                      LPCOLESTR pszObjName) = 0;

protected:
    ~IOleInPlaceUIWindow() = default;
};
typedef IOleInPlaceUIWindow* LPOLEINPLACEUIWINDOW;

// A container's frame window: the shared menu, the status line and the
// accelerators.
struct IOleInPlaceFrame : public IOleInPlaceUIWindow {
    virtual HRESULT STDMETHODCALLTYPE InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU hmenuShared) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR pszStatusText) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnableModeless(BOOL fEnable) = 0;
    virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG lpmsg, WORD wID) = 0;

protected:
    ~IOleInPlaceFrame() = default;
};
typedef IOleInPlaceFrame* LPOLEINPLACEFRAME;

// The container's side of an object that activates in place.
struct IOleInPlaceSite : public IOleWindow {
    virtual HRESULT STDMETHODCALLTYPE CanInPlaceActivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnInPlaceActivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnUIActivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                                       LPRECT lprcPosRect, LPRECT lprcClipRect,
                                                       LPOLEINPLACEFRAMEINFO lpFrameInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE Scroll(SIZE scrollExtant) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL fUndoable) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE DiscardUndoState() = 0;
    virtual HRESULT STDMETHODCALLTYPE DeactivateAndUndo() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT lprcPosRect) = 0;

protected:
    ~IOleInPlaceSite() = default;
};
typedef IOleInPlaceSite* LPOLEINPLACESITE;

// Turns a display name into a moniker.
struct IParseDisplayName : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE ParseDisplayName(IBindCtx* pbc, LPOLESTR pszDisplayName, ULONG* pchEaten,
                                                       IMoniker** ppmkOut) = 0;

protected:
    ~IParseDisplayName() = default;
};
typedef IParseDisplayName* LPPARSEDISPLAYNAME;

// A container's document: its objects (OLECONTF_*), kept running while
// locked.
struct IOleContainer : public IParseDisplayName {
    virtual HRESULT STDMETHODCALLTYPE EnumObjects(DWORD grfFlags, IEnumUnknown** ppenum) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockContainer(BOOL fLock) = 0;

protected:
    ~IOleContainer() = default;
};
typedef IOleContainer* LPOLECONTAINER;

// Keeps an object's advise sinks and tells them of saves, closes and renames.
struct IOleAdviseHolder : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* pAdvise, DWORD* pdwConnection) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwConnection) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** ppenumAdvise) = 0;
    virtual HRESULT STDMETHODCALLTYPE SendOnRename(IMoniker* pmk) = 0;
    virtual HRESULT STDMETHODCALLTYPE SendOnSave() = 0;
    virtual HRESULT STDMETHODCALLTYPE SendOnClose() = 0;

protected:
    ~IOleAdviseHolder() = default;
};
typedef IOleAdviseHolder* LPOLEADVISEHOLDER;

// An object drawn into a container's device context.  lprcBounds is in the
// device context's logical units; lprcWBounds bounds a metafile device
// context.  pfnContinue, when given, is asked now and then whether drawing
// goes on.
struct IViewObject : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Draw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd,
                                           HDC hdcTargetDev, HDC hdcDraw, LPCRECTL lprcBounds,
                                           LPCRECTL lprcWBounds, BOOL(STDMETHODCALLTYPE* pfnContinue)(ULONG_PTR),
                                           ULONG_PTR dwContinue) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColorSet(DWORD dwDrawAspect, LONG lindex, void* pvAspect,
                                                  DVTARGETDEVICE* ptd, HDC hicTargetDev,
                                                  LOGPALETTE** ppColorSet) = 0;
    virtual HRESULT STDMETHODCALLTYPE Freeze(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DWORD* pdwFreeze) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unfreeze(DWORD dwFreeze) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* pAdvSink) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* pAspects, DWORD* pAdvf, IAdviseSink** ppAdvSink) = 0;

protected:
    ~IViewObject() = default;
};
typedef IViewObject* LPVIEWOBJECT;

// IViewObject with the extent of an aspect, in HIMETRIC.
struct IViewObject2 : public IViewObject {
    virtual HRESULT STDMETHODCALLTYPE GetExtent(DWORD dwDrawAspect, LONG lindex, DVTARGETDEVICE* ptd,
                                                LPSIZEL lpsizel) = 0;

protected:
    ~IViewObject2() = default;
};
typedef IViewObject2* LPVIEWOBJECT2;

template <> struct PlatformInterfaceId<IOleWindow> { static constexpr const IID& value = IID_IOleWindow; };
template <> struct PlatformInterfaceId<IOleClientSite> { static constexpr const IID& value = IID_IOleClientSite; };
template <> struct PlatformInterfaceId<IOleObject> { static constexpr const IID& value = IID_IOleObject; };
template <> struct PlatformInterfaceId<IOleInPlaceObject> { static constexpr const IID& value = IID_IOleInPlaceObject; };
template <> struct PlatformInterfaceId<IOleInPlaceActiveObject> {
    static constexpr const IID& value = IID_IOleInPlaceActiveObject;
};
template <> struct PlatformInterfaceId<IOleInPlaceUIWindow> { static constexpr const IID& value = IID_IOleInPlaceUIWindow; };
template <> struct PlatformInterfaceId<IOleInPlaceFrame> { static constexpr const IID& value = IID_IOleInPlaceFrame; };
template <> struct PlatformInterfaceId<IOleInPlaceSite> { static constexpr const IID& value = IID_IOleInPlaceSite; };
template <> struct PlatformInterfaceId<IParseDisplayName> { static constexpr const IID& value = IID_IParseDisplayName; };
template <> struct PlatformInterfaceId<IOleContainer> { static constexpr const IID& value = IID_IOleContainer; };
template <> struct PlatformInterfaceId<IEnumOLEVERB> { static constexpr const IID& value = IID_IEnumOLEVERB; };
template <> struct PlatformInterfaceId<IOleAdviseHolder> { static constexpr const IID& value = IID_IOleAdviseHolder; };
template <> struct PlatformInterfaceId<IViewObject> { static constexpr const IID& value = IID_IViewObject; };
template <> struct PlatformInterfaceId<IViewObject2> { static constexpr const IID& value = IID_IViewObject2; };
template <> struct PlatformInterfaceId<IMoniker> { static constexpr const IID& value = IID_IMoniker; };
template <> struct PlatformInterfaceId<IBindCtx> { static constexpr const IID& value = IID_IBindCtx; };
template <> struct PlatformInterfaceBase<IOleInPlaceObject> { using type = IOleWindow; };
template <> struct PlatformInterfaceBase<IOleInPlaceActiveObject> { using type = IOleWindow; };
template <> struct PlatformInterfaceBase<IOleInPlaceUIWindow> { using type = IOleWindow; };
template <> struct PlatformInterfaceBase<IOleInPlaceFrame> { using type = IOleInPlaceUIWindow; };
template <> struct PlatformInterfaceBase<IOleInPlaceSite> { using type = IOleWindow; };
template <> struct PlatformInterfaceBase<IOleContainer> { using type = IParseDisplayName; };
template <> struct PlatformInterfaceBase<IViewObject2> { using type = IViewObject; };

// ---- end of embedding and in-place activation ----
