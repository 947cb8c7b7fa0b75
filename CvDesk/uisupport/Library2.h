// Holds one module loaded from a path and frees it with the object.
#pragma once
#include <afxwin.h>

// A CObject, so that catalogues can keep their libraries in the class
// library's object arrays.
class CLibrary2 : public CObject {
public:
    CLibrary2() = default;
    ~CLibrary2() override;

    // LoadLibraryEx with the arguments as given; a module held before is
    // freed first.  Nonzero on success.
    BOOL LoadLibraryEx(LPCSTR lpszPath, HANDLE hFile, DWORD dwFlags);
    // The loaded module; null when none is held.
    HMODULE GetModuleHandle() const { return m_hModule; }
    operator HMODULE() const { return m_hModule; }

private:
    void Free();

    HMODULE m_hModule = nullptr;
};

