// CImage: a bitmap (a DIB section when made by Create or Load) with file
// loading and saving, pixel access, a reference-counted memory DC and the
// blits that draw it.  Files are read and written by the layer's own
// codecs: PNG (with alpha), JPEG, BMP and GIF load; PNG, JPEG and BMP save.
// Streams (IStream) are read and written the same way.
#pragma once
#include <atlstr.h>
#include <guiddef.h>
#include <objidl.h>
#include <windows.h>

#include <platform/export.h>

#include <cstdint>
#include <vector>

// The image-format identifiers Save takes, with their documented values.
namespace Gdiplus {
inline constexpr GUID ImageFormatBMP = {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatJPEG = {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatPNG = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
inline constexpr GUID ImageFormatGIF = {0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}  // namespace Gdiplus

class PLATFORM_API CImage {
public:
    static constexpr DWORD createAlphaChannel = 0x01;
    enum DIBOrientation { DIBOR_DEFAULT, DIBOR_BOTTOMUP, DIBOR_TOPDOWN };

    CImage() noexcept;
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    operator HBITMAP() const { return m_hBitmap; }

    // Takes ownership of a bitmap (the image must be null); Detach gives it
    // back.  eOrientation says how a DIB section's rows are stored when
    // the bitmap cannot tell (the layer's bitmaps always can).
    void Attach(HBITMAP hBitmap, DIBOrientation eOrientation = DIBOR_DEFAULT) noexcept;
    HBITMAP Detach() noexcept;

    // A DIB section of nWidth x |nHeight| at nBPP (1, 4, 8, 16, 24, 32);
    // a negative height makes it top-down.  createAlphaChannel (32 bpp
    // only) marks the fourth byte as alpha.  Indexed images start with the
    // standard colour table of their depth.
    BOOL Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags = 0) noexcept;
    void Destroy() noexcept;

    // PNG, JPEG, BMP and GIF files; E_FAIL when the file cannot be read or
    // decoded.  Images with alpha become 32-bpp with premultiplied colour,
    // as AlphaBlend (and so Draw) takes it.
    HRESULT Load(LPCTSTR pszFileName) noexcept;
    // The format from guidFileType, or from the file's extension when it is
    // GUID_NULL.  E_FAIL for an unknown or unsupported format (GIF is
    // read but not written) or when the file cannot be written.
    HRESULT Save(LPCTSTR pszFileName, REFGUID guidFileType = GUID_NULL) const noexcept;
    // The same from the stream's current position to its end, and to the
    // stream at its current position; a stream has no extension, so Save
    // needs the format's identifier (E_FAIL for GUID_NULL).
    HRESULT Load(IStream* pStream) noexcept;
    HRESULT Save(IStream* pStream, REFGUID guidFileType) const noexcept;
    // A bitmap resource of the module, as a DIB section.
    void LoadFromResource(HINSTANCE hInstance, LPCTSTR pszResourceName) noexcept;
    void LoadFromResource(HINSTANCE hInstance, UINT nIDResource) noexcept;

    // The quality (0-100) JPEG files are saved at; 90 unless set.  This
    // layer's own addition: the platform's CImage saves at a fixed quality.
    void SetJpegQuality(int nQuality) noexcept { m_nJpegQuality = nQuality < 0 ? 0 : nQuality > 100 ? 100 : nQuality; }
    int GetJpegQuality() const noexcept { return m_nJpegQuality; }

    // A memory DC with the bitmap selected; each GetDC needs a ReleaseDC,
    // and the DC is deleted when the last one is released.
    HDC GetDC() const noexcept;
    void ReleaseDC() const noexcept;

    // Draws with AlphaBlend when the image has an alpha channel, with
    // TransparentBlt when it has a transparent colour, else by StretchBlt.
    BOOL Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc, int nSrcWidth,
              int nSrcHeight) const noexcept;
    BOOL Draw(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc) const noexcept;
    BOOL Draw(HDC hDestDC, int xDest, int yDest) const noexcept;
    BOOL Draw(HDC hDestDC, const POINT& pointDest) const noexcept;
    BOOL Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight) const noexcept;
    BOOL Draw(HDC hDestDC, const RECT& rectDest) const noexcept;

