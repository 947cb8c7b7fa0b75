// The standard picture object: IPicture, IPictureDisp and IPersistStream
// over one GDI image.
#include "Picture.h"

#include "PropertyDispatch.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace platform::com {
namespace {

// Holds one GDI image and serves it through COM: measuring, drawing, loading and saving. An image
// comes in through the constructor or LoadBytes, which Load feeds from a stream; both end in
// Measure, whose HIMETRIC and pixel sizes the getters report and the drawing code scales by.
// Saving goes through FileBytes, which picks the kept source bytes or a fresh encoding.
// SelectPicture can put the bitmap into a caller's device context, so code that destroys or moves
// the image calls ReleaseSelection first.
constexpr LONG kPictureHimetricPerInch = 2540;
// "lt\0\0": the standard picture's stream form starts with it and the size.
constexpr uint8_t kStreamMagic[4] = {'l', 't', 0, 0};

// Rounded a * b / c in 64 bits; c is never 0 here.
LONG Scale(LONGLONG a, LONGLONG b, LONGLONG c) {
    const LONGLONG product = a * b;
    // Integer division cuts towards zero, so half the divisor's size is pushed away from zero
    // first: 32 pixels at 96 per inch give (81280 + 48) / 96 = 847, not 846. The size of c is used
    // because RenderMetafile may pass a negative divisor.
    const LONGLONG half = (c > 0 ? c : -c) / 2;
    return static_cast<LONG>(product >= 0 ? (product + half) / c : (product - half) / c);
}

// Logical pixels per inch of the screen, across and down.
std::pair<int, int> ScreenPixelsPerInch() {
    HDC screen = CreateCompatibleDC(nullptr);
    std::pair<int, int> dpi{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
    DeleteDC(screen);
    // GetDeviceCaps gives 0 when the device context could not be made. Measure divides by these
    // values, so they must stay positive.
    if (dpi.first <= 0) dpi.first = 96;
    if (dpi.second <= 0) dpi.second = 96;
    return dpi;
}

// Shared by GetIDsOfNames and Invoke. A row added here also needs its own case in Invoke's getter,
// where an id without one gets the height.
constexpr std::array<DispatchProperty, 5> kPictureProperties{{
    {DISPID_PICT_HANDLE, u"Handle", VT_I4, false},
    {DISPID_PICT_HPAL, u"hPal", VT_I4, true},
    {DISPID_PICT_TYPE, u"Type", VT_I2, false},
    {DISPID_PICT_WIDTH, u"Width", VT_I4, false},
    {DISPID_PICT_HEIGHT, u"Height", VT_I4, false},
}};

// OLE_HANDLE is 32 bits wide even in a 64-bit process. GDI and USER handles have only 32
// significant bits there, so the cut value still names the same object.
OLE_HANDLE ToOleHandle(const void* handle) { return static_cast<OLE_HANDLE>(reinterpret_cast<UINT_PTR>(handle)); }
template <class Handle>
Handle FromOleHandle(OLE_HANDLE handle) {
    return reinterpret_cast<Handle>(static_cast<UINT_PTR>(handle));
}

}  // namespace

// Each kind of image has its own call to free it, so the type must match the handle. The palette
// is not deleted, whatever `own` says. The reset at the end leaves a null handle, which makes a
// second call harmless.
void DestroyPictureImage(PictureImage& image) {
    if (image.own && image.handle != nullptr) {
        switch (image.type) {
        case PICTYPE_BITMAP:
            DeleteObject(image.handle);
            break;
        case PICTYPE_METAFILE:
            DeleteMetaFile(static_cast<HMETAFILE>(image.handle));
            break;
        case PICTYPE_ICON:
            DestroyIcon(static_cast<HICON>(image.handle));
            break;
        case PICTYPE_ENHMETAFILE:
            DeleteEnhMetaFile(static_cast<HENHMETAFILE>(image.handle));
            break;
        default:
            break;
        }
    }
    image = PictureImage{};
}

// Copies the handle, not the image: with `own` set, this object frees it, and the caller must not.
// No original bytes exist yet, so a save encodes the image until LoadBytes has run.
Picture::Picture(const PictureImage& image, bool keepOriginalFormat)
    : image_(image), keepOriginalFormat_(keepOriginalFormat) {
    Measure();
}

Picture::~Picture() {
    // GDI does not delete a bitmap that is still selected into a device context, so it has to come
    // out of there before it is destroyed.
    ReleaseSelection();
    DestroyPictureImage(image_);
}

// Bitmaps and icons are measured in pixels and converted at the end; metafiles have no pixel size
// and return early with their HIMETRIC extents. Everything is zeroed first, so an image that
// cannot be read has size 0.
void Picture::Measure() {
    himetricWidth_ = himetricHeight_ = pixelWidth_ = pixelHeight_ = 0;
    const auto [dpiX, dpiY] = ScreenPixelsPerInch();
    switch (image_.type) {
    case PICTYPE_BITMAP: {
        BITMAP bm{};
        if (GetObjectA(image_.handle, sizeof bm, &bm) != 0) {
            pixelWidth_ = bm.bmWidth;
            pixelHeight_ = bm.bmHeight;
        }
        break;
    }
    case PICTYPE_ICON: {
        ICONINFO info{};
        if (GetIconInfo(static_cast<HICON>(image_.handle), &info)) {
            BITMAP bm{};
            if (GetObjectA(info.hbmMask, sizeof bm, &bm) != 0) {
                pixelWidth_ = bm.bmWidth;
                // Without a colour bitmap the mask holds two images, one above the other: a 32 by
                // 32 monochrome icon has a 32 by 64 mask, and the height is 64 / 2 = 32.
                pixelHeight_ = info.hbmColor != nullptr ? bm.bmHeight : bm.bmHeight / 2;
            }
            // GetIconInfo makes new bitmaps for its caller, who has to delete them; each Measure
            // call would otherwise leak one or two.
            if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
        break;
    }
    case PICTYPE_METAFILE:
        himetricWidth_ = image_.metafileWidth;
        himetricHeight_ = image_.metafileHeight;
        return;
    case PICTYPE_ENHMETAFILE: {
        ENHMETAHEADER header{};
        if (GetEnhMetaFileHeader(static_cast<HENHMETAFILE>(image_.handle), sizeof header, &header) != 0) {
            // A frame from a file can span more than a LONG holds: its
            // size is taken in 64 bits and held at the LONG range.
            auto span = [](LONG from, LONG to) {
                const int64_t size = int64_t{to} - from;
                return static_cast<LONG>(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX));
            };
            himetricWidth_ = span(header.rclFrame.left, header.rclFrame.right);
            himetricHeight_ = span(header.rclFrame.top, header.rclFrame.bottom);
        }
        return;
    }
    default:
        return;
    }
    himetricWidth_ = Scale(pixelWidth_, kPictureHimetricPerInch, dpiX);
    himetricHeight_ = Scale(pixelHeight_, kPictureHimetricPerInch, dpiY);
}

// Decodes into a local image first and swaps it in only on success, so bytes that fail to decode
// leave the current picture, its original bytes and its dirty flag as they were. Empty input is
// valid and makes a PICTYPE_NONE picture.
HRESULT Picture::LoadBytes(std::span<const uint8_t> bytes, DWORD iconWidth, DWORD iconHeight, DWORD iconFlags) {
    std::span<const uint8_t> file = bytes;
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kStreamMagic, 4) == 0) {
        const uint32_t size = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 |
                              uint32_t(bytes[7]) << 24;
        // At least 8 bytes are present here, so the subtraction cannot wrap. Bytes beyond the
        // stated size are left out: a size of 100 in a 120-byte buffer takes bytes 8 to 107.
        if (size > bytes.size() - 8) return CTL_E_INVALIDPICTURE;
        file = bytes.subspan(8, size);
    }
    PictureImage image;
    if (file.empty()) {
        image.type = PICTYPE_NONE;  // what an empty picture saves
    } else {
        const HRESULT hr = DecodePictureImage(file, iconWidth, iconHeight, iconFlags, image);
        if (FAILED(hr)) return hr;
    }
    ReleaseSelection();
    DestroyPictureImage(image_);
    image_ = image;
    // Kept without the 8-byte stream prefix, because Save writes a prefix of its own and
    // SaveAsFile writes none.
    original_.assign(file.begin(), file.end());
    dirty_ = false;
    Measure();
    return S_OK;
}

