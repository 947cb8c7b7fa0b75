// Fuzz target over the COM picture readers and the OLE 1 stream form.  The
// first byte says what the rest is:
//   0  a picture file (BMP, PNG, JPEG, GIF, icon, enhanced or placeable
//      metafile, or the standard "lt" form) loaded with OleLoadPicture;
//   1  the same with OleLoadPictureEx, at an icon size and with flags the
//      byte's upper bits give;
//   2  a stream as OleSaveToStream writes it (a class, then what the object
//      saved), loaded with OleLoadFromStream into a standard picture;
//   3  an embedded object in the OLE 1 stream form, converted into a
//      storage with OleConvertOLESTREAMToIStorage.
// A picture that loads is measured, drawn into a memory DC, saved with
// SaveAsFile and loaded again; a storage that converts goes back to the
// OLE 1 form and in again.  Everything lives in global memory: nothing
// reaches the disk.  Fresh objects are made for every input.
#include <olectl.h>
#include <ole2.h>
#include <windows.h>

#include "../../../tools/fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace picture_fuzz {

using platform::fuzz::Check;

template <class Interface>
struct Held {
    Interface* p = nullptr;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (p) p->Release();
    }
};

// A stream on global memory holding the bytes, at its start.
IStream* StreamOf(const uint8_t* data, size_t size) {
    IStream* stream = nullptr;
    Check(CreateStreamOnHGlobal(nullptr, TRUE, &stream) == S_OK, "a memory stream");
    ULONG written = 0;
    if (size) Check(stream->Write(data, static_cast<ULONG>(size), &written) == S_OK, "the stream written");
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return stream;
}

std::vector<uint8_t> BytesOf(IStream* stream) {
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    if (!bytes.empty()) stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    bytes.resize(read);
    return bytes;
}

// Draws the picture into a small 32-bit memory DC, the way a container does.
void Draw(IPicture* picture) {
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 32;
    info.bmiHeader.biHeight = -32;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    Check(target != nullptr, "a target bitmap");
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target);
    picture->Render(dc, 0, 0, 32, 32, 0, height, width, -height, nullptr);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
}

// Measures, draws and saves a loaded picture; what it saves loads again.
void Exercise(IPicture* picture) {
    SHORT type = 0;
    Check(picture->get_Type(&type) == S_OK, "a picture has a type");
    OLE_HANDLE handle = 0;
    picture->get_Handle(&handle);
    Check(type == PICTYPE_NONE || handle != 0, "a loaded picture has a handle");
    Draw(picture);

    Held<IStream> saved;
    saved.p = StreamOf(nullptr, 0);
    LONG size = 0;
    if (FAILED(picture->SaveAsFile(saved.p, TRUE, &size))) return;
    const std::vector<uint8_t> file = BytesOf(saved.p);
    Check(file.size() == static_cast<size_t>(size), "SaveAsFile counts what it wrote");
    if (file.empty()) return;
    Held<IStream> again;
    again.p = StreamOf(file.data(), file.size());
    Held<IPicture> reloaded;
    Check(OleLoadPicture(again.p, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&reloaded.p)) == S_OK,
          "a saved picture loads again");
    SHORT reloadedType = 0;
    reloaded.p->get_Type(&reloadedType);
    Check(reloadedType == type, "a saved picture loads as its type");
}

void LoadPicture(const uint8_t* data, size_t size, uint8_t param, bool extended) {
    Held<IStream> stream;
    stream.p = StreamOf(data, size);
    // The size the caller gives: the whole stream (0) or a count from the input.
    const LONG given = (param & 1) ? static_cast<LONG>(size / 2 + (param >> 1)) : 0;
    const BOOL runMode = (param & 2) ? TRUE : FALSE;
    Held<IPicture> picture;
    HRESULT hr;
    if (extended) {
        const DWORD cx = ((param >> 2) & 7) * 8, cy = cx;
        const DWORD flags = (param & 0x20) ? LP_MONOCHROME : LP_DEFAULT;
        hr = OleLoadPictureEx(stream.p, given, runMode, IID_IPicture, cx, cy, flags,
                              reinterpret_cast<void**>(&picture.p));
    } else {
        hr = OleLoadPicture(stream.p, given, runMode, IID_IPicture, reinterpret_cast<void**>(&picture.p));
    }
    Check(SUCCEEDED(hr) == (picture.p != nullptr), "a picture exactly when the load succeeds");
    if (picture.p) Exercise(picture.p);
}

