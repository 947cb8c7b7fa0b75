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

// ---- Saving and loading objects through their persistence interfaces ----
struct IOleClientSite;

extern "C" {
// Writes the object's class to the storage (WriteClassStg) and has the
// object save itself there (IPersistStorage::Save).  The caller ends the
// save with IPersistStorage::SaveCompleted and commits the storage.
PLATFORM_API HRESULT WINAPI OleSave(LPPERSISTSTORAGE pPS, LPSTORAGE pStg, BOOL fSameAsLoad);
// Makes an object of the storage's class (ReadClassStg, CoCreateInstance),
// hands it the client site when it is an OLE object and one is given, has it
// load itself (IPersistStorage::Load) and answers the interface riid.
PLATFORM_API HRESULT WINAPI OleLoad(LPSTORAGE pStg, REFIID riid, IOleClientSite* pClientSite, LPVOID* ppvObj);
// Writes the object's class at the stream's seek pointer (WriteClassStm;
// CLSID_NULL for a NULL object) and has the object save itself after it.
PLATFORM_API HRESULT WINAPI OleSaveToStream(LPPERSISTSTREAM pPStm, LPSTREAM pStm);
// Reads a class from the stream, makes an object of it, has it load itself
// from what follows (IPersistStream::Load) and answers iidInterface.
PLATFORM_API HRESULT WINAPI OleLoadFromStream(LPSTREAM pStm, REFIID iidInterface, LPVOID* ppvObj);
}
