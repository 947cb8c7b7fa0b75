// The template library's COM client classes: CComPtr and CComQIPtr (counted
// interface pointers), CComBSTR (an owned BSTR) and CComVariant (an owned
// VARIANT).  Allocation failures throw CAtlException(E_OUTOFMEMORY).
#pragma once
#include <objbase.h>
#include <oleauto.h>

#include <platform/text.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

// What the template library throws: an HRESULT.
class CAtlException {
public:
    CAtlException(HRESULT hr = E_FAIL) noexcept : m_hr(hr) {}
    operator HRESULT() const noexcept { return m_hr; }
    HRESULT m_hr;
};
[[noreturn]] inline void AtlThrow(HRESULT hr) { throw CAtlException(hr); }

template <class T>
class CComPtr {
public:
    CComPtr() noexcept : p(nullptr) {}
    CComPtr(T* lp) noexcept : p(lp) {
        if (p) p->AddRef();
    }
    CComPtr(const CComPtr& other) noexcept : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(std::exchange(other.p, nullptr)) {}
    ~CComPtr() {
        if (p) p->Release();
    }
    CComPtr& operator=(T* lp) noexcept {
        if (lp) lp->AddRef();
        if (p) p->Release();
        p = lp;
        return *this;
    }
    CComPtr& operator=(const CComPtr& other) noexcept { return *this = other.p; }
    CComPtr& operator=(CComPtr&& other) noexcept {
        if (this != &other) {
            if (p) p->Release();
            p = std::exchange(other.p, nullptr);
        }
        return *this;
    }

    operator T*() const noexcept { return p; }
    T& operator*() const noexcept { return *p; }
    T* operator->() const noexcept { return p; }
    // For out-parameters: the pointer must be empty, or it would leak.
    T** operator&() noexcept { return &p; }
    bool operator!() const noexcept { return p == nullptr; }
    bool operator==(T* other) const noexcept { return p == other; }
    bool operator!=(T* other) const noexcept { return p != other; }
    bool operator<(T* other) const noexcept { return p < other; }

    void Release() noexcept {
        if (T* old = std::exchange(p, nullptr)) old->Release();
    }
    // Takes over a reference without adding one.
    void Attach(T* lp) noexcept {
        if (p) p->Release();
        p = lp;
    }
    T* Detach() noexcept { return std::exchange(p, nullptr); }
    HRESULT CopyTo(T** ppT) const noexcept {
        if (!ppT) return E_POINTER;
        *ppT = p;
        if (p) p->AddRef();
        return S_OK;
    }
    template <class Q>
    HRESULT QueryInterface(Q** pp) const noexcept {
        if (!pp) return E_POINTER;
        if (!p) return E_POINTER;
        return p->QueryInterface(PlatformInterfaceId<Q>::value, reinterpret_cast<void**>(pp));
    }
    // Whether both point at the same object (compared by IUnknown identity).
    bool IsEqualObject(IUnknown* other) const noexcept {
        if (!p && !other) return true;
        if (!p || !other) return false;
        IUnknown* mine = nullptr;
        IUnknown* theirs = nullptr;
        p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&mine));
        other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&theirs));
        const bool same = mine && mine == theirs;
        if (mine) mine->Release();
        if (theirs) theirs->Release();
        return same;
    }
    HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter = nullptr, DWORD dwClsContext = CLSCTX_ALL) noexcept {
        Release();
        return ::CoCreateInstance(rclsid, pUnkOuter, dwClsContext, PlatformInterfaceId<T>::value,
                                  reinterpret_cast<void**>(&p));
    }
    HRESULT CoCreateInstance(LPCOLESTR szProgID, IUnknown* pUnkOuter = nullptr, DWORD dwClsContext = CLSCTX_ALL) noexcept {
        CLSID clsid;
        const HRESULT hr = CLSIDFromProgID(szProgID, &clsid);
        return FAILED(hr) ? hr : CoCreateInstance(clsid, pUnkOuter, dwClsContext);
    }

    T* p;
};

