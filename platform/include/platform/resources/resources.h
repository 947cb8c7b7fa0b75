// A module's resources: finding, loading, enumerating, and the string
// tables.
//
// Every module compiled with a resource script registers its resources under
// its instance handle when it is loaded (see platform/resource_table.h).  An
// HMODULE of NULL names the program's own module.
//
// Handles: an HRSRC names an entry of the module's registered table, and the
// HGLOBAL that LoadResource returns is the resource's data itself, valid
// while the module stays loaded.  LockResource returns that data pointer;
// FreeResource does nothing.  That handle is not real global memory here:
// GlobalLock, GlobalSize and GlobalFree are not required to accept it, so
// code reads a resource through LockResource and SizeofResource only.
#pragma once
#include <windef.h>
#include <winerror.h>

#include <cstdarg>


// A numeric type or name passed where a string is expected: the number sits
// in the pointer's low word and the high bits are zero.
#define IS_INTRESOURCE(_r) ((((ULONG_PTR)(_r)) >> 16) == 0)
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEA(i)

// The predefined resource types.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_DLGINCLUDE MAKEINTRESOURCE(17)
#define RT_PLUGPLAY MAKEINTRESOURCE(19)
#define RT_VXD MAKEINTRESOURCE(20)
#define RT_ANICURSOR MAKEINTRESOURCE(21)
#define RT_ANIICON MAKEINTRESOURCE(22)
#define RT_HTML MAKEINTRESOURCE(23)
#define RT_MANIFEST MAKEINTRESOURCE(24)

// Enumeration callbacks: numeric types and names arrive as MAKEINTRESOURCE
// values, string ones as upper-case strings valid during the call.  A
// callback returns TRUE to go on and FALSE to stop.
typedef BOOL(CALLBACK* ENUMRESTYPEPROCA)(HMODULE hModule, LPSTR lpType, LONG_PTR lParam);
typedef BOOL(CALLBACK* ENUMRESTYPEPROCW)(HMODULE hModule, LPWSTR lpType, LONG_PTR lParam);
typedef BOOL(CALLBACK* ENUMRESNAMEPROCA)(HMODULE hModule, LPCSTR lpType, LPSTR lpName, LONG_PTR lParam);
typedef BOOL(CALLBACK* ENUMRESNAMEPROCW)(HMODULE hModule, LPCWSTR lpType, LPWSTR lpName, LONG_PTR lParam);
typedef BOOL(CALLBACK* ENUMRESLANGPROCA)(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage,
                                         LONG_PTR lParam);
typedef BOOL(CALLBACK* ENUMRESLANGPROCW)(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage,
                                         LONG_PTR lParam);
typedef ENUMRESTYPEPROCA ENUMRESTYPEPROC;
typedef ENUMRESNAMEPROCA ENUMRESNAMEPROC;
typedef ENUMRESLANGPROCA ENUMRESLANGPROC;

extern "C" {
// FindResource looks for the neutral language and falls back as
// FindResourceEx does.  Names and types: a MAKEINTRESOURCE value, "#123"
// for the number 123, or a string compared without case.
PLATFORM_API HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
PLATFORM_API HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
// Looks for wLanguage, then its primary language with SUBLANG_NEUTRAL, then
// LANG_NEUTRAL, then the user's default language, then any language.
PLATFORM_API HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage);
PLATFORM_API HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage);
PLATFORM_API HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
PLATFORM_API LPVOID WINAPI LockResource(HGLOBAL hResData);
PLATFORM_API DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
// Resources live as long as their module: always returns FALSE ("the
// resource was freed"), as the platform does for 32-bit modules.
PLATFORM_API BOOL WINAPI FreeResource(HGLOBAL hResData);

// Types and names come in the order of the platform's resource directory:
// strings first (alphabetical), then numbers (ascending); languages
// ascending.
PLATFORM_API BOOL WINAPI EnumResourceTypesA(HMODULE hModule, ENUMRESTYPEPROCA lpEnumFunc, LONG_PTR lParam);
PLATFORM_API BOOL WINAPI EnumResourceTypesW(HMODULE hModule, ENUMRESTYPEPROCW lpEnumFunc, LONG_PTR lParam);
PLATFORM_API BOOL WINAPI EnumResourceNamesA(HMODULE hModule, LPCSTR lpType, ENUMRESNAMEPROCA lpEnumFunc,
                                            LONG_PTR lParam);
PLATFORM_API BOOL WINAPI EnumResourceNamesW(HMODULE hModule, LPCWSTR lpType, ENUMRESNAMEPROCW lpEnumFunc,
                                            LONG_PTR lParam);
PLATFORM_API BOOL WINAPI EnumResourceLanguagesA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName,
                                                ENUMRESLANGPROCA lpEnumFunc, LONG_PTR lParam);
PLATFORM_API BOOL WINAPI EnumResourceLanguagesW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName,
                                                ENUMRESLANGPROCW lpEnumFunc, LONG_PTR lParam);

// Copies string uID of the module's string table into lpBuffer, truncated to
// cchBufferMax - 1 characters and terminated, and returns the characters
// copied; 0 when the string does not exist.  The ANSI form converts to
// Windows-1252.  LoadStringW with cchBufferMax 0 stores in *lpBuffer a
// read-only pointer to the string inside the resource (not terminated) and
// returns its length.
PLATFORM_API int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
PLATFORM_API int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

// FormatMessage: a message text with its inserts filled in.  A module's
// messages (FORMAT_MESSAGE_FROM_HMODULE) are the strings of its string
// table, under the message number as string number, in any language.  The
// layer carries no system message table: FORMAT_MESSAGE_FROM_SYSTEM alone
// finds no text and fails with ERROR_MR_MID_NOT_FOUND, as a number without a
// text does.  Inserts %1 to %99 take an optional !printf format! (s by
// default) and come from *Arguments, a va_list*, or with
// FORMAT_MESSAGE_ARGUMENT_ARRAY from an array of DWORD_PTR values.
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF
PLATFORM_API DWORD WINAPI FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                                         LPSTR lpBuffer, DWORD nSize, va_list* Arguments);
}

// The program is an ANSI program: the generic names are the ANSI forms.
inline HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    return FindResourceA(hModule, lpName, lpType);
}
inline HRSRC FindResourceEx(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
    return FindResourceExA(hModule, lpType, lpName, wLanguage);
}
inline BOOL EnumResourceTypes(HMODULE hModule, ENUMRESTYPEPROCA lpEnumFunc, LONG_PTR lParam) {
    return EnumResourceTypesA(hModule, lpEnumFunc, lParam);
}
inline BOOL EnumResourceNames(HMODULE hModule, LPCSTR lpType, ENUMRESNAMEPROCA lpEnumFunc, LONG_PTR lParam) {
    return EnumResourceNamesA(hModule, lpType, lpEnumFunc, lParam);
}
inline BOOL EnumResourceLanguages(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, ENUMRESLANGPROCA lpEnumFunc,
                                  LONG_PTR lParam) {
    return EnumResourceLanguagesA(hModule, lpType, lpName, lpEnumFunc, lParam);
}
inline DWORD FormatMessage(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                           DWORD nSize, va_list* Arguments) {
    return FormatMessageA(dwFlags, lpSource, dwMessageId, dwLanguageId, lpBuffer, nSize, Arguments);
}
inline int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    return LoadStringA(hInstance, uID, lpBuffer, cchBufferMax);
}