// Puts the earlier bitmap back into the device context, which frees ours to be selected elsewhere
// or deleted. Without a selection it does nothing. The device context must still exist when this
// runs.
void Picture::ReleaseSelection() {
    if (selectedDC_ != nullptr) SelectObject(selectedDC_, replacedBitmap_);
    selectedDC_ = nullptr;
    replacedBitmap_ = nullptr;
}

// ---- IPicture ----

HRESULT Picture::get_Handle(OLE_HANDLE* pHandle) {
    if (pHandle == nullptr) return E_POINTER;
    *pHandle = ToOleHandle(image_.handle);
    return S_OK;
}

HRESULT Picture::get_hPal(OLE_HANDLE* phPal) {
    if (phPal == nullptr) return E_POINTER;
    *phPal = ToOleHandle(image_.palette);
    return S_OK;
}

HRESULT Picture::set_hPal(OLE_HANDLE hPal) {
    if (image_.type != PICTYPE_BITMAP) return E_FAIL;  // only a bitmap draws through a palette
    HPALETTE palette = FromOleHandle<HPALETTE>(hPal);
    // Null passes and takes the palette away; other values must name a GDI palette.
    if (palette != nullptr && GetObjectType(palette) != OBJ_PAL) return E_INVALIDARG;
    // Only the handle is stored, so the caller keeps the palette alive while the picture uses it
    // and deletes it afterwards.
    image_.palette = palette;
    dirty_ = true;
    return S_OK;
}

