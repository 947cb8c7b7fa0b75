// The library's image: a DIB section loaded from a bitmap, JPEG or PNG
// resource (or copied from an image list) and drawn with one colour left
// out, stretched, as a nine-grid or tiled.  Transparency works through a
// monochrome mask and three raster operations, on every display depth.
#pragma once
#include <uisupport/DibSection.h>
#include <uisupport/WindowsResource.h>

#include <afxcmn.h>

class CTransparentDIBSection : public CObject {
public:
    // transparentColour values with a meaning of their own.
    static constexpr COLORREF NoTransparency = static_cast<COLORREF>(-1);
    static constexpr COLORREF TopLeftPixel = static_cast<COLORREF>(-2);

    // Decoders LoadFromResource may be told to use.
    enum Kind { KindFromType = 0, KindBitmap = 1, KindJPEG = 2, KindPNG = 3 };

    // The mask of one drawing call: a monochrome bitmap of the image's size
    // in its own memory DC, 1 where a pixel is transparent.  Empty when the
    // image has no transparent colour.
    class CMask {
    public:
        CMask() = default;
        ~CMask();
        CMask(CMask&& other) noexcept;
        CMask& operator=(CMask&& other) noexcept;
        CMask(const CMask&) = delete;
        CMask& operator=(const CMask&) = delete;

        BOOL IsEmpty() const { return m_hDC == nullptr; }
        HDC GetSafeHdc() const { return m_hDC; }

    private:
        friend class CTransparentDIBSection;
        void Free();

        HDC m_hDC = nullptr;
        HBITMAP m_hBitmap = nullptr;
        HGDIOBJ m_hPrevious = nullptr;
    };

    CTransparentDIBSection() = default;
    ~CTransparentDIBSection() override;

    // Stores the transparent colour, then decodes the resource by kind
    // (KindFromType: "PNG", "JPEG" or RT_BITMAP by the reference's type).
    // A type without a decoder keeps the image as it was; a resource that
    // is missing or does not decode leaves the image empty.
    void LoadFromResource(const CWindowsResource& resource, COLORREF transparentColour, int kind);
    // A copy of one image of the list, replacing the bitmap; pDC is unused.
    void LoadFromImageList(CDC* pDC, CImageList* pImageList, int nIndex);
    void SetTransparentColor(COLORREF colour) { m_crTransparent = colour; }
    COLORREF GetTransparentColor() const { return m_crTransparent; }

    CSize GetSize() const { return m_dib.GetSize(); }
    COLORREF GetPixel(int x, int y) { return m_dib.GetPixel(x, y); }
    BOOL IsEmpty() const { return m_dib.IsEmpty(); }
    BOOL Attach(HBITMAP hBitmap) { return m_dib.Attach(hBitmap); }
    HBITMAP Detach() { return m_dib.Detach(); }

    // The ghost flag makes every other opaque pixel transparent, in a
    // checkerboard; it changes nothing on an image without transparency.
    BOOL Draw(CDC* pDC, const CRect& dst, BOOL bGhost = FALSE);
    BOOL StretchDraw(CDC* pDC, const CRect& dst, const CRect& src, BOOL bGhost = FALSE);
    // Corners at their own size; edges and centre tiled between them.
    void DrawNineGrid(CDC* pDC, const CRect& dst, BOOL bGhost = FALSE);
    // The image repeated from the area's top-left corner, the last column
    // and row clipped.
    BOOL DrawTiled(CDC* pDC, const CRect& area, BOOL bGhost = FALSE);

    BOOL BltTransparent(CDC* pDC, const CRect& dst, const CRect& src, const CMask& mask);
    CMask CreateMaskBitmap(BOOL bGhost);

private:
    // Repeats the src part of the image over cell, each tile clipped to
    // the cell.  Nine-grid cells go row by row and skip tiles the DC does
    // not show; plain tiling goes column by column.
    void TileCell(CDC* pDC, const CRect& cell, const CRect& src, const CMask& mask, bool bNineGridCell);

    CDibSection m_dib;
    COLORREF m_crTransparent = NoTransparency;
};

