// The interfaces of OLE controls and their property objects.
#pragma once
#include <oaidl.h>
#include <objidl.h>
#include <oleidl.h>
#include <platform/com/InterfaceId.h>
#include <wingdi.h>

// ---- Pictures, fonts, property bags and property notification ----

// Handles and HIMETRIC (0.01 mm) coordinates as the picture and font
// interfaces pass them.  GDI handles of this layer fit in 32 bits.
typedef UINT OLE_HANDLE;
typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;
typedef TEXTMETRICW TEXTMETRICOLE;
typedef TEXTMETRICOLE* LPTEXTMETRICOLE;

// {37d84f60-42cb-11ce-8135-00aa004bb851}
inline constexpr IID IID_IPersistPropertyBag = {0x37d84f60, 0x42cb, 0x11ce,
                                                {0x81, 0x35, 0x00, 0xaa, 0x00, 0x4b, 0xb8, 0x51}};
// {55272a00-42cb-11ce-8135-00aa004bb851}
inline constexpr IID IID_IPropertyBag = {0x55272a00, 0x42cb, 0x11ce, {0x81, 0x35, 0x00, 0xaa, 0x00, 0x4b, 0xb8, 0x51}};
// {3127ca40-446e-11ce-8135-00aa004bb851}
inline constexpr IID IID_IErrorLog = {0x3127ca40, 0x446e, 0x11ce, {0x81, 0x35, 0x00, 0xaa, 0x00, 0x4b, 0xb8, 0x51}};
// {7fd52380-4e07-101b-ae2d-08002b2ec713}
inline constexpr IID IID_IPersistStreamInit = {0x7fd52380, 0x4e07, 0x101b,
                                               {0xae, 0x2d, 0x08, 0x00, 0x2b, 0x2e, 0xc7, 0x13}};
// {9bfbbc02-eff1-101a-84ed-00aa00341d07}
inline constexpr IID IID_IPropertyNotifySink = {0x9bfbbc02, 0xeff1, 0x101a,
                                                {0x84, 0xed, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};
// {7bf80980-bf32-101a-8bbb-00aa00300cab}
inline constexpr IID IID_IPicture = {0x7bf80980, 0xbf32, 0x101a, {0x8b, 0xbb, 0x00, 0xaa, 0x00, 0x30, 0x0c, 0xab}};
// {7bf80981-bf32-101a-8bbb-00aa00300cab}
inline constexpr IID IID_IPictureDisp = {0x7bf80981, 0xbf32, 0x101a, {0x8b, 0xbb, 0x00, 0xaa, 0x00, 0x30, 0x0c, 0xab}};
// {bef6e002-a874-101a-8bba-00aa00300cab}
inline constexpr IID IID_IFont = {0xbef6e002, 0xa874, 0x101a, {0x8b, 0xba, 0x00, 0xaa, 0x00, 0x30, 0x0c, 0xab}};
// {bef6e003-a874-101a-8bba-00aa00300cab}
inline constexpr IID IID_IFontDisp = {0xbef6e003, 0xa874, 0x101a, {0x8b, 0xba, 0x00, 0xaa, 0x00, 0x30, 0x0c, 0xab}};

// Like IPersistStream, with InitNew for an object that starts empty.
struct IPersistStreamInit : public IPersist {
    virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(IStream* pStm) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(IStream* pStm, BOOL fClearDirty) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* pCbSize) = 0;
    virtual HRESULT STDMETHODCALLTYPE InitNew() = 0;

protected:
    ~IPersistStreamInit() = default;
};
typedef IPersistStreamInit* LPPERSISTSTREAMINIT;

// Where a property bag reports the properties it could not read.
struct IErrorLog : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE AddError(LPCOLESTR pszPropName, EXCEPINFO* pExcepInfo) = 0;

protected:
    ~IErrorLog() = default;
};
typedef IErrorLog* LPERRORLOG;