HRESULT Picture::get_Type(SHORT* pType) {
    if (pType == nullptr) return E_POINTER;
    *pType = image_.type;
    return S_OK;
}

HRESULT Picture::get_Width(OLE_XSIZE_HIMETRIC* pWidth) {
    if (pWidth == nullptr) return E_POINTER;
    *pWidth = himetricWidth_;
    return S_OK;
}

HRESULT Picture::get_Height(OLE_YSIZE_HIMETRIC* pHeight) {
    if (pHeight == nullptr) return E_POINTER;
    *pHeight = himetricHeight_;
    return S_OK;
}

HRESULT Picture::Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                        OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, LPCRECT /*pRcWBounds*/) {
    if (hDC == nullptr) return E_INVALIDARG;
    // The source extents become divisors in RenderMetafile, so zero has to be turned away before
    // the type is looked at. Negative extents are allowed and mean mirroring.
    if (cx == 0 || cy == 0 || cxSrc == 0 || cySrc == 0) return CTL_E_INVALIDPROPERTYVALUE;
    switch (image_.type) {
    case PICTYPE_UNINITIALIZED:
        return E_UNEXPECTED;
    case PICTYPE_NONE:
        return S_OK;
    case PICTYPE_BITMAP:
        return RenderBitmap(hDC, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc);
    case PICTYPE_ICON:
        // An icon is drawn whole: its mask and image make no source rectangle.
        return DrawIconEx(hDC, x, y, static_cast<HICON>(image_.handle), cx, cy, 0, nullptr, DI_NORMAL) ? S_OK
                                                                                                      : E_FAIL;
    default:
        return RenderMetafile(hDC, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc);
    }
}

