// CKvBitmapArray: one bitmap cut into a grid of equal cells, numbered row
// by row, each handed out as a bitmap of its own.
#pragma once
#include <afxwin.h>

class CPictureHolder;

class AFX_EXT_CLASS CKvBitmapArray {
public:
    // The RT_BITMAP resource of hInstance, made device-dependent for pDC.
    CKvBitmapArray(HINSTANCE hInstance, UINT nIDBitmap, UINT nColumns, UINT nRows, CDC* pDC);
    // A copy of a bitmap picture's bitmap; any other picture gives no strip.
    CKvBitmapArray(HINSTANCE hInstance, CPictureHolder* pPicture, UINT nColumns, UINT nRows, CDC* pDC);
    // A bitmap the array uses but does not own; a cell of (-1, -1) is the
    // bitmap's size divided by the grid.
    CKvBitmapArray(HBITMAP hBitmap, UINT nColumns, UINT nRows, CSize sizeCell = CSize(-1, -1));
    // A copy of an array that owns its strip owns a duplicate of the strip.
    CKvBitmapArray(const CKvBitmapArray& other);
    CKvBitmapArray& operator=(const CKvBitmapArray& other);
    virtual ~CKvBitmapArray();

    BOOL IsOk() const { return m_hStrip != nullptr; }
    UINT GetColumns() const { return m_nColumns; }
    UINT GetRows() const { return m_nRows; }
    CSize GetCellSize() const { return CSize(m_cxCell, m_cyCell); }

    // Makes pBitmap a new bitmap holding the cell.
    BOOL GetBmp(CBitmap* pBitmap, CDC* pDC, UINT nColumn, UINT nRow);
    BOOL GetBmp(CBitmap* pBitmap, CDC* pDC, UINT nIndex);
    // A new bitmap holding the cell, which the caller owns; null on failure.
    HBITMAP GetBmp(CDC* pDC, UINT nColumn, UINT nRow);
    HBITMAP GetBmp(CDC* pDC, UINT nIndex);

protected:
    void CopyFrom(const CKvBitmapArray& other);
    void FreeStrip();

    HBITMAP m_hStrip;
    BOOL m_bOwnsStrip;
    UINT m_nColumns;
    UINT m_nRows;
    int m_cxCell;
    int m_cyCell;
};
