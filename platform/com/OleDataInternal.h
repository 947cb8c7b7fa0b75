// What the data transfer files of the COM library share: conversions
// between storage media and the window layer's clipboard handles, and the
// registry of drop targets.
#pragma once
#include <windows.h>
#include <ole2.h>

namespace platform::com {

// A new movable block holding a copy of hMem's bytes; NULL on failure.
HGLOBAL DuplicateGlobal(HGLOBAL hMem);

// The medium the clipboard keeps a format in: TYMED_GDI for CF_BITMAP and
// CF_PALETTE, TYMED_ENHMF for CF_ENHMETAFILE, TYMED_MFPICT for
// CF_METAFILEPICT, TYMED_HGLOBAL for every other format.
DWORD ClipboardMediumOf(CLIPFORMAT cf);
// The media a clipboard format can be read in: its own, and for memory
// formats streams and storages over the bytes as well.
DWORD ClipboardReadableMedia(CLIPFORMAT cf);

// Turns a medium into a handle for SetClipboardData: the medium's own
// handle when the receiver owns it, else a copy; streams, storages and
// files become global memory with their bytes.  The medium is released
// either way.  NULL when it cannot be converted.
HANDLE ClipboardHandleFromMedium(CLIPFORMAT cf, STGMEDIUM& medium);
// A medium the caller owns with a copy of the clipboard's handle `h` of
// format cf, in one of the media `tymed` allows.
HRESULT MediumFromClipboardHandle(CLIPFORMAT cf, HANDLE h, DWORD tymed, STGMEDIUM* medium);

// A hidden window of the calling thread, of a class registered on first
// use with `proc` as its window procedure: the owners of OLE's clipboard
// data and of a drag's mouse capture.
HWND CreateHiddenWindow(const char* className, WNDPROC proc);

// The drop target registered for a window (counted for the caller), or
// null.
IDropTarget* RegisteredDropTarget(HWND hwnd);

}  // namespace platform::com
