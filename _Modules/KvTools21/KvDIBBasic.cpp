// A bitmap resource seen as a DIB.
#include "KvDIBBasic.h"

#include "KvDIBLayout.h"

#include <vector>

IMPLEMENT_DYNCREATE(CKvDIBBasic, CObject)

namespace {

// The colour entries of a header: biClrUsed when set, else the depth's;
// never more than an indexed depth can address.
DWORD ColorEntries(const BITMAPINFOHEADER& h, WORD bitCount) {
    const DWORD indexed = KvDIBLayout::DefaultColors(bitCount);
    DWORD count = h.biSize != sizeof(BITMAPCOREHEADER) && h.biClrUsed != 0 ? h.biClrUsed : indexed;
    if (indexed != 0 && count > indexed) count = indexed;
    return count;
}

DWORD MaskBytes(const BITMAPINFOHEADER& h) { return h.biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0; }

}  // namespace

CKvDIBBasic::CKvDIBBasic() : m_hResource(nullptr), m_lpBMIH(nullptr) {}

CKvDIBBasic::CKvDIBBasic(HINSTANCE hInstance, UINT nIDResource) : CKvDIBBasic() { Create(hInstance, nIDResource); }

CKvDIBBasic::~CKvDIBBasic() { Release(); }

void CKvDIBBasic::Release() {
    if (m_hResource != nullptr) ::FreeResource(m_hResource);
    m_hResource = nullptr;
    m_lpBMIH = nullptr;
}

BOOL CKvDIBBasic::Create(HINSTANCE hInstance, UINT nIDResource) {
    Release();
    HRSRC found = ::FindResourceA(hInstance, MAKEINTRESOURCEA(nIDResource), RT_BITMAP);
    if (found == nullptr) return FALSE;
    HGLOBAL loaded = ::LoadResource(hInstance, found);
    auto* header = loaded != nullptr ? static_cast<BITMAPINFOHEADER*>(::LockResource(loaded)) : nullptr;
    const DWORD size = ::SizeofResource(hInstance, found);
    // The view reads a 40-byte header, its colour table and the bits behind
    // it: a resource that does not hold all of them is not taken.
    bool whole = header != nullptr && size >= sizeof(BITMAPINFOHEADER) && header->biSize == sizeof(BITMAPINFOHEADER);
    if (whole) {
        KvDIBLayout layout = KvDIBLayout::Read(header);
        layout.colors = ColorEntries(*header, header->biBitCount);
        layout.bitsOffset = layout.tableOffset + layout.colors * layout.entrySize;
        whole = layout.colors <= 0xFFFF && layout.BitsFit(size);
    }
    if (!whole) {
        if (loaded != nullptr) ::FreeResource(loaded);
        return FALSE;
    }
    m_hResource = loaded;
    m_lpBMIH = header;
    return TRUE;
}

CSize CKvDIBBasic::GetSize() const { return CSize(GetDibWidth(), GetDibHeight()); }

int CKvDIBBasic::GetDibWidth() const { return m_lpBMIH != nullptr ? m_lpBMIH->biWidth : 0; }

int CKvDIBBasic::GetDibHeight() const { return m_lpBMIH != nullptr ? m_lpBMIH->biHeight : 0; }

BOOL CKvDIBBasic::IsWinDIB(const BITMAPINFOHEADER* pBIH) {
    return pBIH != nullptr && pBIH->biSize != sizeof(BITMAPCOREHEADER);
}

int CKvDIBBasic::NumDIBColorEntries() const {
    if (m_lpBMIH == nullptr) return 0;
    WORD bitCount = m_lpBMIH->biBitCount;
    if (!IsWinDIB(m_lpBMIH)) bitCount = reinterpret_cast<const BITMAPCOREHEADER*>(m_lpBMIH)->bcBitCount;
    return static_cast<int>(ColorEntries(*m_lpBMIH, bitCount));
}

