// A bitmap strip cut into cells.
#include "KvBitmapArray.h"

#include "KvDIBBasic.h"

#include <afxctl.h>

namespace {

// The grid counts are used as divisors for cell sizes and indexes, so a count of 0 becomes 1.
UINT AtLeastOne(UINT n) { return n == 0 ? 1 : n; }

// Gives (0, 0) for a null handle or one that GDI cannot describe, which callers then turn into
// cells of size 0.
CSize BitmapSize(HBITMAP bitmap) {
    BITMAP bm{};
    if (bitmap == nullptr || ::GetObjectA(bitmap, sizeof bm, &bm) == 0) return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}

// Copies a rectangle of one bitmap into another through two memory device
// contexts compatible with `like` (the screen when none can be made so).
BOOL CopyBits(HDC like, HBITMAP to, int toX, int toY, HBITMAP from, int fromX, int fromY, int cx, int cy) {
    HDC target = ::CreateCompatibleDC(like);
    if (target == nullptr) target = ::CreateCompatibleDC(nullptr);
    HDC source = ::CreateCompatibleDC(like);
    if (source == nullptr) source = ::CreateCompatibleDC(nullptr);
    BOOL copied = FALSE;
    if (target != nullptr && source != nullptr) {
        // A bitmap can be selected into only one memory context at a time and cannot be deleted
        // while selected, so both contexts are put back to their saved state before the function
        // returns.
        const int savedTarget = ::SaveDC(target);
        const int savedSource = ::SaveDC(source);
        ::SelectObject(target, to);
        ::SelectObject(source, from);
        copied = ::BitBlt(target, toX, toY, cx, cy, source, fromX, fromY, SRCCOPY);
        // Restoring the states deselects both bitmaps.
        ::RestoreDC(source, savedSource);
        ::RestoreDC(target, savedTarget);
    }
    // Either context may be missing when the other was made, so each is tested on its own.
    if (source != nullptr) ::DeleteDC(source);
    if (target != nullptr) ::DeleteDC(target);
    return copied;
}

}  // namespace

CKvBitmapArray::CKvBitmapArray(HINSTANCE hInstance, UINT nIDBitmap, UINT nColumns, UINT nRows, CDC* pDC)
    : m_hStrip(nullptr), m_bOwnsStrip(TRUE), m_nColumns(AtLeastOne(nColumns)), m_nRows(AtLeastOne(nRows)),
      m_cxCell(0), m_cyCell(0) {
    CKvDIBBasic dib(hInstance, nIDBitmap);
    // An early return leaves the strip null and the cell size 0, which callers detect through
    // IsOk.
    if (!dib.IsOk() || pDC == nullptr) return;
    m_hStrip = dib.CreateBitmap(pDC);
    const CSize size = dib.GetSize();
    // The division drops the remainder: a strip 100 pixels wide in 3 columns has cells of 33, and
    // the last pixel column belongs to no cell.
    m_cxCell = static_cast<int>(static_cast<UINT>(size.cx) / m_nColumns);
    m_cyCell = static_cast<int>(static_cast<UINT>(size.cy) / m_nRows);
}

CKvBitmapArray::CKvBitmapArray(HINSTANCE, CPictureHolder* pPicture, UINT nColumns, UINT nRows, CDC* pDC)
    : m_hStrip(nullptr), m_bOwnsStrip(TRUE), m_nColumns(AtLeastOne(nColumns)), m_nRows(AtLeastOne(nRows)),
      m_cxCell(0), m_cyCell(0) {
    if (pPicture == nullptr || pPicture->m_pPict == nullptr || pDC == nullptr) return;
    if (pPicture->GetType() != PICTYPE_BITMAP) return;
    OLE_HANDLE handle = 0;
    // The handle still belongs to the picture object, so the pixels are copied into a strip of the
    // array's own that FreeStrip may delete.
    if (FAILED(pPicture->m_pPict->get_Handle(&handle)) || handle == 0) return;
    // The layer's GDI handles travel whole in an OLE handle.
    auto bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    const CSize size = BitmapSize(bitmap);
    // An MFC context can have separate output and attribute contexts, as in print preview; the
    // attribute one decides the strip's colour format.
    HDC attrib = pDC->m_hAttribDC != nullptr ? pDC->m_hAttribDC : pDC->GetSafeHdc();
    HBITMAP strip = ::CreateCompatibleBitmap(attrib, size.cx, size.cy);
    if (strip == nullptr) return;
    if (!CopyBits(pDC->GetSafeHdc(), strip, 0, 0, bitmap, 0, 0, size.cx, size.cy)) {
        ::DeleteObject(strip);
        return;
    }
    // The members are set only after the copy succeeded, so a failure leaves the array plainly
    // empty.
    m_hStrip = strip;
    m_cxCell = static_cast<int>(static_cast<UINT>(size.cx) / m_nColumns);
    m_cyCell = static_cast<int>(static_cast<UINT>(size.cy) / m_nRows);
}

