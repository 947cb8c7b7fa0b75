// The shell's launching and file operations: ShellExecute(Ex) and
// SHFileOperation.
//
// Opening a document, folder or URL hands it to the desktop's opener
// (xdg-open, or the program named by $CVDESK_OPEN_COMMAND) as a single
// argument, never through a shell; the opener runs detached.  An executable
// file runs directly, with its parameters split the way Windows programs
// split their command line.
#pragma once
#include <windef.h>
#include <winbase.h>

#ifndef ERROR_NO_ASSOCIATION
#define ERROR_NO_ASSOCIATION 1155L
#endif

// ShellExecute results: a value above 32 is success.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_CLASSNAME 0x00000001
#define SEE_MASK_CLASSKEY 0x00000003
#define SEE_MASK_IDLIST 0x00000004
#define SEE_MASK_INVOKEIDLIST 0x0000000C
#define SEE_MASK_ICON 0x00000010
#define SEE_MASK_HOTKEY 0x00000020
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_CONNECTNETDRV 0x00000080
#define SEE_MASK_NOASYNC 0x00000100
#define SEE_MASK_FLAG_DDEWAIT 0x00000100
#define SEE_MASK_DOENVSUBST 0x00000200
#define SEE_MASK_FLAG_NO_UI 0x00000400
#define SEE_MASK_UNICODE 0x00004000
#define SEE_MASK_NO_CONSOLE 0x00008000
#define SEE_MASK_ASYNCOK 0x00100000
#define SEE_MASK_HMONITOR 0x00200000
#define SEE_MASK_NOZONECHECKS 0x00800000
#define SEE_MASK_WAITFORINPUTIDLE 0x02000000
#define SEE_MASK_FLAG_LOG_USAGE 0x04000000

typedef struct _SHELLEXECUTEINFOA {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    union {
        HANDLE hIcon;
        HANDLE hMonitor;
    };
    HANDLE hProcess;
} SHELLEXECUTEINFOA, *LPSHELLEXECUTEINFOA;
typedef SHELLEXECUTEINFOA SHELLEXECUTEINFO;
typedef LPSHELLEXECUTEINFOA LPSHELLEXECUTEINFO;

// SHFileOperation.
typedef WORD FILEOP_FLAGS;
#define FO_MOVE 0x0001
#define FO_COPY 0x0002
#define FO_DELETE 0x0003
#define FO_RENAME 0x0004
#define FOF_MULTIDESTFILES 0x0001
#define FOF_CONFIRMMOUSE 0x0002
#define FOF_SILENT 0x0004
#define FOF_RENAMEONCOLLISION 0x0008
#define FOF_NOCONFIRMATION 0x0010
#define FOF_WANTMAPPINGHANDLE 0x0020
#define FOF_ALLOWUNDO 0x0040
#define FOF_FILESONLY 0x0080
#define FOF_SIMPLEPROGRESS 0x0100
#define FOF_NOCONFIRMMKDIR 0x0200
#define FOF_NOERRORUI 0x0400
#define FOF_NOCOPYSECURITYATTRIBS 0x0800
#define FOF_NORECURSION 0x1000
#define FOF_NO_CONNECTED_ELEMENTS 0x2000
#define FOF_WANTNUKEWARNING 0x4000
#define FOF_NORECURSEREPARSE 0x8000

// SHFileOperation's own error codes (not GetLastError values).
#define DE_SAMEFILE 0x71
#define DE_MANYSRC1DEST 0x72
#define DE_DIFFDIR 0x73
#define DE_ROOTDIR 0x74
#define DE_OPCANCELLED 0x75
#define DE_DESTSUBTREE 0x76
#define DE_ACCESSDENIEDSRC 0x78
#define DE_PATHTOODEEP 0x79
#define DE_MANYDEST 0x7A
#define DE_INVALIDFILES 0x7C
#define DE_DESTSAMETREE 0x7D
#define DE_FLDDESTISFILE 0x7E
#define DE_FILEDESTISFLD 0x80
#define DE_FILENAMETOOLONG 0x81
#define DE_ERROR_MAX 0xB7
#define DE_UNKNOWN_ERROR 0x402
#define ERRORONDEST 0x10000

typedef struct _SHFILEOPSTRUCTA {
    HWND hwnd;
    UINT wFunc;
    LPCSTR pFrom;
    LPCSTR pTo;
    FILEOP_FLAGS fFlags;
    BOOL fAnyOperationsAborted;
    LPVOID hNameMappings;
    LPCSTR lpszProgressTitle;
} SHFILEOPSTRUCTA, *LPSHFILEOPSTRUCTA;
typedef SHFILEOPSTRUCTA SHFILEOPSTRUCT;
typedef LPSHFILEOPSTRUCTA LPSHFILEOPSTRUCT;

extern "C" {

// verb NULL, "open", "explore" or "edit" opens; "print" runs the print
// handler named by $CVDESK_PRINT_COMMAND, and without one gives
// SE_ERR_NOASSOC.  lpFile may be a path (relative to lpDirectory when given)
// or a URL.
PLATFORM_API HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile,
                                            LPCSTR lpParameters, LPCSTR lpDirectory, INT nShowCmd);
// As ShellExecute; hInstApp receives the result.  With
// SEE_MASK_NOCLOSEPROCESS, hProcess receives a handle (closed with
// CloseHandle) that WaitForSingleObject sees signalled when the started
// program ends; for a document or URL that program is the opener.
PLATFORM_API BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo);

// pFrom and pTo are lists of paths, each NUL-terminated, ended by a second
// NUL; wildcards are allowed in the file names of pFrom.  The operation never
// asks questions: confirmations are taken as "yes to all".  Returns 0 or an
// error code (DE_* or a Win32 error code).
PLATFORM_API int WINAPI SHFileOperationA(LPSHFILEOPSTRUCTA lpFileOp);
}

#define ShellExecute ShellExecuteA
#define ShellExecuteEx ShellExecuteExA
#define SHFileOperation SHFileOperationA

// Files dropped on a window (WM_DROPFILES) and the CF_HDROP clipboard
// format: a global memory block holding a DROPFILES header followed by the
// file names, each NUL-terminated, the list ended by a second NUL.
DECLARE_HANDLE(HDROP);

typedef struct _DROPFILES {
    DWORD pFiles;  // offset of the file list from the start of the block
    POINT pt;      // the drop point, in the client coordinates of the window
    BOOL fNC;      // the drop was in the non-client area
    BOOL fWide;    // the names are UTF-16
} DROPFILES, *LPDROPFILES;

extern "C" {
// iFile 0xFFFFFFFF gives the number of files; lpszFile NULL the length of
// name iFile (without its NUL); otherwise copies it (at most cch - 1
// characters) and gives the number of characters copied.
PLATFORM_API UINT WINAPI DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
// The drop point; TRUE when it was in the client area.
PLATFORM_API BOOL WINAPI DragQueryPoint(HDROP hDrop, POINT* ppt);
// Frees the block WM_DROPFILES delivered.
PLATFORM_API void WINAPI DragFinish(HDROP hDrop);
// Sets or clears WS_EX_ACCEPTFILES: only windows that accept files get
// WM_DROPFILES.
PLATFORM_API void WINAPI DragAcceptFiles(HWND hWnd, BOOL fAccept);
}

#define DragQueryFile DragQueryFileA
