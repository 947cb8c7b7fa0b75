// CFontCache: fonts made from a LOGFONTA, shared by equal descriptions.
#pragma once
#include "Cache.h"

class AFX_EXT_CLASS CFontCache : public CCache {
public:
    using CCache::GetFromCache;
    using CCache::PurgeItem;

    virtual BOOL GetFromCache(const LOGFONTA* pLogFont, CCachedFont* pFont);
    virtual void PurgeItem(const LOGFONTA* pLogFont);
    // Font items alive in every cache object.
    static int GetCacheSize() { return CCacheFontItem::GetCacheItemCount(); }

protected:
    BOOL CreateDataFromKey(const void* pKey, CPtrArray*& pData) override;
    CString CreateTextKey(const void* pKey) override;
    CCacheItem* NewCacheItem() override { return new CCacheFontItem; }
};
