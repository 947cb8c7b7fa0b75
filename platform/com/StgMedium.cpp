// Storage media: ReleaseStgMedium, CopyStgMedium, and the conversions of
// media to and from the clipboard's handles.
#include "ComInternal.h"
#include "OleDataInternal.h"

#include <platform/gdi/metafile_types.h>

#include <cstring>
#include <vector>

namespace platform::com {
namespace {

// Reads a whole stream from its start.
bool ReadWholeStream(IStream* stream, std::vector<BYTE>& bytes) {
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return false;
    if (stat.cbSize.QuadPart > 0x7FFFFFFF) return false;
    LARGE_INTEGER zero{};
    if (FAILED(stream->Seek(zero, STREAM_SEEK_SET, nullptr))) return false;
    bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG read = 0;
    if (!bytes.empty() && FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read))) return false;
    bytes.resize(read);
    return true;
}

HGLOBAL GlobalFromBytes(const void* data, size_t size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size == 0 ? 1 : size);
    if (!h) return nullptr;
    if (size != 0) {
        void* p = GlobalLock(h);
        std::memcpy(p, data, size);
        GlobalUnlock(h);
    }
    return h;
}

// The bytes of a compound file holding a copy of the storage.
HGLOBAL GlobalFromStorage(IStorage* source) {
    ILockBytes* bytes = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, FALSE, &bytes))) return nullptr;
    IStorage* copy = nullptr;
    HGLOBAL result = nullptr;
    if (SUCCEEDED(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                               &copy))) {
        if (SUCCEEDED(source->CopyTo(0, nullptr, nullptr, copy)) && SUCCEEDED(copy->Commit(STGC_DEFAULT)))
            GetHGlobalFromILockBytes(bytes, &result);
        copy->Release();
    }
    bytes->Release();
    if (!result) return nullptr;
    return result;
}

// A storage over a copy of compound-file bytes in global memory.
HRESULT StorageFromGlobal(HGLOBAL h, IStorage** storage) {
    HGLOBAL copy = DuplicateGlobal(h);
    if (!copy) return E_OUTOFMEMORY;
    ILockBytes* bytes = nullptr;
    HRESULT hr = CreateILockBytesOnHGlobal(copy, TRUE, &bytes);
    if (FAILED(hr)) {
        GlobalFree(copy);
        return hr;
    }
    hr = StgIsStorageILockBytes(bytes);
    if (hr == S_OK)
        hr = StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, storage);
    else
        hr = DV_E_FORMATETC;  // the bytes are no compound file
    bytes->Release();
    return hr;
}

HRESULT StreamFromGlobal(HGLOBAL h, IStream** stream) {
    HGLOBAL copy = DuplicateGlobal(h);
    if (!copy) return E_OUTOFMEMORY;
    HRESULT hr = CreateStreamOnHGlobal(copy, TRUE, stream);
    if (FAILED(hr)) GlobalFree(copy);
    return hr;
}

std::string NarrowPath(LPCOLESTR name) {
    const int n = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string path(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, name, -1, path.data(), n, nullptr, nullptr);
    path.resize(static_cast<size_t>(n - 1));
    return path;
}

