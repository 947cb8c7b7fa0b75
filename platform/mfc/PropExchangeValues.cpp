// The values, blobs and interface pointers the property exchanges share.
#include "PropExchangeValues.h"

#include <cstring>

namespace platform::mfc {

namespace {

template <VARTYPE vt>
using ValueOf = typename PropTraits<vt>::Value;

// The tag alone decides the cast, so the pointer must be to exactly that type: VT_BOOL means a
// 32-bit BOOL, not a VARIANT_BOOL, and VT_BSTR a constructed CString, not a BSTR.
template <VARTYPE vt>
const ValueOf<vt>& As(PropTag<vt>, const void* p) {
    return *static_cast<const ValueOf<vt>*>(p);
}
template <VARTYPE vt>
ValueOf<vt>& As(PropTag<vt>, void* p) {
    return *static_cast<ValueOf<vt>*>(p);
}

}  // namespace

// The empty visitor leaves the answer to the switch in VisitPropType, which stays the one list of
// known types.
bool IsExchangeType(VARTYPE vt) {
    return VisitPropType(vt, [](auto) {});
}

bool CopyPropValue(VARTYPE vt, void* dst, const void* src) {
    return VisitPropType(vt, [&](auto tag) { As(tag, dst) = As(tag, src); });
}

// An unknown type compares as different. CY is a union without operator==, hence its own case.
bool SamePropValue(VARTYPE vt, const void* a, const void* b) {
    bool same = false;
    VisitPropType(vt, [&](auto tag) {
        if constexpr (tag.value == VT_BOOL)
            same = (As(tag, a) != 0) == (As(tag, b) != 0);  // any nonzero BOOL is TRUE
        else if constexpr (tag.value == VT_CY)
            same = As(tag, a).int64 == As(tag, b).int64;
        else
            same = As(tag, a) == As(tag, b);
    });
    return same;
}

HRESULT PropValueToVariant(VARTYPE vt, const void* value, VARIANT& var) {
    VariantInit(&var);
    HRESULT hr = S_OK;
    const bool known = VisitPropType(vt, [&](auto tag) {
        auto& field = PropTraits<tag.value>::Field(var);
        if constexpr (tag.value == VT_BOOL) {
            field = As(tag, value) ? VARIANT_TRUE : VARIANT_FALSE;
        } else if constexpr (tag.value == VT_BSTR) {
            // If the allocation fails, var keeps the type VT_EMPTY, so clearing it does nothing.
            field = As(tag, value).AllocSysString();
            if (field == NULL) hr = E_OUTOFMEMORY;
        } else {
            field = As(tag, value);
        }
    });
    if (!known) return DISP_E_BADVARTYPE;
    if (SUCCEEDED(hr)) var.vt = vt;
    return hr;
}

bool PropValueFromVariant(VARTYPE vt, const VARIANT& var, void* value) {
    if (!IsExchangeType(vt)) return false;
    VARIANT converted;
    VariantInit(&converted);
    // Converting into a temporary leaves the value untouched on failure, such as a VT_I4 of 40000
    // asked for as VT_I2, which overflows.
    if (FAILED(VariantChangeType(&converted, &var, 0, vt))) return false;
    VisitPropType(vt, [&](auto tag) {
        const auto& field = PropTraits<tag.value>::Field(converted);
        if constexpr (tag.value == VT_BOOL)
            As(tag, value) = field != VARIANT_FALSE;
        else if constexpr (tag.value == VT_BSTR)
            As(tag, value) = CString(CStringW(field, static_cast<int>(SysStringLen(field))));
        else
            As(tag, value) = field;
    });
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
    // GlobalSize may exceed what was asked for, so the stored count gives the length and the size
    // only bounds it. In an 8-byte block a count of 3 fits the 4 bytes after the header, while 10
    // gives nullopt. Testing for the header first keeps the subtraction from wrapping.
    if (size >= sizeof count) {
        std::memcpy(&count, block, sizeof count);
        if (count <= size - sizeof count) bytes.emplace(block + sizeof count, block + sizeof count + count);
    }
    GlobalUnlock(hBlob);
    return bytes;
}

// Three bytes make a 7-byte request: the count, then the data. A count of 0 still makes a block
// holding just the count, so callers wanting NULL for an empty blob test that themselves.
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
    // Putting back the same handle must not free it, or the property would hold a dead one.
    if (*phBlob != NULL && *phBlob != hNew) GlobalFree(*phBlob);
    *phBlob = hNew;
}

void ReplaceUnknown(LPUNKNOWN* ppUnk, LPUNKNOWN pNew, REFIID iid) {
    // The new reference is taken before the old one is released: if both are the same object,
    // releasing first could destroy it.
    LPUNKNOWN replacement = NULL;
    if (pNew != NULL && FAILED(pNew->QueryInterface(iid, reinterpret_cast<void**>(&replacement))))
        replacement = NULL;
    if (*ppUnk != NULL) (*ppUnk)->Release();
    *ppUnk = replacement;
}

}  // namespace platform::mfc