// Named properties as VARIANTs.  Read takes the type wanted in pVar->vt
// (VT_EMPTY: the stored type) and answers E_INVALIDARG for a property the
// bag does not hold.
struct IPropertyBag : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) = 0;
    virtual HRESULT STDMETHODCALLTYPE Write(LPCOLESTR pszPropName, VARIANT* pVar) = 0;

protected:
    ~IPropertyBag() = default;
};
typedef IPropertyBag* LPPROPERTYBAG;

// An object saved as named properties into a property bag.
struct IPersistPropertyBag : public IPersist {
    virtual HRESULT STDMETHODCALLTYPE InitNew() = 0;
    virtual HRESULT STDMETHODCALLTYPE Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(IPropertyBag* pPropBag, BOOL fClearDirty, BOOL fSaveAllProperties) = 0;

protected:
    ~IPersistPropertyBag() = default;
};
typedef IPersistPropertyBag* LPPERSISTPROPERTYBAG;

// Told of an object's property changes (OnChanged) and asked before one
// changes (OnRequestEdit: S_OK allows it, S_FALSE refuses).
struct IPropertyNotifySink : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OnChanged(DISPID dispID) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID dispID) = 0;

protected:
    ~IPropertyNotifySink() = default;
};
typedef IPropertyNotifySink* LPPROPERTYNOTIFYSINK;

// A picture: a bitmap, icon, metafile or enhanced metafile and its
// HIMETRIC size.  Render's source rectangle is in HIMETRIC with y growing
// upwards: (0, height, width, -height) is the whole picture upright.
struct IPicture : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* pHandle) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* phPal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Type(SHORT* pType) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* pWidth) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* pHeight) = 0;
    virtual HRESULT STDMETHODCALLTYPE Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                                             OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
                                             OLE_YSIZE_HIMETRIC cySrc, LPCRECT pRcWBounds) = 0;
    virtual HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE hPal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurDC(HDC* phDC) = 0;
    virtual HRESULT STDMETHODCALLTYPE SelectPicture(HDC hDCIn, HDC* phDCOut, OLE_HANDLE* phBmpOut) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* pKeep) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) = 0;
    virtual HRESULT STDMETHODCALLTYPE PictureChanged() = 0;
    virtual HRESULT STDMETHODCALLTYPE SaveAsFile(LPSTREAM pStream, BOOL fSaveMemCopy, LONG* pCbSize) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* pDwAttr) = 0;

protected:
    ~IPicture() = default;
};
typedef IPicture* LPPICTURE;

// The picture's properties for late-bound callers (DISPID_PICT_* of olectl.h).
struct IPictureDisp : public IDispatch {
protected:
    ~IPictureDisp() = default;
};
typedef IPictureDisp* LPPICTUREDISP;

