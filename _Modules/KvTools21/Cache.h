// CCache: the tools library's process-wide cache of GDI objects made from
// a description and found again by a text key.  Each cache object keeps
// its entries apart by its own key prefix.
#pragma once
#include "CacheItem.h"

class AFX_EXT_CLASS CCache {
public:
    CCache() = default;
    virtual ~CCache() = default;

    // Finds or makes the item of the key and attaches the holder to it
    // (index 0).  FALSE when the holder is null or nothing can be made.
    virtual BOOL GetFromCache(const void* pKey, CCachedData* pData);
    // Drops the entry of the key, or only marks it when still referenced.
    virtual void PurgeItem(const void* pKey);
    virtual void AssertValid() const {}

    // Drops the entry that holds pItem, or marks it when referenced.
    static void PurgeItem(CCacheItem* pItem);
    // Drops the entries of a type (0 for all) last used before dwTick (0
    // for any time); referenced ones are only marked.
    static void PurgeCache(DWORD dwTick = 0, int nType = 0);
    // Registry entries of every cache object.
    static int GetCacheSize() { return static_cast<int>(m_ItemList.GetCount()); }

    // Frees a marked item whose last holder let go, taking it out of the
    // registry if it is still there.
    static void ReleaseDirtyItem(CCacheItem* pItem);

protected:
    virtual CCacheItem* PutInCache(const CString& strKey, CPtrArray* pData);
    virtual BOOL CreateDataFromKey(const void* pKey, CPtrArray*& pData) = 0;
    virtual CString CreateTextKey(const void* pKey) = 0;
    virtual CCacheItem* NewCacheItem() = 0;

    // The registry key: this object's identity, a colon, the text key.
    CString RegistryKey(const void* pKey);

    static CMapStringToPtr m_ItemList;
};
