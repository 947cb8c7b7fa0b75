// CPropbagPropExchange: the properties as named VARIANTs of a property bag
// (IPersistPropertyBag::Load and Save).
#include <afxctl.h>

#include "PropExchangeValues.h"

#include <cstring>

using namespace platform::mfc;

namespace {

// A blob travels as a byte array. The load compares the whole type for equality, so an array of
// other elements, or one passed by reference, counts as no stored blob and the default is used.
constexpr VARTYPE kBlobType = VT_ARRAY | VT_UI1;

// A variant cleared when it goes.  The one handed to Read names the type
// wanted with an empty value of it, which the bag may clear before it
// fills the variant.
struct BagValue {
    VARIANT var;
    BagValue() {
        // VariantInit is only sure to set the type, so the zeroing is what makes the pointer
        // fields NULL. A variant then tagged VT_UNKNOWN or kBlobType can be cleared even when Read
        // failed and left it alone.
        std::memset(&var, 0, sizeof var);
        VariantInit(&var);
    }
    explicit BagValue(VARTYPE vt) : BagValue() { var.vt = vt; }
    ~BagValue() { VariantClear(&var); }
    // A copy would share the string, array or interface of the first, and both destructors would
    // release it.
    BagValue(const BagValue&) = delete;
    BagValue& operator=(const BagValue&) = delete;
};

// The object a bag gave for an interface property, or NULL.
LPUNKNOWN ObjectOf(const VARIANT& var) {
    // IDispatch derives from IUnknown and the two pointers share storage in the variant, so
    // punkVal serves both types. The pointer is borrowed: it gets no AddRef and holds only while
    // the variant does.
    return (var.vt == VT_UNKNOWN || var.vt == VT_DISPATCH) ? var.punkVal : NULL;
}

// NULL and a blob of count 0 are equal, as both have no bytes. A damaged blob equals nothing, not
// even itself, so the save does not take it for the default.
bool SameBlob(HGLOBAL a, HGLOBAL b) {
    const auto bytesA = BlobBytes(a);
    const auto bytesB = BlobBytes(b);
    return bytesA && bytesB && *bytesA == *bytesB;
}

}  // namespace

CPropbagPropExchange::CPropbagPropExchange(LPPROPERTYBAG pPropBag, LPERRORLOG pErrorLog, BOOL bLoading,
                                           BOOL bSaveAllProperties)
    : m_pPropBag(pPropBag), m_pErrorLog(pErrorLog), m_bSaveAllProperties(bSaveAllProperties) {
    m_bLoading = bLoading;
}

// Loading tries the bag, then the default, and answers FALSE only when neither gives a value.
// Saving leaves out a value equal to its default unless all are wanted: a VT_I4 of 5 with default
// 5 is not written, and the next load, finding no entry, copies the 5 from the default.
BOOL CPropbagPropExchange::ExchangeProp(LPCTSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) {
    if (m_pPropBag == NULL || pszPropName == NULL || pvProp == NULL || !IsExchangeType(vtProp)) return FALSE;
    const CStringW name(pszPropName);
    if (m_bLoading) {
        BagValue value(vtProp);
        // The bag may hold another type than asked for, as long as it converts: the text "12"
        // loads into a VT_I4 as 12, while "abc" fails and falls through to the default.
        if (SUCCEEDED(m_pPropBag->Read(name, &value.var, m_pErrorLog)) &&
            PropValueFromVariant(vtProp, value.var, pvProp))
            return TRUE;
        if (pvDefault == NULL) return FALSE;
        CopyPropValue(vtProp, pvProp, pvDefault);
        return TRUE;
    }
    if (!m_bSaveAllProperties && pvDefault != NULL && SamePropValue(vtProp, pvProp, pvDefault)) return TRUE;
    BagValue value;
    if (FAILED(PropValueToVariant(vtProp, pvProp, value.var))) return FALSE;
    return SUCCEEDED(m_pPropBag->Write(name, &value.var));
}