// A font: face name, size in points (CY, scaled by 10,000), weight, style
// and character set, realised as a GDI font for a logical/HIMETRIC ratio.
struct IFont : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* pName) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Name(BSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Size(CY* pSize) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Size(CY size) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Bold(BOOL* pBold) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Bold(BOOL bold) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Italic(BOOL* pItalic) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Italic(BOOL italic) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Underline(BOOL* pUnderline) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Underline(BOOL underline) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Strikethrough(BOOL* pStrikethrough) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Strikethrough(BOOL strikethrough) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Weight(SHORT* pWeight) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Weight(SHORT weight) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Charset(SHORT* pCharset) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Charset(SHORT charset) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_hFont(HFONT* phFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IFont** ppFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsEqual(IFont* pFontOther) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRatio(LONG cyLogical, LONG cyHimetric) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryTextMetrics(TEXTMETRICOLE* pTM) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddRefHfont(HFONT hFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReleaseHfont(HFONT hFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHdc(HDC hDC) = 0;

protected:
    ~IFont() = default;
};
typedef IFont* LPFONT;

// The font's properties for late-bound callers (DISPID_FONT_* of olectl.h).
struct IFontDisp : public IDispatch {
protected:
    ~IFontDisp() = default;
};
typedef IFontDisp* LPFONTDISP;

template <> struct PlatformInterfaceId<IPersistStreamInit> { static constexpr const IID& value = IID_IPersistStreamInit; };
template <> struct PlatformInterfaceId<IPersistPropertyBag> { static constexpr const IID& value = IID_IPersistPropertyBag; };
template <> struct PlatformInterfaceId<IPropertyBag> { static constexpr const IID& value = IID_IPropertyBag; };
template <> struct PlatformInterfaceId<IErrorLog> { static constexpr const IID& value = IID_IErrorLog; };
template <> struct PlatformInterfaceId<IPropertyNotifySink> { static constexpr const IID& value = IID_IPropertyNotifySink; };
template <> struct PlatformInterfaceId<IPicture> { static constexpr const IID& value = IID_IPicture; };
template <> struct PlatformInterfaceId<IPictureDisp> { static constexpr const IID& value = IID_IPictureDisp; };
template <> struct PlatformInterfaceId<IFont> { static constexpr const IID& value = IID_IFont; };
template <> struct PlatformInterfaceId<IFontDisp> { static constexpr const IID& value = IID_IFontDisp; };
template <> struct PlatformInterfaceBase<IPersistStreamInit> { using type = IPersist; };
template <> struct PlatformInterfaceBase<IPersistPropertyBag> { using type = IPersist; };
template <> struct PlatformInterfaceBase<IPictureDisp> { using type = IDispatch; };
template <> struct PlatformInterfaceBase<IFontDisp> { using type = IDispatch; };

// ---- end of pictures, fonts, property bags and property notification ----

// ---- Connection points ----

// Connection errors (FACILITY_ITF): no connection for the cookie, no room
// for another connection, a sink that does not answer the point's
// interface, and a point that a derived interface overrides.
#define CONNECT_E_FIRST MAKE_SCODE(SEVERITY_ERROR, FACILITY_ITF, 0x0200)
#define CONNECT_E_LAST MAKE_SCODE(SEVERITY_ERROR, FACILITY_ITF, 0x020F)
#define CONNECT_S_FIRST MAKE_SCODE(SEVERITY_SUCCESS, FACILITY_ITF, 0x0200)
#define CONNECT_S_LAST MAKE_SCODE(SEVERITY_SUCCESS, FACILITY_ITF, 0x020F)
#define CONNECT_E_NOCONNECTION (CONNECT_E_FIRST + 0)
#define CONNECT_E_ADVISELIMIT (CONNECT_E_FIRST + 1)
#define CONNECT_E_CANNOTCONNECT (CONNECT_E_FIRST + 2)
#define CONNECT_E_OVERRIDDEN (CONNECT_E_FIRST + 3)

// {b196b284-bab4-101a-b69c-00aa00341d07}
inline constexpr IID IID_IConnectionPointContainer = {0xb196b284, 0xbab4, 0x101a,
                                                      {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};
// {b196b285-bab4-101a-b69c-00aa00341d07}
inline constexpr IID IID_IEnumConnectionPoints = {0xb196b285, 0xbab4, 0x101a,
                                                  {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};
// {b196b286-bab4-101a-b69c-00aa00341d07}
inline constexpr IID IID_IConnectionPoint = {0xb196b286, 0xbab4, 0x101a,
                                             {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};
// {b196b287-bab4-101a-b69c-00aa00341d07}
inline constexpr IID IID_IEnumConnections = {0xb196b287, 0xbab4, 0x101a,
                                             {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};

struct IConnectionPoint;
struct IConnectionPointContainer;

// One connection: the sink (counted for whoever receives it from an
// enumerator) and the cookie Advise gave for it.
typedef struct tagCONNECTDATA {
    IUnknown* pUnk;
    DWORD dwCookie;
} CONNECTDATA, *PCONNECTDATA, *LPCONNECTDATA;

// The connections of a point as they were when the enumerator was made.
struct IEnumConnections : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG cConnections, LPCONNECTDATA rgcd, ULONG* pcFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG cConnections) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnections** ppEnum) = 0;

protected:
    ~IEnumConnections() = default;
};
typedef IEnumConnections* LPENUMCONNECTIONS;

// Where sinks of one outgoing interface connect: Advise answers a cookie
// that Unadvise takes back.
struct IConnectionPoint : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIID) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** ppCPC) = 0;
    virtual HRESULT STDMETHODCALLTYPE Advise(IUnknown* pUnkSink, DWORD* pdwCookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwCookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** ppEnum) = 0;

protected:
    ~IConnectionPoint() = default;
};
typedef IConnectionPoint* LPCONNECTIONPOINT;

// The points of a container, each counted for whoever receives it.
struct IEnumConnectionPoints : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG cConnections, LPCONNECTIONPOINT* ppCP, ULONG* pcFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG cConnections) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** ppEnum) = 0;

