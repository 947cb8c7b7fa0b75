// OleCreatePictureIndirect, OleLoadPicture and OleLoadPictureEx.
#include "Picture.h"

#include <windows.h>

#include <algorithm>

namespace platform::com {

// Streams larger than this are not pictures this layer will hold.
constexpr size_t kMaxPictureBytes = size_t(1) << 28;

HRESULT ReadPictureStream(IStream* stream, ULONG size, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const size_t wanted = size != 0 ? size : kMaxPictureBytes;
    uint8_t chunk[64 * 1024];
    while (bytes.size() < wanted) {
        const ULONG ask = static_cast<ULONG>(std::min(sizeof chunk, wanted - bytes.size()));
        ULONG read = 0;
        const HRESULT hr = stream->Read(chunk, ask, &read);
        if (FAILED(hr)) return hr;
        bytes.insert(bytes.end(), chunk, chunk + read);
        if (read < ask) break;
    }
    return S_OK;
}

namespace {

HRESULT Answer(Picture* picture, REFIID riid, LPVOID* result) {
    const HRESULT hr = picture->QueryInterface(riid, result);
    picture->Release();
    return hr;
}

HRESULT LoadPicture(LPSTREAM stream, LONG size, BOOL runMode, REFIID riid, DWORD cx, DWORD cy, DWORD flags,
                    LPVOID* result) {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    if (stream == nullptr || size < 0) return E_INVALIDARG;
    std::vector<uint8_t> bytes;
    HRESULT hr = ReadPictureStream(stream, static_cast<ULONG>(size), bytes);
    if (FAILED(hr)) return hr;
    if (bytes.empty()) return CTL_E_INVALIDPICTURE;
    auto* picture = new Picture(PictureImage{}, runMode == FALSE);
    hr = picture->LoadBytes(bytes, cx, cy, flags);
    if (FAILED(hr)) {
        picture->Release();
        return hr;
    }
    return Answer(picture, riid, result);
}

// Whether the handle names an object of the kind the picture type needs.
bool HandleFits(const PICTDESC& desc) {
    switch (desc.picType) {
    case PICTYPE_BITMAP:
        return GetObjectType(desc.bmp.hbitmap) == OBJ_BITMAP &&
               (desc.bmp.hpal == nullptr || GetObjectType(desc.bmp.hpal) == OBJ_PAL);
    case PICTYPE_METAFILE:
        return GetObjectType(desc.wmf.hmeta) == OBJ_METAFILE;
    case PICTYPE_ICON: {
        ICONINFO info{};
        if (!GetIconInfo(desc.icon.hicon, &info)) return false;
        if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        return true;
    }
    case PICTYPE_ENHMETAFILE:
        return GetObjectType(desc.emf.hemf) == OBJ_ENHMETAFILE;
    default:
        return true;
    }
}

}  // namespace
}  // namespace platform::com

using namespace platform::com;

extern "C" HRESULT WINAPI OleCreatePictureIndirect(LPPICTDESC lpPictDesc, REFIID riid, BOOL fOwn,
                                                   LPVOID* lplpvObj) {
    if (lplpvObj == nullptr) return E_POINTER;
    *lplpvObj = nullptr;
    PictureImage image;
    if (lpPictDesc != nullptr) {
        if (lpPictDesc->cbSizeofstruct != sizeof(PICTDESC)) return E_INVALIDARG;
        const auto type = static_cast<SHORT>(lpPictDesc->picType);
        if (type < PICTYPE_UNINITIALIZED || type > PICTYPE_ENHMETAFILE) return E_INVALIDARG;
        if (!HandleFits(*lpPictDesc)) return E_INVALIDARG;
        image.type = type;
        image.own = fOwn != FALSE;
        switch (type) {
        case PICTYPE_BITMAP:
            image.handle = lpPictDesc->bmp.hbitmap;
            image.palette = lpPictDesc->bmp.hpal;
            break;
        case PICTYPE_METAFILE:
            if (lpPictDesc->wmf.xExt <= 0 || lpPictDesc->wmf.yExt <= 0) return E_INVALIDARG;
            image.handle = lpPictDesc->wmf.hmeta;
            image.metafileWidth = lpPictDesc->wmf.xExt;
            image.metafileHeight = lpPictDesc->wmf.yExt;
            break;
        case PICTYPE_ICON:
            image.handle = lpPictDesc->icon.hicon;
            break;
        case PICTYPE_ENHMETAFILE:
            image.handle = lpPictDesc->emf.hemf;
            break;
        default:
            image.own = false;
            break;
        }
    }
    return Answer(new Picture(image, false), riid, lplpvObj);
}

extern "C" HRESULT WINAPI OleLoadPicture(LPSTREAM lpstream, LONG lSize, BOOL fRunmode, REFIID riid,
                                         LPVOID* lplpvObj) {
    return LoadPicture(lpstream, lSize, fRunmode, riid, 0, 0, LP_DEFAULT, lplpvObj);
}

extern "C" HRESULT WINAPI OleLoadPictureEx(LPSTREAM lpstream, LONG lSize, BOOL fRunmode, REFIID riid,
                                           DWORD xSizeDesired, DWORD ySizeDesired, DWORD dwFlags,
                                           LPVOID* lplpvObj) {
    return LoadPicture(lpstream, lSize, fRunmode, riid, xSizeDesired, ySizeDesired, dwFlags, lplpvObj);
}
