// A reference to one resource of one module: the module handle, a numeric
// id or a name, and a numeric type or a type name.  It holds no loaded
// data, so it is cheap to copy and may be handed from module to module.
#pragma once
#include <afxwin.h>

class CWindowsResource : public CObject {
public:
    // The empty reference: no module, id 0, no type.
    CWindowsResource() = default;
    // A type value of 0xFFFF or less is a numeric type (RT_BITMAP, ...);
    // anything above points to a type name such as "PNG", which is copied.
    CWindowsResource(HINSTANCE hModule, UINT nID, LPCSTR lpszType);
    CWindowsResource(const CWindowsResource& other);
    CWindowsResource& operator=(const CWindowsResource& other);
    ~CWindowsResource() override;

    // Forgets the module, the id and the numeric type; the name and the
    // type name stay.
    void Clear();

    // What FindResource and friends are given: the id as an integer
    // resource name when it is not 0, else the name; the numeric type when
    // it is not 0, else the type name.
    LPCSTR GetName() const;
    LPCSTR GetType() const;
    HINSTANCE GetInstanceHandle() const { return m_hModule; }
    UINT GetID() const { return m_nID; }
    // Neither an id nor a name: the reference names no resource.
    BOOL IsEmpty() const { return m_nID == 0 && m_strName.IsEmpty(); }

    HRSRC Find() const;
    HGLOBAL Load() const;
    DWORD GetSize() const;
    // The resource's bytes as text, up to its size or its first zero byte.
    // Not found: the text becomes empty and the answer is FALSE.  A null
    // pText is left alone.
    BOOL LoadText(CString* pText) const;

    // "res-<module>-<name>-<id>-<type name>-<numeric type>": equal keys
    // name the same resource.
    CString GetKey() const;

private:
    HINSTANCE m_hModule = nullptr;
    CString m_strName;
    UINT m_nID = 0;
    CString m_strTypeName;
    LPCSTR m_lpIntType = nullptr;
};

