// The byte array under a compound file on disk (StgCreateDocfile,
// StgOpenStorage): a file handle opened with the access and share modes that
// the STGM flags ask for.
#pragma once
#include <objidl.h>

namespace platform::com {

enum class FileDisposition { OpenExisting, CreateNew, CreateAlways };

// Opens `path` for the access and sharing in `stgmMode`.  Errors are the
// storage codes of the file system's (STG_E_FILENOTFOUND,
// STG_E_SHAREVIOLATION, STG_E_FILEALREADYEXISTS, ...).
HRESULT OpenLockBytesOnFile(const WCHAR* path, DWORD stgmMode, FileDisposition disposition, ILockBytes** out);

// The storage error for the calling thread's last file-system error.
HRESULT StorageErrorFromLastError();

}  // namespace platform::com
