// The profile files: WIN.INI and private initialisation files.
//
// A file is Windows-1252 text of [sections] holding key=value lines; CRLF
// and LF line ends are read, CRLF is written.  Section and key names compare
// without regard to case.  A file name without a folder names a file in the
// Windows folder, which is $CVDESK_WINDOWS_DIR when set, else
// $XDG_DATA_HOME/cvdesk/windows (default ~/.local/share/cvdesk/windows);
// WIN.INI is win.ini there.  Writers replace the file atomically under a
// lock on its folder, keeping every other line and comment as it was.
#pragma once
#include <windef.h>

extern "C" {

// Private profile files.  A NULL section lists the section names and a NULL
// key the keys of the section, each terminated, the list ended by a second
// NUL.  A value is trimmed and loses one pair of enclosing quotes.
PLATFORM_API DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                                   LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
PLATFORM_API UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault,
                                               LPCSTR lpFileName);
// A NULL key removes the section, a NULL value the key.
PLATFORM_API BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                                    LPCSTR lpFileName);
PLATFORM_API DWORD WINAPI GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize,
                                                    LPCSTR lpFileName);
// Replaces the section's lines by the "key=value\0...\0\0" list.
PLATFORM_API BOOL WINAPI WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName);
PLATFORM_API DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize,
                                                         LPCSTR lpFileName);
// A structure kept as hexadecimal digits followed by a one-byte checksum.
PLATFORM_API BOOL WINAPI GetPrivateProfileStructA(LPCSTR lpszSection, LPCSTR lpszKey, LPVOID lpStruct,
                                                  UINT uSizeStruct, LPCSTR szFile);
PLATFORM_API BOOL WINAPI WritePrivateProfileStructA(LPCSTR lpszSection, LPCSTR lpszKey, LPVOID lpStruct,
                                                    UINT uSizeStruct, LPCSTR szFile);

// WIN.INI.
PLATFORM_API DWORD WINAPI GetProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                            LPSTR lpReturnedString, DWORD nSize);
PLATFORM_API UINT WINAPI GetProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault);
PLATFORM_API BOOL WINAPI WriteProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString);
PLATFORM_API DWORD WINAPI GetProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize);
PLATFORM_API BOOL WINAPI WriteProfileSectionA(LPCSTR lpAppName, LPCSTR lpString);
}

#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define WritePrivateProfileString WritePrivateProfileStringA
#define GetPrivateProfileSection GetPrivateProfileSectionA
#define WritePrivateProfileSection WritePrivateProfileSectionA
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesA
#define GetPrivateProfileStruct GetPrivateProfileStructA
#define WritePrivateProfileStruct WritePrivateProfileStructA
#define GetProfileString GetProfileStringA
#define GetProfileInt GetProfileIntA
#define WriteProfileString WriteProfileStringA
#define GetProfileSection GetProfileSectionA
#define WriteProfileSection WriteProfileSectionA