protected:
    ~IEnumConnectionPoints() = default;
};
typedef IEnumConnectionPoints* LPENUMCONNECTIONPOINTS;

// An object with outgoing interfaces: its connection points, found by
// the interface they call (CONNECT_E_NOCONNECTION for one it lacks).
struct IConnectionPointContainer : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** ppEnum) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;

protected:
    ~IConnectionPointContainer() = default;
};
typedef IConnectionPointContainer* LPCONNECTIONPOINTCONTAINER;

template <> struct PlatformInterfaceId<IConnectionPointContainer> {
    static constexpr const IID& value = IID_IConnectionPointContainer;
};
template <> struct PlatformInterfaceId<IConnectionPoint> { static constexpr const IID& value = IID_IConnectionPoint; };
template <> struct PlatformInterfaceId<IEnumConnections> { static constexpr const IID& value = IID_IEnumConnections; };
template <> struct PlatformInterfaceId<IEnumConnectionPoints> {
    static constexpr const IID& value = IID_IEnumConnectionPoints;
};

// ---- end of connection points ----

// ---- Controls, their sites and property pages ----

// {b196b288-bab4-101a-b69c-00aa00341d07}
inline constexpr IID IID_IOleControl = {0xb196b288, 0xbab4, 0x101a, {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};
// {b196b289-bab4-101a-b69c-00aa00341d07}
inline constexpr IID IID_IOleControlSite = {0xb196b289, 0xbab4, 0x101a,
                                            {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};
// {b196b283-bab4-101a-b69c-00aa00341d07}
inline constexpr IID IID_IProvideClassInfo = {0xb196b283, 0xbab4, 0x101a,
                                              {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};
// {a6bc3ac0-dbaa-11ce-9de3-00aa004bb851}
inline constexpr IID IID_IProvideClassInfo2 = {0xa6bc3ac0, 0xdbaa, 0x11ce,
                                               {0x9d, 0xe3, 0x00, 0xaa, 0x00, 0x4b, 0xb8, 0x51}};
// {b196b28b-bab4-101a-b69c-00aa00341d07}
// {b196b28f-bab4-101a-b69c-00aa00341d07}
inline constexpr IID IID_IClassFactory2 = {0xb196b28f, 0xbab4, 0x101a,
                                           {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};
inline constexpr IID IID_ISpecifyPropertyPages = {0xb196b28b, 0xbab4, 0x101a,
                                                  {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};
// {b196b28d-bab4-101a-b69c-00aa00341d07}
inline constexpr IID IID_IPropertyPage = {0xb196b28d, 0xbab4, 0x101a, {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};
// {b196b28c-bab4-101a-b69c-00aa00341d07}
inline constexpr IID IID_IPropertyPageSite = {0xb196b28c, 0xbab4, 0x101a,
                                              {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};

// What a control tells its container of its keyboard use: its mnemonics as
// an accelerator table, and whether it takes Return and Escape itself.
#define CTRLINFO_EATS_RETURN 1
#define CTRLINFO_EATS_ESCAPE 2
typedef struct tagCONTROLINFO {
    ULONG cb;
    HACCEL hAccel;
    USHORT cAccel;
    DWORD dwFlags;
} CONTROLINFO, *LPCONTROLINFO;

// A point in the container's own units.
typedef struct tagPOINTF {
    FLOAT x;
    FLOAT y;
} POINTF, *LPPOINTF;

// IOleControlSite::TransformCoords.
#define XFORMCOORDS_POSITION 0x1
#define XFORMCOORDS_SIZE 0x2
#define XFORMCOORDS_HIMETRICTOCONTAINER 0x4
#define XFORMCOORDS_CONTAINERTOHIMETRIC 0x8
#define XFORMCOORDS_EVENTCOMPAT 0x10

// The modifier keys of IOleControlSite::TranslateAccelerator.
#define KEYMOD_SHIFT 0x1
#define KEYMOD_CONTROL 0x2
#define KEYMOD_ALT 0x4

// IProvideClassInfo2::GetGUID: the dispatch interface of the default
// event source.
#define GUIDKIND_DEFAULT_SOURCE_DISP_IID 1

// A counted array of GUIDs allocated with CoTaskMemAlloc; the receiver
// frees pElems.
typedef struct tagCAUUID {
    ULONG cElems;
    GUID* pElems;
} CAUUID, *LPCAUUID;

// A page's title, size in pixels and help; the strings are allocated with
// CoTaskMemAlloc for the caller.
typedef struct tagPROPPAGEINFO {
    ULONG cb;
    LPOLESTR pszTitle;
    SIZE size;
    LPOLESTR pszDocString;
    LPOLESTR pszHelpFile;
    DWORD dwHelpContext;
} PROPPAGEINFO, *LPPROPPAGEINFO;

// IPropertyPageSite::OnStatusChange.
#define PROPPAGESTATUS_DIRTY 0x1
#define PROPPAGESTATUS_VALIDATE 0x2
#define PROPPAGESTATUS_CLEAN 0x4

// A control as its container drives it beyond IOleObject: mnemonics,
// ambient property changes and frozen events.
struct IOleControl : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* pCI) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnMnemonic(MSG* pMsg) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID dispID) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL bFreeze) = 0;

protected:
    ~IOleControl() = default;
};
typedef IOleControl* LPOLECONTROL;

// The container's side of a control.
struct IOleControlSite : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OnControlInfoChanged() = 0;
    virtual HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL fLock) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** ppDisp) = 0;
    virtual HRESULT STDMETHODCALLTYPE TransformCoords(POINTL* pPtlHimetric, POINTF* pPtfContainer,
                                                      DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* pMsg, DWORD grfModifiers) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnFocus(BOOL fGotFocus) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowPropertyFrame() = 0;

protected:
    ~IOleControlSite() = default;
};
typedef IOleControlSite* LPOLECONTROLSITE;