BOOL CPropbagPropExchange::ExchangeBlobProp(LPCTSTR pszPropName, HGLOBAL* phBlob, HGLOBAL hBlobDefault) {
    if (m_pPropBag == NULL || pszPropName == NULL || phBlob == NULL) return FALSE;
    const CStringW name(pszPropName);
    if (m_bLoading) {
        BagValue value(kBlobType);
        if (SUCCEEDED(m_pPropBag->Read(name, &value.var, m_pErrorLog)) && value.var.vt == kBlobType &&
            value.var.parray != NULL && SafeArrayGetDim(value.var.parray) == 1) {
            // The starting bounds describe an empty array, so the count stays 0 if a bound cannot
            // be read. Bounds 0 to 3 give 3 - 0 + 1 = 4 bytes; an empty array has its upper bound
            // below the lower one.
            LONG lower = 0, upper = -1;
            SafeArrayGetLBound(value.var.parray, 1, &lower);
            SafeArrayGetUBound(value.var.parray, 1, &upper);
            const ULONG count = upper >= lower ? static_cast<ULONG>(upper - lower + 1) : 0;
            void* data = NULL;
            if (SUCCEEDED(SafeArrayAccessData(value.var.parray, &data))) {
                // An empty array is no blob.
                HGLOBAL blob = count != 0 ? MakeBlob(static_cast<const BYTE*>(data), count) : NULL;
                // Must come before the returns below: VariantClear cannot destroy an array that is
                // still locked.
                SafeArrayUnaccessData(value.var.parray);
                // Running out of memory is a failure, not a reason to use the default; the
                // property keeps its old blob.
                if (count != 0 && blob == NULL) return FALSE;
                ReplaceBlob(phBlob, blob);
                return TRUE;
            }
        }
        // The property gets a copy because ReplaceBlob will later free whatever handle it holds,
        // and the default stays the caller's.
        ReplaceBlob(phBlob, CopyBlob(hBlobDefault));
        return TRUE;
    }
    if (!m_bSaveAllProperties && SameBlob(*phBlob, hBlobDefault)) return TRUE;
    const auto bytes = BlobBytes(*phBlob);
    if (!bytes) return FALSE;
    BagValue value;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes->size()));
    if (array == NULL) return FALSE;
    // From here the variant owns the array, so each return below frees it through BagValue.
    value.var.vt = kBlobType;
    value.var.parray = array;
    if (!bytes->empty()) {
        void* data = NULL;
        if (FAILED(SafeArrayAccessData(array, &data))) return FALSE;
        std::memcpy(data, bytes->data(), bytes->size());
        SafeArrayUnaccessData(array);
    }
    return SUCCEEDED(m_pPropBag->Write(name, &value.var));
}

BOOL CPropbagPropExchange::ExchangeFontProp(LPCTSTR pszPropName, CFontHolder& font, const FONTDESC* pFontDesc,
                                            LPFONTDISP pFontDispAmbient) {
    if (m_pPropBag == NULL || pszPropName == NULL) return FALSE;
    const CStringW name(pszPropName);
    if (m_bLoading) {
        BagValue value(VT_DISPATCH);
        LPFONT stored = NULL;
        if (SUCCEEDED(m_pPropBag->Read(name, &value.var, m_pErrorLog)) && ObjectOf(value.var) != NULL &&
            SUCCEEDED(ObjectOf(value.var)->QueryInterface(IID_IFont, reinterpret_cast<void**>(&stored)))) {
            // The control gets a font of its own: the bag's object may be
            // shared with whoever filled the bag.
            LPFONT clone = NULL;
            // The clone's reference passes to the holder in SetFont, so it is not released here.
            // If cloning fails, the default font is used as if the bag had none.
            const HRESULT hr = stored->Clone(&clone);
            stored->Release();
            if (SUCCEEDED(hr)) {
                font.SetFont(clone);
                return TRUE;
            }
        }
        font.InitializeFont(pFontDesc, pFontDispAmbient);
        return TRUE;
    }
    // The default font is not compared here, so an existing font is written even when
    // bSaveAllProperties is FALSE.
    LPFONTDISP dispatch = font.GetFontDispatch();
    if (dispatch == NULL) return TRUE;  // no font: nothing to save, a load gives the default
    BagValue value;
    value.var.vt = VT_DISPATCH;
    value.var.pdispVal = dispatch;  // the variant's reference
    return SUCCEEDED(m_pPropBag->Write(name, &value.var));
}

BOOL CPropbagPropExchange::ExchangePersistentProp(LPCTSTR pszPropName, LPUNKNOWN* ppUnk, REFIID iid,
                                                  LPUNKNOWN pUnkDefault) {
    if (m_pPropBag == NULL || pszPropName == NULL || ppUnk == NULL) return FALSE;
    const CStringW name(pszPropName);
    if (m_bLoading) {
        BagValue value(VT_UNKNOWN);
        LPUNKNOWN object = NULL;
        if (SUCCEEDED(m_pPropBag->Read(name, &value.var, m_pErrorLog))) object = ObjectOf(value.var);
        LPUNKNOWN probe = NULL;
        // Tests the interface first because ReplaceUnknown would store NULL for an object that
        // does not answer iid; this way the default takes its place. The probe is released at
        // once, as ReplaceUnknown asks for its own reference.
        if (object != NULL && SUCCEEDED(object->QueryInterface(iid, reinterpret_cast<void**>(&probe)))) {
            probe->Release();
            ReplaceUnknown(ppUnk, object, iid);
        } else {
            ReplaceUnknown(ppUnk, pUnkDefault, iid);
        }
        return TRUE;
    }
    if (*ppUnk == NULL) return TRUE;  // no object: a load gives the default
    // Compares identity, not content: a different object in the same state as the default is still
    // written.
    if (!m_bSaveAllProperties && *ppUnk == pUnkDefault) return TRUE;
    BagValue value;
    value.var.vt = VT_UNKNOWN;
    value.var.punkVal = *ppUnk;
    (*ppUnk)->AddRef();  // the variant's reference
    return SUCCEEDED(m_pPropBag->Write(name, &value.var));
}
