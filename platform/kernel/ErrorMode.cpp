// SetErrorMode and GetErrorMode: the process-wide error mode.
#include <winbase.h>

#include <atomic>

namespace {
std::atomic<UINT> g_errorMode{0};
}

extern "C" UINT WINAPI SetErrorMode(UINT uMode) { return g_errorMode.exchange(uMode); }

extern "C" UINT WINAPI GetErrorMode(void) { return g_errorMode.load(); }
