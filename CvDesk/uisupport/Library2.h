// Holds one module loaded from a path and frees it with the object.
#pragma once
#include <afxwin.h>

namespace kvuilib100 {

class CLibrary2 {
public:
    CLibrary2() = default;
    ~CLibrary2();
    CLibrary2(const CLibrary2&) = delete;
    CLibrary2& operator=(const CLibrary2&) = delete;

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

}  // namespace kvuilib100
