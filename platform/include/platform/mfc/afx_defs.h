// The class library's basic definitions shared by every one of its headers:
// calling-convention and storage macros, diagnostics (ASSERT, VERIFY, TRACE)
// and the forward declarations the headers refer to each other by.
#pragma once
#include <cstdarg>
#include <cstddef>
// The class library's headers stand on the whole platform API, as afx.h does.
#include <windows.h>

// Calling conventions and storage classes of the class library's API.  They
// carry no meaning on this platform but keep code written for it readable.
#define AFXAPI
#define AFX_CDECL
#define AFX_NOVTABLE
#define AFX_INLINE inline
#define AFX_DATA
#define AFX_DATADEF
#define AFX_COMDAT
#define AFX_CORE_DATA
#define AFX_OLE_DATA
#define AFX_STATIC static
#define AFX_STATIC_DATA static
#define AFX_NOINLINE __attribute__((noinline))
#define AFX_NOTHROW noexcept
#define AFX_IMPORT_DATA

class CArchive;
class CDumpContext;
class CObject;
class CString;
class CStringW;
struct CRuntimeClass;

extern "C++" {
// Writes one diagnostic line (printf-style, C locale) to the trace sink:
// standard error when CVDESK_TRACE is set in the environment, nowhere
// otherwise.
PLATFORM_API void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...);
PLATFORM_API void AFXAPI AfxTraceV(LPCSTR lpszFormat, va_list args);

// Reports a failed assertion (file, line) on standard error and stops the
// program the way a debugger break would.
[[noreturn]] PLATFORM_API void AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine);
// Checks that `pOb` is a valid object (non-null, then its AssertValid()).
PLATFORM_API void AFXAPI AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine);
PLATFORM_API void AFXAPI AfxDebugBreak();

// Whether a block of memory may be used.  This platform cannot probe memory,
// so a block is valid when its pointer is non-null (or it is empty).
PLATFORM_API BOOL AFXAPI AfxIsValidAddress(const void* lp, UINT_PTR nBytes, BOOL bReadWrite = TRUE);
PLATFORM_API BOOL AFXAPI AfxIsValidString(LPCSTR lpsz, int nLength = -1);
PLATFORM_API BOOL AFXAPI AfxIsValidString(LPCWSTR lpsz, int nLength = -1);
}

// Diagnostics are compiled in debug builds (_DEBUG) only, as documented;
// release builds still type-check the arguments of TRACE without running it.
#ifdef _DEBUG
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(__FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#define ASSERT_VALID(pOb) AfxAssertValidObject((pOb), __FILE__, __LINE__)
#define TRACE(...) AfxTrace(__VA_ARGS__)
#define DEBUG_ONLY(f) (f)
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(pOb) ((void)0)
#define TRACE(...)                   \
    do {                             \
        if (false) AfxTrace(__VA_ARGS__); \
    } while (0)
#define DEBUG_ONLY(f) ((void)0)
#endif
#define TRACE0(sz) TRACE("%s", sz)
#define TRACE1(sz, p1) TRACE(sz, p1)
#define TRACE2(sz, p1, p2) TRACE(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(sz, p1, p2, p3)
#define ASSERT_POINTER(p, type) ASSERT(((p) != NULL) && AfxIsValidAddress((p), sizeof(type), FALSE))
#define ASSERT_NULL_OR_POINTER(p, type) ASSERT(((p) == NULL) || AfxIsValidAddress((p), sizeof(type), FALSE))
#define UNUSED(x) ((void)(x))
#define UNUSED_ALWAYS(x) ((void)(x))

// Allocation with file and line goes through the ordinary operator new here.
#define DEBUG_NEW new
#define THIS_FILE __FILE__
