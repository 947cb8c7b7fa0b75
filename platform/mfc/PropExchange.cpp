// CPropExchange's version exchange and the PX_ functions, which exchange
// one property each through the exchange's virtual functions.
#include <afxctl.h>

namespace {

// Loading and saving must use the same name, or an exchange that looks properties up by name
// misses the stored version.
constexpr char kVersionName[] = "_Version";

// Common path of the plain value types. The exchange gets only an address and vt, so the compiler
// cannot check that vt fits T; each caller must pair them correctly. A NULL pDefault means that no
// default was given, which differs from a default of zero.
template <class T>
BOOL Exchange(CPropExchange* pPX, LPCTSTR pszPropName, VARTYPE vt, T& value, const T* pDefault) {
    if (pPX == NULL || pszPropName == NULL) return FALSE;
    return pPX->ExchangeProp(pszPropName, vt, &value, pDefault);
}

// Exchanges the picture through a local interface pointer and updates the holder only when
// loading. The result is that of the exchange alone: a failed load still goes through the holder
// update below.
BOOL ExchangePicture(CPropExchange* pPX, LPCTSTR pszPropName, CPictureHolder& pict, LPPICTURE pDefault) {
    if (pPX == NULL || pszPropName == NULL) return FALSE;
    LPUNKNOWN unknown = NULL;
    // QueryInterface adds a reference for the local pointer, separate from the one the holder
    // keeps.
    if (pict.m_pPict != NULL) pict.m_pPict->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&unknown));
    const BOOL result = pPX->ExchangePersistentProp(pszPropName, &unknown, IID_IPicture, pDefault);
    if (pPX->IsLoading()) {
        LPPICTURE loaded = NULL;
        if (unknown != NULL && SUCCEEDED(unknown->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&loaded)))) {
            // The new reference is taken before the old one is released. If both are the same
            // object, the reverse order could destroy it in between.
            if (pict.m_pPict != NULL) pict.m_pPict->Release();
            pict.m_pPict = loaded;
        } else {
            // Reached when nothing was loaded or the object offers no IPicture.
            pict.CreateEmpty();
        }
    }
    // The holder has its own reference from the second QueryInterface, so giving this one back
    // leaves its picture alive.
    if (unknown != NULL) unknown->Release();
    return result;
}

}  // namespace

// Sets m_dwVersion in both directions, even if the exchange fails. Code that reads or writes
// properties according to the version must therefore run after this call.
BOOL CPropExchange::ExchangeVersion(DWORD& dwVersionLoaded, DWORD dwVersionDefault, BOOL bConvert) {
    BOOL result;
    if (m_bLoading) {
        // Starts at the default, so a failed exchange that leaves the value alone still reports a
        // defined version.
        ULONG version = dwVersionDefault;
        result = PX_ULong(this, kVersionName, version, dwVersionDefault);
        m_dwVersion = version;
        dwVersionLoaded = version;
    } else {
        // With 0x00010000 loaded and a default of 0x00010001, bConvert TRUE writes 0x00010001,
        // while FALSE keeps the data at 0x00010000. The caller's dwVersionLoaded is not changed
        // when saving.
        ULONG version = bConvert ? dwVersionDefault : dwVersionLoaded;
        // The version is always written: without it a later load could not
        // tell the data's version from the control's.
        result = PX_ULong(this, kVersionName, version);
        m_dwVersion = version;
    }
    return result;
}

// The value behind VT_BOOL is a four-byte BOOL here, not Automation's two-byte VARIANT_BOOL; an
// exchange must access it at that width.
BOOL AFXAPI PX_Bool(CPropExchange* pPX, LPCTSTR pszPropName, BOOL& bValue) {
    return Exchange<BOOL>(pPX, pszPropName, VT_BOOL, bValue, NULL);
}
// The default's address is that of a parameter, valid only until this call returns, so the
// exchange must not keep it. The same holds for the other overloads taking a default by value.
BOOL AFXAPI PX_Bool(CPropExchange* pPX, LPCTSTR pszPropName, BOOL& bValue, BOOL bDefault) {
    return Exchange<BOOL>(pPX, pszPropName, VT_BOOL, bValue, &bDefault);
}
BOOL AFXAPI PX_Short(CPropExchange* pPX, LPCTSTR pszPropName, short& sValue) {
    return Exchange<short>(pPX, pszPropName, VT_I2, sValue, NULL);
}
BOOL AFXAPI PX_Short(CPropExchange* pPX, LPCTSTR pszPropName, short& sValue, short sDefault) {
    return Exchange<short>(pPX, pszPropName, VT_I2, sValue, &sDefault);
}
// The unsigned tag matters: as VT_I2, 40000 would read as -25536.
BOOL AFXAPI PX_UShort(CPropExchange* pPX, LPCTSTR pszPropName, USHORT& usValue) {
    return Exchange<USHORT>(pPX, pszPropName, VT_UI2, usValue, NULL);
}
BOOL AFXAPI PX_UShort(CPropExchange* pPX, LPCTSTR pszPropName, USHORT& usValue, USHORT usDefault) {
    return Exchange<USHORT>(pPX, pszPropName, VT_UI2, usValue, &usDefault);
}
BOOL AFXAPI PX_Long(CPropExchange* pPX, LPCTSTR pszPropName, LONG& lValue) {
    return Exchange<LONG>(pPX, pszPropName, VT_I4, lValue, NULL);
}
BOOL AFXAPI PX_Long(CPropExchange* pPX, LPCTSTR pszPropName, LONG& lValue, LONG lDefault) {
    return Exchange<LONG>(pPX, pszPropName, VT_I4, lValue, &lDefault);
}
BOOL AFXAPI PX_ULong(CPropExchange* pPX, LPCTSTR pszPropName, ULONG& ulValue) {
    return Exchange<ULONG>(pPX, pszPropName, VT_UI4, ulValue, NULL);
}
BOOL AFXAPI PX_ULong(CPropExchange* pPX, LPCTSTR pszPropName, ULONG& ulValue, ULONG ulDefault) {
    return Exchange<ULONG>(pPX, pszPropName, VT_UI4, ulValue, &ulDefault);
}

