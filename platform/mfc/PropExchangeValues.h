// What the property exchanges share: the values a PX_ function points to
// (one per VARTYPE the exchange knows), as copies, comparisons and
// VARIANTs; blobs (a global block of a ULONG count and the bytes); and the
// counted interface pointers that loading replaces.
#pragma once
#include <afxctl.h>

#include <optional>
#include <vector>

namespace platform::mfc {

// Whether ExchangeProp knows the type.
bool IsExchangeType(VARTYPE vt);
// *dst = *src for values of the type; false for a type it does not know.
bool CopyPropValue(VARTYPE vt, void* dst, const void* src);
bool SamePropValue(VARTYPE vt, const void* a, const void* b);
// The value as a VARIANT of the type (a BOOL as VARIANT_BOOL, a CString as
// a BSTR the variant owns).
HRESULT PropValueToVariant(VARTYPE vt, const void* value, VARIANT& var);
// The variant converted to the type and stored; false when it does not
// convert (the value is left as it was).
bool PropValueFromVariant(VARTYPE vt, const VARIANT& var, void* value);

// The bytes of a blob; nullopt for a block too small for the count it
// holds.  A NULL blob has no bytes.
std::optional<std::vector<BYTE>> BlobBytes(HGLOBAL hBlob);
// A new blob of the bytes; NULL for none or when memory runs out.
HGLOBAL MakeBlob(const BYTE* data, ULONG count);
// A copy of the blob (NULL for NULL or a damaged one).
HGLOBAL CopyBlob(HGLOBAL hBlob);
// Frees *phBlob and puts hNew there.
void ReplaceBlob(HGLOBAL* phBlob, HGLOBAL hNew);

// Releases *ppUnk and puts the interface iid of pNew there (counted; NULL
// for none or when pNew does not answer iid).
void ReplaceUnknown(LPUNKNOWN* ppUnk, LPUNKNOWN pNew, REFIID iid);

}  // namespace platform::mfc
