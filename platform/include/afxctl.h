// The class library's control support: the holders of a standard picture
// (CPictureHolder) and of a standard font (CFontHolder), the property
// exchange, and (at the end) the control, its module and factories and its
// property pages.
#pragma once
#include <afxwin.h>
#include <olectl.h>

// Holds one standard picture: made from a bitmap, icon or metafile (or
// empty), rendered into a rectangle, and exchanged as an IPictureDisp.
class PLATFORM_API CPictureHolder {
public:
    CPictureHolder();
    ~CPictureHolder();
    CPictureHolder(const CPictureHolder&) = delete;
    CPictureHolder& operator=(const CPictureHolder&) = delete;

    // Each Create replaces the held picture; FALSE leaves it as it was.
    BOOL CreateEmpty();
    // The bitmap resource of the resource module; the picture owns it.
    BOOL CreateFromBitmap(UINT idResource);
    // With bTransferOwnership the picture takes the handles from the
    // objects (they are detached) and destroys the bitmap when it goes.
    BOOL CreateFromBitmap(CBitmap* pBitmap, CPalette* pPal = NULL, BOOL bTransferOwnership = TRUE);
    BOOL CreateFromBitmap(HBITMAP hbm, HPALETTE hpal = NULL, BOOL bTransferOwnership = FALSE);
    // xExt and yExt are the metafile's extents in HIMETRIC.
    BOOL CreateFromMetafile(HMETAFILE hmf, int xExt, int yExt, BOOL bTransferOwnership = FALSE);
    BOOL CreateFromIcon(UINT idResource);
    BOOL CreateFromIcon(HICON hIcon, BOOL bTransferOwnership = FALSE);

    // PICTYPE_*; PICTYPE_UNINITIALIZED without a picture.
    short GetType();
    // What a property browser shows: "(None)", "(Bitmap)", "(Icon)", ...
    BOOL GetDisplayString(CString& strValue);
    // The picture's IPictureDisp, counted for the caller; NULL without one.
    LPPICTUREDISP GetPictureDispatch();
    // Holds the picture behind pDisp (an empty picture for NULL or an
    // object that is not a picture).
    void SetPictureDispatch(LPPICTUREDISP pDisp);
    // Draws the whole picture upright into rcRender; rcWBounds bounds a
    // metafile device context.
    void Render(CDC* pDC, const CRect& rcRender, const CRect& rcWBounds);

    LPPICTURE m_pPict;

private:
    BOOL Create(PICTDESC& desc, BOOL bOwn);
};

// Holds one standard font for a control: made from a FONTDESC or a clone of
// an ambient font, realised as a GDI font for the screen or a given ratio.
class PLATFORM_API CFontHolder {
public:
    // pNotify (may be NULL) is connected to each font the holder takes, so
    // that it hears of the font's property changes; the connection does
    // not count a reference on it.
    explicit CFontHolder(LPPROPERTYNOTIFYSINK pNotify);
    ~CFontHolder();
    CFontHolder(const CFontHolder&) = delete;
    CFontHolder& operator=(const CFontHolder&) = delete;

    // A clone of the ambient font when one is given and is a font, else a
    // font of pFontDesc (NULL: 8-point "MS Sans Serif").
    void InitializeFont(const FONTDESC* pFontDesc = NULL, LPDISPATCH pFontDispAmbient = NULL);
    // Holds pNewFont, taking over the caller's reference (the sink is
    // disconnected from the old font and connected to the new one).
    void SetFont(LPFONT pNewFont);
    void ReleaseFont();
    // The GDI font for the screen (its pixels per inch against 2540
    // HIMETRIC), or for the given ratio; NULL without a font.  The font
    // object owns the handle.
    HFONT GetFontHandle();
    HFONT GetFontHandle(long cyLogical, long cyHimetric);
    // Selects the font for the ratio into pDC; the font that was selected.
    CFont* Select(CDC* pDC, long cyLogical, long cyHimetric);
    BOOL GetDisplayString(CString& strValue);
    // The font's IFontDisp, counted for the caller; NULL without a font.
    LPFONTDISP GetFontDispatch();
    // The metrics of the font for the screen; zeroed without a font.
    void QueryTextMetrics(LPTEXTMETRIC lptm);

    LPFONT m_pFont;

protected:
    LPPROPERTYNOTIFYSINK m_pNotify;
    DWORD m_dwConnectCookie;  // the sink's connection to m_pFont, 0 without one
};

// ---- Property exchange ----

// One exchange of a control's persistent properties: loading them from a
// medium or saving them to it (IsLoading), or setting their defaults.  The
// PX_ functions below exchange one property each through the virtual
// functions; a control's DoPropExchange calls them in a fixed order.
class PLATFORM_API CPropExchange {
public:
    virtual ~CPropExchange() = default;
    CPropExchange(const CPropExchange&) = delete;
    CPropExchange& operator=(const CPropExchange&) = delete;

    BOOL IsLoading() { return m_bLoading; }
    // The version ExchangeVersion loaded or saved.
    DWORD GetVersion() { return m_dwVersion; }