// The caller keeps ownership: the bitmap must outlive this array and also its copies, which use
// the same handle.
CKvBitmapArray::CKvBitmapArray(HBITMAP hBitmap, UINT nColumns, UINT nRows, CSize sizeCell)
    : m_hStrip(hBitmap), m_bOwnsStrip(FALSE), m_nColumns(AtLeastOne(nColumns)), m_nRows(AtLeastOne(nRows)),
      m_cxCell(sizeCell.cx), m_cyCell(sizeCell.cy) {
    // Only the exact pair (-1, -1) asks for a computed size; other sizes are taken as given and
    // are not compared with the bitmap.
    if (sizeCell.cx == -1 && sizeCell.cy == -1) {
        const CSize size = BitmapSize(hBitmap);
        m_cxCell = static_cast<int>(static_cast<UINT>(size.cx) / m_nColumns);
        m_cyCell = static_cast<int>(static_cast<UINT>(size.cy) / m_nRows);
    }
}

CKvBitmapArray::CKvBitmapArray(const CKvBitmapArray& other)
    : m_hStrip(nullptr), m_bOwnsStrip(FALSE), m_nColumns(1), m_nRows(1), m_cxCell(0), m_cyCell(0) {
    CopyFrom(other);
}

CKvBitmapArray& CKvBitmapArray::operator=(const CKvBitmapArray& other) {
    // Without this test, assigning an array to itself would delete the strip it is about to copy.
    if (this != &other) {
        FreeStrip();
        CopyFrom(other);
    }
    return *this;
}

CKvBitmapArray::~CKvBitmapArray() { FreeStrip(); }

// Deletes the strip only if the array owns it. The handle is cleared either way, so a second call
// does nothing.
void CKvBitmapArray::FreeStrip() {
    if (m_bOwnsStrip && m_hStrip != nullptr) ::DeleteObject(m_hStrip);
    m_hStrip = nullptr;
}

// Overwrites the strip handle without releasing it; an array that already holds a strip must call
// FreeStrip first.
void CKvBitmapArray::CopyFrom(const CKvBitmapArray& other) {
    m_nColumns = other.m_nColumns;
    m_nRows = other.m_nRows;
    m_cxCell = other.m_cxCell;
    m_cyCell = other.m_cyCell;
    m_bOwnsStrip = other.m_bOwnsStrip;
    m_hStrip = other.m_hStrip;
    // A borrowed or missing strip needs no duplicate: the handle copied above is the final one.
    if (!other.m_bOwnsStrip || other.m_hStrip == nullptr) return;
    // Each owning array deletes its own strip: the copy gets a duplicate.
    const CSize size = BitmapSize(other.m_hStrip);
    // No caller's context is at hand, so the duplicate is made in the screen's format.
    HDC screen = ::GetDC(nullptr);
    HBITMAP copy = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
    if (copy != nullptr && !CopyBits(screen, copy, 0, 0, other.m_hStrip, 0, 0, size.cx, size.cy)) {
        ::DeleteObject(copy);
        copy = nullptr;
    }
    ::ReleaseDC(nullptr, screen);
    // Replaces the other array's handle, which must not stay here because both would delete it. If
    // duplicating failed this is null, and IsOk reports it although grid and cell size are filled
    // in.
    m_hStrip = copy;
}

HBITMAP CKvBitmapArray::GetBmp(CDC* pDC, UINT nColumn, UINT nRow) {
    if (pDC == nullptr || m_hStrip == nullptr || nColumn >= m_nColumns || nRow >= m_nRows) return nullptr;
    HBITMAP cell = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), m_cxCell, m_cyCell);
    if (cell == nullptr) return nullptr;
    // The cell's corner in the strip is its column and row times the cell size: with 16 by 16
    // cells, column 2 of row 1 starts at (32, 16).
    if (!CopyBits(pDC->GetSafeHdc(), cell, 0, 0, m_hStrip, static_cast<int>(nColumn) * m_cxCell,
                  static_cast<int>(nRow) * m_cyCell, m_cxCell, m_cyCell)) {
        ::DeleteObject(cell);
        return nullptr;
    }
    return cell;
}

// With 4 columns, index 5 is column 1 of row 1. An index past the grid gives too high a row, which
// the other overload rejects.
HBITMAP CKvBitmapArray::GetBmp(CDC* pDC, UINT nIndex) { return GetBmp(pDC, nIndex % m_nColumns, nIndex / m_nColumns); }

BOOL CKvBitmapArray::GetBmp(CBitmap* pBitmap, CDC* pDC, UINT nColumn, UINT nRow) {
    // These tests repeat those of the overload called below so that an invalid request returns
    // before pBitmap loses its present bitmap.
    if (pBitmap == nullptr || pDC == nullptr || m_hStrip == nullptr || nColumn >= m_nColumns || nRow >= m_nRows)
        return FALSE;
    // Attach needs an object that holds no bitmap. If making the cell then fails, pBitmap stays
    // empty.
    if (pBitmap->GetSafeHandle() != nullptr) pBitmap->DeleteObject();
    HBITMAP cell = GetBmp(pDC, nColumn, nRow);
    if (cell == nullptr) return FALSE;
    // From here pBitmap owns the cell and deletes it.
    return pBitmap->Attach(cell);
}

BOOL CKvBitmapArray::GetBmp(CBitmap* pBitmap, CDC* pDC, UINT nIndex) {
    return GetBmp(pBitmap, pDC, nIndex % m_nColumns, nIndex / m_nColumns);
}