// The standard picture class, made for OleLoadFromStream as its in-process
// server would make it: an empty picture that loads what the stream holds.
class PictureFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        return OleCreatePictureIndirect(nullptr, riid, TRUE, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

void LoadFromStream(const uint8_t* data, size_t size) {
    Check(SUCCEEDED(CoInitialize(nullptr)), "COM initialised");
    PictureFactory factory;
    DWORD cookie = 0;
    Check(CoRegisterClassObject(CLSID_StdPicture, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie) ==
              S_OK,
          "the picture class registered");
    Held<IStream> stream;
    stream.p = StreamOf(data, size);
    Held<IPicture> picture;
    const HRESULT hr = OleLoadFromStream(stream.p, IID_IPicture, reinterpret_cast<void**>(&picture.p));
    Check(SUCCEEDED(hr) == (picture.p != nullptr), "an object exactly when the load succeeds");
    if (picture.p) {
        Exercise(picture.p);
        // Saved the same way, it loads again.
        Held<IPersistStream> persist;
        if (picture.p->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist.p)) == S_OK) {
            Held<IStream> saved;
            saved.p = StreamOf(nullptr, 0);
            if (OleSaveToStream(persist.p, saved.p) == S_OK) {
                LARGE_INTEGER zero{};
                saved.p->Seek(zero, STREAM_SEEK_SET, nullptr);
                Held<IPicture> again;
                Check(OleLoadFromStream(saved.p, IID_IPicture, reinterpret_cast<void**>(&again.p)) == S_OK,
                      "a picture saved to a stream loads again");
            }
        }
    }
    Check(CoRevokeClassObject(cookie) == S_OK, "the picture class revoked");
    CoUninitialize();
}

// An OLE 1 stream over a byte vector.
struct VectorOleStream : OLESTREAM {
    std::vector<uint8_t> bytes;
    size_t readAt = 0;

    VectorOleStream() { lpstbl = &table; }
    static DWORD CALLBACK Get(LPOLESTREAM self, void* data, DWORD size) {
        auto* s = static_cast<VectorOleStream*>(self);
        const size_t n = std::min<size_t>(size, s->bytes.size() - s->readAt);
        if (n) std::memcpy(data, s->bytes.data() + s->readAt, n);
        s->readAt += n;
        return static_cast<DWORD>(n);
    }
    static DWORD CALLBACK Put(LPOLESTREAM self, const void* data, DWORD size) {
        auto* s = static_cast<VectorOleStream*>(self);
        const auto* p = static_cast<const uint8_t*>(data);
        s->bytes.insert(s->bytes.end(), p, p + size);
        return size;
    }
    OLESTREAMVTBL table{Get, Put};
};

IStorage* MemoryStorage() {
    Held<ILockBytes> bytes;
    Check(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes.p) == S_OK, "memory bytes");
    IStorage* storage = nullptr;
    Check(StgCreateDocfileOnILockBytes(bytes.p, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage) ==
              S_OK,
          "a memory storage");
    return storage;
}

void ConvertOle1(const uint8_t* data, size_t size) {
    VectorOleStream in;
    in.bytes.assign(data, data + size);
    Held<IStorage> storage;
    storage.p = MemoryStorage();
    if (FAILED(OleConvertOLESTREAMToIStorage(&in, storage.p, nullptr))) return;
    VectorOleStream out;
    if (FAILED(OleConvertIStorageToOLESTREAM(storage.p, &out))) return;
    Held<IStorage> again;
    again.p = MemoryStorage();
    Check(SUCCEEDED(OleConvertOLESTREAMToIStorage(&out, again.p, nullptr)),
          "the OLE 1 form of a converted storage converts again");
}

}  // namespace picture_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace picture_fuzz;
    if (size < 1 || size > (1 << 20)) return 0;
    const uint8_t kind = data[0] % 4;
    const uint8_t param = static_cast<uint8_t>(data[0] / 4);
    ++data, --size;
    switch (kind) {
    case 0: LoadPicture(data, size, param, false); break;
    case 1: LoadPicture(data, size, param, true); break;
    case 2: LoadFromStream(data, size); break;
    default: ConvertOle1(data, size); break;
    }
    return 0;
}
