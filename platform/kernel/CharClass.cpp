// Case mapping, stepping and classification of characters: CharUpper,
// CharLower, CharNext, CharPrev and IsCharAlpha and friends.
//
// 8-bit characters are Windows-1252 and follow the Unicode data of the
// character they stand for; a character whose other case 1252 cannot hold
// (µ, ß, ƒ) stays as it is.
#include <winnls.h>
#include <platform/text.h>

#include "UnicodeData.h"

namespace {

namespace unicode = platform::kernel::unicode;
using unicode::CharClass;

char MapAnsi(char c, bool upper) {
    char16_t u = static_cast<char16_t>(platform::AnsiCharToUnicode(static_cast<unsigned char>(c)));
    char16_t m = upper ? unicode::ToUpper(u) : unicode::ToLower(u);
    int b = platform::UnicodeToAnsiChar(m);
    return b < 0 ? c : static_cast<char>(b);
}

char16_t MapWide(char16_t c, bool upper) { return upper ? unicode::ToUpper(c) : unicode::ToLower(c); }

// Strings whose pointer has zero high bits are a single character in the
// low word, converted and returned the same way.
bool IsSingleChar(const void* p) { return (reinterpret_cast<uintptr_t>(p) >> 16) == 0; }

LPSTR CaseA(LPSTR s, bool upper) {
    if (IsSingleChar(s)) {
        auto c = static_cast<char>(reinterpret_cast<uintptr_t>(s) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<unsigned char>(MapAnsi(c, upper))));
    }
    for (char* p = s; *p; ++p) *p = MapAnsi(*p, upper);
    return s;
}

LPWSTR CaseW(LPWSTR s, bool upper) {
    if (IsSingleChar(s)) {
        auto c = static_cast<char16_t>(reinterpret_cast<uintptr_t>(s) & 0xFFFF);
        return reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(MapWide(c, upper)));
    }
    for (char16_t* p = s; *p; ++p) *p = MapWide(*p, upper);
    return s;
}

CharClass ClassOfAnsi(CHAR ch) {
    return unicode::ClassOf(static_cast<char16_t>(platform::AnsiCharToUnicode(static_cast<unsigned char>(ch))));
}

bool IsCombining(char16_t c) { return unicode::ClassOf(c) == CharClass::kMark; }

}  // namespace

extern "C" LPSTR WINAPI CharUpperA(LPSTR lpsz) { return CaseA(lpsz, true); }
extern "C" LPSTR WINAPI CharLowerA(LPSTR lpsz) { return CaseA(lpsz, false); }
extern "C" LPWSTR WINAPI CharUpperW(LPWSTR lpsz) { return CaseW(lpsz, true); }
extern "C" LPWSTR WINAPI CharLowerW(LPWSTR lpsz) { return CaseW(lpsz, false); }

extern "C" DWORD WINAPI CharUpperBuffA(LPSTR lpsz, DWORD cchLength) {
    if (!lpsz) return 0;
    for (DWORD i = 0; i < cchLength; ++i) lpsz[i] = MapAnsi(lpsz[i], true);
    return cchLength;
}
extern "C" DWORD WINAPI CharLowerBuffA(LPSTR lpsz, DWORD cchLength) {
    if (!lpsz) return 0;
    for (DWORD i = 0; i < cchLength; ++i) lpsz[i] = MapAnsi(lpsz[i], false);
    return cchLength;
}
extern "C" DWORD WINAPI CharUpperBuffW(LPWSTR lpsz, DWORD cchLength) {
    if (!lpsz) return 0;
    for (DWORD i = 0; i < cchLength; ++i) lpsz[i] = MapWide(lpsz[i], true);
    return cchLength;
}
extern "C" DWORD WINAPI CharLowerBuffW(LPWSTR lpsz, DWORD cchLength) {
    if (!lpsz) return 0;
    for (DWORD i = 0; i < cchLength; ++i) lpsz[i] = MapWide(lpsz[i], false);
    return cchLength;
}

// 1252 is a single-byte code page: every character is one byte.
extern "C" LPSTR WINAPI CharNextA(LPCSTR lpsz) {
    if (!lpsz) return nullptr;
    return const_cast<LPSTR>(*lpsz ? lpsz + 1 : lpsz);
}

extern "C" LPSTR WINAPI CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent) {
    if (!lpszStart || !lpszCurrent) return nullptr;
    return const_cast<LPSTR>(lpszCurrent > lpszStart ? lpszCurrent - 1 : lpszStart);
}

// A wide character is a code point (a surrogate pair counts as one) with the
// combining marks that follow it.
extern "C" LPWSTR WINAPI CharNextW(LPCWSTR lpsz) {
    if (!lpsz) return nullptr;
    if (!*lpsz) return const_cast<LPWSTR>(lpsz);
    const char16_t* p = lpsz;
    if (*p >= 0xD800 && *p <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) p += 2;
    else ++p;
    while (*p && IsCombining(*p)) ++p;
    return const_cast<LPWSTR>(p);
}

extern "C" LPWSTR WINAPI CharPrevW(LPCWSTR lpszStart, LPCWSTR lpszCurrent) {
    if (!lpszStart || !lpszCurrent) return nullptr;
    const char16_t* p = lpszCurrent;
    if (p <= lpszStart) return const_cast<LPWSTR>(lpszStart);
    --p;
    while (p > lpszStart && IsCombining(*p)) --p;
    if (p > lpszStart && *p >= 0xDC00 && *p <= 0xDFFF && p[-1] >= 0xD800 && p[-1] <= 0xDBFF) --p;
    return const_cast<LPWSTR>(p);
}

extern "C" BOOL WINAPI IsCharAlphaA(CHAR ch) {
    CharClass k = ClassOfAnsi(ch);
    return k == CharClass::kUpper || k == CharClass::kLower || k == CharClass::kLetter;
}
extern "C" BOOL WINAPI IsCharAlphaW(WCHAR ch) { return unicode::IsLetter(ch); }
extern "C" BOOL WINAPI IsCharAlphaNumericA(CHAR ch) { return IsCharAlphaA(ch) || ClassOfAnsi(ch) == CharClass::kDigit; }
extern "C" BOOL WINAPI IsCharAlphaNumericW(WCHAR ch) {
    return unicode::IsLetter(ch) || unicode::ClassOf(ch) == CharClass::kDigit;
}
extern "C" BOOL WINAPI IsCharUpperA(CHAR ch) { return ClassOfAnsi(ch) == CharClass::kUpper; }
extern "C" BOOL WINAPI IsCharUpperW(WCHAR ch) { return unicode::ClassOf(ch) == CharClass::kUpper; }
extern "C" BOOL WINAPI IsCharLowerA(CHAR ch) { return ClassOfAnsi(ch) == CharClass::kLower; }
extern "C" BOOL WINAPI IsCharLowerW(WCHAR ch) { return unicode::ClassOf(ch) == CharClass::kLower; }
