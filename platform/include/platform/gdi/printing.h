// Print jobs on printer device contexts: documents, pages, the abort
// procedure and the printer escapes.  Included by <wingdi.h>.
//
// A printer DC (CreateDC with a printer's name) draws onto a PDF page while
// a job has a page open: StartDoc opens the job, StartPage/EndPage bracket
// each page, EndDoc completes it ("Print to PDF" writes the file, a CUPS
// printer hands the file to CUPS) and AbortDoc throws it away.
#pragma once
#include <windef.h>
#include <platform/export.h>

// Results of the job functions.  Success is a positive value; these are the
// failures.
#define SP_NOTREPORTED 0x4000
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

// The page functions were called with no document started.
#ifndef ERROR_SPL_NO_STARTDOC
#define ERROR_SPL_NO_STARTDOC 3003L
#endif
// The job was cancelled (by its abort procedure or AbortDoc).
#ifndef ERROR_PRINT_CANCELLED
#define ERROR_PRINT_CANCELLED 63L
#endif

// DOCINFO fwType.
#define DI_APPBANDING 0x00000001
#define DI_ROPS_READ_DESTINATION 0x00000002

typedef struct _DOCINFOA {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;   // a file to print to, or NULL
    LPCSTR lpszDatatype;
    DWORD fwType;
} DOCINFOA, *LPDOCINFOA;

typedef struct _DOCINFOW {
    int cbSize;
    LPCWSTR lpszDocName;
    LPCWSTR lpszOutput;
    LPCWSTR lpszDatatype;
    DWORD fwType;
} DOCINFOW, *LPDOCINFOW;

typedef DOCINFOA DOCINFO;
typedef LPDOCINFOA LPDOCINFO;

// Escape codes.
#define NEWFRAME 1
#define ABORTDOC 2
#define NEXTBAND 3
#define SETCOLORTABLE 4
#define GETCOLORTABLE 5
#define FLUSHOUTPUT 6
#define DRAFTMODE 7
#define QUERYESCSUPPORT 8
#define SETABORTPROC 9
#define STARTDOC 10
#define ENDDOC 11
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
#define GETSCALINGFACTOR 14
#define SETCOPYCOUNT 17
#define PASSTHROUGH 19
#define GETTECHNOLOGY 20

extern "C" {
// Starts a print job; returns its job id (> 0) or SP_ERROR.
PLATFORM_API int WINAPI StartDocA(HDC hdc, const DOCINFOA* lpdi);
PLATFORM_API int WINAPI StartDocW(HDC hdc, const DOCINFOW* lpdi);
PLATFORM_API int WINAPI EndDoc(HDC hdc);
PLATFORM_API int WINAPI StartPage(HDC hdc);
PLATFORM_API int WINAPI EndPage(HDC hdc);
PLATFORM_API int WINAPI AbortDoc(HDC hdc);
PLATFORM_API int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc);
// The printer escapes: > 0 done, 0 not implemented, < 0 failed.
PLATFORM_API int WINAPI Escape(HDC hdc, int iEscape, int cjIn, LPCSTR pvIn, LPVOID pvOut);
}
inline int StartDoc(HDC hdc, const DOCINFOA* lpdi) { return StartDocA(hdc, lpdi); }
