// Diagnostics: the trace sink, assertions and the pointer checks.
#include <afx.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

BOOL afxTraceEnabled = std::getenv("CVDESK_TRACE") != nullptr;

void AFXAPI AfxTraceV(LPCSTR lpszFormat, va_list args) {
    if (!afxTraceEnabled || lpszFormat == nullptr) return;
    CString text;
    text.FormatV(lpszFormat, args);
    std::fwrite(text.GetString(), 1, static_cast<size_t>(text.GetLength()), stderr);
}

void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    AfxTraceV(lpszFormat, args);
    va_end(args);
}

void AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine) {
    std::fprintf(stderr, "Assertion failed: %s(%d)\n", lpszFileName ? lpszFileName : "?", nLine);
    std::fflush(stderr);
    std::abort();
}

void AFXAPI AfxAssertValidObject(const CObject* pOb, LPCSTR lpszFileName, int nLine) {
    if (pOb == nullptr) AfxAssertFailedLine(lpszFileName, nLine);
    pOb->AssertValid();
}

void AFXAPI AfxDebugBreak() { std::raise(SIGTRAP); }

BOOL AFXAPI AfxIsValidAddress(const void* lp, UINT_PTR nBytes, BOOL) { return lp != nullptr || nBytes == 0; }

BOOL AFXAPI AfxIsValidString(LPCSTR lpsz, int) { return lpsz != nullptr; }

BOOL AFXAPI AfxIsValidString(LPCWSTR lpsz, int) { return lpsz != nullptr; }

namespace {
// The class library's global locks, one per kind of shared state.
std::array<std::recursive_mutex, 16> g_globalLocks;
}

void AFXAPI AfxLockGlobals(int nLockType) {
    g_globalLocks[static_cast<size_t>(nLockType) % g_globalLocks.size()].lock();
}

void AFXAPI AfxUnlockGlobals(int nLockType) {
    g_globalLocks[static_cast<size_t>(nLockType) % g_globalLocks.size()].unlock();
}