// The HIMETRIC source rectangle counts y upwards from the picture's bottom;
// the bitmap's rows count down from its top.  A positive cySrc therefore
// names a rectangle upside down, which StretchBlt draws mirrored.
HRESULT Picture::RenderBitmap(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                              OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc) {
    // Both sizes are divisors below, and they are 0 when Measure could not read the bitmap.
    if (himetricWidth_ <= 0 || himetricHeight_ <= 0) return E_FAIL;
    const LONG left = Scale(xSrc, pixelWidth_, himetricWidth_);
    const LONG width = Scale(cxSrc, pixelWidth_, himetricWidth_);
    // For a 96 by 96 bitmap of 2540 HIMETRIC, ySrc = 2540 with cySrc = -2540 gives top 0 and
    // height 96, which is upright. ySrc = 0 with cySrc = 2540 gives top 96 and height -96, which
    // is mirrored.
    const LONG top = Scale(himetricHeight_ - ySrc, pixelHeight_, himetricHeight_);
    const LONG height = Scale(-cySrc, pixelHeight_, himetricHeight_);

    // A bitmap SelectPicture put into a device context is drawn from there.
    HDC source = selectedDC_;
    HDC memory = nullptr;
    HGDIOBJ previous = nullptr;
    // A bitmap can be in only one device context at a time, so selecting it into a second one
    // would fail. The temporary context is made only when the bitmap is in none.
    if (source == nullptr) {
        memory = CreateCompatibleDC(hdc);
        if (memory == nullptr) return E_FAIL;
        previous = SelectObject(memory, image_.handle);
        if (previous == nullptr) {
            DeleteDC(memory);
            return E_FAIL;
        }
        source = memory;
    }
    HPALETTE oldPalette = nullptr;
    if (image_.palette != nullptr) {
        oldPalette = SelectPalette(hdc, image_.palette, TRUE);
        RealizePalette(hdc);
    }
    // COLORONCOLOR drops surplus rows and columns when shrinking; the default mode would combine
    // them with AND and darken the picture. The caller's mode is put back after drawing.
    const int oldMode = SetStretchBltMode(hdc, COLORONCOLOR);
    const BOOL drawn = StretchBlt(hdc, x, y, cx, cy, source, left, top, width, height, SRCCOPY);
    if (oldMode != 0) SetStretchBltMode(hdc, oldMode);
    if (oldPalette != nullptr) SelectPalette(hdc, oldPalette, TRUE);
    if (memory != nullptr) {
        // Our bitmap must leave the temporary context, or it could not be selected or deleted
        // later.
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    return drawn ? S_OK : E_FAIL;
}

// A metafile plays into the rectangle the whole picture takes when the
// source rectangle fills (x, y, cx, cy), clipped to that destination.
HRESULT Picture::RenderMetafile(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                                OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc) {
    // Take a picture of 2000 by 1000 HIMETRIC and its right half (xSrc 1000, cxSrc 1000, ySrc
    // 1000, cySrc -1000) drawn at (10, 20) in 100 by 50. The whole picture then starts at x = 10 -
    // 100 = -90 and is 200 wide, with top 20 and height 50; clipping to x 10..110 leaves the right
    // half.
    const LONG fullLeft = x - Scale(xSrc, cx, cxSrc);
    const LONG fullWidth = Scale(himetricWidth_, cx, cxSrc);
    const LONG fullTop = y - Scale(himetricHeight_ - ySrc, cy, -cySrc);
    const LONG fullHeight = Scale(himetricHeight_, cy, -cySrc);
    const int saved = SaveDC(hdc);
    if (saved == 0) return E_FAIL;
    // cx and cy may be negative, so the edges are put in order: x = 100 with cx = -40 clips to
    // 60..100. This comes before the mapping mode changes, while x and y still count in the
    // caller's units.
    IntersectClipRect(hdc, std::min(x, x + cx), std::min(y, y + cy), std::max(x, x + cx), std::max(y, y + cy));
    BOOL played = FALSE;
    if (image_.type == PICTYPE_ENHMETAFILE) {
        const RECT frame{fullLeft, fullTop, fullLeft + fullWidth, fullTop + fullHeight};
        played = PlayEnhMetaFile(hdc, static_cast<HENHMETAFILE>(image_.handle), &frame);
    } else {
        // The metafile sets its own window; the viewport places it.
        SetMapMode(hdc, MM_ANISOTROPIC);
        SetWindowOrgEx(hdc, 0, 0, nullptr);
        // Extents are ignored in the fixed mapping modes, so MM_ANISOTROPIC has to be set first.
        // This window serves a metafile whose records set none.
        SetWindowExtEx(hdc, himetricWidth_, himetricHeight_, nullptr);
        SetViewportOrgEx(hdc, fullLeft, fullTop, nullptr);
        SetViewportExtEx(hdc, fullWidth, fullHeight, nullptr);
        played = PlayMetaFile(hdc, static_cast<HMETAFILE>(image_.handle));
    }
    // Undoes the clipping and mapping set here, and whatever state the metafile's own records left
    // in the caller's device context.
    RestoreDC(hdc, saved);
    return played ? S_OK : E_FAIL;
}

HRESULT Picture::get_CurDC(HDC* phDC) {
    if (phDC == nullptr) return E_POINTER;
    *phDC = selectedDC_;
    return S_OK;
}

// Moves the bitmap into hDCIn (NULL: out of every device context), giving
// back the bitmap the previous device context had before.
HRESULT Picture::SelectPicture(HDC hDCIn, HDC* phDCOut, OLE_HANDLE* phBmpOut) {
    if (image_.type != PICTYPE_BITMAP) return E_FAIL;
    // Read before ReleaseSelection, which clears it.
    HDC previousDC = selectedDC_;
    ReleaseSelection();
    if (hDCIn != nullptr) {
        HGDIOBJ replaced = SelectObject(hDCIn, image_.handle);
        // The old selection is already undone at this point: after a failure the bitmap is in no
        // device context and the out parameters are not written.
        if (replaced == nullptr) return E_FAIL;
        selectedDC_ = hDCIn;
        replacedBitmap_ = replaced;
    }
    if (phDCOut != nullptr) *phDCOut = previousDC;
    if (phBmpOut != nullptr) *phBmpOut = ToOleHandle(image_.handle);
    return S_OK;
}

HRESULT Picture::get_KeepOriginalFormat(BOOL* pKeep) {
    if (pKeep == nullptr) return E_POINTER;
    *pKeep = keepOriginalFormat_ ? TRUE : FALSE;
    return S_OK;
}

HRESULT Picture::put_KeepOriginalFormat(BOOL keep) {
    keepOriginalFormat_ = keep != FALSE;
    return S_OK;
}

// The image was changed through its handle: measure it again; the bytes it
// was loaded from no longer describe it.
HRESULT Picture::PictureChanged() {
    Measure();
    original_.clear();
    dirty_ = true;
    return S_OK;
}

HRESULT Picture::FileBytes(std::vector<uint8_t>& bytes) const {
    if (keepOriginalFormat_ && !original_.empty()) {
        bytes = original_;
        return S_OK;
    }
    return EncodePictureImage(image_, bytes);
}

HRESULT Picture::SaveAsFile(LPSTREAM pStream, BOOL /*fSaveMemCopy*/, LONG* pCbSize) {
    if (pStream == nullptr) return E_POINTER;
    std::vector<uint8_t> bytes;
    HRESULT hr = FileBytes(bytes);
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    hr = pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    // The count is reported even when the write failed, so the caller can see how much went out.
    if (pCbSize != nullptr) *pCbSize = static_cast<LONG>(written);
    if (FAILED(hr)) return hr;
    return written == bytes.size() ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT Picture::get_Attributes(DWORD* pDwAttr) {
    if (pDwAttr == nullptr) return E_POINTER;
    switch (image_.type) {
    case PICTYPE_ICON:
        *pDwAttr = PICTURE_TRANSPARENT;
        break;
    case PICTYPE_METAFILE:
    case PICTYPE_ENHMETAFILE:
        *pDwAttr = PICTURE_SCALABLE | PICTURE_TRANSPARENT;
        break;
    default:
        *pDwAttr = 0;
        break;
    }
    return S_OK;
}

// ---- IPictureDisp ----

HRESULT Picture::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT Picture::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT Picture::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
    return PropertyIdsOfNames(kPictureProperties, riid, rgszNames, cNames, rgDispId);
}

HRESULT Picture::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    auto get = [this](DISPID id, VARIANT& value) -> HRESULT {
        if (id == DISPID_PICT_TYPE) {
            value.vt = VT_I2;
            value.iVal = image_.type;
            return S_OK;
        }
        value.vt = VT_I4;
        switch (id) {
        case DISPID_PICT_HANDLE:
            value.lVal = static_cast<LONG>(ToOleHandle(image_.handle));
            break;
        case DISPID_PICT_HPAL:
            value.lVal = static_cast<LONG>(ToOleHandle(image_.palette));
            break;
        case DISPID_PICT_WIDTH:
            value.lVal = himetricWidth_;
            break;
        default:
            value.lVal = himetricHeight_;
            break;
        }
        return S_OK;
    };
    // The id is ignored because hPal is the only row of the table whose last field is true.
    auto put = [this](DISPID, const VARIANT& value) { return set_hPal(static_cast<OLE_HANDLE>(value.lVal)); };
    return InvokeProperty(kPictureProperties, dispIdMember, riid, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr,
                          get, put);
}