// The type information of an object's class.
struct IProvideClassInfo : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** ppTI) = 0;

protected:
    ~IProvideClassInfo() = default;
};
typedef IProvideClassInfo* LPPROVIDECLASSINFO;

// IProvideClassInfo with the identifiers of the class's interfaces
// (GUIDKIND_*).
struct IProvideClassInfo2 : public IProvideClassInfo {
    virtual HRESULT STDMETHODCALLTYPE GetGUID(DWORD dwGuidKind, GUID* pGUID) = 0;

protected:
    ~IProvideClassInfo2() = default;
};
typedef IProvideClassInfo2* LPPROVIDECLASSINFO2;

// What a licensed class's factory tells about its licence.
typedef struct tagLICINFO {
    LONG cbLicInfo;
    BOOL fRuntimeKeyAvail;
    BOOL fLicVerified;
} LICINFO, *LPLICINFO;

// The factory of a licensed class: objects are made on this machine's
// licence or with a run-time licence key.
struct IClassFactory2 : public IClassFactory {
    virtual HRESULT STDMETHODCALLTYPE GetLicInfo(LICINFO* pLicInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestLicKey(DWORD dwReserved, BSTR* pBstrKey) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateInstanceLic(IUnknown* pUnkOuter, IUnknown* pUnkReserved, REFIID riid,
                                                        BSTR bstrKey, PVOID* ppvObj) = 0;

protected:
    ~IClassFactory2() = default;
};
typedef IClassFactory2* LPCLASSFACTORY2;

// The classes of an object's property pages.
struct ISpecifyPropertyPages : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pPages) = 0;

