// Properties of a standard picture object through its dispatch interface.
#include "KvPicture.h"

#include <olectl.h>

long CKvPicture::GetHandle() {
    LONG result = 0;
    GetProperty(DISPID_PICT_HANDLE, VT_I4, &result);
    return result;
}

long CKvPicture::GetHPal() {
    LONG result = 0;
    GetProperty(DISPID_PICT_HPAL, VT_I4, &result);
    return result;
}

void CKvPicture::SetHPal(long hPal) { SetProperty(DISPID_PICT_HPAL, VT_I4, static_cast<LONG>(hPal)); }

short CKvPicture::GetType() {
    short result = 0;
    GetProperty(DISPID_PICT_TYPE, VT_I2, &result);
    return result;
}

long CKvPicture::GetWidth() {
    LONG result = 0;
    GetProperty(DISPID_PICT_WIDTH, VT_I4, &result);
    return result;
}

long CKvPicture::GetHeight() {
    LONG result = 0;
    GetProperty(DISPID_PICT_HEIGHT, VT_I4, &result);
    return result;
}