// A counted pointer that queries for its interface when given another.
template <class T, const IID* piid = &PlatformInterfaceId<T>::value>
class CComQIPtr : public CComPtr<T> {
public:
    CComQIPtr() noexcept = default;
    CComQIPtr(T* lp) noexcept : CComPtr<T>(lp) {}
    CComQIPtr(const CComQIPtr& other) noexcept : CComPtr<T>(other.p) {}
    CComQIPtr(IUnknown* lp) noexcept {
        if (lp) lp->QueryInterface(*piid, reinterpret_cast<void**>(&this->p));
    }
    template <class Q>
        requires(!std::is_same_v<Q, T> && !std::is_same_v<Q, IUnknown>)
    CComQIPtr(Q* lp) noexcept : CComQIPtr(static_cast<IUnknown*>(lp)) {}
    CComQIPtr& operator=(T* lp) noexcept {
        CComPtr<T>::operator=(lp);
        return *this;
    }
    CComQIPtr& operator=(const CComQIPtr& other) noexcept {
        CComPtr<T>::operator=(other.p);
        return *this;
    }
    CComQIPtr& operator=(IUnknown* lp) noexcept {
        T* found = nullptr;
        if (lp) lp->QueryInterface(*piid, reinterpret_cast<void**>(&found));
        this->Attach(found);
        return *this;
    }
};