protected:
    ~ISpecifyPropertyPages() = default;
};
typedef ISpecifyPropertyPages* LPSPECIFYPROPERTYPAGES;

struct IPropertyPageSite;

// One page of a property frame, editing the objects SetObjects gives.
struct IPropertyPage : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* pPageSite) = 0;
    virtual HRESULT STDMETHODCALLTYPE Activate(HWND hWndParent, LPCRECT pRect, BOOL bModal) = 0;
    virtual HRESULT STDMETHODCALLTYPE Deactivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* pPageInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetObjects(ULONG cObjects, IUnknown** ppUnk) = 0;
    virtual HRESULT STDMETHODCALLTYPE Show(UINT nCmdShow) = 0;
    virtual HRESULT STDMETHODCALLTYPE Move(LPCRECT pRect) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsPageDirty() = 0;
    virtual HRESULT STDMETHODCALLTYPE Apply() = 0;
    virtual HRESULT STDMETHODCALLTYPE Help(LPCOLESTR pszHelpDir) = 0;
    virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* pMsg) = 0;

protected:
    ~IPropertyPage() = default;
};
typedef IPropertyPage* LPPROPERTYPAGE;

// {01e44665-24ac-101b-84ed-08002b2ec713}
inline constexpr IID IID_IPropertyPage2 = {0x01e44665, 0x24ac, 0x101b, {0x84, 0xed, 0x08, 0x00, 0x2b, 0x2e, 0xc7, 0x13}};

// A page that can put the focus on the control of one property.
struct IPropertyPage2 : public IPropertyPage {
    virtual HRESULT STDMETHODCALLTYPE EditProperty(DISPID dispID) = 0;

protected:
    ~IPropertyPage2() = default;
};
typedef IPropertyPage2* LPPROPERTYPAGE2;

// The frame's side of a property page.
struct IPropertyPageSite : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD dwFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLocaleID(LCID* pLocaleID) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown** ppUnk) = 0;
    virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* pMsg) = 0;

protected:
    ~IPropertyPageSite() = default;
};
typedef IPropertyPageSite* LPPROPERTYPAGESITE;

template <> struct PlatformInterfaceId<IOleControl> { static constexpr const IID& value = IID_IOleControl; };
template <> struct PlatformInterfaceId<IOleControlSite> { static constexpr const IID& value = IID_IOleControlSite; };
template <> struct PlatformInterfaceId<IProvideClassInfo> { static constexpr const IID& value = IID_IProvideClassInfo; };
template <> struct PlatformInterfaceId<IProvideClassInfo2> { static constexpr const IID& value = IID_IProvideClassInfo2; };
template <> struct PlatformInterfaceId<IClassFactory2> { static constexpr const IID& value = IID_IClassFactory2; };
template <> struct PlatformInterfaceBase<IClassFactory2> { using type = IClassFactory; };
template <> struct PlatformInterfaceId<ISpecifyPropertyPages> {
    static constexpr const IID& value = IID_ISpecifyPropertyPages;
};
template <> struct PlatformInterfaceId<IPropertyPage> { static constexpr const IID& value = IID_IPropertyPage; };
template <> struct PlatformInterfaceId<IPropertyPageSite> { static constexpr const IID& value = IID_IPropertyPageSite; };
template <> struct PlatformInterfaceId<IPropertyPage2> { static constexpr const IID& value = IID_IPropertyPage2; };
template <> struct PlatformInterfaceBase<IPropertyPage2> { using type = IPropertyPage; };
template <> struct PlatformInterfaceBase<IProvideClassInfo2> { using type = IProvideClassInfo; };

// ---- end of controls, their sites and property pages ----