// ---- IPersistStream ----

HRESULT Picture::GetClassID(CLSID* pClassID) {
    if (pClassID == nullptr) return E_POINTER;
    *pClassID = CLSID_StdPicture;
    return S_OK;
}

// Both answers are success codes, so callers must compare with S_OK; SUCCEEDED cannot tell them
// apart.
HRESULT Picture::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

HRESULT Picture::Load(IStream* pStm) {
    if (pStm == nullptr) return E_POINTER;
    uint8_t header[8];
    ULONG read = 0;
    HRESULT hr = pStm->Read(header, sizeof header, &read);
    if (FAILED(hr)) return hr;
    if (read < sizeof header || std::memcmp(header, kStreamMagic, 4) != 0) return CTL_E_INVALIDPICTURE;
    const uint32_t size = uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16 |
                          uint32_t(header[7]) << 24;
    // LoadBytes parses the stream form itself, so the header is put in front of the data again.
    std::vector<uint8_t> bytes(header, header + sizeof header);
    std::vector<uint8_t> data;
    // ReadPictureStream takes a size of 0 as "to the end of the stream", which would swallow data
    // stored after an empty picture.
    if (size != 0) {
        hr = ReadPictureStream(pStm, size, data);
        if (FAILED(hr)) return hr;
        if (data.size() != size) return CTL_E_INVALIDPICTURE;
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    return LoadBytes(bytes, 0, 0, LP_DEFAULT);
}

HRESULT Picture::Save(IStream* pStm, BOOL fClearDirty) {
    if (pStm == nullptr) return E_POINTER;
    std::vector<uint8_t> bytes;
    // An empty picture has no file form and would fail in FileBytes; it is saved as the prefix
    // alone, with size 0, which Load accepts.
    if (image_.type != PICTYPE_NONE) {
        const HRESULT hr = FileBytes(bytes);
        if (FAILED(hr)) return hr;
    }
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    std::vector<uint8_t> record(kStreamMagic, kStreamMagic + 4);
    // Lowest byte first, as Load puts it together: 528 (0x210) is written as 10 02 00 00.
    for (int shift = 0; shift < 32; shift += 8) record.push_back(static_cast<uint8_t>(size >> shift));
    record.insert(record.end(), bytes.begin(), bytes.end());
    ULONG written = 0;
    const HRESULT hr = pStm->Write(record.data(), static_cast<ULONG>(record.size()), &written);
    if (FAILED(hr)) return hr;
    if (written != record.size()) return STG_E_MEDIUMFULL;
    if (fClearDirty) dirty_ = false;
    return S_OK;
}

HRESULT Picture::GetSizeMax(ULARGE_INTEGER* pcbSize) {
    if (pcbSize == nullptr) return E_POINTER;
    std::vector<uint8_t> bytes;
    if (image_.type != PICTYPE_NONE) {
        const HRESULT hr = FileBytes(bytes);
        if (FAILED(hr)) return hr;
    }
    // The 8 bytes are the prefix Save writes. The image is really encoded to learn its size, so
    // this costs about as much as a save.
    pcbSize->QuadPart = bytes.size() + 8;
    return S_OK;
}

}  // namespace platform::com
