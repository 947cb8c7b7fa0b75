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

// ---- Embedded objects: creation, drawing and the OLE 1 stream form ----

// What a new object caches for its container to draw (OleCreate and
// OleCreateFromFile).  Objects of in-process servers draw themselves, so
// every option makes the same object; OLERENDER_FORMAT requires a format.
typedef enum tagOLERENDER {
    OLERENDER_NONE = 0,
    OLERENDER_DRAW = 1,
    OLERENDER_FORMAT = 2,
    OLERENDER_ASIS = 3
} OLERENDER;
typedef OLERENDER* LPOLERENDER;

// The errors of the OLE 1 stream conversions.
#define CONVERT10_E_OLESTREAM_GET ((HRESULT)0x800401C0L)
#define CONVERT10_E_OLESTREAM_PUT ((HRESULT)0x800401C1L)
#define CONVERT10_E_OLESTREAM_FMT ((HRESULT)0x800401C2L)
#define CONVERT10_E_OLESTREAM_BITMAP_TO_DIB ((HRESULT)0x800401C3L)
#define CONVERT10_E_STG_FMT ((HRESULT)0x800401C4L)
#define CONVERT10_E_STG_NO_STD_STREAM ((HRESULT)0x800401C5L)
#define CONVERT10_E_STG_DIB_TO_BITMAP ((HRESULT)0x800401C6L)

// An OLE 1 stream: the caller's get and put operations, each answering the
// number of bytes it moved.
struct _OLESTREAM;
typedef struct _OLESTREAMVTBL {
    DWORD(CALLBACK* Get)(struct _OLESTREAM* lpoleStr, void* pv, DWORD cb);
    DWORD(CALLBACK* Put)(struct _OLESTREAM* lpoleStr, const void* pv, DWORD cb);
} OLESTREAMVTBL, *LPOLESTREAMVTBL;
typedef struct _OLESTREAM {
    LPOLESTREAMVTBL lpstbl;
} OLESTREAM, *LPOLESTREAM;

extern "C" {
// A new object of the class (an in-process server or handler), initialised
// on the storage (IPersistStorage::InitNew), told its client site, and
// answered as riid.  REGDB_E_CLASSNOTREG for an unknown class,
// CO_E_SERVER_EXEC_FAILURE for a class that only a server in another
// process implements, E_INVALIDARG for OLERENDER_FORMAT without a format.
PLATFORM_API HRESULT WINAPI OleCreate(REFCLSID rclsid, REFIID riid, DWORD renderopt, LPFORMATETC pFormatEtc,
                                      LPOLECLIENTSITE pClientSite, LPSTORAGE pStg, LPVOID* ppvObj);
// The same, with the new object then loading the file (IPersistFile::Load,
// read-only).  An object that cannot load files answers E_NOINTERFACE;
// CLSID_NULL is refused with REGDB_E_CLASSNOTREG (the layer does not guess
// a class from the file's contents).
PLATFORM_API HRESULT WINAPI OleCreateFromFile(REFCLSID rclsid, LPCOLESTR lpszFileName, REFIID riid, DWORD renderopt,
                                              LPFORMATETC lpFormatEtc, LPOLECLIENTSITE pClientSite, LPSTORAGE pStg,
                                              LPVOID* ppvObj);
// Draws the object's aspect into the rectangle (logical units of the device
// context) through its IViewObject; E_NOINTERFACE when it has none,
// VIEW_E_DRAW when drawing failed.
PLATFORM_API HRESULT WINAPI OleDraw(LPUNKNOWN pUnk, DWORD dwAspect, HDC hdcDraw, LPCRECT lprcBounds);

// The OLE 1 form of an embedded object's storage: the header (version
// 0x0501, format 2 "embedded"), the class name (the class's ProgID, else its
// CLSID text), empty topic and item names, and as native data the whole
// storage as a compound file; no presentation follows.
PLATFORM_API HRESULT WINAPI OleConvertIStorageToOLESTREAM(LPSTORAGE pstg, LPOLESTREAM lpolestream);
// The reverse: an OLE 1 embedded object whose native data is a compound
// file becomes the contents of the storage; other native data is kept in
// the stream "\1Ole10Native" (its length first) under the class the class
// name gives.  A presentation after the native data is read over.
PLATFORM_API HRESULT WINAPI OleConvertOLESTREAMToIStorage(LPOLESTREAM lpolestream, LPSTORAGE pstg,
                                                          const DVTARGETDEVICE* ptd);
}
