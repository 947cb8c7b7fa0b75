// Items and holders of the GDI object cache.
#include "CacheItem.h"

#include "Cache.h"

// The bitmap and font classes have no such macro of their own, so their run-time class is the one
// of this base.
IMPLEMENT_DYNAMIC(CCacheItem, CObject)
IMPLEMENT_DYNAMIC(CCachedData, CObject)

int CCacheItem::m_nCacheItemCount = 0;
// Counted apart from the base counter, which includes items of both kinds.
int CCacheBmpItem::m_nCacheItemBmpCount = 0;
int CCacheFontItem::m_nCacheItemFontCount = 0;

// m_pData stays null until CCache::PutInCache hands the array over.
CCacheItem::CCacheItem(int nType)
    : m_dwLastAccess(0), m_Holders(10), m_bDirty(FALSE), m_pData(nullptr), m_nType(nType) {
    ++m_nCacheItemCount;
}

// The data is not freed here: FreeData is pure virtual in this class, so each derived destructor
// calls its own before this one runs.
CCacheItem::~CCacheItem() { --m_nCacheItemCount; }

// Handles go before the array that lists them. Clearing the pointer makes a second call harmless,
// such as FreeData followed by the destructor.
void CCacheItem::DeleteHandles() {
    if (m_pData == nullptr) return;
    for (INT_PTR i = 0; i < m_pData->GetSize(); ++i) {
        if (m_pData->GetAt(i) != nullptr) ::DeleteObject(static_cast<HGDIOBJ>(m_pData->GetAt(i)));
    }
    delete m_pData;
    m_pData = nullptr;
}

CCacheBmpItem::CCacheBmpItem() : CCacheItem(typeBitmap) { ++m_nCacheItemBmpCount; }

CCacheBmpItem::~CCacheBmpItem() {
    CCacheBmpItem::FreeData();
    --m_nCacheItemBmpCount;
}

void CCacheBmpItem::FreeData() { DeleteHandles(); }

CCacheFontItem::CCacheFontItem() : CCacheItem(typeFont) { ++m_nCacheItemFontCount; }

CCacheFontItem::~CCacheFontItem() {
    CCacheFontItem::FreeData();
    --m_nCacheItemFontCount;
}

void CCacheFontItem::FreeData() { DeleteHandles(); }

// ---- holders ----

CCachedData::CCachedData() : m_pItem(nullptr), m_nIndex(0) {}

// m_pItem starts as null so that SetItem registers the holder and has nothing to detach.
CCachedData::CCachedData(CCacheItem* pItem, UINT nIndex) : m_pItem(nullptr), m_nIndex(0) { SetItem(pItem, nIndex); }

// The copy enters itself in the item's holder list; copying the pointer alone would let the item
// be freed under it.
CCachedData::CCachedData(const CCachedData& other) : CObject(), m_pItem(nullptr), m_nIndex(0) {
    SetItem(other.m_pItem, other.m_nIndex);
}

CCachedData& CCachedData::operator=(const CCachedData& other) {
    if (this != &other) SetItem(other.m_pItem, other.m_nIndex);
    return *this;
}

CCachedData::~CCachedData() { Detach(); }

void CCachedData::SetItem(CCacheItem* pItem, UINT nIndex) {
    // Setting the same item again changes only the index, so a holder is never listed twice.
    if (pItem != m_pItem) {
        // Attach first: detaching may free the old item.
        if (pItem != nullptr) pItem->m_Holders.AddHead(this);
        Detach();
        m_pItem = pItem;
    }
    m_nIndex = nIndex;
}

void CCachedData::Detach() {
    CCacheItem* item = m_pItem;
    if (item == nullptr) return;
    // Cleared first, since the item may be deleted at the end of this method and must not be
    // touched after that.
    m_pItem = nullptr;
    if (POSITION at = item->m_Holders.Find(this)) item->m_Holders.RemoveAt(at);
    // An item purged while referenced goes with its last holder.
    if (item->m_bDirty && item->m_Holders.IsEmpty()) CCache::ReleaseDirtyItem(item);
}

CCachedBmp::operator CBitmap*() const {
    if (m_pItem == nullptr || m_pItem->m_pData == nullptr) return nullptr;
    // Valid indices run from 0 to size - 1; a set of 4 throws for index 4.
    if (m_nIndex >= static_cast<UINT>(m_pItem->m_pData->GetSize())) AfxThrowInvalidArgException();
    return CBitmap::FromHandle(static_cast<HBITMAP>(m_pItem->m_pData->GetAt(m_nIndex)));
}

CCachedFont::operator CFont*() const {
    if (m_pItem == nullptr || m_pItem->m_pData == nullptr) return nullptr;
    // A font item keeps its handle in slot 0, so the holder's index is not used.
    if (m_pItem->m_pData->GetSize() == 0) AfxThrowInvalidArgException();
    return CFont::FromHandle(static_cast<HFONT>(m_pItem->m_pData->GetAt(0)));
}