    BOOL BitBlt(HDC hDestDC, int xDest, int yDest, DWORD dwROP = SRCCOPY) const noexcept;
    BOOL BitBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                DWORD dwROP = SRCCOPY) const noexcept;
    BOOL BitBlt(HDC hDestDC, const POINT& pointDest, DWORD dwROP = SRCCOPY) const noexcept;
    BOOL BitBlt(HDC hDestDC, const RECT& rectDest, const POINT& pointSrc, DWORD dwROP = SRCCOPY) const noexcept;

    BOOL StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                    DWORD dwROP = SRCCOPY) const noexcept;
    BOOL StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, DWORD dwROP = SRCCOPY) const noexcept;
    BOOL StretchBlt(HDC hDestDC, const RECT& rectDest, DWORD dwROP = SRCCOPY) const noexcept;
    BOOL StretchBlt(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc, DWORD dwROP = SRCCOPY) const noexcept;

    BOOL AlphaBlend(HDC hDestDC, int xDest, int yDest, BYTE bSrcAlpha = 0xff,
                    BYTE bBlendOp = AC_SRC_OVER) const noexcept;
    BOOL AlphaBlend(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, BYTE bSrcAlpha = 0xff, BYTE bBlendOp = AC_SRC_OVER) const noexcept;
    BOOL AlphaBlend(HDC hDestDC, const POINT& pointDest, BYTE bSrcAlpha = 0xff,
                    BYTE bBlendOp = AC_SRC_OVER) const noexcept;
    BOOL AlphaBlend(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc, BYTE bSrcAlpha = 0xff,
                    BYTE bBlendOp = AC_SRC_OVER) const noexcept;

    // crTransparent CLR_INVALID takes the image's transparent colour.
    BOOL TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                        UINT crTransparent = CLR_INVALID) const noexcept;
    BOOL TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                        int nSrcWidth, int nSrcHeight, UINT crTransparent = CLR_INVALID) const noexcept;
    BOOL TransparentBlt(HDC hDestDC, const RECT& rectDest, UINT crTransparent = CLR_INVALID) const noexcept;
    BOOL TransparentBlt(HDC hDestDC, const RECT& rectDest, const RECT& rectSrc,
                        UINT crTransparent = CLR_INVALID) const noexcept;

    BOOL MaskBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                 HBITMAP hbmMask, int xMask, int yMask, DWORD dwROP = SRCCOPY) const noexcept;
    BOOL MaskBlt(HDC hDestDC, const RECT& rectDest, const POINT& pointSrc, HBITMAP hbmMask, const POINT& pointMask,
                 DWORD dwROP = SRCCOPY) const noexcept;
    BOOL MaskBlt(HDC hDestDC, int xDest, int yDest, HBITMAP hbmMask, DWORD dwROP = SRCCOPY) const noexcept;
    BOOL MaskBlt(HDC hDestDC, const POINT& pointDest, HBITMAP hbmMask, DWORD dwROP = SRCCOPY) const noexcept;

    int GetWidth() const noexcept { return m_nWidth; }
    int GetHeight() const noexcept { return m_nHeight; }
    int GetBPP() const noexcept { return m_nBPP; }
    // Bytes from one row to the next below it: negative for bottom-up DIBs.
    int GetPitch() const noexcept { return m_nPitch; }
    // The first byte of the top row.
    void* GetBits() noexcept { return m_pBits; }
    const void* GetBits() const noexcept { return m_pBits; }
    void* GetPixelAddress(int x, int y) noexcept;
    const void* GetPixelAddress(int x, int y) const noexcept;
    COLORREF GetPixel(int x, int y) const noexcept;
    void SetPixel(int x, int y, COLORREF color) noexcept;
    void SetPixelRGB(int x, int y, BYTE r, BYTE g, BYTE b) noexcept;
    void SetPixelIndexed(int x, int y, int iIndex) noexcept;

    void GetColorTable(UINT iFirstColor, UINT nColors, RGBQUAD* prgbColors) const noexcept;
    void SetColorTable(UINT iFirstColor, UINT nColors, const RGBQUAD* prgbColors) noexcept;
    int GetMaxColorTableEntries() const noexcept;

    bool IsDIBSection() const noexcept { return m_bIsDIBSection; }
    bool IsIndexed() const noexcept { return m_nBPP > 0 && m_nBPP <= 8; }
    bool IsNull() const noexcept { return m_hBitmap == nullptr; }
    static BOOL IsTransparencySupported() noexcept { return TRUE; }
    void SetHasAlphaChannel(bool bHasAlphaChannel) noexcept { m_bHasAlphaChannel = bHasAlphaChannel; }

    // The colour-table index of the transparent colour, -1 for none.
    LONG GetTransparentColor() const noexcept { return m_iTransparentColor; }
    LONG SetTransparentColor(LONG iTransparentColor) noexcept;

private:
    HRESULT LoadBytes(const std::vector<uint8_t>& data) noexcept;
    // Encodes the image as the codecs' format `format` (an internal value).
    HRESULT EncodeAs(int format, std::vector<uint8_t>& data) const noexcept;
    void UpdateFromBitmap(DIBOrientation eOrientation) noexcept;
    COLORREF TransparentRgb() const noexcept;

    HBITMAP m_hBitmap = nullptr;
    void* m_pBits = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nPitch = 0;
    int m_nBPP = 0;
    bool m_bIsDIBSection = false;
    bool m_bHasAlphaChannel = false;
    LONG m_iTransparentColor = -1;
    int m_nJpegQuality = 90;
    mutable HDC m_hDC = nullptr;
    mutable int m_nDCRefCount = 0;
    mutable HBITMAP m_hOldBitmap = nullptr;
};
