// Structured storage functions: compound files on disk and on byte arrays,
// byte arrays over global memory, and the class records that storages and
// streams carry.
//
// Compound files are written in format version 3 (512-byte sectors); files of
// versions 3 and 4 (4096-byte sectors) are read.  A damaged file is refused
// with STG_E_FILEALREADYEXISTS (not a compound file), STG_E_INVALIDHEADER or
// STG_E_DOCFILECORRUPT.
#pragma once
#include <objidl.h>

extern "C" {
// A byte array over a movable global memory block; a new empty block when
// hGlobal is NULL.  With fDeleteOnRelease the block is freed when the byte
// array is released.
PLATFORM_API HRESULT WINAPI CreateILockBytesOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPLOCKBYTES* pplkbyt);
// The block under a byte array made by CreateILockBytesOnHGlobal.
PLATFORM_API HRESULT WINAPI GetHGlobalFromILockBytes(LPLOCKBYTES plkbyt, HGLOBAL* phglobal);

// A new compound file.  A NULL name makes a temporary file that is deleted
// when the storage is released.
PLATFORM_API HRESULT WINAPI StgCreateDocfile(const WCHAR* pwcsName, DWORD grfMode, DWORD reserved,
                                             IStorage** ppstgOpen);
PLATFORM_API HRESULT WINAPI StgCreateDocfileOnILockBytes(ILockBytes* plkbyt, DWORD grfMode, DWORD reserved,
                                                         IStorage** ppstgOpen);
PLATFORM_API HRESULT WINAPI StgOpenStorage(const WCHAR* pwcsName, IStorage* pstgPriority, DWORD grfMode,
                                           SNB snbExclude, DWORD reserved, IStorage** ppstgOpen);
PLATFORM_API HRESULT WINAPI StgOpenStorageOnILockBytes(ILockBytes* plkbyt, IStorage* pstgPriority, DWORD grfMode,
                                                       SNB snbExclude, DWORD reserved, IStorage** ppstgOpen);
// S_OK when the file or byte array starts with a compound file header,
// S_FALSE when it does not.
PLATFORM_API HRESULT WINAPI StgIsStorageFile(const WCHAR* pwcsName);
PLATFORM_API HRESULT WINAPI StgIsStorageILockBytes(ILockBytes* plkbyt);

// The class of a storage (its directory entry) and of a stream (the 16
// bytes at the stream's seek pointer).
PLATFORM_API HRESULT WINAPI ReadClassStg(IStorage* pStg, CLSID* pclsid);
PLATFORM_API HRESULT WINAPI WriteClassStg(IStorage* pStg, REFCLSID rclsid);
PLATFORM_API HRESULT WINAPI ReadClassStm(IStream* pStm, CLSID* pclsid);
PLATFORM_API HRESULT WINAPI WriteClassStm(IStream* pStm, REFCLSID rclsid);

}
