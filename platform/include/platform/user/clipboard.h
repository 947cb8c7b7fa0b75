// The clipboard.
//
// One clipboard per process, shared by its threads.  Data handed to
// SetClipboardData belongs to the clipboard from then on: HGLOBAL memory of
// GlobalAlloc for the memory formats, an HBITMAP for CF_BITMAP, an HPALETTE
// for CF_PALETTE, an HENHMETAFILE for CF_ENHMETAFILE.  The text, bitmap and
// DIB formats are converted into each other when asked for (synthesized
// formats).  With the sdl display backend, text is exchanged with the
// desktop's clipboard.
#pragma once
#include <platform/user/window.h>

// Standard clipboard formats.
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_PENDATA 10
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#define CF_LOCALE 16
#define CF_DIBV5 17
#define CF_MAX 18
#define CF_OWNERDISPLAY 0x0080
#define CF_DSPTEXT 0x0081
#define CF_DSPBITMAP 0x0082
#define CF_DSPMETAFILEPICT 0x0083
#define CF_DSPENHMETAFILE 0x008E
// Private formats: the clipboard does not free their data (the owner does,
// on WM_DESTROYCLIPBOARD).
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
// GDI object formats: the clipboard deletes their data with DeleteObject.
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif

// Files dropped on a window (CF_HDROP, WM_DROPFILES) are in <shellapi.h>.

#ifdef __cplusplus
extern "C" {
#endif

// Opens the clipboard for the calling thread; hWndNewOwner (may be NULL)
// becomes the owner at the next EmptyClipboard.  Fails with
// ERROR_ACCESS_DENIED while another thread has it open.
PLATFORM_API BOOL WINAPI OpenClipboard(HWND hWndNewOwner);
// Closes it (ERROR_CLIPBOARD_NOT_OPEN when the calling thread has not
// opened it); what changed while it was open goes to the desktop.
PLATFORM_API BOOL WINAPI CloseClipboard(void);
// Frees the data of every format, sends WM_DESTROYCLIPBOARD to the previous
// owner, and makes the window that opened the clipboard its owner.
PLATFORM_API BOOL WINAPI EmptyClipboard(void);
// Places data in a format, replacing (and freeing) what that format held;
// hMem NULL promises it later (delayed rendering: WM_RENDERFORMAT to the
// owner when the format is asked for, WM_RENDERALLFORMATS when the owner is
// destroyed; it needs an owner window).  Returns hMem (NULL for delayed
// rendering, which is success when GetLastError is 0).  The owner may call
// it without opening the clipboard while it answers WM_RENDERFORMAT.
PLATFORM_API HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem);
// The data of a format (rendered or synthesized on demand), owned by the
// clipboard; NULL when the format is not available.
PLATFORM_API HANDLE WINAPI GetClipboardData(UINT uFormat);
PLATFORM_API BOOL WINAPI IsClipboardFormatAvailable(UINT format);
// The format after `format` (0: the first); 0 at the end with
// GetLastError ERROR_SUCCESS.  Formats come in the order they were placed,
// followed by the formats synthesized from them.
PLATFORM_API UINT WINAPI EnumClipboardFormats(UINT format);
PLATFORM_API int WINAPI CountClipboardFormats(void);
// The first format of the list that is available; 0 when the clipboard is
// empty, -1 when it holds data but none in those formats.
PLATFORM_API int WINAPI GetPriorityClipboardFormat(UINT* paFormatPriorityList, int cFormats);
// A format number 0xC000..0xFFFF for a name (case-insensitive): the same
// name gives the same number.
PLATFORM_API UINT WINAPI RegisterClipboardFormatA(LPCSTR lpszFormat);
// The name of a registered format (not of the standard ones): the number of
// characters copied, 0 on failure.
PLATFORM_API int WINAPI GetClipboardFormatNameA(UINT format, LPSTR lpszFormatName, int cchMaxCount);
PLATFORM_API HWND WINAPI GetClipboardOwner(void);
PLATFORM_API HWND WINAPI GetOpenClipboardWindow(void);
// Counts every change of the clipboard's contents.
PLATFORM_API DWORD WINAPI GetClipboardSequenceNumber(void);

#ifdef __cplusplus
}

inline UINT RegisterClipboardFormat(LPCSTR lpszFormat) { return RegisterClipboardFormatA(lpszFormat); }
inline int GetClipboardFormatName(UINT format, LPSTR lpszFormatName, int cchMaxCount) {
    return GetClipboardFormatNameA(format, lpszFormatName, cchMaxCount);
}
#endif