    // Exchanges the control's version as the property "_Version".  Loading
    // sets dwVersionLoaded to the version found (dwVersionDefault when there
    // is none); saving writes dwVersionDefault when bConvert, else
    // dwVersionLoaded (the data stays in the version it was loaded in).
    virtual BOOL ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert);
    // pvProp points to a value of the type vtProp names: VT_I2 short,
    // VT_UI2 USHORT, VT_I4 LONG, VT_UI4 ULONG, VT_BOOL BOOL, VT_R4 float,
    // VT_R8 double, VT_CY CY, VT_BSTR CString; pvDefault, when given, to a
    // value of the same type, used when loading finds nothing.
    virtual BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault = NULL) = 0;
    // A blob is a global memory block holding a ULONG count of bytes and
    // the bytes.  Loading frees *phBlob and puts a new block (or NULL) there.
    virtual BOOL ExchangeBlobProp(LPCTSTR pszPropName, HGLOBAL* phBlob, HGLOBAL hBlobDefault = NULL) = 0;
    // Loading without a stored font initialises the holder from pFontDesc
    // and the ambient font (CFontHolder::InitializeFont).
    virtual BOOL ExchangeFontProp(LPCTSTR pszPropName, CFontHolder& font, const FONTDESC* pFontDesc,
                                  LPFONTDISP pFontDispAmbient) = 0;
    // An object saved through its persistence interfaces.  *ppUnk holds a
    // counted reference to the interface iid or NULL; loading releases it
    // and puts the object loaded (or pUnkDefault, counted) there.
    virtual BOOL ExchangePersistentProp(LPCTSTR pszPropName, LPUNKNOWN* ppUnk, REFIID iid,
                                        LPUNKNOWN pUnkDefault) = 0;

protected:
    CPropExchange() = default;

    BOOL m_bLoading = FALSE;
    DWORD m_dwVersion = 0;
};

// The exchange over an archive: the binary form a control writes for
// IPersistStream(Init) and Serialize.  Properties follow each other without
// names, in the order of the exchange, each in its type's width
// (little-endian; a BOOL in 32 bits, a string in the archive's string
// form, a blob as its count and bytes); a font or a persistent object is
// its class identifier followed by what the object saves (CLSID_NULL for
// none).  Damaged or short data makes the exchange of that property fail
// (FALSE) and leaves its value as it was.
class PLATFORM_API CArchivePropExchange : public CPropExchange {
public:
    explicit CArchivePropExchange(CArchive& ar);

    BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault = NULL) override;
    BOOL ExchangeBlobProp(LPCTSTR pszPropName, HGLOBAL* phBlob, HGLOBAL hBlobDefault = NULL) override;
    BOOL ExchangeFontProp(LPCTSTR pszPropName, CFontHolder& font, const FONTDESC* pFontDesc,
                          LPFONTDISP pFontDispAmbient) override;
    BOOL ExchangePersistentProp(LPCTSTR pszPropName, LPUNKNOWN* ppUnk, REFIID iid, LPUNKNOWN pUnkDefault) override;

protected:
    CArchive& m_ar;
};

// The exchange over a property bag (IPersistPropertyBag): each property a
// VARIANT under its name.  Loading asks for the property's type and
// converts what the bag gives; a property the bag lacks (or that does not
// convert) takes its default, and without a default keeps its value and
// the exchange answers FALSE (a blob, font, picture or object always has a
// default: NULL, the font description, an empty picture).  Saving without
// bSaveAllProperties leaves out the properties that equal their defaults.
// A blob is a VT_ARRAY | VT_UI1 of its bytes (empty for none), a font its
// IFontDisp and an object its IUnknown, for the bag to keep as it can.
class PLATFORM_API CPropbagPropExchange : public CPropExchange {
public:
    CPropbagPropExchange(LPPROPERTYBAG pPropBag, LPERRORLOG pErrorLog, BOOL bLoading,
                         BOOL bSaveAllProperties = FALSE);

    BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault = NULL) override;
    BOOL ExchangeBlobProp(LPCTSTR pszPropName, HGLOBAL* phBlob, HGLOBAL hBlobDefault = NULL) override;
    BOOL ExchangeFontProp(LPCTSTR pszPropName, CFontHolder& font, const FONTDESC* pFontDesc,
                          LPFONTDISP pFontDispAmbient) override;
    BOOL ExchangePersistentProp(LPCTSTR pszPropName, LPUNKNOWN* ppUnk, REFIID iid, LPUNKNOWN pUnkDefault) override;

protected:
    LPPROPERTYBAG m_pPropBag;
    LPERRORLOG m_pErrorLog;
    BOOL m_bSaveAllProperties;
};

// The exchange that resets the properties (OnResetState): a loading
// exchange from no medium, so every property takes its default; one
// without a default keeps its value.
class PLATFORM_API CResetPropExchange : public CPropExchange {
public:
    CResetPropExchange();

