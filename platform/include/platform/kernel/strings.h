// String functions of the kernel and of the window manager's character
// helpers: lstrlen and friends, case mapping and character classes of
// Windows-1252 text, wsprintf, and the OEM (437) conversions.
#pragma once
#include <cstdarg>
#include <windef.h>

extern "C" {

PLATFORM_API int WINAPI lstrlenA(LPCSTR lpString);
PLATFORM_API int WINAPI lstrlenW(LPCWSTR lpString);
PLATFORM_API LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
PLATFORM_API LPWSTR WINAPI lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2);
// Copies at most iMaxLength - 1 characters and always terminates.
PLATFORM_API LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
PLATFORM_API LPWSTR WINAPI lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength);
PLATFORM_API LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2);
PLATFORM_API LPWSTR WINAPI lstrcatW(LPWSTR lpString1, LPCWSTR lpString2);
// Linguistic comparison in the thread's locale (CompareString), not byte
// order: "a" sorts before "A", and both before "b".
PLATFORM_API int WINAPI lstrcmpA(LPCSTR lpString1, LPCSTR lpString2);
PLATFORM_API int WINAPI lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2);
PLATFORM_API int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);
PLATFORM_API int WINAPI lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2);

// A string converted in place, or (when the high bits of the pointer are
// zero) the single character held in its low word, returned the same way.
PLATFORM_API LPSTR WINAPI CharUpperA(LPSTR lpsz);
PLATFORM_API LPWSTR WINAPI CharUpperW(LPWSTR lpsz);
PLATFORM_API LPSTR WINAPI CharLowerA(LPSTR lpsz);
PLATFORM_API LPWSTR WINAPI CharLowerW(LPWSTR lpsz);
PLATFORM_API DWORD WINAPI CharUpperBuffA(LPSTR lpsz, DWORD cchLength);
PLATFORM_API DWORD WINAPI CharUpperBuffW(LPWSTR lpsz, DWORD cchLength);
PLATFORM_API DWORD WINAPI CharLowerBuffA(LPSTR lpsz, DWORD cchLength);
PLATFORM_API DWORD WINAPI CharLowerBuffW(LPWSTR lpsz, DWORD cchLength);
PLATFORM_API LPSTR WINAPI CharNextA(LPCSTR lpsz);
PLATFORM_API LPWSTR WINAPI CharNextW(LPCWSTR lpsz);
PLATFORM_API LPSTR WINAPI CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent);
PLATFORM_API LPWSTR WINAPI CharPrevW(LPCWSTR lpszStart, LPCWSTR lpszCurrent);
PLATFORM_API BOOL WINAPI IsCharAlphaA(CHAR ch);
PLATFORM_API BOOL WINAPI IsCharAlphaW(WCHAR ch);
PLATFORM_API BOOL WINAPI IsCharAlphaNumericA(CHAR ch);
PLATFORM_API BOOL WINAPI IsCharAlphaNumericW(WCHAR ch);
PLATFORM_API BOOL WINAPI IsCharUpperA(CHAR ch);
PLATFORM_API BOOL WINAPI IsCharUpperW(WCHAR ch);
PLATFORM_API BOOL WINAPI IsCharLowerA(CHAR ch);
PLATFORM_API BOOL WINAPI IsCharLowerW(WCHAR ch);

// Formats into a buffer of at most 1024 characters: %c %C %d %i %u %x %X %s
// %S %p with the l, h and I64 prefixes, the flags '-', '#' and '0', width
// and precision; no floating point.  Returns the characters stored, not
// counting the terminator.
PLATFORM_API int CDECL wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...);
PLATFORM_API int CDECL wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...);
PLATFORM_API int WINAPI wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist);
PLATFORM_API int WINAPI wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist);

// OEM (code page 437) to ANSI (1252) and back; source and destination may
// be the same buffer.
PLATFORM_API BOOL WINAPI OemToCharA(LPCSTR pSrc, LPSTR pDst);
PLATFORM_API BOOL WINAPI OemToCharBuffA(LPCSTR lpszSrc, LPSTR lpszDst, DWORD cchDstLength);
PLATFORM_API BOOL WINAPI CharToOemA(LPCSTR pSrc, LPSTR pDst);
PLATFORM_API BOOL WINAPI CharToOemBuffA(LPCSTR lpszSrc, LPSTR lpszDst, DWORD cchDstLength);
}

#define lstrlen lstrlenA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA
#define CharUpper CharUpperA
#define CharLower CharLowerA
#define CharUpperBuff CharUpperBuffA
#define CharLowerBuff CharLowerBuffA
#define CharNext CharNextA
#define CharPrev CharPrevA
#define IsCharAlpha IsCharAlphaA
#define IsCharAlphaNumeric IsCharAlphaNumericA
#define IsCharUpper IsCharUpperA
#define IsCharLower IsCharLowerA
#define wsprintf wsprintfA
#define wvsprintf wvsprintfA
#define OemToChar OemToCharA
#define OemToCharBuff OemToCharBuffA
#define CharToOem CharToOemA
#define CharToOemBuff CharToOemBuffA
