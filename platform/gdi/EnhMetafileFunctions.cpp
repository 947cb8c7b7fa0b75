// The enhanced-metafile functions over HENHMETAFILE handles that need no
// device context: from and to bits, the header, the description, the
// palette, copies and .emf files.
#include <platform/gdi/EnhMetafile.h>
#include <platform/text.h>
#include <winbase.h>

#include "MetafileBytes.h"
#include <platform/gdi/FileBytes.h>

namespace platform::gdi {

HENHMETAFILE InsertEnhMetafile(std::shared_ptr<const EnhMetafile> metafile) {
    return InsertGdiObjectAs<HENHMETAFILE>(std::make_shared<EnhMetafileObject>(std::move(metafile)));
}

std::shared_ptr<const EnhMetafile> LookupEnhMetafile(HENHMETAFILE handle) {
    auto object = LookupGdiObjectAs<EnhMetafileObject>(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object->Shared();
}

namespace {

HENHMETAFILE FromBytes(std::span<const BYTE> bytes) {
    auto metafile = EnhMetafile::FromBytes(bytes);
    if (!metafile) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return InsertEnhMetafile(std::move(metafile));
}

}  // namespace

}  // namespace platform::gdi

using namespace platform::gdi;

extern "C" HENHMETAFILE WINAPI SetEnhMetaFileBits(UINT nSize, const BYTE* pb) {
    if (pb == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return FromBytes(std::span<const BYTE>(pb, nSize));
}

// With a null buffer: the size of the metafile.  Otherwise the whole
// metafile is copied; a buffer too small for it fails the call.
extern "C" UINT WINAPI GetEnhMetaFileBits(HENHMETAFILE hEMF, UINT nSize, LPBYTE lpData) {
    auto mf = LookupEnhMetafile(hEMF);
    if (!mf) return 0;
    const auto bytes = mf->Bytes();
    if (lpData == nullptr) return static_cast<UINT>(bytes.size());
    if (nSize < bytes.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpData, bytes.data(), bytes.size());
    return static_cast<UINT>(bytes.size());
}

// The header structure (at most sizeof(ENHMETAHEADER), less for the shorter
// headers of older metafiles); with a buffer, as much of it as fits.
extern "C" UINT WINAPI GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT nSize, LPENHMETAHEADER lpEnhMetaHeader) {
    auto mf = LookupEnhMetafile(hemf);
    if (!mf) return 0;
    const UINT size = std::min<UINT>(mf->Header().nSize, sizeof(ENHMETAHEADER));
    if (lpEnhMetaHeader == nullptr) return size;
    const UINT copied = std::min(size, nSize);
    std::memcpy(lpEnhMetaHeader, &mf->Header(), copied);
    return copied;
}

// The description's length in characters (its terminators included), or 0
// without one; with a buffer, the characters copied (at most cchBuffer).
extern "C" UINT WINAPI GetEnhMetaFileDescriptionW(HENHMETAFILE hemf, UINT cchBuffer, LPWSTR lpDescription) {
    auto mf = LookupEnhMetafile(hemf);
    if (!mf) return GDI_ERROR;
    const std::u16string text = mf->Description();
    if (lpDescription == nullptr) return static_cast<UINT>(text.size());
    const UINT copied = std::min<UINT>(cchBuffer, static_cast<UINT>(text.size()));
    std::memcpy(lpDescription, text.data(), copied * sizeof(WCHAR));
    return copied;
}

extern "C" UINT WINAPI GetEnhMetaFileDescriptionA(HENHMETAFILE hemf, UINT cchBuffer, LPSTR lpDescription) {
    auto mf = LookupEnhMetafile(hemf);
    if (!mf) return GDI_ERROR;
    const std::string text = platform::Utf16ToAnsi(mf->Description());
    if (lpDescription == nullptr) return static_cast<UINT>(text.size());
    const UINT copied = std::min<UINT>(cchBuffer, static_cast<UINT>(text.size()));
    std::memcpy(lpDescription, text.data(), copied);
    return copied;
}

// The number of entries of the palette kept in EMR_EOF (0 without one);
// with a buffer, the entries copied (at most nNumEntries).
extern "C" UINT WINAPI GetEnhMetaFilePaletteEntries(HENHMETAFILE hemf, UINT nNumEntries,
                                                    LPPALETTEENTRY lpPaletteEntries) {
    auto mf = LookupEnhMetafile(hemf);
    if (!mf) return GDI_ERROR;
    const std::vector<PALETTEENTRY> entries = mf->Palette();
    if (lpPaletteEntries == nullptr) return static_cast<UINT>(entries.size());
    const UINT copied = std::min<UINT>(nNumEntries, static_cast<UINT>(entries.size()));
    std::memcpy(lpPaletteEntries, entries.data(), copied * sizeof(PALETTEENTRY));
    return copied;
}

// A null file name copies to memory; otherwise the metafile is written to
// the file and the returned handle names that copy.
extern "C" HENHMETAFILE WINAPI CopyEnhMetaFileA(HENHMETAFILE hEnh, LPCSTR lpFileName) {
    auto mf = LookupEnhMetafile(hEnh);
    if (!mf) return nullptr;
    if (lpFileName != nullptr && !platform::gdi::WriteFileBytes(lpFileName, mf->Bytes())) return nullptr;
    return InsertEnhMetafile(std::move(mf));
}

extern "C" HENHMETAFILE WINAPI GetEnhMetaFileA(LPCSTR lpName) {
    std::vector<BYTE> bytes;
    if (!platform::gdi::ReadFileBytes(lpName, bytes)) return nullptr;
    return FromBytes(bytes);
}

extern "C" BOOL WINAPI DeleteEnhMetaFile(HENHMETAFILE hmf) {
    if (!LookupGdiObjectAs<EnhMetafileObject>(hmf)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    RemoveGdiObject(hmf);
    return TRUE;
}
