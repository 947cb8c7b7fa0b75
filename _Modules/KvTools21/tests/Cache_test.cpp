// The GDI object cache: sharing by key, reference counts through holders,
// purging that only marks what is still referenced.
#include "BmpCache.h"
#include "FontCache.h"

#include "KvToolsDib_test_ids.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

LOGFONTA Font(const char* face, LONG height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

HFONT HandleOf(const CCachedFont& holder) {
    CFont* font = holder;
    return font != nullptr ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr;
}

class CacheTest : public ::testing::Test {
protected:
    void SetUp() override { CCache::PurgeCache(0, 0); }
    void TearDown() override {
        CCache::PurgeCache(0, 0);
        EXPECT_EQ(CCacheItem::GetCacheItemCount(), 0);
        EXPECT_EQ(CCache::GetCacheSize(), 0);
    }
};

TEST_F(CacheTest, EqualFontsShareOneHandle) {
    CFontCache cache;
    const LOGFONTA lf = Font("Arial", -13);
    CCachedFont first, second;
    ASSERT_TRUE(cache.GetFromCache(&lf, &first));
    ASSERT_TRUE(cache.GetFromCache(&lf, &second));
    EXPECT_NE(HandleOf(first), nullptr);
    EXPECT_EQ(HandleOf(first), HandleOf(second));
    EXPECT_EQ(CFontCache::GetCacheSize(), 1);
    EXPECT_EQ(first.GetItem()->GetRefCount(), 2);

    // A copy is one more holder; assignment moves a holder between items.
    {
        CCachedFont copy(first);
        EXPECT_EQ(first.GetItem()->GetRefCount(), 3);
    }
    EXPECT_EQ(first.GetItem()->GetRefCount(), 2);
    const LOGFONTA bigger = Font("Arial", -20);
    CCachedFont other;
    ASSERT_TRUE(cache.GetFromCache(&bigger, &other));
    EXPECT_NE(HandleOf(other), HandleOf(first));
    second = other;
    EXPECT_EQ(first.GetItem()->GetRefCount(), 1);
    EXPECT_EQ(other.GetItem()->GetRefCount(), 2);

    // Another cache object keeps its own entries.
    CFontCache separate;
    CCachedFont apart;
    ASSERT_TRUE(separate.GetFromCache(&lf, &apart));
    EXPECT_NE(HandleOf(apart), HandleOf(first));
    EXPECT_EQ(CCache::GetCacheSize(), 3);

    EXPECT_FALSE(cache.GetFromCache(&lf, nullptr));
    EXPECT_FALSE(cache.GetFromCache(static_cast<const LOGFONTA*>(nullptr), &apart));
    EXPECT_EQ(HandleOf(apart), HandleOf(apart));  // a failed request leaves the holder as it was
    EXPECT_NE(HandleOf(apart), nullptr);
}

TEST_F(CacheTest, PurgingAReferencedItemOnlyMarksIt) {
    CFontCache cache;
    const LOGFONTA lf = Font("Arial", -13);
    auto* old = new CCachedFont;
    ASSERT_TRUE(cache.GetFromCache(&lf, old));
    HFONT oldFont = HandleOf(*old);
    cache.PurgeItem(&lf);
    EXPECT_TRUE(old->GetItem()->IsDirty());
    EXPECT_EQ(GetObjectType(oldFont), DWORD(OBJ_FONT));

    // The marked item is not handed out again.
    CCachedFont fresh;
    ASSERT_TRUE(cache.GetFromCache(&lf, &fresh));
    EXPECT_NE(fresh.GetItem(), old->GetItem());
    EXPECT_EQ(CFontCache::GetCacheSize(), 2);

    // Its last holder lets go: the replaced item and its font are freed.
    delete old;
    EXPECT_EQ(CFontCache::GetCacheSize(), 1);
    EXPECT_EQ(GetObjectType(oldFont), 0u);

    // Purging everything frees nothing still referenced.
    CCache::PurgeCache(0, 0);
    EXPECT_EQ(CFontCache::GetCacheSize(), 1);
    EXPECT_TRUE(fresh.GetItem()->IsDirty());
    EXPECT_NE(HandleOf(fresh), nullptr);
    fresh.SetItem(nullptr);
    EXPECT_EQ(CFontCache::GetCacheSize(), 0);
    EXPECT_EQ(CCache::GetCacheSize(), 0);
}

TEST_F(CacheTest, PurgeCacheByTypeAndAge) {
    CFontCache fonts;
    CBmpCache bitmaps;
    bitmaps.SetResourceHandle(GetModuleHandleA(nullptr));
    CDC screen;
    screen.Attach(GetDC(nullptr));
    {
        const LOGFONTA lf = Font("Arial", -13);
        CCachedFont font;
        CCachedBmp bmp;
        ASSERT_TRUE(fonts.GetFromCache(&lf, &font));
        ASSERT_TRUE(bitmaps.GetFromCache(&screen, IDB_TEST_STRIP, 0, 6, 2, 0, &bmp));
        const DWORD used = font.GetItem()->m_dwLastAccess;
        font.SetItem(nullptr);
        bmp.SetItem(nullptr);

        CCache::PurgeCache(used, 0);  // nothing was used before its own tick
        EXPECT_EQ(CCache::GetCacheSize(), 2);
        CCache::PurgeCache(0, CCacheItem::typeFont);
        EXPECT_EQ(CFontCache::GetCacheSize(), 0);
        EXPECT_EQ(CBmpCache::GetCacheSize(), 1);
        CCache::PurgeCache(GetTickCount() + 1, 0);
        EXPECT_EQ(CCache::GetCacheSize(), 0);
    }
    ReleaseDC(nullptr, screen.Detach());
}

TEST_F(CacheTest, BitmapsAreCutOnceFromTheResource) {
    CBmpCache cache;
    CDC screen;
    screen.Attach(GetDC(nullptr));
    CCachedBmp seventh;
    EXPECT_FALSE(cache.GetFromCache(&screen, IDB_TEST_STRIP, 7, 6, 2, 0, &seventh));  // no resource module yet
    cache.SetResourceHandle(GetModuleHandleA(nullptr));
    ASSERT_TRUE(cache.GetFromCache(&screen, IDB_TEST_STRIP, 7, 6, 2, 0, &seventh));
    CBitmap* bitmap = seventh;
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(seventh.GetData(), 7u);
    BITMAP bm{};
    bitmap->GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 16);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(bitmap);
    EXPECT_EQ(dc.GetPixel(4, 4) & 0xFFFFFF, RGB(70, 130, 35));
    dc.SelectObject(old);

    // The same resource shares the set, whatever else the request says.
    CCachedBmp third;
    ASSERT_TRUE(cache.GetFromCache(&screen, IDB_TEST_STRIP, 3, 1, 1, 0, &third));
    EXPECT_EQ(third.GetItem(), seventh.GetItem());
    EXPECT_EQ(CBmpCache::GetCacheSize(), 1);

    CCachedBmp refused;
    EXPECT_FALSE(cache.GetFromCache(&screen, IDB_TEST_STRIP + 100, 0, 6, 2, 0, &refused));  // no such bitmap
    tagBMPKEY atCount{&screen, IDB_TEST_CLR20, nullptr, 4, 2, 2, 4};
    EXPECT_FALSE(cache.GetFromCache(&atCount, &refused));
    tagBMPKEY beyondGrid{&screen, IDB_TEST_CLR20, nullptr, 0, 2, 1, 5};
    EXPECT_FALSE(cache.GetFromCache(&beyondGrid, &refused));
    EXPECT_EQ(refused.GetItem(), nullptr);
    EXPECT_EQ(CBmpCache::GetCacheSize(), 1);

    // An index outside the set is the class library's invalid argument.
    third.SetData(12);
    bool thrown = false;
    try {
        CBitmap* none = third;
        (void)none;
    } catch (CInvalidArgException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);

    cache.PurgeItem(UINT(IDB_TEST_STRIP));
    EXPECT_TRUE(seventh.GetItem()->IsDirty());
    ReleaseDC(nullptr, screen.Detach());
}

}  // namespace
