// Joining and leaving COM: CoInitialize(Ex), CoUninitialize, OleInitialize
// and OleUninitialize.  Each thread keeps its own counts and its chosen
// concurrency model; there is no marshalling, so the model only decides
// which later calls conflict.
#include "ComInternal.h"

#include <ole2.h>

namespace {

struct ThreadCom {
    unsigned comCount = 0;
    DWORD model = COINIT_APARTMENTTHREADED;
    unsigned oleCount = 0;
};

ThreadCom& Current() {
    thread_local ThreadCom state;
    return state;
}

constexpr DWORD kKnownFlags =
    COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;

}  // namespace

namespace platform::com {
bool ThreadJoinedCom() { return Current().comCount > 0; }
}  // namespace platform::com

extern "C" {

HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
    if (pvReserved || (dwCoInit & ~kKnownFlags)) return E_INVALIDARG;
    ThreadCom& state = Current();
    const DWORD model = dwCoInit & COINIT_APARTMENTTHREADED;
    if (state.comCount > 0) {
        if (state.model != model) return RPC_E_CHANGED_MODE;
        ++state.comCount;
        return S_FALSE;
    }
    state.model = model;
    state.comCount = 1;
    return S_OK;
}

HRESULT WINAPI CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

void WINAPI CoUninitialize() {
    ThreadCom& state = Current();
    if (state.comCount == 0) return;
    if (--state.comCount == 0) CoFreeUnusedLibraries();
}

HRESULT WINAPI OleInitialize(LPVOID pvReserved) {
    if (pvReserved) return E_INVALIDARG;
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(hr)) return hr;
    ThreadCom& state = Current();
    return state.oleCount++ == 0 ? S_OK : S_FALSE;
}

void WINAPI OleUninitialize() {
    ThreadCom& state = Current();
    if (state.oleCount == 0) return;
    --state.oleCount;
    CoUninitialize();
}

}  // extern "C"
