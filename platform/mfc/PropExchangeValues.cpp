// The values, blobs and interface pointers the property exchanges share.
#include "PropExchangeValues.h"

#include <cstring>

namespace platform::mfc {

namespace {

template <class T>
const T& As(const void* p) {
    return *static_cast<const T*>(p);
}
template <class T>
T& As(void* p) {
    return *static_cast<T*>(p);
}

template <class T>
bool CopyAs(void* dst, const void* src) {
    As<T>(dst) = As<T>(src);
    return true;
}

}  // namespace

bool IsExchangeType(VARTYPE vt) {
    switch (vt) {
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_BOOL:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_BSTR:
        return true;
    default:
        return false;
    }
}

bool CopyPropValue(VARTYPE vt, void* dst, const void* src) {
    switch (vt) {
    case VT_I2:
        return CopyAs<short>(dst, src);
    case VT_UI2:
        return CopyAs<USHORT>(dst, src);
    case VT_I4:
        return CopyAs<LONG>(dst, src);
    case VT_UI4:
        return CopyAs<ULONG>(dst, src);
    case VT_BOOL:
        return CopyAs<BOOL>(dst, src);
    case VT_R4:
        return CopyAs<float>(dst, src);
    case VT_R8:
        return CopyAs<double>(dst, src);
    case VT_CY:
        return CopyAs<CY>(dst, src);
    case VT_BSTR:
        return CopyAs<CString>(dst, src);
    default:
        return false;
    }
}

bool SamePropValue(VARTYPE vt, const void* a, const void* b) {
    switch (vt) {
    case VT_I2:
        return As<short>(a) == As<short>(b);
    case VT_UI2:
        return As<USHORT>(a) == As<USHORT>(b);
    case VT_I4:
        return As<LONG>(a) == As<LONG>(b);
    case VT_UI4:
        return As<ULONG>(a) == As<ULONG>(b);
    case VT_BOOL:
        // Any nonzero BOOL is TRUE.
        return (As<BOOL>(a) != 0) == (As<BOOL>(b) != 0);
    case VT_R4:
        return As<float>(a) == As<float>(b);
    case VT_R8:
        return As<double>(a) == As<double>(b);
    case VT_CY:
        return As<CY>(a).int64 == As<CY>(b).int64;
    case VT_BSTR:
        return As<CString>(a) == As<CString>(b);
    default:
        return false;
    }
}

HRESULT PropValueToVariant(VARTYPE vt, const void* value, VARIANT& var) {
    VariantInit(&var);
    switch (vt) {
    case VT_I2:
        var.iVal = As<short>(value);
        break;
    case VT_UI2:
        var.uiVal = As<USHORT>(value);
        break;
    case VT_I4:
        var.lVal = As<LONG>(value);
        break;
    case VT_UI4:
        var.ulVal = As<ULONG>(value);
        break;
    case VT_BOOL:
        var.boolVal = As<BOOL>(value) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_R4:
        var.fltVal = As<float>(value);
        break;
    case VT_R8:
        var.dblVal = As<double>(value);
        break;
    case VT_CY:
        var.cyVal = As<CY>(value);
        break;
    case VT_BSTR:
        var.bstrVal = As<CString>(value).AllocSysString();
        if (var.bstrVal == NULL) return E_OUTOFMEMORY;
        break;
    default:
        return DISP_E_BADVARTYPE;
    }
    var.vt = vt;
    return S_OK;
}

bool PropValueFromVariant(VARTYPE vt, const VARIANT& var, void* value) {
    if (!IsExchangeType(vt)) return false;
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, &var, 0, vt))) return false;
    switch (vt) {
    case VT_I2:
        As<short>(value) = converted.iVal;
        break;
    case VT_UI2:
        As<USHORT>(value) = converted.uiVal;
        break;
    case VT_I4:
        As<LONG>(value) = converted.lVal;
        break;
    case VT_UI4:
        As<ULONG>(value) = converted.ulVal;
        break;
    case VT_BOOL:
        As<BOOL>(value) = converted.boolVal != VARIANT_FALSE;
        break;
    case VT_R4:
        As<float>(value) = converted.fltVal;
        break;
    case VT_R8:
        As<double>(value) = converted.dblVal;
        break;
    case VT_CY:
        As<CY>(value) = converted.cyVal;
        break;
    default:
        As<CString>(value) = CString(CStringW(converted.bstrVal, static_cast<int>(SysStringLen(converted.bstrVal))));
        break;
    }
    VariantClear(&converted);
    return true;
}

std::optional<std::vector<BYTE>> BlobBytes(HGLOBAL hBlob) {
    if (hBlob == NULL) return std::vector<BYTE>{};
    const SIZE_T size = GlobalSize(hBlob);
    const auto* block = static_cast<const BYTE*>(GlobalLock(hBlob));
    if (block == NULL) return std::nullopt;
    std::optional<std::vector<BYTE>> bytes;
    ULONG count = 0;
    if (size >= sizeof count) {
        std::memcpy(&count, block, sizeof count);
        if (count <= size - sizeof count) bytes.emplace(block + sizeof count, block + sizeof count + count);
    }
    GlobalUnlock(hBlob);
    return bytes;
}

HGLOBAL MakeBlob(const BYTE* data, ULONG count) {
    HGLOBAL blob = GlobalAlloc(GMEM_MOVEABLE, sizeof count + static_cast<SIZE_T>(count));
    if (blob == NULL) return NULL;
    auto* block = static_cast<BYTE*>(GlobalLock(blob));
    std::memcpy(block, &count, sizeof count);
    if (count != 0) std::memcpy(block + sizeof count, data, count);
    GlobalUnlock(blob);
    return blob;
}

HGLOBAL CopyBlob(HGLOBAL hBlob) {
    if (hBlob == NULL) return NULL;
    const auto bytes = BlobBytes(hBlob);
    if (!bytes) return NULL;
    return MakeBlob(bytes->data(), static_cast<ULONG>(bytes->size()));
}

void ReplaceBlob(HGLOBAL* phBlob, HGLOBAL hNew) {
    if (*phBlob != NULL && *phBlob != hNew) GlobalFree(*phBlob);
    *phBlob = hNew;
}

void ReplaceUnknown(LPUNKNOWN* ppUnk, LPUNKNOWN pNew, REFIID iid) {
    LPUNKNOWN replacement = NULL;
    if (pNew != NULL && FAILED(pNew->QueryInterface(iid, reinterpret_cast<void**>(&replacement))))
        replacement = NULL;
    if (*ppUnk != NULL) (*ppUnk)->Release();
    *ppUnk = replacement;
}

}  // namespace platform::mfc