HGLOBAL GlobalFromFile(LPCOLESTR name) {
    HANDLE file = CreateFileA(NarrowPath(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    std::vector<BYTE> bytes;
    BYTE buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    CloseHandle(file);
    return GlobalFromBytes(bytes.data(), bytes.size());
}

HPALETTE CopyPalette(HPALETTE source) {
    const UINT count = GetPaletteEntries(source, 0, 0, nullptr);
    if (count == 0) return nullptr;
    std::vector<BYTE> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(count);
    GetPaletteEntries(source, 0, count, log->palPalEntry);
    return CreatePalette(log);
}

HGDIOBJ CopyGdiObject(HGDIOBJ h) {
    switch (GetObjectType(h)) {
    case OBJ_BITMAP:
        return CopyImage(h, IMAGE_BITMAP, 0, 0, 0);
    case OBJ_PAL:
        return CopyPalette(static_cast<HPALETTE>(h));
    default:
        return nullptr;
    }
}

HGLOBAL CopyMetafilePict(HGLOBAL h) {
    const auto* source = static_cast<const METAFILEPICT*>(GlobalLock(h));
    if (!source) return nullptr;
    METAFILEPICT picture = *source;
    GlobalUnlock(h);
    picture.hMF = CopyMetaFileA(picture.hMF, nullptr);
    if (!picture.hMF) return nullptr;
    HGLOBAL copy = GlobalFromBytes(&picture, sizeof picture);
    if (!copy) DeleteMetaFile(picture.hMF);
    return copy;
}

// The handle of a medium that holds one (the memory and picture media).
HANDLE HandleOf(const STGMEDIUM& medium) {
    switch (medium.tymed) {
    case TYMED_HGLOBAL: return medium.hGlobal;
    case TYMED_GDI: return medium.hBitmap;
    case TYMED_ENHMF: return medium.hEnhMetaFile;
    case TYMED_MFPICT: return medium.hMetaFilePict;
    default: return nullptr;
    }
}

}  // namespace

HGLOBAL DuplicateGlobal(HGLOBAL hMem) {
    if (!hMem) return nullptr;
    const SIZE_T size = GlobalSize(hMem);
    const void* p = GlobalLock(hMem);
    if (!p && size != 0) return nullptr;
    HGLOBAL copy = GlobalFromBytes(p, size);
    GlobalUnlock(hMem);
    return copy;
}

DWORD ClipboardMediumOf(CLIPFORMAT cf) {
    switch (cf) {
    case CF_BITMAP:
    case CF_PALETTE: return TYMED_GDI;
    case CF_ENHMETAFILE: return TYMED_ENHMF;
    case CF_METAFILEPICT: return TYMED_MFPICT;
    default: return TYMED_HGLOBAL;
    }
}

DWORD ClipboardReadableMedia(CLIPFORMAT cf) {
    const DWORD own = ClipboardMediumOf(cf);
    return own == TYMED_HGLOBAL ? (TYMED_HGLOBAL | TYMED_ISTREAM | TYMED_ISTORAGE) : own;
}

HANDLE ClipboardHandleFromMedium(CLIPFORMAT cf, STGMEDIUM& medium) {
    const DWORD wanted = ClipboardMediumOf(cf);
    HANDLE result = nullptr;
    if (medium.tymed == wanted) {
        if (medium.pUnkForRelease == nullptr) {
            result = HandleOf(medium);
            medium.tymed = TYMED_NULL;  // handed to the clipboard
        } else {
            STGMEDIUM copy{};
            if (SUCCEEDED(CopyStgMedium(&medium, &copy))) result = HandleOf(copy);
        }
    } else if (wanted == TYMED_HGLOBAL) {
        std::vector<BYTE> bytes;
        if (medium.tymed == TYMED_ISTREAM && medium.pstm && ReadWholeStream(medium.pstm, bytes))
            result = GlobalFromBytes(bytes.data(), bytes.size());
        else if (medium.tymed == TYMED_ISTORAGE && medium.pstg)
            result = GlobalFromStorage(medium.pstg);
        else if (medium.tymed == TYMED_FILE && medium.lpszFileName)
            result = GlobalFromFile(medium.lpszFileName);
    }
    ReleaseStgMedium(&medium);
    return result;
}

HRESULT MediumFromClipboardHandle(CLIPFORMAT cf, HANDLE h, DWORD tymed, STGMEDIUM* medium) {
    const DWORD own = ClipboardMediumOf(cf);
    *medium = STGMEDIUM{};
    if (tymed & own) {
        STGMEDIUM view{};
        view.tymed = own;
        switch (own) {
        case TYMED_HGLOBAL: view.hGlobal = h; break;
        case TYMED_GDI: view.hBitmap = static_cast<HBITMAP>(h); break;
        case TYMED_ENHMF: view.hEnhMetaFile = static_cast<HENHMETAFILE>(h); break;
        default: view.hMetaFilePict = h; break;
        }
        return CopyStgMedium(&view, medium);
    }
    if (own != TYMED_HGLOBAL) return DV_E_TYMED;
    if (tymed & TYMED_ISTREAM) {
        HRESULT hr = StreamFromGlobal(h, &medium->pstm);
        if (SUCCEEDED(hr)) medium->tymed = TYMED_ISTREAM;
        return hr;
    }
    if (tymed & TYMED_ISTORAGE) {
        HRESULT hr = StorageFromGlobal(h, &medium->pstg);
        if (SUCCEEDED(hr)) medium->tymed = TYMED_ISTORAGE;
        return hr;
    }
    return DV_E_TYMED;
}

}  // namespace platform::com

using namespace platform::com;

