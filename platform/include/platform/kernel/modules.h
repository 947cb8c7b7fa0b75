// Modules: shared libraries loaded by name, their instance handles and the
// functions they export.
//
// A module's handle is its load address.  LoadLibrary takes the name the
// program uses ("KvImg", "KvImg.dll") and finds the shared library
// ("KvImg.so" or "libKvImg.so") beside the program, beside the platform
// layer's own libraries, in each folder of CVDESK_MODULE_PATH
// (colon-separated) and last through the system's library search.
#pragma once
#include <winbase.h>

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_IGNORE_CODE_AUTHZ_LEVEL 0x00000010
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#define LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE 0x00000040
#define LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR 0x00000100
#define LOAD_LIBRARY_SEARCH_APPLICATION_DIR 0x00000200
#define LOAD_LIBRARY_SEARCH_USER_DIRS 0x00000400
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#define LOAD_LIBRARY_SEARCH_DEFAULT_DIRS 0x00001000

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

extern "C" {
// NULL with ERROR_MOD_NOT_FOUND when no candidate loads.  A module already
// loaded under that name is reused and its count raised.  The data-file and
// no-reference flags are accepted; the module is loaded all the same, since
// a module's resources register when it loads.
PLATFORM_API HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
PLATFORM_API HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName);
PLATFORM_API HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
PLATFORM_API HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
// Counted as LoadLibrary counts; the module unloads at the last release.
PLATFORM_API BOOL WINAPI FreeLibrary(HMODULE hLibModule);
PLATFORM_API __attribute__((noreturn)) void WINAPI FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode);
// By name only: an ordinal (a value below 0x10000) fails with
// ERROR_PROC_NOT_FOUND, as does a name the module does not export.
PLATFORM_API FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// NULL names the program.  A name matches a loaded module's registered name
// or its file name, with or without extension or "lib" prefix, ignoring case.
PLATFORM_API HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
PLATFORM_API HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName);
PLATFORM_API BOOL WINAPI GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);
PLATFORM_API BOOL WINAPI GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule);
// The absolute path of the module's file (the program's for NULL).  A buffer
// too small receives as much as fits with a terminating null; the result is
// then nSize with ERROR_INSUFFICIENT_BUFFER.
PLATFORM_API DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
PLATFORM_API DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
// Accepted: modules here are never told of threads.
PLATFORM_API BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule);
}

#define LoadLibrary LoadLibraryA
#define LoadLibraryEx LoadLibraryExA
#define GetModuleHandle GetModuleHandleA
#define GetModuleHandleEx GetModuleHandleExA
#define GetModuleFileName GetModuleFileNameA