// An owned BSTR.  8-bit text is taken in the program's code page.
class CComBSTR {
public:
    CComBSTR() noexcept : m_str(nullptr) {}
    explicit CComBSTR(int nSize) : m_str(nullptr) {
        if (nSize < 0) AtlThrow(E_INVALIDARG);
        if (nSize) Set(SysAllocStringLen(nullptr, static_cast<UINT>(nSize)));
    }
    CComBSTR(int nSize, LPCOLESTR sz) : m_str(nullptr) {
        if (nSize < 0) AtlThrow(E_INVALIDARG);
        if (nSize || sz) Set(SysAllocStringLen(sz, static_cast<UINT>(nSize)));
    }
    CComBSTR(LPCOLESTR pSrc) : m_str(nullptr) {
        if (pSrc) Set(SysAllocString(pSrc));
    }
    CComBSTR(LPCSTR pSrc) : m_str(nullptr) {
        if (pSrc) {
            const std::u16string wide = platform::AnsiToUtf16(pSrc);
            Set(SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size())));
        }
    }
    CComBSTR(REFGUID guid) : m_str(nullptr) {
        OLECHAR text[CHARS_IN_GUID];
        StringFromGUID2(guid, text, CHARS_IN_GUID);
        Set(SysAllocString(text));
    }
    CComBSTR(const CComBSTR& src) : m_str(nullptr) { Set(src.Copy(), src.m_str != nullptr); }
    CComBSTR(CComBSTR&& src) noexcept : m_str(std::exchange(src.m_str, nullptr)) {}
    ~CComBSTR() { SysFreeString(m_str); }

    CComBSTR& operator=(const CComBSTR& src) {
        if (this != std::addressof(src)) {
            BSTR copy = src.Copy();
            if (src.m_str && !copy) AtlThrow(E_OUTOFMEMORY);
            SysFreeString(m_str);
            m_str = copy;
        }
        return *this;
    }
    CComBSTR& operator=(CComBSTR&& src) noexcept {
        if (this != std::addressof(src)) {
            SysFreeString(m_str);
            m_str = std::exchange(src.m_str, nullptr);
        }
        return *this;
    }
    CComBSTR& operator=(LPCOLESTR pSrc) {
        if (pSrc != m_str) *this = CComBSTR(pSrc);
        return *this;
    }
    CComBSTR& operator=(LPCSTR pSrc) { return *this = CComBSTR(pSrc); }

    unsigned int Length() const noexcept { return SysStringLen(m_str); }
    unsigned int ByteLength() const noexcept { return SysStringByteLen(m_str); }
    operator BSTR() const noexcept { return m_str; }
    BSTR* operator&() noexcept { return &m_str; }
    bool operator!() const noexcept { return m_str == nullptr; }

    // A new BSTR with the same bytes, or NULL for an empty object.
    BSTR Copy() const noexcept {
        return m_str ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(m_str), SysStringByteLen(m_str)) : nullptr;
    }
    HRESULT CopyTo(BSTR* pbstr) const noexcept {
        if (!pbstr) return E_POINTER;
        *pbstr = Copy();
        return (m_str && !*pbstr) ? E_OUTOFMEMORY : S_OK;
    }
    HRESULT CopyTo(VARIANT* pvarDest) const noexcept {
        if (!pvarDest) return E_POINTER;
        BSTR copy = Copy();
        if (m_str && !copy) return E_OUTOFMEMORY;
        pvarDest->vt = VT_BSTR;
        pvarDest->bstrVal = copy;
        return S_OK;
    }
    void Attach(BSTR src) noexcept {
        if (m_str != src) {
            SysFreeString(m_str);
            m_str = src;
        }
    }
    BSTR Detach() noexcept { return std::exchange(m_str, nullptr); }
    void Empty() noexcept {
        SysFreeString(m_str);
        m_str = nullptr;
    }

    HRESULT Append(LPCOLESTR lpsz, int nLen) noexcept {
        if (nLen < 0) return E_INVALIDARG;
        if (!lpsz && nLen) return E_INVALIDARG;
        const UINT old = Length();
        BSTR joined = SysAllocStringLen(nullptr, old + static_cast<UINT>(nLen));
        if (!joined) return E_OUTOFMEMORY;
        if (old) std::memcpy(joined, m_str, old * sizeof(OLECHAR));
        if (nLen) std::memcpy(joined + old, lpsz, static_cast<size_t>(nLen) * sizeof(OLECHAR));
        SysFreeString(m_str);
        m_str = joined;
        return S_OK;
    }
    HRESULT Append(LPCOLESTR lpsz) noexcept {
        return lpsz ? Append(lpsz, static_cast<int>(std::u16string_view(lpsz).size())) : S_OK;
    }
    HRESULT Append(const CComBSTR& bstrSrc) noexcept { return AppendBSTR(bstrSrc.m_str); }
    HRESULT Append(LPCSTR lpsz) {
        if (!lpsz) return S_OK;
        const std::u16string wide = platform::AnsiToUtf16(lpsz);
        return Append(wide.data(), static_cast<int>(wide.size()));
    }
    HRESULT Append(OLECHAR ch) noexcept { return Append(&ch, 1); }
    HRESULT AppendBSTR(BSTR p) noexcept { return p ? Append(p, static_cast<int>(SysStringLen(p))) : S_OK; }
    // Appends raw bytes, keeping an odd byte count.
    HRESULT AppendBytes(const char* lpsz, int nLen) noexcept {
        if (nLen < 0 || (!lpsz && nLen)) return E_INVALIDARG;
        const UINT old = ByteLength();
        BSTR joined = SysAllocStringByteLen(nullptr, old + static_cast<UINT>(nLen));
        if (!joined) return E_OUTOFMEMORY;
        if (old) std::memcpy(joined, m_str, old);
        if (nLen) std::memcpy(reinterpret_cast<char*>(joined) + old, lpsz, static_cast<size_t>(nLen));
        SysFreeString(m_str);
        m_str = joined;
        return S_OK;
    }
    CComBSTR& operator+=(const CComBSTR& src) {
        if (FAILED(Append(src))) AtlThrow(E_OUTOFMEMORY);
        return *this;
    }
    CComBSTR& operator+=(LPCOLESTR src) {
        if (FAILED(Append(src))) AtlThrow(E_OUTOFMEMORY);
        return *this;
    }

    // Contents compared; NULL equals the empty string.
    bool operator==(const CComBSTR& other) const noexcept { return View() == other.View(); }
    bool operator!=(const CComBSTR& other) const noexcept { return !(*this == other); }
    bool operator==(LPCOLESTR other) const noexcept { return View() == std::u16string_view(other ? other : u""); }
    bool operator!=(LPCOLESTR other) const noexcept { return !(*this == other); }
    bool operator==(std::nullptr_t) const noexcept { return m_str == nullptr; }
    bool operator!=(std::nullptr_t) const noexcept { return m_str != nullptr; }
    bool operator<(const CComBSTR& other) const noexcept { return View() < other.View(); }

    BSTR m_str;

