#include "TransparentDIBSection.h"

#include "Stream.h"

#include <atlimage.h>

#include <algorithm>
#include <utility>

namespace {

// The decoder a reference's type asks for; KindFromType when none fits.
int KindOfType(LPCSTR lpszType) {
    if (IS_INTRESOURCE(lpszType))
        return lpszType == RT_BITMAP ? CTransparentDIBSection::KindBitmap : CTransparentDIBSection::KindFromType;
    if (_stricmp(lpszType, "PNG") == 0) return CTransparentDIBSection::KindPNG;
    if (_stricmp(lpszType, "JPEG") == 0) return CTransparentDIBSection::KindJPEG;
    return CTransparentDIBSection::KindFromType;
}

// The 8 x 8 checkerboard of the ghosted look, two bytes a row.
constexpr BYTE kGhostPattern[16] = {0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55,
                                    0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55};

// Cell sizes of a nine-grid along one side: a third, half the rest, and
// what remains (10 gives 3, 3, 4).
void SplitInThree(int length, int cells[3]) {
    cells[0] = length / 3;
    cells[1] = (length - cells[0]) / 2;
    cells[2] = length - cells[0] - cells[1];
}

}  // namespace

// --- mask

CTransparentDIBSection::CMask::~CMask() {
    Free();
}

CTransparentDIBSection::CMask::CMask(CMask&& other) noexcept
    : m_hDC(std::exchange(other.m_hDC, nullptr)),
      m_hBitmap(std::exchange(other.m_hBitmap, nullptr)),
      m_hPrevious(std::exchange(other.m_hPrevious, nullptr)) {}

CTransparentDIBSection::CMask& CTransparentDIBSection::CMask::operator=(CMask&& other) noexcept {
    if (this != &other) {
        Free();
        m_hDC = std::exchange(other.m_hDC, nullptr);
        m_hBitmap = std::exchange(other.m_hBitmap, nullptr);
        m_hPrevious = std::exchange(other.m_hPrevious, nullptr);
    }
    return *this;
}

void CTransparentDIBSection::CMask::Free() {
    if (m_hDC) {
        if (m_hPrevious) ::SelectObject(m_hDC, m_hPrevious);
        ::DeleteDC(m_hDC);
    }
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    m_hDC = nullptr;
    m_hBitmap = nullptr;
    m_hPrevious = nullptr;
}

// --- image

CTransparentDIBSection::~CTransparentDIBSection() = default;

void CTransparentDIBSection::LoadFromResource(const CWindowsResource& resource, COLORREF transparentColour, int kind) {
    m_crTransparent = transparentColour;
    if (kind == KindFromType) kind = KindOfType(resource.GetType());
    switch (kind) {
        case KindBitmap:
            m_dib.DeleteObject();
            m_dib.LoadBitmap(resource.GetInstanceHandle(), resource.GetName());
            break;
        case KindJPEG:
        case KindPNG: {
            m_dib.DeleteObject();
            CStream stream;
            if (!stream.LoadFromResource(resource.GetInstanceHandle(), resource.GetName(), resource.GetType())) break;
            CImage image;
            if (FAILED(image.Load(stream.GetStream()))) break;
            m_dib.Attach(image.Detach());
            break;
        }
        default:
            break;
    }
}

void CTransparentDIBSection::LoadFromImageList(CDC*, CImageList* pImageList, int nIndex) {
    m_dib.DeleteObject();
    IMAGEINFO info{};
    if (!pImageList || !pImageList->GetImageInfo(nIndex, &info)) return;
    const CRect r(info.rcImage);
    if (!m_dib.Create(r.Width(), r.Height())) return;
    CDibSectionDC dc(&m_dib);
    ::ImageList_Draw(pImageList->GetSafeHandle(), nIndex, dc, 0, 0, ILD_NORMAL);
}

CTransparentDIBSection::CMask CTransparentDIBSection::CreateMaskBitmap(BOOL bGhost) {
    CMask mask;
    const CSize size = GetSize();
    if (m_crTransparent == NoTransparency || size.cx <= 0 || size.cy <= 0) return mask;

    // A screen-format copy of the image, so that the key colour compares
    // the way the display shows it.
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hCopy = ::CreateCompatibleBitmap(hScreen, size.cx, size.cy);
    HDC hCopyDC = ::CreateCompatibleDC(hScreen);
    mask.m_hDC = ::CreateCompatibleDC(hScreen);
    ::ReleaseDC(nullptr, hScreen);
    mask.m_hBitmap = ::CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    if (!hCopy || !hCopyDC || !mask.m_hDC || !mask.m_hBitmap) {
        if (hCopyDC) ::DeleteDC(hCopyDC);
        if (hCopy) ::DeleteObject(hCopy);
        mask.Free();
        return mask;
    }
    HGDIOBJ hCopyPrevious = ::SelectObject(hCopyDC, hCopy);
    m_dib.StretchBlt(hCopyDC, CRect(0, 0, size.cx, size.cy), CRect(0, 0, size.cx, size.cy), SRCCOPY);
    mask.m_hPrevious = ::SelectObject(mask.m_hDC, mask.m_hBitmap);

    const COLORREF key = m_crTransparent == TopLeftPixel ? ::GetPixel(hCopyDC, 0, 0) : m_crTransparent;
    ::SetBkColor(hCopyDC, key);
    ::SetTextColor(mask.m_hDC, RGB(255, 255, 255));
    ::SetBkColor(mask.m_hDC, RGB(0, 0, 0));
    // Pixels of the key colour become 1, all others 0.
    ::BitBlt(mask.m_hDC, 0, 0, size.cx, size.cy, hCopyDC, 0, 0, SRCCOPY);

    if (bGhost) {
        HBITMAP hPattern = ::CreateBitmap(8, 8, 1, 1, kGhostPattern);
        HBRUSH hBrush = hPattern ? ::CreatePatternBrush(hPattern) : nullptr;
        if (hBrush) {
            HGDIOBJ hOldBrush = ::SelectObject(mask.m_hDC, hBrush);
            // mask = NOT (NOT mask AND pattern) = mask OR NOT pattern.
            ::BitBlt(mask.m_hDC, 0, 0, size.cx, size.cy, hCopyDC, 0, 0, SRCCOPY);
            ::BitBlt(mask.m_hDC, 0, 0, size.cx, size.cy, mask.m_hDC, 0, 0, NOTSRCCOPY);
            ::BitBlt(mask.m_hDC, 0, 0, size.cx, size.cy, mask.m_hDC, 0, 0, MERGECOPY);
            ::BitBlt(mask.m_hDC, 0, 0, size.cx, size.cy, mask.m_hDC, 0, 0, NOTSRCCOPY);
            ::SelectObject(mask.m_hDC, hOldBrush);
            ::DeleteObject(hBrush);
        }
        if (hPattern) ::DeleteObject(hPattern);
    }

    ::SelectObject(hCopyDC, hCopyPrevious);
    ::DeleteDC(hCopyDC);
    ::DeleteObject(hCopy);
    return mask;
}

