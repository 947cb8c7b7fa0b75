// OLE over COM: OleInitialize and OleUninitialize, with the COM and
// automation declarations every OLE program includes; storage media, the
// OLE clipboard and drag and drop.
#pragma once
#include <objbase.h>
#include <oleauto.h>
#include <oleidl.h>

extern "C" {
// CoInitializeEx(COINIT_APARTMENTTHREADED) plus OLE's own count: S_OK on the
// thread's first call, S_FALSE after; RPC_E_CHANGED_MODE on a thread that
// joined COM multithreaded.
PLATFORM_API HRESULT WINAPI OleInitialize(LPVOID pvReserved);
// Balances one OleInitialize (and its CoInitialize).
PLATFORM_API void WINAPI OleUninitialize();

// Frees a storage medium the way its pUnkForRelease says (see STGMEDIUM)
// and leaves it TYMED_NULL.
PLATFORM_API void WINAPI ReleaseStgMedium(LPSTGMEDIUM pmedium);
// A copy of a medium that the receiver owns (pUnkForRelease NULL):
// memory, streams, storages and pictures are duplicated, a file's name
// copied.  DV_E_TYMED for a medium it does not know.
PLATFORM_API HRESULT WINAPI CopyStgMedium(const STGMEDIUM* pcstgmedSrc, STGMEDIUM* pstgmedDest);
// An enumerator over a copy of `cfmtetc` formats.
PLATFORM_API HRESULT WINAPI CreateFormatEnumerator(UINT cfmtetc, FORMATETC* rgfmtetc,
                                                   IEnumFORMATETC** ppenumfmtetc);

// The OLE clipboard.  OleSetClipboard offers every format the object
// enumerates for DATADIR_GET on the window layer's clipboard with delayed
// rendering, owned by a hidden window of the thread that renders on
// WM_RENDERFORMAT by asking the object; NULL empties the clipboard.
// CLIPBRD_E_CANT_OPEN when another thread holds the clipboard open;
// CO_E_NOTINITIALIZED on a thread without OleInitialize.
PLATFORM_API HRESULT WINAPI OleSetClipboard(LPDATAOBJECT pDataObj);
// A data object over whatever the clipboard holds now, from this process
// or any other; each GetData reads the clipboard.
PLATFORM_API HRESULT WINAPI OleGetClipboard(LPDATAOBJECT* ppDataObj);
// Renders every format of the object OleSetClipboard placed, so that the
// data stays after the object goes, and releases the object.
PLATFORM_API HRESULT WINAPI OleFlushClipboard();
// S_OK when pDataObj is the object this thread placed on the clipboard
// and still there; S_FALSE otherwise.
PLATFORM_API HRESULT WINAPI OleIsCurrentClipboard(LPDATAOBJECT pDataObj);

// Drag and drop.  A window accepts drops once a target is registered for
// it (DRAGDROP_E_INVALIDHWND for a handle that is no window,
// DRAGDROP_E_ALREADYREGISTERED when it has one); RevokeDragDrop answers
// DRAGDROP_E_NOTREGISTERED when it has none.
PLATFORM_API HRESULT WINAPI RegisterDragDrop(HWND hwnd, LPDROPTARGET pDropTarget);
PLATFORM_API HRESULT WINAPI RevokeDragDrop(HWND hwnd);
// The modal drag loop: the mouse is captured and followed until the source
// says drop or cancel; the targets under the pointer are told of it.
// DRAGDROP_S_DROP with *pdwEffect the effect the target took (NONE when
// it refused), DRAGDROP_S_CANCEL with NONE; E_INVALIDARG for a missing
// argument, E_UNEXPECTED while a drag is running on the thread.  With the
// headless display, a drag that no input follows for a second is
// cancelled, as the layer's other modal loops end.
PLATFORM_API HRESULT WINAPI DoDragDrop(LPDATAOBJECT pDataObj, LPDROPSOURCE pDropSource, DWORD dwOKEffects,
                                       LPDWORD pdwEffect);
}

#ifndef CLIPBRD_E_CANT_OPEN
#define CLIPBRD_E_CANT_OPEN ((HRESULT)0x800401D0L)
#define CLIPBRD_E_CANT_EMPTY ((HRESULT)0x800401D1L)
#define CLIPBRD_E_CANT_SET ((HRESULT)0x800401D2L)
#define CLIPBRD_E_BAD_DATA ((HRESULT)0x800401D3L)
#define CLIPBRD_E_CANT_CLOSE ((HRESULT)0x800401D4L)
#endif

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
