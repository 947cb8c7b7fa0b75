// OemToChar and CharToOem: text between the OEM code page (437) and the
// ANSI code page (1252), through UTF-16 with the best-fit mappings of
// WideCharToMultiByte (box-drawing characters become '+', '-' and '|').
#include <winnls.h>

#include <string>

namespace {

BOOL Convert(UINT from, UINT to, LPCSTR src, LPSTR dst, DWORD n) {
    if (!src || !dst) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (n == 0) return TRUE;
    // Source and destination may be one buffer: convert from a copy.
    std::string in(src, n);
    std::u16string wide(n, u'\0');
    MultiByteToWideChar(from, 0, in.data(), static_cast<int>(n), wide.data(), static_cast<int>(n));
    WideCharToMultiByte(to, 0, wide.data(), static_cast<int>(n), dst, static_cast<int>(n), nullptr, nullptr);
    return TRUE;
}

DWORD TerminatedLength(LPCSTR s) {
    DWORD n = 0;
    if (s)
        while (s[n]) ++n;
    return n + 1;
}

}  // namespace

extern "C" BOOL WINAPI OemToCharA(LPCSTR pSrc, LPSTR pDst) { return Convert(437, 1252, pSrc, pDst, TerminatedLength(pSrc)); }
extern "C" BOOL WINAPI OemToCharBuffA(LPCSTR lpszSrc, LPSTR lpszDst, DWORD cchDstLength) {
    return Convert(437, 1252, lpszSrc, lpszDst, cchDstLength);
}
extern "C" BOOL WINAPI CharToOemA(LPCSTR pSrc, LPSTR pDst) { return Convert(1252, 437, pSrc, pDst, TerminatedLength(pSrc)); }
extern "C" BOOL WINAPI CharToOemBuffA(LPCSTR lpszSrc, LPSTR lpszDst, DWORD cchDstLength) {
    return Convert(1252, 437, lpszSrc, lpszDst, cchDstLength);
}