BOOL CTransparentDIBSection::BltTransparent(CDC* pDC, const CRect& dst, const CRect& src, const CMask& mask) {
    HDC hDC = pDC->GetSafeHdc();
    const int saved = ::SaveDC(hDC);
    ::SetBkColor(hDC, RGB(255, 255, 255));
    ::SetTextColor(hDC, RGB(0, 0, 0));
    ::SetStretchBltMode(hDC, HALFTONE);
    if (m_crTransparent == NoTransparency || mask.IsEmpty()) {
        m_dib.StretchBlt(hDC, dst, src, SRCCOPY);
    } else {
        // image XOR destination, cleared where the mask is 0, XOR image
        // again: the image where the mask is 0, the destination where 1.
        m_dib.StretchBlt(hDC, dst, src, SRCINVERT);
        ::StretchBlt(hDC, dst.left, dst.top, dst.Width(), dst.Height(), mask.GetSafeHdc(), src.left, src.top,
                     src.Width(), src.Height(), SRCAND);
        m_dib.StretchBlt(hDC, dst, src, SRCINVERT);
    }
    ::RestoreDC(hDC, saved);
    return TRUE;
}

BOOL CTransparentDIBSection::Draw(CDC* pDC, const CRect& dst, BOOL bGhost) {
    const CSize size = GetSize();
    return StretchDraw(pDC, dst, CRect(0, 0, size.cx, size.cy), bGhost);
}

BOOL CTransparentDIBSection::StretchDraw(CDC* pDC, const CRect& dst, const CRect& src, BOOL bGhost) {
    if (IsEmpty() || !pDC) return FALSE;
    const CMask mask = CreateMaskBitmap(bGhost);
    return BltTransparent(pDC, dst, src, mask);
}

void CTransparentDIBSection::TileCell(CDC* pDC, const CRect& cell, const CRect& src, const CMask& mask,
                                      bool bNineGridCell) {
    const int w = src.Width();
    const int h = src.Height();
    if (w <= 0 || h <= 0) return;
    auto part = [&](int x, int y) {
        const CRect tile(x, y, std::min(x + w, cell.right), std::min(y + h, cell.bottom));
        if (bNineGridCell && !pDC->RectVisible(&tile)) return;
        BltTransparent(pDC, tile, CRect(src.left, src.top, src.left + tile.Width(), src.top + tile.Height()), mask);
    };
    if (bNineGridCell) {
        for (int y = cell.top; y < cell.bottom; y += h)
            for (int x = cell.left; x < cell.right; x += w) part(x, y);
    } else {
        for (int x = cell.left; x < cell.right; x += w)
            for (int y = cell.top; y < cell.bottom; y += h) part(x, y);
    }
}

BOOL CTransparentDIBSection::DrawTiled(CDC* pDC, const CRect& area, BOOL bGhost) {
    const CSize size = GetSize();
    if (!pDC || size.cx <= 0 || size.cy <= 0) return TRUE;
    const CMask mask = CreateMaskBitmap(bGhost);
    TileCell(pDC, area, CRect(0, 0, size.cx, size.cy), mask, false);
    return TRUE;
}

void CTransparentDIBSection::DrawNineGrid(CDC* pDC, const CRect& dst, BOOL bGhost) {
    const CSize size = GetSize();
    if (!pDC || size.cx <= 0 || size.cy <= 0) return;
    int cw[3];
    int ch[3];
    SplitInThree(size.cx, cw);
    SplitInThree(size.cy, ch);
    const int sx[4] = {0, cw[0], cw[0] + cw[1], size.cx};
    const int sy[4] = {0, ch[0], ch[0] + ch[1], size.cy};

    // Destination columns and rows: the corners keep their size at the
    // sides of dst, the edges and centre take what lies between them.
    const int dx[4] = {dst.left, dst.left + cw[0], dst.right - cw[2], dst.right};
    const int dy[4] = {dst.top, dst.top + ch[0], dst.bottom - ch[2], dst.bottom};

    const CMask mask = CreateMaskBitmap(bGhost);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const CRect cell(dx[col], dy[row], dx[col + 1], dy[row + 1]);
            const CRect src(sx[col], sy[row], sx[col + 1], sy[row + 1]);
            // Where dst is smaller than the image the corners overlap and the
            // edges and centre, of negative size, draw nothing.
            if (cell.IsRectEmpty() || !pDC->RectVisible(&cell)) continue;
            TileCell(pDC, cell, src, mask, true);
        }
    }
}

