// Functions on a packed DIB in global memory.
#include "KvDIBAPI.h"

#include "KvDIBLayout.h"

#include <cstring>
#include <vector>

WORD CKvDIBAPI::DIBNumColors(LPCSTR lpbi) {
    return static_cast<WORD>(KvDIBLayout::Read(lpbi).colors);
}

WORD CKvDIBAPI::PaletteSize(LPCSTR lpbi) {
    KvDIBLayout layout = KvDIBLayout::Read(lpbi);
    return static_cast<WORD>(layout.colors * layout.entrySize);
}

LPSTR CKvDIBAPI::FindDIBBits(LPSTR lpbi) {
    return lpbi + KvDIBLayout::Read(lpbi).bitsOffset;
}

DWORD CKvDIBAPI::DIBWidth(LPCSTR lpbi) {
    return static_cast<DWORD>(KvDIBLayout::Read(lpbi).width);
}

DWORD CKvDIBAPI::DIBHeight(LPCSTR lpbi) {
    return static_cast<DWORD>(KvDIBLayout::Read(lpbi).height);
}

BOOL CKvDIBAPI::IsDIBComplete(LPCSTR lpbi, SIZE_T cbBlock) {
    return lpbi != nullptr && KvDIBLayout::Check(lpbi, cbBlock);
}

BOOL CKvDIBAPI::CreateDIBPalette(HDIB hDIB, CPalette* pPal) {
    if (hDIB == nullptr || pPal == nullptr) return FALSE;
    HGLOBAL block = reinterpret_cast<HGLOBAL>(hDIB);
    auto* lpbi = static_cast<LPSTR>(::GlobalLock(block));
    if (lpbi == nullptr) return FALSE;
    KvDIBLayout layout = KvDIBLayout::Read(lpbi);
    if (layout.colors == 0) {
        ::GlobalUnlock(block);
        return FALSE;
    }
    // LOGPALETTE ends in a one-entry array; the buffer makes room for all.
    std::vector<BYTE> buffer;
    try {
        buffer.resize(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * layout.colors);
    } catch (const std::bad_alloc&) {
        ::GlobalUnlock(block);
        return FALSE;
    }
    auto* pal = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = static_cast<WORD>(layout.colors);
    const BYTE* table = reinterpret_cast<const BYTE*>(lpbi) + layout.tableOffset;
    for (DWORD i = 0; i < layout.colors; ++i) {
        const BYTE* entry = table + i * layout.entrySize;  // blue, green, red
        pal->palPalEntry[i].peRed = entry[2];
        pal->palPalEntry[i].peGreen = entry[1];
        pal->palPalEntry[i].peBlue = entry[0];
        pal->palPalEntry[i].peFlags = 0;
    }
    ::GlobalUnlock(block);
    return pPal->CreatePalette(pal);
}

BOOL CKvDIBAPI::PaintDIB(HDC hDC, LPRECT lpDCRect, HDIB hDIB, LPRECT lpDIBRect, CPalette* pPal) {
    if (hDIB == nullptr || lpDCRect == nullptr || lpDIBRect == nullptr) return FALSE;
    HGLOBAL block = reinterpret_cast<HGLOBAL>(hDIB);
    auto* lpbi = static_cast<LPSTR>(::GlobalLock(block));
    if (lpbi == nullptr) return FALSE;

    HPALETTE oldPalette = nullptr;
    bool selected = false;
    if (pPal != nullptr && pPal->GetSafeHandle() != nullptr && pPal->GetEntryCount() > 0) {
        oldPalette = ::SelectPalette(hDC, static_cast<HPALETTE>(pPal->GetSafeHandle()), TRUE);
        selected = true;
        ::RealizePalette(hDC);
        ::SetStretchBltMode(hDC, COLORONCOLOR);
    } else {
        ::SetStretchBltMode(hDC, HALFTONE);
    }

    const int dstWidth = lpDCRect->right - lpDCRect->left;
    const int dstHeight = lpDCRect->bottom - lpDCRect->top;
    const int srcWidth = lpDIBRect->right - lpDIBRect->left;
    const int srcHeight = lpDIBRect->bottom - lpDIBRect->top;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(lpbi);
    const void* bits = FindDIBBits(lpbi);
    BOOL result;
    if (dstWidth == srcWidth && dstHeight == srcHeight) {
        // The bits are bottom-up: the source rectangle's bottom is counted
        // from the last row.
        const DWORD height = DIBHeight(lpbi);
        result = ::SetDIBitsToDevice(hDC, lpDCRect->left, lpDCRect->top, static_cast<DWORD>(dstWidth),
                                     static_cast<DWORD>(dstHeight), lpDIBRect->left,
                                     static_cast<int>(height) - lpDIBRect->bottom, 0,
                                     static_cast<WORD>(height), bits, info, DIB_RGB_COLORS) != 0;
    } else {
        result = ::StretchDIBits(hDC, lpDCRect->left, lpDCRect->top, dstWidth, dstHeight, lpDIBRect->left,
                                 lpDIBRect->top, srcWidth, srcHeight, bits, info, DIB_RGB_COLORS,
                                 SRCCOPY) != 0;
    }
    ::GlobalUnlock(block);
    if (selected) ::SelectPalette(hDC, oldPalette, TRUE);
    return result;
}

HGLOBAL CKvDIBAPI::CopyHandle(HGLOBAL h) {
    if (h == nullptr) return nullptr;
    const SIZE_T size = ::GlobalSize(h);
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (copy == nullptr) return nullptr;
    const void* from = ::GlobalLock(h);
    void* to = ::GlobalLock(copy);
    if (from == nullptr || to == nullptr) {
        if (from != nullptr) ::GlobalUnlock(h);
        if (to != nullptr) ::GlobalUnlock(copy);
        ::GlobalFree(copy);
        return nullptr;
    }
    std::memcpy(to, from, size);
    ::GlobalUnlock(copy);
    ::GlobalUnlock(h);
    return copy;
}