    BOOL ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault = NULL) override;
    BOOL ExchangeBlobProp(LPCTSTR pszPropName, HGLOBAL* phBlob, HGLOBAL hBlobDefault = NULL) override;
    BOOL ExchangeFontProp(LPCTSTR pszPropName, CFontHolder& font, const FONTDESC* pFontDesc,
                          LPFONTDISP pFontDispAmbient) override;
    BOOL ExchangePersistentProp(LPCTSTR pszPropName, LPUNKNOWN* ppUnk, REFIID iid, LPUNKNOWN pUnkDefault) override;
};

// One property each, with or without a default.  Nonzero when the property
// was exchanged.
PLATFORM_API BOOL AFXAPI PX_Bool(CPropExchange* pPX, LPCTSTR pszPropName, BOOL& bValue);
PLATFORM_API BOOL AFXAPI PX_Bool(CPropExchange* pPX, LPCTSTR pszPropName, BOOL& bValue, BOOL bDefault);
PLATFORM_API BOOL AFXAPI PX_Short(CPropExchange* pPX, LPCTSTR pszPropName, short& sValue);
PLATFORM_API BOOL AFXAPI PX_Short(CPropExchange* pPX, LPCTSTR pszPropName, short& sValue, short sDefault);
PLATFORM_API BOOL AFXAPI PX_UShort(CPropExchange* pPX, LPCTSTR pszPropName, USHORT& usValue);
PLATFORM_API BOOL AFXAPI PX_UShort(CPropExchange* pPX, LPCTSTR pszPropName, USHORT& usValue, USHORT usDefault);
PLATFORM_API BOOL AFXAPI PX_Long(CPropExchange* pPX, LPCTSTR pszPropName, LONG& lValue);
PLATFORM_API BOOL AFXAPI PX_Long(CPropExchange* pPX, LPCTSTR pszPropName, LONG& lValue, LONG lDefault);
PLATFORM_API BOOL AFXAPI PX_ULong(CPropExchange* pPX, LPCTSTR pszPropName, ULONG& ulValue);
PLATFORM_API BOOL AFXAPI PX_ULong(CPropExchange* pPX, LPCTSTR pszPropName, ULONG& ulValue, ULONG ulDefault);
// A colour is exchanged as a VT_I4.
PLATFORM_API BOOL AFXAPI PX_Color(CPropExchange* pPX, LPCTSTR pszPropName, OLE_COLOR& clrValue);
PLATFORM_API BOOL AFXAPI PX_Color(CPropExchange* pPX, LPCTSTR pszPropName, OLE_COLOR& clrValue,
                                  OLE_COLOR clrDefault);
PLATFORM_API BOOL AFXAPI PX_String(CPropExchange* pPX, LPCTSTR pszPropName, CString& strValue);
PLATFORM_API BOOL AFXAPI PX_String(CPropExchange* pPX, LPCTSTR pszPropName, CString& strValue,
                                   const CString& strDefault);
PLATFORM_API BOOL AFXAPI PX_String(CPropExchange* pPX, LPCTSTR pszPropName, CString& strValue,
                                   LPCTSTR lpszDefault);
PLATFORM_API BOOL AFXAPI PX_Float(CPropExchange* pPX, LPCTSTR pszPropName, float& floatValue);
PLATFORM_API BOOL AFXAPI PX_Float(CPropExchange* pPX, LPCTSTR pszPropName, float& floatValue, float floatDefault);
PLATFORM_API BOOL AFXAPI PX_Double(CPropExchange* pPX, LPCTSTR pszPropName, double& doubleValue);
PLATFORM_API BOOL AFXAPI PX_Double(CPropExchange* pPX, LPCTSTR pszPropName, double& doubleValue,
                                   double doubleDefault);
// hBlob is a block of a ULONG count and the bytes (see ExchangeBlobProp).
PLATFORM_API BOOL AFXAPI PX_Blob(CPropExchange* pPX, LPCTSTR pszPropName, HGLOBAL& hBlob,
                                 HGLOBAL hBlobDefault = NULL);
PLATFORM_API BOOL AFXAPI PX_Font(CPropExchange* pPX, LPCTSTR pszPropName, CFontHolder& font,
                                 const FONTDESC* pFontDesc = NULL, LPFONTDISP pFontDispAmbient = NULL);
// Without a default a missing picture leaves the holder empty.
PLATFORM_API BOOL AFXAPI PX_Picture(CPropExchange* pPX, LPCTSTR pszPropName, CPictureHolder& pict);
PLATFORM_API BOOL AFXAPI PX_Picture(CPropExchange* pPX, LPCTSTR pszPropName, CPictureHolder& pict,
                                    CPictureHolder& pictDefault);
// pUnk holds a counted reference to the interface iid (or NULL).
PLATFORM_API BOOL AFXAPI PX_IUnknown(CPropExchange* pPX, LPCTSTR pszPropName, LPUNKNOWN& pUnk, REFIID iid,
                                     LPUNKNOWN pUnkDefault = NULL);

// ---- end of property exchange ----

#include <platform/mfc/afx_olecontrol.h>
#include <platform/mfc/afx_olecontrolmodule.h>
#include <platform/mfc/afx_olepropertypage.h>
