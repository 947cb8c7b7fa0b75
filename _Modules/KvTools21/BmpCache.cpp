// The bitmap cache.
#include "BmpCache.h"

#include "KvBitmapArray.h"

#include <afxctl.h>

#include <memory>

// The base lookup attaches the holder at index 0, so the wanted index is set afterwards. When the
// set is already cached the index is not compared with its size here; the holder's CBitmap*
// conversion throws if it lies past the end.
BOOL CBmpCache::GetFromCache(tagBMPKEY* pKey, CCachedBmp* pBmp) {
    if (pKey == nullptr || pBmp == nullptr) return FALSE;
    if (!CCache::GetFromCache(pKey, pBmp)) return FALSE;
    pBmp->SetData(pKey->nIndex);
    return TRUE;
}

BOOL CBmpCache::GetFromCache(CDC* pDC, CPictureHolder* pPicture, UINT nIndex, UINT nColumns, UINT nRows,
                             UINT nCount, CCachedBmp* pBmp) {
    // Id 0 together with a picture selects the picture source. A count of 0 turns into the whole
    // grid, so 4 columns and 3 rows give 12 images.
    tagBMPKEY key{pDC, 0, pPicture, nIndex, nColumns, nRows, nCount != 0 ? nCount : nColumns * nRows};
    return GetFromCache(&key, pBmp);
}

BOOL CBmpCache::GetFromCache(CDC* pDC, UINT nIDResource, UINT nIndex, UINT nColumns, UINT nRows, UINT nCount,
                             CCachedBmp* pBmp) {
    // The null picture makes CreateDataFromKey load from the resource id.
    tagBMPKEY key{pDC, nIDResource, nullptr, nIndex, nColumns, nRows, nCount != 0 ? nCount : nColumns * nRows};
    return GetFromCache(&key, pBmp);
}

void CBmpCache::PurgeItem(CPictureHolder* pPicture) {
    // Only the fields that CreateTextKey reads are filled. The picture must still hold the bitmap
    // it had when cached, since its size is part of the key.
    tagBMPKEY key{nullptr, 0, pPicture, 0, 0, 0, 0};
    CCache::PurgeItem(static_cast<const void*>(&key));
}

void CBmpCache::PurgeItem(UINT nIDResource) {
    // Finds the entry only while m_hResource is the module it was cached under.
    tagBMPKEY key{nullptr, nIDResource, nullptr, 0, 0, 0, 0};
    CCache::PurgeItem(static_cast<const void*>(&key));
}

CString CBmpCache::CreateTextKey(const void* pKey) {
    CString key;
    if (pKey == nullptr) return key;
    const auto* k = static_cast<const tagBMPKEY*>(pKey);
    // Id 130 in a module at 0x400000 gives "130(4194304)".
    key.Format("%u(%lld)", k->nIDResource, static_cast<long long>(reinterpret_cast<INT_PTR>(m_hResource)));
    if (k->pPicture != nullptr && k->pPicture->m_pPict != nullptr) {
        CString part;
        part.Format(":0x%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(k->pPicture)));
        key += part;
        OLE_HANDLE handle = 0;
        // The size is added for bitmaps only, as GetObject fills a BITMAP just for those. A 64 by
        // 16 picture ends in ":64,16", so a holder reloaded with another size gets a new entry.
        if (SUCCEEDED(k->pPicture->m_pPict->get_Handle(&handle)) && handle != 0 &&
            k->pPicture->GetType() == PICTYPE_BITMAP) {
            BITMAP bm{};
            if (::GetObjectA(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof bm, &bm) != 0) {
                part.Format(":%d,%d", static_cast<int>(bm.bmWidth), static_cast<int>(bm.bmHeight));
                key += part;
            }
        }
    }
    return key;
}

BOOL CBmpCache::CreateDataFromKey(const void* pKey, CPtrArray*& pData) {
    pData = nullptr;
    const auto* k = static_cast<const tagBMPKEY*>(pKey);
    // The module handle is required for pictures as well, and an index outside the count is
    // refused before anything is cut.
    if (k == nullptr || k->pDC == nullptr || k->nCount == 0 || k->nIndex >= k->nCount || m_hResource == nullptr)
        return FALSE;
    std::unique_ptr<CKvBitmapArray> grid;
    if (k->pPicture != nullptr) {
        grid = std::make_unique<CKvBitmapArray>(m_hResource, k->pPicture, k->nColumns, k->nRows, k->pDC);
    } else {
        grid = std::make_unique<CKvBitmapArray>(m_hResource, k->nIDResource, k->nColumns, k->nRows, k->pDC);
    }
    if (!grid->IsOk()) return FALSE;
    auto bitmaps = std::make_unique<CBitmapArray>();
    bitmaps->SetSize(k->nCount);
    for (UINT i = 0; i < k->nCount; ++i) {
        HBITMAP cell = grid->GetBmp(k->pDC, i);
        // The array's destructor frees only its slots, so the handles already cut are deleted by
        // hand. Asking a 2 by 2 grid for 6 images fails at i = 4 and deletes cells 0 to 3.
        if (cell == nullptr) {
            // More images asked for than the grid holds: nothing is kept.
            for (UINT j = 0; j < i; ++j) ::DeleteObject(bitmaps->GetAt(j));
            return FALSE;
        }
        bitmaps->SetAt(i, cell);
    }
    // Ownership of the array and its handles passes to the caller, which stores them in a cache
    // item.
    pData = bitmaps.release();
    return TRUE;
}
