// Properties of a standard picture object through its dispatch interface.
#include "KvPicture.h"

#include <olectl.h>

// Each getter goes through Property, which asks the dispatch driver for one property by its DISPID
// and returns it by value. GetProperty writes through an untyped pointer, so the VARTYPE and T
// must agree in width: VT_I4 goes with LONG, VT_I2 with short.
template <typename T>
T CKvPicture::Property(DISPID id, VARTYPE type) {
    T result = 0;
    GetProperty(id, type, &result);
    return result;
}

long CKvPicture::GetHandle() { return Property<LONG>(DISPID_PICT_HANDLE, VT_I4); }
long CKvPicture::GetHPal() { return Property<LONG>(DISPID_PICT_HPAL, VT_I4); }
void CKvPicture::SetHPal(long hPal) { SetProperty(DISPID_PICT_HPAL, VT_I4, static_cast<LONG>(hPal)); }
short CKvPicture::GetType() { return Property<short>(DISPID_PICT_TYPE, VT_I2); }
long CKvPicture::GetWidth() { return Property<LONG>(DISPID_PICT_WIDTH, VT_I4); }
long CKvPicture::GetHeight() { return Property<LONG>(DISPID_PICT_HEIGHT, VT_I4); }
