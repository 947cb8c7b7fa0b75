// The items of the tools library's GDI object cache and the holders that
// keep them alive: an item owns an array of GDI handles made from one
// description; as long as a holder refers to it, purging only marks it.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

class CCachedData;

typedef CTypedPtrArray<CPtrArray, HBITMAP> CBitmapArray;
typedef CTypedPtrArray<CPtrArray, HFONT> CFontArray;

class AFX_EXT_CLASS CCacheItem : public CObject {
    DECLARE_DYNAMIC(CCacheItem)
public:
    enum { typeBitmap = 1, typeFont = 2 };

    ~CCacheItem() override;

    // Deletes every handle of the data array and the array.
    virtual void FreeData() = 0;

    static int GetCacheItemCount() { return m_nCacheItemCount; }
    int GetRefCount() const { return static_cast<int>(m_Holders.GetCount()); }
    BOOL IsDirty() const { return m_bDirty; }
    int GetType() const { return m_nType; }
    CPtrArray* GetData() const { return m_pData; }

    DWORD m_dwLastAccess;
    CTypedPtrList<CPtrList, CCachedData*> m_Holders;
    BOOL m_bDirty;
    CPtrArray* m_pData;
    int m_nType;

protected:
    explicit CCacheItem(int nType);
    // Deletes the GDI handles of an array of either kind, then the array.
    void DeleteHandles();

    static int m_nCacheItemCount;
};

class AFX_EXT_CLASS CCacheBmpItem : public CCacheItem {
public:
    CCacheBmpItem();
    ~CCacheBmpItem() override;
    void FreeData() override;
    void AssertValid() const override {}
    static int GetCacheItemCount() { return m_nCacheItemBmpCount; }

protected:
    static int m_nCacheItemBmpCount;
};

class AFX_EXT_CLASS CCacheFontItem : public CCacheItem {
public:
    CCacheFontItem();
    ~CCacheFontItem() override;
    void FreeData() override;
    void AssertValid() const override {}
    static int GetCacheItemCount() { return m_nCacheItemFontCount; }

protected:
    static int m_nCacheItemFontCount;
};

// A holder: refers to one item and to one handle of its array.
class AFX_EXT_CLASS CCachedData : public CObject {
    DECLARE_DYNAMIC(CCachedData)
public:
    CCachedData();
    explicit CCachedData(CCacheItem* pItem, UINT nIndex = 0);
    CCachedData(const CCachedData& other);
    CCachedData& operator=(const CCachedData& other);
    ~CCachedData() override;

    // Refers to pItem (may be null) from now on, detaching from the item
    // held before.
    void SetItem(CCacheItem* pItem, UINT nIndex = 0);
    CCacheItem* GetItem() const { return m_pItem; }

protected:
    void Detach();

    CCacheItem* m_pItem;
    UINT m_nIndex;
};

class AFX_EXT_CLASS CCachedBmp : public CCachedData {
public:
    CCachedBmp() = default;
    // The cache's bitmap at the index; null without an item or data.
    operator CBitmap*() const;
    void SetData(UINT nIndex) { m_nIndex = nIndex; }
    UINT GetData() const { return m_nIndex; }
};

class AFX_EXT_CLASS CCachedFont : public CCachedData {
public:
    CCachedFont() = default;
    // The cache's font; null without an item or data.
    operator CFont*() const;
};