RGBQUAD* CKvDIBBasic::GetClrTabAddress() const {
    if (m_lpBMIH == nullptr) return nullptr;
    return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(m_lpBMIH) + sizeof(BITMAPINFOHEADER) +
                                      MaskBytes(*m_lpBMIH));
}

BYTE* CKvDIBBasic::GetBitsAddress() const {
    if (m_lpBMIH == nullptr) return nullptr;
    return reinterpret_cast<BYTE*>(GetClrTabAddress() + NumDIBColorEntries());
}

HPALETTE CKvDIBBasic::CreatePaletteFromBitmap() const {
    if (m_lpBMIH == nullptr) return nullptr;
    const int count = NumDIBColorEntries();
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(count));
    auto* pal = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = static_cast<WORD>(count);
    const RGBQUAD* table = GetClrTabAddress();
    for (int i = 0; i < count; ++i) {
        pal->palPalEntry[i].peRed = table[i].rgbRed;
        pal->palPalEntry[i].peGreen = table[i].rgbGreen;
        pal->palPalEntry[i].peBlue = table[i].rgbBlue;
        pal->palPalEntry[i].peFlags = 0;
    }
    return ::CreatePalette(pal);
}

HBITMAP CKvDIBBasic::CreateBitmap(CDC* pDC) const {
    if (m_lpBMIH == nullptr || pDC == nullptr) return nullptr;
    return ::CreateDIBitmap(pDC->GetSafeHdc(), m_lpBMIH, CBM_INIT, GetBitsAddress(),
                            reinterpret_cast<const BITMAPINFO*>(m_lpBMIH), DIB_RGB_COLORS);
}

unsigned long CKvDIBBasic::StorageWidth() const {
    if (m_lpBMIH == nullptr) return 0;
    return static_cast<unsigned long>(KvDIBLayout::Stride(m_lpBMIH->biBitCount, m_lpBMIH->biWidth));
}

BYTE* CKvDIBBasic::GetPixelAddress(int x, int y) const {
    if (m_lpBMIH == nullptr || x < 0 || y < 0 || x >= GetDibWidth() || y >= GetDibHeight()) return nullptr;
    // Compressed bits have no fixed place for a pixel.
    if (m_lpBMIH->biCompression == BI_RLE8 || m_lpBMIH->biCompression == BI_RLE4) return nullptr;
    BYTE* row = GetBitsAddress() + static_cast<size_t>(GetDibHeight() - y - 1) * StorageWidth();
    switch (m_lpBMIH->biBitCount) {
    case 1: return row + x / 8;
    case 4: return row + x / 2;
    case 8: return row + x;
    case 16: return row + 2 * static_cast<size_t>(x);
    case 24: return row + 3 * static_cast<size_t>(x);
    default: return nullptr;
    }
}

COLORREF CKvDIBBasic::GetPixel(int x, int y) const {
    const BYTE* at = GetPixelAddress(x, y);
    if (at == nullptr || m_lpBMIH->biBitCount != 8) return 0;
    // An index past the colour table names no colour.
    if (*at >= NumDIBColorEntries()) return 0;
    return QUADtoCOLORREF(GetClrTabAddress()[*at]);
}

COLORREF CKvDIBBasic::QUADtoCOLORREF(RGBQUAD quad) { return RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue); }

RGBQUAD CKvDIBBasic::COLORREFtoQUAD(COLORREF color) {
    RGBQUAD quad;
    quad.rgbBlue = GetBValue(color);
    quad.rgbGreen = GetGValue(color);
    quad.rgbRed = GetRValue(color);
    quad.rgbReserved = 0;
    return quad;
}

CSize CKvDIBBasic::GetBmpDims(CBitmap* pBitmap) {
    if (pBitmap == nullptr || pBitmap->GetSafeHandle() == nullptr) return CSize(0, 0);
    BITMAP bm{};
    if (pBitmap->GetBitmap(&bm) == 0) return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}
