// COleVariant: a VARIANT that owns its value.  It is a VARIANT (it can be
// passed wherever one is asked for), copies deeply and clears itself when
// it goes.  Strings from 8-bit text become VT_BSTR (converted to UTF-16)
// or, asked for with VT_BSTRT, a byte string kept as it is.
#pragma once
#include <platform/mfc/afx_string.h>
#include <oleauto.h>

class CArchive;
class COleDateTime;

typedef const VARIANT* LPCVARIANT;

// Asks COleVariant for the 8-bit form of a string: a VT_BSTR whose bytes
// are the text's own (SysStringByteLen is its length).  It is never the vt
// of a variant.
#define VT_BSTRT ((VARTYPE)0x0FFE)

class PLATFORM_API COleVariant : public tagVARIANT {
public:
    COleVariant();
    COleVariant(const VARIANT& varSrc);
    COleVariant(const COleVariant& varSrc);
    COleVariant(COleVariant&& varSrc) noexcept;
    COleVariant(LPCVARIANT pSrc);
    // vtSrc VT_BSTR: the text as UTF-16; VT_BSTRT: the bytes as they are
    // (vt VT_BSTR, SysStringByteLen the text's length).
    COleVariant(LPCSTR lpszSrc);
    COleVariant(LPCSTR lpszSrc, VARTYPE vtSrc);
    COleVariant(const CString& strSrc);
    COleVariant(LPCOLESTR lpszSrc);
    COleVariant(BYTE nSrc);
    // vtSrc VT_I2 or VT_BOOL.
    COleVariant(short nSrc, VARTYPE vtSrc = VT_I2);
    // vtSrc VT_I4, VT_ERROR or VT_BOOL.
    COleVariant(LONG lSrc, VARTYPE vtSrc = VT_I4);
    COleVariant(long lSrc, VARTYPE vtSrc = VT_I4);  // the platform's 32-bit long
    COleVariant(float fltSrc);
    COleVariant(double dblSrc);
    COleVariant(const COleDateTime& dateSrc);
    COleVariant(CY cySrc);
    // A VT_DISPATCH or VT_UNKNOWN variant holding a new reference.
    COleVariant(LPDISPATCH pSrc);
    COleVariant(LPUNKNOWN pSrc);
    ~COleVariant();

    COleVariant& operator=(const VARIANT& varSrc);
    COleVariant& operator=(const COleVariant& varSrc);
    COleVariant& operator=(COleVariant&& varSrc) noexcept;
    COleVariant& operator=(LPCVARIANT pSrc);
    COleVariant& operator=(LPCSTR lpszSrc);
    COleVariant& operator=(const CString& strSrc);
    COleVariant& operator=(BYTE nSrc);
    COleVariant& operator=(short nSrc);
    COleVariant& operator=(LONG lSrc);
    COleVariant& operator=(float fltSrc);
    COleVariant& operator=(double dblSrc);
    COleVariant& operator=(const COleDateTime& dateSrc);
    COleVariant& operator=(CY cySrc);

    // Equal when of the same type and value (strings compared exactly,
    // interfaces by pointer, arrays never).
    BOOL operator==(const VARIANT& varSrc) const;
    BOOL operator==(LPCVARIANT pSrc) const;
    BOOL operator==(const COleVariant& varSrc) const { return *this == static_cast<const VARIANT&>(varSrc); }

    operator LPVARIANT() { return this; }
    operator LPCVARIANT() const { return this; }

    void Clear();
    // Converts in place (or from pSrc); throws COleException when the
    // value has no form of that type.
    void ChangeType(VARTYPE vartype, LPVARIANT pSrc = NULL);
    // Takes over varSrc's value (varSrc is left VT_EMPTY); Detach hands
    // this value out and leaves the object VT_EMPTY.
    void Attach(VARIANT& varSrc);
    VARIANT Detach();
    // A string in the form vtSrc asks for (see the constructor).
    void SetString(LPCSTR lpszSrc, VARTYPE vtSrc);
};
