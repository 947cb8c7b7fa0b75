// CKvDIBBasic: a read-only view of a bitmap resource as a DIB.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvDIBBasic : public CObject {
    DECLARE_DYNCREATE(CKvDIBBasic)
public:
    CKvDIBBasic();
    CKvDIBBasic(HINSTANCE hInstance, UINT nIDResource);
    ~CKvDIBBasic() override;
    CKvDIBBasic(const CKvDIBBasic&) = delete;
    CKvDIBBasic& operator=(const CKvDIBBasic&) = delete;

    // Loads and locks the RT_BITMAP resource; FALSE when it is missing, or
    // not a whole DIB with a 40-byte header.
    BOOL Create(HINSTANCE hInstance, UINT nIDResource);
    BOOL IsOk() const { return m_lpBMIH != nullptr; }
    CSize GetSize() const;
    static BOOL IsWinDIB(const BITMAPINFOHEADER* pBIH);
    int NumDIBColorEntries() const;
    // A new palette of the colour table; the caller owns it.
    HPALETTE CreatePaletteFromBitmap() const;
    // A device-dependent copy of the resource for pDC; the caller owns it.
    HBITMAP CreateBitmap(CDC* pDC) const;
    // The colour of an 8-bit DIB's pixel; 0 otherwise.
    COLORREF GetPixel(int x, int y) const;

    static COLORREF QUADtoCOLORREF(RGBQUAD quad);
    static RGBQUAD COLORREFtoQUAD(COLORREF color);
    static CSize GetBmpDims(CBitmap* pBitmap);

protected:
    int GetDibWidth() const;
    int GetDibHeight() const;
    RGBQUAD* GetClrTabAddress() const;
    BYTE* GetBitsAddress() const;
    unsigned long StorageWidth() const;
    BYTE* GetPixelAddress(int x, int y) const;
    void Release();

    HGLOBAL m_hResource;
    BITMAPINFOHEADER* m_lpBMIH;
};
