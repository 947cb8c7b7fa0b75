// CKvPicture: the dispatch interface of a standard picture object.
#pragma once
#include <afxdisp.h>

// Adds typed access to a picture's properties on top of COleDispatchDriver, which holds the
// interface pointer. The class has no data of its own, so assignment is left to the base, and the
// accessors ask the object itself at each call.
class AFX_EXT_CLASS CKvPicture : public COleDispatchDriver {
public:
    CKvPicture() = default;
    explicit CKvPicture(LPDISPATCH pDispatch) : COleDispatchDriver(pDispatch) {}
    CKvPicture(const CKvPicture& other) = default;
    CKvPicture& operator=(const CKvPicture& other) {
        COleDispatchDriver::operator=(other);
        return *this;
    }

    long GetHandle();
    long GetHPal();
    void SetHPal(long hPal);
    short GetType();
    long GetWidth();
    long GetHeight();

private:
    template <typename T>
    T Property(DISPID id, VARTYPE type);
};
