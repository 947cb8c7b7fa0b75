// The help viewer entry.  The layer has no viewer for help files: WinHelpA
// finds the file and then reports that it cannot show it.
#pragma once
#include <platform/user/window.h>

// WinHelpA commands.
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_SETCONTENTS 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_KEY 0x0101
#define HELP_COMMAND 0x0102
#define HELP_PARTIALKEY 0x0105
#define HELP_MULTIKEY 0x0201
#define HELP_SETWINPOS 0x0203
#define HELP_CONTEXTMENU 0x000a
#define HELP_FINDER 0x000b
#define HELP_WM_HELP 0x000c
#define HELP_SETPOPUP_POS 0x000d

#ifdef __cplusplus
extern "C" {
#endif

// HELP_QUIT succeeds (no viewer is open).  Any other command: FALSE with
// ERROR_INVALID_PARAMETER for a null or empty file name, ERROR_FILE_NOT_FOUND
// when the file is found neither as given nor along the search path, and
// ERROR_NOT_SUPPORTED for a file that exists (no viewer).
PLATFORM_API BOOL WINAPI WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);

#ifdef __cplusplus
}

inline BOOL WinHelp(HWND h, LPCSTR f, UINT c, ULONG_PTR d) { return WinHelpA(h, f, c, d); }
#endif