private:
    void Set(BSTR fresh, bool required = true) {
        if (required && !fresh) AtlThrow(E_OUTOFMEMORY);
        m_str = fresh;
    }
    std::u16string_view View() const noexcept { return {m_str ? m_str : u"", Length()}; }
};

// An owned VARIANT: the value is cleared when the object goes.
class CComVariant : public tagVARIANT {
public:
    CComVariant() noexcept { ::VariantInit(this); }
    CComVariant(const VARIANT& src) {
        ::VariantInit(this);
        Check(::VariantCopy(this, &src));
    }
    CComVariant(const CComVariant& src) : CComVariant(static_cast<const VARIANT&>(src)) {}
    CComVariant(LPCOLESTR text) {
        ::VariantInit(this);
        SetText(text ? SysAllocString(text) : nullptr, text != nullptr);
    }
    CComVariant(LPCSTR text) {
        ::VariantInit(this);
        CComBSTR wide(text);
        vt = VT_BSTR;
        bstrVal = wide.Detach();
    }
    CComVariant(const CComBSTR& text) {
        ::VariantInit(this);
        SetText(text.Copy(), text.m_str != nullptr);
    }
    CComVariant(bool value) noexcept { Set(VT_BOOL, [&] { boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; }); }
    // VT_I4, or VT_INT or VT_ERROR when asked.
    CComVariant(int value, VARTYPE vtSrc = VT_I4) noexcept {
        Set(vtSrc == VT_INT || vtSrc == VT_ERROR ? vtSrc : static_cast<VARTYPE>(VT_I4), [&] { lVal = value; });
    }
    CComVariant(BYTE value) noexcept { Set(VT_UI1, [&] { bVal = value; }); }
    CComVariant(short value) noexcept { Set(VT_I2, [&] { iVal = value; }); }
    CComVariant(unsigned int value) noexcept { Set(VT_UI4, [&] { ulVal = value; }); }
    CComVariant(LONGLONG value) noexcept { Set(VT_I8, [&] { llVal = value; }); }
    CComVariant(ULONGLONG value) noexcept { Set(VT_UI8, [&] { ullVal = value; }); }
    CComVariant(float value) noexcept { Set(VT_R4, [&] { fltVal = value; }); }
    CComVariant(double value, VARTYPE vtSrc = VT_R8) noexcept {
        Set(vtSrc == VT_DATE ? VT_DATE : VT_R8, [&] { dblVal = value; });
    }
    CComVariant(CY value) noexcept { Set(VT_CY, [&] { cyVal = value; }); }
    CComVariant(IDispatch* object) noexcept {
        Set(VT_DISPATCH, [&] { pdispVal = object; });
        if (object) object->AddRef();
    }
    CComVariant(IUnknown* object) noexcept {
        Set(VT_UNKNOWN, [&] { punkVal = object; });
        if (object) object->AddRef();
    }
    ~CComVariant() { ::VariantClear(this); }