// OLE_COLOR and LONG have the same width; the colour travels as VT_I4.
BOOL AFXAPI PX_Color(CPropExchange* pPX, LPCTSTR pszPropName, OLE_COLOR& clrValue) {
    // The cast keeps all bits. A system colour such as 0x80000005 travels as a negative LONG and
    // comes back unchanged.
    return Exchange<LONG>(pPX, pszPropName, VT_I4, reinterpret_cast<LONG&>(clrValue), NULL);
}
BOOL AFXAPI PX_Color(CPropExchange* pPX, LPCTSTR pszPropName, OLE_COLOR& clrValue, OLE_COLOR clrDefault) {
    // The default must have the same type as the value, hence the conversion to LONG.
    const LONG defaultValue = static_cast<LONG>(clrDefault);
    return Exchange<LONG>(pPX, pszPropName, VT_I4, reinterpret_cast<LONG&>(clrValue), &defaultValue);
}

// VT_BSTR only labels the property as text; the address passed is that of a CString, not of a
// BSTR.
BOOL AFXAPI PX_String(CPropExchange* pPX, LPCTSTR pszPropName, CString& strValue) {
    return Exchange<CString>(pPX, pszPropName, VT_BSTR, strValue, NULL);
}
BOOL AFXAPI PX_String(CPropExchange* pPX, LPCTSTR pszPropName, CString& strValue, const CString& strDefault) {
    return Exchange<CString>(pPX, pszPropName, VT_BSTR, strValue, &strDefault);
}
BOOL AFXAPI PX_String(CPropExchange* pPX, LPCTSTR pszPropName, CString& strValue, LPCTSTR lpszDefault) {
    // The exchange expects a CString behind the default pointer as well, so the characters are
    // wrapped first. String literals choose this overload over the CString one.
    const CString defaultValue(lpszDefault);
    return Exchange<CString>(pPX, pszPropName, VT_BSTR, strValue, &defaultValue);
}

BOOL AFXAPI PX_Float(CPropExchange* pPX, LPCTSTR pszPropName, float& floatValue) {
    return Exchange<float>(pPX, pszPropName, VT_R4, floatValue, NULL);
}
BOOL AFXAPI PX_Float(CPropExchange* pPX, LPCTSTR pszPropName, float& floatValue, float floatDefault) {
    return Exchange<float>(pPX, pszPropName, VT_R4, floatValue, &floatDefault);
}
BOOL AFXAPI PX_Double(CPropExchange* pPX, LPCTSTR pszPropName, double& doubleValue) {
    return Exchange<double>(pPX, pszPropName, VT_R8, doubleValue, NULL);
}
BOOL AFXAPI PX_Double(CPropExchange* pPX, LPCTSTR pszPropName, double& doubleValue, double doubleDefault) {
    return Exchange<double>(pPX, pszPropName, VT_R8, doubleValue, &doubleDefault);
}

// Passes the handle's address so that a load can replace the handle. It bypasses Exchange and so
// repeats the null checks.
BOOL AFXAPI PX_Blob(CPropExchange* pPX, LPCTSTR pszPropName, HGLOBAL& hBlob, HGLOBAL hBlobDefault) {
    if (pPX == NULL || pszPropName == NULL) return FALSE;
    return pPX->ExchangeBlobProp(pszPropName, &hBlob, hBlobDefault);
}

BOOL AFXAPI PX_Font(CPropExchange* pPX, LPCTSTR pszPropName, CFontHolder& font, const FONTDESC* pFontDesc,
                    LPFONTDISP pFontDispAmbient) {
    if (pPX == NULL || pszPropName == NULL) return FALSE;
    return pPX->ExchangeFontProp(pszPropName, font, pFontDesc, pFontDispAmbient);
}

BOOL AFXAPI PX_Picture(CPropExchange* pPX, LPCTSTR pszPropName, CPictureHolder& pict) {
    return ExchangePicture(pPX, pszPropName, pict, NULL);
}
// The default picture is only lent, with no reference added. If pictDefault holds none, this
// equals the overload without a default.
BOOL AFXAPI PX_Picture(CPropExchange* pPX, LPCTSTR pszPropName, CPictureHolder& pict, CPictureHolder& pictDefault) {
    return ExchangePicture(pPX, pszPropName, pict, pictDefault.m_pPict);
}

// Unlike PX_Picture, this works directly on the caller's pointer and neither adds nor releases a
// reference itself.
BOOL AFXAPI PX_IUnknown(CPropExchange* pPX, LPCTSTR pszPropName, LPUNKNOWN& pUnk, REFIID iid, LPUNKNOWN pUnkDefault) {
    if (pPX == NULL || pszPropName == NULL) return FALSE;
    return pPX->ExchangePersistentProp(pszPropName, &pUnk, iid, pUnkDefault);
}
