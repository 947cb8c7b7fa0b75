// The GDI object cache's registry and the operations every cache shares.
#include "Cache.h"

#include <vector>

// One map serves every cache object: registry key to CCacheItem pointer. The 10 is the map's
// allocation block size, not a limit.
CMapStringToPtr CCache::m_ItemList(10);

namespace {

// At unload the registry lets go of every item nothing refers to any more.
struct RegistryCleanup {
    // This object is defined after m_ItemList in the same source, so it is destroyed first and the
    // map still exists here. Items with holders are only marked.
    ~RegistryCleanup() { CCache::PurgeCache(0, 0); }
} registryCleanup;

}  // namespace

// The object's address in front keeps two caches with equal text keys apart.
CString CCache::RegistryKey(const void* pKey) {
    CString key;
    key.Format("%lld:%s", static_cast<long long>(reinterpret_cast<INT_PTR>(this)),
               static_cast<LPCSTR>(CreateTextKey(pKey)));
    return key;
}

BOOL CCache::GetFromCache(const void* pKey, CCachedData* pData) {
    if (pData == nullptr) return FALSE;
    const CString key = RegistryKey(pKey);
    void* found = nullptr;
    auto* item = m_ItemList.Lookup(key, found) ? static_cast<CCacheItem*>(found) : nullptr;
    // A marked item is never handed to a new holder. Fresh data is made for the key, while the old
    // holders keep the old item.
    if (item == nullptr || item->m_bDirty) {
        CPtrArray* data = nullptr;
        // On failure neither the registry nor the caller's holder has been changed.
        if (pKey == nullptr || !CreateDataFromKey(pKey, data) || data == nullptr) return FALSE;
        item = PutInCache(key, data);
    }
    item->m_dwLastAccess = ::GetTickCount();
    pData->SetItem(item, 0);
    return TRUE;
}

// Takes over pData, which the new item will free. The previous entry is deleted only if it has no
// holders.
CCacheItem* CCache::PutInCache(const CString& strKey, CPtrArray* pData) {
    CCacheItem* item = NewCacheItem();
    item->m_pData = pData;
    void* previous = nullptr;
    if (m_ItemList.Lookup(strKey, previous) && previous != nullptr) {
        // The item replaced is a marked one that holders still use: it goes
        // with its last holder.
        auto* old = static_cast<CCacheItem*>(previous);
        if (old->m_Holders.IsEmpty()) delete old;
    }
    m_ItemList.SetAt(strKey, item);
    return item;
}

void CCache::PurgeItem(const void* pKey) {
    const CString key = RegistryKey(pKey);
    void* found = nullptr;
    if (!m_ItemList.Lookup(key, found)) return;
    auto* item = static_cast<CCacheItem*>(found);
    if (item != nullptr && !item->m_Holders.IsEmpty()) {
        // The entry stays in the map, so the next request for the key finds it marked and replaces
        // it.
        item->m_bDirty = TRUE;
        return;
    }
    m_ItemList.RemoveKey(key);
    delete item;
}

void CCache::PurgeItem(CCacheItem* pItem) {
    if (pItem == nullptr) return;
    // An item does not know its key, so the map is searched by value. An item that is not
    // registered is left alone.
    POSITION pos = m_ItemList.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        void* value = nullptr;
        m_ItemList.GetNextAssoc(pos, key, value);
        if (value != pItem) continue;
        if (!pItem->m_Holders.IsEmpty()) {
            pItem->m_bDirty = TRUE;
        } else {
            m_ItemList.RemoveKey(key);
            delete pItem;
        }
        return;
    }
}

void CCache::PurgeCache(DWORD dwTick, int nType) {
    std::vector<CString> gone;
    POSITION pos = m_ItemList.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        void* value = nullptr;
        m_ItemList.GetNextAssoc(pos, key, value);
        auto* item = static_cast<CCacheItem*>(value);
        if (item != nullptr && nType != 0 && item->m_nType != nType) continue;
        // The limit itself is kept: with dwTick 5000, an item last used at 4999 goes and one used
        // at 5000 stays.
        if (item != nullptr && dwTick != 0 && !(item->m_dwLastAccess < dwTick)) continue;
        if (item != nullptr && !item->m_Holders.IsEmpty()) {
            item->m_bDirty = TRUE;
            continue;
        }
        delete item;
        gone.push_back(key);
    }
    // Keys are removed only after the walk, so the map does not change while pos moves through it.
    for (const CString& key : gone) m_ItemList.RemoveKey(key);
}

void CCache::ReleaseDirtyItem(CCacheItem* pItem) {
    if (pItem == nullptr || !pItem->m_Holders.IsEmpty()) return;
    POSITION pos = m_ItemList.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        void* value = nullptr;
        m_ItemList.GetNextAssoc(pos, key, value);
        // Compares pointers, not keys, because a newer item may already sit under the same key and
        // must stay. If the item was replaced that way, nothing matches and it is simply deleted.
        if (value == pItem) {
            m_ItemList.RemoveKey(key);
            break;
        }
    }
    delete pItem;
}
