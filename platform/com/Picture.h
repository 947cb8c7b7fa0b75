// The standard picture object behind OleCreatePictureIndirect and
// OleLoadPicture: one GDI image (bitmap, icon, Windows or enhanced
// metafile), its HIMETRIC size, the bytes it was loaded from, and its
// IPicture, IPictureDisp and IPersistStream.
#pragma once
#include <olectl.h>
#include <platform/com/ComObject.h>

#include <cstdint>
#include <span>
#include <vector>

namespace platform::com {

// The image a picture holds.  `handle` is an HBITMAP, HMETAFILE, HICON or
// HENHMETAFILE as `type` says; `own` says whether the picture destroys it.
struct PictureImage {
    SHORT type = PICTYPE_UNINITIALIZED;
    HANDLE handle = nullptr;
    HPALETTE palette = nullptr;
    // A Windows metafile's extents in HIMETRIC (the others measure themselves).
    LONG metafileWidth = 0;
    LONG metafileHeight = 0;
    bool own = false;
};

// Destroys the image's handle when the picture owns it.
void DestroyPictureImage(PictureImage& image);

// The image in a file's bytes (see OleLoadPicture): S_OK, or
// CTL_E_INVALIDPICTURE for data that is damaged or of no known format.  The
// image made is owned.  iconWidth/iconHeight/iconFlags choose among an icon
// file's images (0: the system icon size; LP_* flags).
HRESULT DecodePictureImage(std::span<const uint8_t> bytes, DWORD iconWidth, DWORD iconHeight, DWORD iconFlags,
                           PictureImage& image);

// The image as a file of its own kind: .bmp for a bitmap, .ico (one 32-bit
// PNG image) for an icon, the records of an enhanced metafile, a placeable
// Windows metafile.  E_FAIL for a picture without an image.
HRESULT EncodePictureImage(const PictureImage& image, std::vector<uint8_t>& bytes);

class Picture final : public ComObject<IPicture, IPictureDisp, IPersistStream> {
public:
    Picture(const PictureImage& image, bool keepOriginalFormat);

    // Replaces the image with what the bytes hold (bare file bytes or the
    // stream form "lt\0\0", size, bytes); the bytes are kept as the original.
    HRESULT LoadBytes(std::span<const uint8_t> bytes, DWORD iconWidth, DWORD iconHeight, DWORD iconFlags);

    // IPicture
    HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* pHandle) override;
    HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* phPal) override;
    HRESULT STDMETHODCALLTYPE get_Type(SHORT* pType) override;
    HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* pWidth) override;
    HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* pHeight) override;
    HRESULT STDMETHODCALLTYPE Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                                     OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                                     LPCRECT pRcWBounds) override;
    HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE hPal) override;
    HRESULT STDMETHODCALLTYPE get_CurDC(HDC* phDC) override;
    HRESULT STDMETHODCALLTYPE SelectPicture(HDC hDCIn, HDC* phDCOut, OLE_HANDLE* phBmpOut) override;
    HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* pKeep) override;
    HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) override;
    HRESULT STDMETHODCALLTYPE PictureChanged() override;
    HRESULT STDMETHODCALLTYPE SaveAsFile(LPSTREAM pStream, BOOL fSaveMemCopy, LONG* pCbSize) override;
    HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* pDwAttr) override;

    // IDispatch (IPictureDisp)
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                     UINT* puArgErr) override;

    // IPersistStream
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClassID) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(IStream* pStm) override;
    HRESULT STDMETHODCALLTYPE Save(IStream* pStm, BOOL fClearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* pcbSize) override;

private:
    ~Picture() override;

    void Measure();
    void ReleaseSelection();
    // The bytes SaveAsFile writes: the original when it is kept, else the
    // image's own file form.
    HRESULT FileBytes(std::vector<uint8_t>& bytes) const;
    HRESULT RenderBitmap(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                         OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc);
    HRESULT RenderMetafile(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                           OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc);

    PictureImage image_;
    // The size in HIMETRIC and, for bitmaps and icons, in pixels.
    LONG himetricWidth_ = 0;
    LONG himetricHeight_ = 0;
    LONG pixelWidth_ = 0;
    LONG pixelHeight_ = 0;
    bool keepOriginalFormat_ = false;
    std::vector<uint8_t> original_;
    bool dirty_ = false;
    // The device context SelectPicture put the bitmap in, and the bitmap
    // it took the place of there.
    HDC selectedDC_ = nullptr;
    HGDIOBJ replacedBitmap_ = nullptr;
};

// Reads lSize bytes of the stream (0: up to its end).
HRESULT ReadPictureStream(IStream* stream, ULONG size, std::vector<uint8_t>& bytes);

}  // namespace platform::com
