// Version information: the VS_VERSIONINFO resource of a module, read by file
// name and queried by path ("\", "\VarFileInfo\Translation",
// "\StringFileInfo\040904b0\FileVersion").
#pragma once
#include <windef.h>
#include <winerror.h>
#include <platform/resources/resources.h>

#define VS_FILE_INFO RT_VERSION
#define VS_VERSION_INFO 1
#define VS_USER_DEFINED 100

#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VS_FFI_FILEFLAGSMASK 0x0000003Fu

#define VS_FF_DEBUG 0x00000001u
#define VS_FF_PRERELEASE 0x00000002u
#define VS_FF_PATCHED 0x00000004u
#define VS_FF_PRIVATEBUILD 0x00000008u
#define VS_FF_INFOINFERRED 0x00000010u
#define VS_FF_SPECIALBUILD 0x00000020u

#define VOS_UNKNOWN 0x00000000u
#define VOS_DOS 0x00010000u
#define VOS_OS216 0x00020000u
#define VOS_OS232 0x00030000u
#define VOS_NT 0x00040000u
#define VOS_WINCE 0x00050000u
#define VOS__BASE 0x00000000u
#define VOS__WINDOWS16 0x00000001u
#define VOS__PM16 0x00000002u
#define VOS__PM32 0x00000003u
#define VOS__WINDOWS32 0x00000004u
#define VOS_DOS_WINDOWS16 0x00010001u
#define VOS_DOS_WINDOWS32 0x00010004u
#define VOS_OS216_PM16 0x00020002u
#define VOS_OS232_PM32 0x00030003u
#define VOS_NT_WINDOWS32 0x00040004u

#define VFT_UNKNOWN 0x00000000u
#define VFT_APP 0x00000001u
#define VFT_DLL 0x00000002u
#define VFT_DRV 0x00000003u
#define VFT_FONT 0x00000004u
#define VFT_VXD 0x00000005u
#define VFT_STATIC_LIB 0x00000007u

#define VFT2_UNKNOWN 0x00000000u
#define VFT2_DRV_PRINTER 0x00000001u
#define VFT2_DRV_KEYBOARD 0x00000002u
#define VFT2_DRV_LANGUAGE 0x00000003u
#define VFT2_DRV_DISPLAY 0x00000004u
#define VFT2_DRV_MOUSE 0x00000005u
#define VFT2_DRV_NETWORK 0x00000006u
#define VFT2_DRV_SYSTEM 0x00000007u
#define VFT2_DRV_INSTALLABLE 0x00000008u
#define VFT2_DRV_SOUND 0x00000009u
#define VFT2_DRV_COMM 0x0000000Au
#define VFT2_DRV_INPUTMETHOD 0x0000000Bu
#define VFT2_DRV_VERSIONED_PRINTER 0x0000000Cu
#define VFT2_FONT_RASTER 0x00000001u
#define VFT2_FONT_VECTOR 0x00000002u
#define VFT2_FONT_TRUETYPE 0x00000003u

// Flags of GetFileVersionInfoEx; every module carries one language of
// version information here, so they change nothing.
#define FILE_VER_GET_LOCALISED 0x01
#define FILE_VER_GET_NEUTRAL 0x02
#define FILE_VER_GET_PREFETCHED 0x04

typedef struct tagVS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;

extern "C" {
// The size of the buffer GetFileVersionInfo needs for the module named by
// lptstrFilename: a path or a base name ("KvImg.dll" finds libKvImg.so).  0
// with ERROR_FILE_NOT_FOUND when there is no such file, and with
// ERROR_RESOURCE_TYPE_NOT_FOUND when the file has no version information.
// *lpdwHandle is set to 0.
PLATFORM_API DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle);
PLATFORM_API DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle);
PLATFORM_API DWORD WINAPI GetFileVersionInfoSizeExA(DWORD dwFlags, LPCSTR lpwstrFilename, LPDWORD lpdwHandle);
PLATFORM_API DWORD WINAPI GetFileVersionInfoSizeExW(DWORD dwFlags, LPCWSTR lpwstrFilename, LPDWORD lpdwHandle);
// Copies the version information into lpData (at most dwLen bytes; a short
// buffer receives a truncated block).  A module that is not loaded is loaded
// for the call and unloaded again.
PLATFORM_API BOOL WINAPI GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
PLATFORM_API BOOL WINAPI GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
PLATFORM_API BOOL WINAPI GetFileVersionInfoExA(DWORD dwFlags, LPCSTR lpwstrFilename, DWORD dwHandle, DWORD dwLen,
                                               LPVOID lpData);
PLATFORM_API BOOL WINAPI GetFileVersionInfoExW(DWORD dwFlags, LPCWSTR lpwstrFilename, DWORD dwHandle, DWORD dwLen,
                                               LPVOID lpData);
// Finds a value in a block from GetFileVersionInfo.  *puLen is the size of
// VS_FIXEDFILEINFO for "\", the size in bytes for binary values such as the
// translation array, and the length in characters (terminator included) for
// strings.  The ANSI form returns strings converted to Windows-1252 in the
// block's own ANSI area, so pBlock must come from GetFileVersionInfo with the
// size GetFileVersionInfoSize gave.
PLATFORM_API BOOL WINAPI VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen);
PLATFORM_API BOOL WINAPI VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen);
}

inline DWORD GetFileVersionInfoSize(LPCSTR lptstrFilename, LPDWORD lpdwHandle) {
    return GetFileVersionInfoSizeA(lptstrFilename, lpdwHandle);
}
inline DWORD GetFileVersionInfoSizeEx(DWORD dwFlags, LPCSTR lpwstrFilename, LPDWORD lpdwHandle) {
    return GetFileVersionInfoSizeExA(dwFlags, lpwstrFilename, lpdwHandle);
}
inline BOOL GetFileVersionInfo(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData) {
    return GetFileVersionInfoA(lptstrFilename, dwHandle, dwLen, lpData);
}
inline BOOL GetFileVersionInfoEx(DWORD dwFlags, LPCSTR lpwstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData) {
    return GetFileVersionInfoExA(dwFlags, lpwstrFilename, dwHandle, dwLen, lpData);
}
inline BOOL VerQueryValue(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
    return VerQueryValueA(pBlock, lpSubBlock, lplpBuffer, puLen);
}
