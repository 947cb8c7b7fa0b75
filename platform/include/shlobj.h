// The shell's special folders and SHCreateDirectoryEx.
//
// Special folders are the user's XDG folders:
//   CSIDL_PERSONAL (My Documents)  XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents
//   CSIDL_DESKTOP(DIRECTORY)       XDG_DESKTOP_DIR, else ~/Desktop
//   CSIDL_TEMPLATES                XDG_TEMPLATES_DIR, else ~/Templates
//   CSIDL_MYMUSIC/MYPICTURES/MYVIDEO   XDG_MUSIC_DIR/PICTURES/VIDEOS
//   CSIDL_COMMON_DOCUMENTS         XDG_PUBLICSHARE_DIR, else ~/Public
//   CSIDL_APPDATA, CSIDL_LOCAL_APPDATA  $XDG_DATA_HOME (~/.local/share)
//   CSIDL_COMMON_APPDATA           $XDG_DATA_HOME/cvdesk/common: one user's
//                                  stand-in for the machine-wide folder
//   CSIDL_INTERNET_CACHE           $XDG_CACHE_HOME (~/.cache)
//   CSIDL_COOKIES, CSIDL_HISTORY, CSIDL_FAVORITES
//                                  $XDG_DATA_HOME/cvdesk/Cookies, History, Favorites
//   CSIDL_FONTS                    $XDG_DATA_HOME/fonts, where fontconfig looks
//   CSIDL_PROGRAMS, CSIDL_STARTMENU  $XDG_DATA_HOME/applications
//   CSIDL_STARTUP                  $XDG_CONFIG_HOME/autostart
//   CSIDL_PROFILE                  $HOME
//   CSIDL_WINDOWS                  the Windows folder ($CVDESK_WINDOWS_DIR,
//                                  else $XDG_DATA_HOME/cvdesk/windows)
//   CSIDL_SYSTEM(X86)              its system32 folder
//   CSIDL_PROGRAM_FILES(X86)       $XDG_DATA_HOME/cvdesk/Program Files
//   CSIDL_PROGRAM_FILES_COMMON     its Common Files folder
// Virtual folders (printers, control panel, network, ...) have no path.
#pragma once
#include <windef.h>
#include <winbase.h>
#include <shellapi.h>
#include <platform/comdlg/browse_folder.h>

#define CSIDL_DESKTOP 0x0000
#define CSIDL_INTERNET 0x0001
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_CONTROLS 0x0003
#define CSIDL_PRINTERS 0x0004
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_FAVORITES 0x0006
#define CSIDL_STARTUP 0x0007
#define CSIDL_RECENT 0x0008
#define CSIDL_SENDTO 0x0009
#define CSIDL_BITBUCKET 0x000a
#define CSIDL_STARTMENU 0x000b
#define CSIDL_MYMUSIC 0x000d
#define CSIDL_MYVIDEO 0x000e
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_DRIVES 0x0011
#define CSIDL_NETWORK 0x0012
#define CSIDL_NETHOOD 0x0013
#define CSIDL_FONTS 0x0014
#define CSIDL_TEMPLATES 0x0015
#define CSIDL_COMMON_STARTMENU 0x0016
#define CSIDL_COMMON_PROGRAMS 0x0017
#define CSIDL_COMMON_STARTUP 0x0018
#define CSIDL_COMMON_DESKTOPDIRECTORY 0x0019
#define CSIDL_APPDATA 0x001a
#define CSIDL_PRINTHOOD 0x001b
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_ALTSTARTUP 0x001d
#define CSIDL_COMMON_ALTSTARTUP 0x001e
#define CSIDL_COMMON_FAVORITES 0x001f
#define CSIDL_INTERNET_CACHE 0x0020
#define CSIDL_COOKIES 0x0021
#define CSIDL_HISTORY 0x0022
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_MYPICTURES 0x0027
#define CSIDL_PROFILE 0x0028
#define CSIDL_SYSTEMX86 0x0029
#define CSIDL_PROGRAM_FILESX86 0x002a
#define CSIDL_PROGRAM_FILES_COMMON 0x002b
#define CSIDL_PROGRAM_FILES_COMMONX86 0x002c
#define CSIDL_COMMON_TEMPLATES 0x002d
#define CSIDL_COMMON_DOCUMENTS 0x002e
#define CSIDL_COMMON_ADMINTOOLS 0x002f
#define CSIDL_ADMINTOOLS 0x0030
#define CSIDL_COMMON_MUSIC 0x0035
#define CSIDL_COMMON_PICTURES 0x0036
#define CSIDL_COMMON_VIDEO 0x0037
#define CSIDL_RESOURCES 0x0038
#define CSIDL_CDBURN_AREA 0x003b
#define CSIDL_FLAG_DONT_VERIFY 0x4000
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00

typedef enum {
    SHGFP_TYPE_CURRENT = 0,
    SHGFP_TYPE_DEFAULT = 1,
} SHGFP_TYPE;

extern "C" {

// Fills pszPath (MAX_PATH characters).  S_OK; S_FALSE when the folder does
// not exist (and CSIDL_FLAG_CREATE was not given); E_INVALIDARG for an
// unknown or virtual folder; E_FAIL when it cannot be created or its path
// does not fit.
PLATFORM_API HRESULT WINAPI SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);
PLATFORM_API BOOL WINAPI SHGetSpecialFolderPathA(HWND hwnd, LPSTR pszPath, int csidl, BOOL fCreate);
// Creates a folder and every missing folder above it.  ERROR_SUCCESS,
// ERROR_ALREADY_EXISTS, ERROR_FILE_EXISTS, ERROR_BAD_PATHNAME (a relative
// path), ERROR_PATH_NOT_FOUND, ERROR_FILENAME_EXCED_RANGE or the system's
// error.
PLATFORM_API int WINAPI SHCreateDirectoryExA(HWND hwnd, LPCSTR pszPath, const SECURITY_ATTRIBUTES* psa);
}

#define SHGetFolderPath SHGetFolderPathA
#define SHGetSpecialFolderPath SHGetSpecialFolderPathA
#define SHCreateDirectoryEx SHCreateDirectoryExA
