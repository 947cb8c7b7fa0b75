// IUnknown: the base of every COM interface.  Interfaces are C++ structs
// with pure virtual methods in the documented order, so their vtables have
// the platform's layout.
#pragma once
#include <guiddef.h>
#include <winerror.h>
#include <winnt.h>

#include <platform/export.h>

#ifndef STDMETHODCALLTYPE
#define STDMETHODCALLTYPE
#endif

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    ~IUnknown() = default;  // objects go away through Release
};
typedef IUnknown* LPUNKNOWN;