    CComVariant& operator=(const CComVariant& src) {
        if (this != &src) Check(::VariantCopy(this, &src));
        return *this;
    }
    CComVariant& operator=(const VARIANT& src) {
        if (static_cast<const VARIANT*>(this) != &src) Check(::VariantCopy(this, &src));
        return *this;
    }
    template <class T>
        requires(!std::is_base_of_v<tagVARIANT, std::remove_cvref_t<T>>)
    CComVariant& operator=(T&& value) {
        return *this = CComVariant(std::forward<T>(value));
    }

    // Same type and value (strings compared by contents, objects by pointer).
    bool operator==(const VARIANT& other) const noexcept {
        if (vt != other.vt) return false;
        switch (vt) {
        case VT_EMPTY: case VT_NULL: return true;
        case VT_BSTR:
            return SysStringByteLen(bstrVal) == SysStringByteLen(other.bstrVal) &&
                   (SysStringByteLen(bstrVal) == 0 ||
                    std::memcmp(bstrVal, other.bstrVal, SysStringByteLen(bstrVal)) == 0);
        case VT_I1: case VT_UI1: return bVal == other.bVal;
        case VT_I2: case VT_UI2: case VT_BOOL: return iVal == other.iVal;
        case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: return lVal == other.lVal;
        case VT_R4: return fltVal == other.fltVal;
        case VT_R8: case VT_DATE: return dblVal == other.dblVal;
        case VT_DECIMAL: return std::memcmp(&decVal, &other.decVal, sizeof decVal) == 0;
        default: return llVal == other.llVal;  // 64-bit values and pointers
        }
    }
    bool operator!=(const VARIANT& other) const noexcept { return !(*this == other); }
    // Between two CComVariant objects, so that C++20 finds one best operator.
    bool operator==(const CComVariant& other) const noexcept { return *this == static_cast<const VARIANT&>(other); }
    bool operator!=(const CComVariant& other) const noexcept { return !(*this == other); }

    HRESULT Clear() noexcept { return ::VariantClear(this); }
    HRESULT Copy(const VARIANT* pSrc) noexcept { return pSrc ? ::VariantCopy(this, pSrc) : E_POINTER; }
    // Takes over *pSrc, which is left empty.
    HRESULT Attach(VARIANT* pSrc) noexcept {
        if (!pSrc) return E_INVALIDARG;
        const HRESULT hr = Clear();
        if (FAILED(hr)) return hr;
        std::memcpy(static_cast<VARIANT*>(this), pSrc, sizeof(VARIANT));
        pSrc->vt = VT_EMPTY;
        return S_OK;
    }
    // Hands the value to *pDest (cleared first); this object is left empty.
    HRESULT Detach(VARIANT* pDest) noexcept {
        if (!pDest) return E_POINTER;
        const HRESULT hr = ::VariantClear(pDest);
        if (FAILED(hr)) return hr;
        std::memcpy(pDest, static_cast<VARIANT*>(this), sizeof(VARIANT));
        vt = VT_EMPTY;
        return S_OK;
    }
    HRESULT ChangeType(VARTYPE vtNew, const VARIANT* pSrc = nullptr) noexcept {
        return ::VariantChangeType(this, pSrc ? pSrc : this, 0, vtNew);
    }
    HRESULT CopyTo(BSTR* pstrDest) const noexcept {
        if (!pstrDest) return E_POINTER;
        CComVariant text;
        const HRESULT hr = ::VariantChangeType(&text, this, 0, VT_BSTR);
        if (FAILED(hr)) return hr;
        *pstrDest = text.bstrVal;
        text.vt = VT_EMPTY;
        return S_OK;
    }

private:
    template <class Assign>
    void Set(VARTYPE type, Assign assign) noexcept {
        ::VariantInit(this);
        assign();
        vt = type;
    }
    void SetText(BSTR text, bool required) {
        if (required && !text) AtlThrow(E_OUTOFMEMORY);
        vt = VT_BSTR;
        bstrVal = text;
    }
    static void Check(HRESULT hr) {
        if (FAILED(hr)) AtlThrow(hr);
    }
};
