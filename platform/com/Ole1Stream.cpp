// OleConvertIStorageToOLESTREAM and OleConvertOLESTREAMToIStorage: an
// embedded object's storage in the OLE 1 stream form and back.
//
// The form: the OLE version (0x00000501), the format (2: embedded), three
// length-prefixed strings (class, topic, item; the length counts the
// terminating zero, 0 for none), the native data's size and bytes, and a
// presentation object (version, format 0: none).  An OLE 2 object's native
// data is its whole storage as a compound file.
#include <coml2api.h>
#include <ole2.h>

#include <platform/text.h>

#include <cstring>
#include <string>
#include <vector>

#include "ComInternal.h"

namespace {

// Written twice, at the head of the object and again before its presentation.
constexpr DWORD kOle1Version = 0x00000501;
constexpr DWORD kOle1Embedded = 2;
constexpr DWORD kOle1NoPresentation = 0;
constexpr DWORD kOle1StaticPresentation = 3;
constexpr DWORD kOle1StandardPresentation = 5;
// Bounds a length read from the stream before memory is allocated for it.
constexpr DWORD kOle1StringLimit = 0x10000;
// One gibibyte, applied to the native data in both directions and to skipped presentation data. It
// also keeps the sizes within a DWORD.
constexpr DWORD kOle1NativeLimit = 0x40000000;

// The callback returns the number of bytes it took, and anything short of the full size is a
// failure. With nothing to write it is not called at all.
bool Ole1Put(LPOLESTREAM stream, const void* data, DWORD size) {
    return size == 0 || stream->lpstbl->Put(stream, data, size) == size;
}
// Lowest byte first whatever the machine's own order: 0x00000501 goes out as 01 05 00 00.
bool Ole1PutWord(LPOLESTREAM stream, DWORD value) {
    unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                              static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return Ole1Put(stream, bytes, 4);
}
// "abc" is written as length 4 and the bytes a, b, c, 0. An empty string is the zero length alone,
// with no terminator after it.
bool Ole1PutString(LPOLESTREAM stream, const std::string& text) {
    if (text.empty()) return Ole1PutWord(stream, 0);
    return Ole1PutWord(stream, static_cast<DWORD>(text.size() + 1)) &&
           Ole1Put(stream, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

bool Ole1Get(LPOLESTREAM stream, void* data, DWORD size) {
    return size == 0 || stream->lpstbl->Get(stream, data, size) == size;
}
bool Ole1GetWord(LPOLESTREAM stream, DWORD* value) {
    unsigned char bytes[4];
    if (!Ole1Get(stream, bytes, 4)) return false;
    *value = bytes[0] | (DWORD{bytes[1]} << 8) | (DWORD{bytes[2]} << 16) | (DWORD{bytes[3]} << 24);
    return true;
}
// 0 read, else the error.
HRESULT Ole1GetString(LPOLESTREAM stream, std::string* text) {
    DWORD length = 0;
    if (!Ole1GetWord(stream, &length)) return CONVERT10_E_OLESTREAM_GET;
    // Tested before the vector is sized, so a damaged length cannot ask for gigabytes.
    if (length > kOle1StringLimit) return CONVERT10_E_OLESTREAM_FMT;
    text->clear();
    if (length == 0) return S_OK;
    std::vector<char> bytes(length);
    if (!Ole1Get(stream, bytes.data(), length)) return CONVERT10_E_OLESTREAM_GET;
    // Ends at the first zero byte, or after `length` bytes when the text has no terminator, so the
    // read never leaves the buffer.
    text->assign(bytes.data(), strnlen(bytes.data(), length));
    return S_OK;
}

// The class name of a storage's class: its ProgID, else its CLSID text.
std::string Ole1ClassName(REFCLSID clsid) {
    // The braced text serves both as the registry key and as the fallback name.
    // OleConvertOLESTREAMToIStorage can read either form back.
    const std::string key = platform::com::GuidKeyText(clsid);
    if (auto progId = platform::com::ReadClassesRootString("CLSID\\" + key + "\\ProgID", nullptr))
        if (!progId->empty()) return *progId;
    return key;
}

// A storage over a new byte array in global memory.
HRESULT Ole1MemoryStorage(ILockBytes** bytes, IStorage** storage, bool create) {
    // TRUE ties the global memory to the byte array, so releasing the array frees it.
    HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, bytes);
    if (FAILED(hr)) return hr;
    // The caller that means to fill the array itself stops here, and `*storage` is left untouched.
    if (!create) return S_OK;
    hr = StgCreateDocfileOnILockBytes(*bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage);
    if (FAILED(hr)) {
        (*bytes)->Release();
        *bytes = nullptr;
    }
    return hr;
}

}  // namespace

extern "C" HRESULT WINAPI OleConvertIStorageToOLESTREAM(LPSTORAGE pstg, LPOLESTREAM lpolestream) {
    if (!pstg || !lpolestream || !lpolestream->lpstbl || !lpolestream->lpstbl->Put) return E_INVALIDARG;
    CLSID clsid = CLSID_NULL;
    HRESULT hr = ReadClassStg(pstg, &clsid);
    if (FAILED(hr)) return hr;

    // The storage copied into a compound file in memory, whose bytes are
    // the native data.
    ILockBytes* bytes = nullptr;
    IStorage* copy = nullptr;
    hr = Ole1MemoryStorage(&bytes, &copy, true);
    if (FAILED(hr)) return hr;
    hr = pstg->CopyTo(0, nullptr, nullptr, copy);
    // The commit puts the copied contents into the byte array; reading `bytes` before it could
    // miss part of the compound file.
    if (SUCCEEDED(hr)) hr = copy->Commit(STGC_DEFAULT);
    copy->Release();
    std::vector<unsigned char> native;
    if (SUCCEEDED(hr)) {
        STATSTG stat{};
        hr = bytes->Stat(&stat, STATFLAG_NONAME);
        // Checked before the resize, and it makes the later casts to ULONG and DWORD lossless.
        if (SUCCEEDED(hr) && stat.cbSize.QuadPart > kOle1NativeLimit) hr = STG_E_MEDIUMFULL;
        if (SUCCEEDED(hr)) {
            native.resize(static_cast<size_t>(stat.cbSize.QuadPart));
            ULONG read = 0;
            ULARGE_INTEGER at{};
            hr = bytes->ReadAt(at, native.data(), static_cast<ULONG>(native.size()), &read);
            // A short read would put a truncated compound file into the stream, so it counts as an
            // error although ReadAt succeeded.
            if (SUCCEEDED(hr) && read != native.size()) hr = STG_E_READFAULT;
        }
    }
    // `native` now has its own copy of the data. The array is released before the error test, so
    // both outcomes free it.
    bytes->Release();
    if (FAILED(hr)) return hr;

    // The order of the calls is the stream's layout, and && stops at the first one that fails.
    // Storage errors have returned by now and so write nothing, but a failed Put can leave a
    // partial object behind.
    const bool written = Ole1PutWord(lpolestream, kOle1Version) && Ole1PutWord(lpolestream, kOle1Embedded) &&
                         Ole1PutString(lpolestream, Ole1ClassName(clsid)) && Ole1PutString(lpolestream, "") &&
                         Ole1PutString(lpolestream, "") &&
                         Ole1PutWord(lpolestream, static_cast<DWORD>(native.size())) &&
                         Ole1Put(lpolestream, native.data(), static_cast<DWORD>(native.size())) &&
                         Ole1PutWord(lpolestream, kOle1Version) && Ole1PutWord(lpolestream, kOle1NoPresentation);
    return written ? S_OK : CONVERT10_E_OLESTREAM_PUT;
}

extern "C" HRESULT WINAPI OleConvertOLESTREAMToIStorage(LPOLESTREAM lpolestream, LPSTORAGE pstg,
                                                        const DVTARGETDEVICE*) {
    if (!pstg || !lpolestream || !lpolestream->lpstbl || !lpolestream->lpstbl->Get) return E_INVALIDARG;
    DWORD version = 0, format = 0;
    if (!Ole1GetWord(lpolestream, &version) || !Ole1GetWord(lpolestream, &format))
        return CONVERT10_E_OLESTREAM_GET;
    // Linked and static objects are refused here, before anything is written to `pstg`.
    if (format != kOle1Embedded) return CONVERT10_E_OLESTREAM_FMT;
    std::string className, topic, item;
    HRESULT hr = Ole1GetString(lpolestream, &className);
    // Topic and item go unused, but must be read to bring the stream to the size of the native
    // data.
    if (SUCCEEDED(hr)) hr = Ole1GetString(lpolestream, &topic);
    if (SUCCEEDED(hr)) hr = Ole1GetString(lpolestream, &item);
    if (FAILED(hr)) return hr;
    DWORD size = 0;
    if (!Ole1GetWord(lpolestream, &size)) return CONVERT10_E_OLESTREAM_GET;
    if (size > kOle1NativeLimit) return CONVERT10_E_OLESTREAM_FMT;
    std::vector<unsigned char> native(size);
    if (!Ole1Get(lpolestream, native.data(), size)) return CONVERT10_E_OLESTREAM_GET;

    ILockBytes* bytes = nullptr;
    IStorage* unused = nullptr;
    // Only the byte array is wanted: the native data itself may be the compound file, so none is
    // created.
    hr = Ole1MemoryStorage(&bytes, &unused, false);
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    if (size) hr = bytes->WriteAt(ULARGE_INTEGER{}, native.data(), size, &written);
    // The data decides the route, not the class name: a compound file is opened and copied into
    // `pstg`, and other bytes go into a stream of their own.
    if (SUCCEEDED(hr) && StgIsStorageILockBytes(bytes) == S_OK) {
        IStorage* source = nullptr;
        hr = StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &source);
        if (SUCCEEDED(hr)) {
            hr = source->CopyTo(0, nullptr, nullptr, pstg);
            source->Release();
        }
    } else if (SUCCEEDED(hr)) {
        // OLE 1 native data: kept as it came, under the class it names.
        CLSID clsid = CLSID_NULL;
        // The name may be a ProgID or braced CLSID text, so the two lookups are tried in turn. If
        // both fail, the conversion fails before the stream is created.
        std::u16string wide = platform::AnsiToUtf16(className);
        if (FAILED(CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(wide.c_str()), &clsid)))
            hr = CLSIDFromString(reinterpret_cast<LPCOLESTR>(wide.c_str()), &clsid);
        if (SUCCEEDED(hr)) hr = WriteClassStg(pstg, clsid);
        IStream* stream = nullptr;
        if (SUCCEEDED(hr))
            hr = pstg->CreateStream(u"\x01Ole10Native", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                    &stream);
        if (SUCCEEDED(hr)) {
            // The stream starts with the data's size, lowest byte first, so it is four bytes
            // longer than the data: 300 bytes are stored after 2C 01 00 00.
            unsigned char length[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                       static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
            hr = stream->Write(length, 4, nullptr);
            if (SUCCEEDED(hr)) hr = stream->Write(native.data(), size, nullptr);
            stream->Release();
        }
    }
    bytes->Release();
    if (FAILED(hr)) return hr;

    // The presentation that follows is read over.
    DWORD presentationVersion = 0, presentation = 0;
    // The storage is complete by now, so a stream that ends early here still counts as converted.
    if (!Ole1GetWord(lpolestream, &presentationVersion) || !Ole1GetWord(lpolestream, &presentation))
        return S_OK;
    // These two formats carry a name, width, height and sized data, which are read to move the
    // stream past them. For other values, kOle1NoPresentation among them, reading stops after the
    // format word.
    if (presentation == kOle1StaticPresentation || presentation == kOle1StandardPresentation) {
        std::string name;
        DWORD width = 0, height = 0, length = 0;
        if (FAILED(Ole1GetString(lpolestream, &name)) || !Ole1GetWord(lpolestream, &width) ||
            !Ole1GetWord(lpolestream, &height) || !Ole1GetWord(lpolestream, &length) || length > kOle1NativeLimit)
            return S_OK;
        std::vector<unsigned char> skipped(length);
        // The result is ignored, because the bytes are thrown away and the storage no longer
        // depends on the stream.
        Ole1Get(lpolestream, skipped.data(), length);
    }
    return S_OK;
}
