// The shell's folder browser: SHBrowseForFolder and the item ID lists it
// gives, SHGetPathFromIDList.  Included by <shlobj.h>.
//
// The layer's folders are the file system's: an item ID list is one
// SHITEMID per folder name from the root ("/" is the empty list), each
// holding that name in Windows-1252 without a terminator, and the list ends
// with a SHITEMID whose cb is 0.  The list SHBrowseForFolder returns is
// allocated by the layer; free it with ILFree (which CoTaskMemFree's place
// takes for these lists: the layer has no shell allocator).
#pragma once
#include <windef.h>
#include <winuser.h>
#include <platform/export.h>

#pragma pack(push, 1)
typedef struct _SHITEMID {
    USHORT cb;      // the size of the item, cb included
    BYTE abID[1];
} SHITEMID, *LPSHITEMID;
typedef const SHITEMID* LPCSHITEMID;
typedef struct _ITEMIDLIST {
    SHITEMID mkid;
} ITEMIDLIST, *LPITEMIDLIST;
#pragma pack(pop)
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;

// The browser's callback: BFFM_INITIALIZED (lParam 0), BFFM_SELCHANGED
// (lParam the selection's item ID list) and BFFM_VALIDATEFAILED (lParam the
// text of the edit box; return 0 to close the dialog anyway, nonzero to
// keep it open).
typedef int(CALLBACK* BFFCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

typedef struct _browseinfoA {
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot;   // the top of what can be browsed; null: the whole file system
    LPSTR pszDisplayName;         // out: the chosen folder's name, MAX_PATH characters
    LPCSTR lpszTitle;             // the text above the folders
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;                   // out: the folder's image in the system image list (0)
} BROWSEINFOA, *PBROWSEINFOA, *LPBROWSEINFOA;
typedef BROWSEINFOA BROWSEINFO;
typedef LPBROWSEINFOA LPBROWSEINFO;

#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_DONTGOBELOWDOMAIN 0x00000002
#define BIF_STATUSTEXT 0x00000004
#define BIF_RETURNFSANCESTORS 0x00000008
#define BIF_EDITBOX 0x00000010
#define BIF_VALIDATE 0x00000020
#define BIF_NEWDIALOGSTYLE 0x00000040
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)
#define BIF_BROWSEINCLUDEURLS 0x00000080
#define BIF_UAHINT 0x00000100
#define BIF_NONEWFOLDERBUTTON 0x00000200
#define BIF_NOTRANSLATETARGETS 0x00000400
#define BIF_BROWSEFORCOMPUTER 0x00001000
#define BIF_BROWSEFORPRINTER 0x00002000
#define BIF_BROWSEINCLUDEFILES 0x00004000
#define BIF_SHAREABLE 0x00008000
#define BIF_BROWSEFILEJUNCTIONS 0x00010000

// Callback messages.
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_VALIDATEFAILEDA 3
#define BFFM_VALIDATEFAILEDW 4
#define BFFM_IUNKNOWN 5
#define BFFM_VALIDATEFAILED BFFM_VALIDATEFAILEDA

// Messages the callback sends to the browser.
#define BFFM_SETSTATUSTEXTA (WM_USER + 100)   // lParam: the status text (BIF_STATUSTEXT)
#define BFFM_ENABLEOK (WM_USER + 101)         // lParam: nonzero enables OK
#define BFFM_SETSELECTIONA (WM_USER + 102)    // wParam TRUE: lParam is a path, else an item ID list
#define BFFM_SETSELECTIONW (WM_USER + 103)
#define BFFM_SETSTATUSTEXTW (WM_USER + 104)
#define BFFM_SETOKTEXT (WM_USER + 105)        // lParam: UTF-16 text for the OK button
#define BFFM_SETEXPANDED (WM_USER + 106)
#define BFFM_SETSTATUSTEXT BFFM_SETSTATUSTEXTA
#define BFFM_SETSELECTION BFFM_SETSELECTIONA

#ifdef __cplusplus
extern "C" {
#endif

// Runs the folder browser.  The chosen folder's item ID list (free it with
// ILFree), or null when the user cancelled or the browser could not run
// (GetLastError: ERROR_INVALID_PARAMETER for a null BROWSEINFOA).
PLATFORM_API PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderA(LPBROWSEINFOA lpbi);
// The path of an item ID list into pszPath (MAX_PATH characters).  FALSE
// for a null or damaged list or a path that does not fit.
PLATFORM_API BOOL WINAPI SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath);
// The item ID list of an absolute path (either separator); null for a
// relative or empty path.  Free it with ILFree.
PLATFORM_API PIDLIST_ABSOLUTE WINAPI ILCreateFromPathA(LPCSTR pszPath);
// The list's size in bytes with its terminator; 0 for null.
PLATFORM_API UINT WINAPI ILGetSize(PCIDLIST_ABSOLUTE pidl);
// Frees a list the layer gave (null is allowed).
PLATFORM_API void WINAPI ILFree(PIDLIST_ABSOLUTE pidl);

#ifdef __cplusplus
}
#endif

#define SHBrowseForFolder SHBrowseForFolderA
#define SHGetPathFromIDList SHGetPathFromIDListA
#define ILCreateFromPath ILCreateFromPathA
