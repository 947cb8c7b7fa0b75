// OLE over COM: OleInitialize and OleUninitialize, with the COM and
// automation declarations every OLE program includes.
#pragma once
#include <objbase.h>
#include <oleauto.h>

extern "C" {
// CoInitializeEx(COINIT_APARTMENTTHREADED) plus OLE's own count: S_OK on the
// thread's first call, S_FALSE after; RPC_E_CHANGED_MODE on a thread that
// joined COM multithreaded.
PLATFORM_API HRESULT WINAPI OleInitialize(LPVOID pvReserved);
// Balances one OleInitialize (and its CoInitialize).
PLATFORM_API void WINAPI OleUninitialize();
}