extern "C" void WINAPI ReleaseStgMedium(LPSTGMEDIUM pmedium) {
    if (!pmedium) return;
    IUnknown* owner = pmedium->pUnkForRelease;
    switch (pmedium->tymed) {
    case TYMED_HGLOBAL:
        if (!owner && pmedium->hGlobal) GlobalFree(pmedium->hGlobal);
        break;
    case TYMED_GDI:
        if (!owner && pmedium->hBitmap) DeleteObject(pmedium->hBitmap);
        break;
    case TYMED_ENHMF:
        if (!owner && pmedium->hEnhMetaFile) DeleteEnhMetaFile(pmedium->hEnhMetaFile);
        break;
    case TYMED_MFPICT:
        if (!owner && pmedium->hMetaFilePict) {
            if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(pmedium->hMetaFilePict))) {
                if (picture->hMF) DeleteMetaFile(picture->hMF);
                GlobalUnlock(pmedium->hMetaFilePict);
            }
            GlobalFree(pmedium->hMetaFilePict);
        }
        break;
    case TYMED_FILE:
        if (pmedium->lpszFileName) {
            if (!owner) DeleteFileA(NarrowPath(pmedium->lpszFileName).c_str());
            CoTaskMemFree(pmedium->lpszFileName);
        }
        break;
    case TYMED_ISTREAM:
        if (pmedium->pstm) pmedium->pstm->Release();
        break;
    case TYMED_ISTORAGE:
        if (pmedium->pstg) pmedium->pstg->Release();
        break;
    default:
        break;
    }
    if (owner) owner->Release();
    *pmedium = STGMEDIUM{};
}

extern "C" HRESULT WINAPI CopyStgMedium(const STGMEDIUM* pcstgmedSrc, STGMEDIUM* pstgmedDest) {
    if (!pcstgmedSrc || !pstgmedDest) return E_INVALIDARG;
    STGMEDIUM copy{};
    copy.tymed = pcstgmedSrc->tymed;
    switch (pcstgmedSrc->tymed) {
    case TYMED_NULL:
        break;
    case TYMED_HGLOBAL:
        copy.hGlobal = DuplicateGlobal(pcstgmedSrc->hGlobal);
        if (!copy.hGlobal) return E_OUTOFMEMORY;
        break;
    case TYMED_GDI:
        copy.hBitmap = static_cast<HBITMAP>(CopyGdiObject(pcstgmedSrc->hBitmap));
        if (!copy.hBitmap) return DV_E_STGMEDIUM;
        break;
    case TYMED_ENHMF:
        copy.hEnhMetaFile = CopyEnhMetaFileA(pcstgmedSrc->hEnhMetaFile, nullptr);
        if (!copy.hEnhMetaFile) return DV_E_STGMEDIUM;
        break;
    case TYMED_MFPICT:
        copy.hMetaFilePict = CopyMetafilePict(pcstgmedSrc->hMetaFilePict);
        if (!copy.hMetaFilePict) return DV_E_STGMEDIUM;
        break;
    case TYMED_FILE: {
        if (!pcstgmedSrc->lpszFileName) return DV_E_STGMEDIUM;
        copy.lpszFileName = TaskMemString(pcstgmedSrc->lpszFileName);
        if (!copy.lpszFileName) return E_OUTOFMEMORY;
        break;
    }
    case TYMED_ISTREAM: {
        if (!pcstgmedSrc->pstm) return DV_E_STGMEDIUM;
        std::vector<BYTE> bytes;
        if (!ReadWholeStream(pcstgmedSrc->pstm, bytes)) return STG_E_READFAULT;
        HGLOBAL h = GlobalFromBytes(bytes.data(), bytes.size());
        if (!h) return E_OUTOFMEMORY;
        HRESULT hr = CreateStreamOnHGlobal(h, TRUE, &copy.pstm);
        if (FAILED(hr)) {
            GlobalFree(h);
            return hr;
        }
        ULARGE_INTEGER size{};
        size.QuadPart = bytes.size();
        copy.pstm->SetSize(size);
        break;
    }
    case TYMED_ISTORAGE: {
        if (!pcstgmedSrc->pstg) return DV_E_STGMEDIUM;
        HGLOBAL h = GlobalFromStorage(pcstgmedSrc->pstg);
        if (!h) return STG_E_READFAULT;
        HRESULT hr = StorageFromGlobal(h, &copy.pstg);
        GlobalFree(h);
        if (FAILED(hr)) return hr;
        break;
    }
    default:
        return DV_E_TYMED;
    }
    *pstgmedDest = copy;
    return S_OK;
}
