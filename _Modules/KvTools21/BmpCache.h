// CBmpCache: sets of bitmaps cut from a bitmap resource or a picture (a
// grid of images), shared by later requests for the same source.
#pragma once
#include "Cache.h"

class CPictureHolder;

// The description of a set of bitmaps.
struct tagBMPKEY {
    CDC* pDC;
    UINT nIDResource;  // 0 for a picture
    CPictureHolder* pPicture;  // null for a resource
    UINT nIndex;  // the image wanted
    UINT nColumns;
    UINT nRows;
    UINT nCount;  // images to cut
};
typedef tagBMPKEY BMPKEY;

class AFX_EXT_CLASS CBmpCache : public CCache {
public:
    using CCache::GetFromCache;
    using CCache::PurgeItem;

    CBmpCache() : m_hResource(nullptr) {}

    void SetResourceHandle(HINSTANCE hResource) { m_hResource = hResource; }
    HINSTANCE GetResourceHandle() const { return m_hResource; }

    // A count of 0 in the two convenience forms is columns x rows.
    virtual BOOL GetFromCache(CDC* pDC, CPictureHolder* pPicture, UINT nIndex, UINT nColumns, UINT nRows,
                              UINT nCount, CCachedBmp* pBmp);
    virtual BOOL GetFromCache(CDC* pDC, UINT nIDResource, UINT nIndex, UINT nColumns, UINT nRows, UINT nCount,
                              CCachedBmp* pBmp);
    // The base lookup, then the holder's index becomes the key's.
    virtual BOOL GetFromCache(tagBMPKEY* pKey, CCachedBmp* pBmp);
    virtual void PurgeItem(CPictureHolder* pPicture);
    virtual void PurgeItem(UINT nIDResource);
    // Bitmap items alive in every cache object.
    static int GetCacheSize() { return CCacheBmpItem::GetCacheItemCount(); }

protected:
    // The resource id and module; for a picture also its holder and its
    // bitmap's size.  Index, grid, count and device context are not part of
    // it: later requests share the images the first one cut.
    CString CreateTextKey(const void* pKey) override;
    BOOL CreateDataFromKey(const void* pKey, CPtrArray*& pData) override;
    CCacheItem* NewCacheItem() override { return new CCacheBmpItem; }

    HINSTANCE m_hResource;
};
