#include "model/DynArr.h"
#include "model/Diagnostics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <malloc.h>
#include <string>

namespace {

// Bytes the allocator gave the array's block (at least what was asked).
size_t BlockBytes(const DYNARR& a) { return a.storage ? malloc_usable_size(a.storage) : 0; }

TEST(DynArrTest, ConstructRefusesBadArgumentsAndLeavesEmptyStorageNull) {
    DYNARR a{};
    EXPECT_EQ(DAConstruct__(0, &a, 2, 0), nullptr);
    EXPECT_EQ(DAConstruct__(4, &a, 0, 0), nullptr);
    EXPECT_EQ(DAConstruct__(4, nullptr, 2, 0), nullptr);
    EXPECT_EQ(a.sizeLess1, 0);
    ASSERT_EQ(DAConstruct__(4, &a, 2, 0), &a);
    EXPECT_EQ(a.ElementSize(), 4u);
    EXPECT_EQ(a.GrowthStep(), 2u);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.storage, nullptr);
}

TEST(DynArrTest, GrowthReallocatesOnlyWhenTheRoundedCapacityChanges) {
    DYNARR a{};
    DAConstruct__(4, &a, 2, 0);
    // Count 1 with step 2 takes 2 + 2 spare elements.
    void* first = DASetCount__(&a, 1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_GE(BlockBytes(a), 16u);
    // Counts 1 and 2 share the allocation: no reallocation, same pointer.
    static_cast<int32_t*>(first)[0] = 7;
    EXPECT_EQ(DASetCount__(&a, 2, 0), first);
    EXPECT_EQ(a.count, 2);
    // Count 3 rounds to 4: a new capacity.
    ASSERT_NE(DASetCount__(&a, 3, 0), nullptr);
    EXPECT_GE(BlockBytes(a), 24u);
    EXPECT_EQ(*a.At<int32_t>(0), 7);
    DADestruct__(&a);
}

TEST(DynArrTest, LongArraysGrowGeometricallyAndKeepTheirElements) {
    DYNARR a{};
    DAConstruct__(4, &a, 2, 0);
    int moves = 0;
    for (int32_t i = 0; i < 5000; ++i) {
        void* before = a.storage;
        ASSERT_NE(DAReplace__(&a, a.count, 0, &i, 1), nullptr);
        if (before && a.storage != before) ++moves;
        // The block always holds the count and the two spare elements.
        ASSERT_GE(BlockBytes(a), (a.count + 2u) * 4u) << i;
    }
    // Every second element up to 64, then one move per doubling at most.
    EXPECT_LE(moves, 32 + 7);
    // Shrinking and growing again across the doublings keeps the elements.
    ASSERT_NE(DASetCount__(&a, 70, 0), nullptr);
    ASSERT_NE(DASetCount__(&a, 3000, 0), nullptr);
    for (int32_t i = 0; i < 70; ++i) ASSERT_EQ(*a.At<int32_t>(static_cast<unsigned>(i)), i);
    DYNARR copy{};
    DACopy__(&copy, &a);
    ASSERT_NE(DAReplace__(&copy, copy.count, 0, &moves, 1), nullptr);
    EXPECT_GE(BlockBytes(copy), (copy.count + 2u) * 4u);
    EXPECT_EQ(*copy.At<int32_t>(69), 69);
    DADestruct__(&copy);
    DADestruct__(&a);
}

TEST(DynArrTest, RoundedCapacityTable) {
    struct Row { unsigned count, step, capacity; } rows[] = {
        {0, 2, 0}, {1, 2, 2}, {2, 2, 2}, {3, 2, 4}, {10, 10, 10}, {11, 10, 20}, {1, 10, 10},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DARoundedCapacity(r.count, r.step), r.capacity) << r.count << "/" << r.step;
}

TEST(DynArrTest, ExactCountIsClearedByTheNextOrdinarySetCount) {
    DYNARR a{};
    DAConstruct__(4, &a, 10, 0);
    DASetCount__(&a, 3, 1);
    EXPECT_TRUE(a.IsExact());
    ASSERT_NE(DASetCount__(&a, 3, 0), nullptr);
    EXPECT_FALSE(a.IsExact());
    EXPECT_EQ(a.count, 3);
    // Setting count 0 frees the storage and stores the exact argument's bit.
    EXPECT_EQ(DASetCount__(&a, 0, 1), nullptr);
    EXPECT_EQ(a.storage, nullptr);
    EXPECT_TRUE(a.IsExact());
    DADestruct__(&a);
}

std::string Contents(const DYNARR& a) {
    std::string s;
    for (unsigned i = 0; i < a.count; ++i) s += static_cast<char>('0' + *a.At<int32_t>(i));
    return s;
}

void Fill(DYNARR& a, const std::string& digits) {
    DAConstruct__(4, &a, 2, 0);
    for (char c : digits) {
        int32_t v = c - '0';
        DAReplace__(&a, a.count, 0, &v, 1);
    }
}

TEST(DynArrTest, ReplaceTable) {
    const int32_t src[] = {7, 8, 9};
    struct Row { const char* before; unsigned index, remove, insert; bool nullSource; const char* after; } rows[] = {
        {"0123", 1, 0, 2, false, "078123"},   // insertion
        {"0123", 1, 2, 0, true, "03"},        // deletion moves the tail left
        {"0123", 1, 1, 3, false, "078923"},   // replacement
        {"0123", 2, 5, 1, false, "017"},      // the run passes the end: cut at 2, append
        {"0123", 4, 0, 2, false, "012378"},   // append at the end
        {"", 0, 0, 1, false, "7"},
    };
    for (const Row& r : rows) {
        DYNARR a{};
        Fill(a, r.before);
        ASSERT_EQ(DAReplace__(&a, r.index, r.remove, r.nullSource ? nullptr : src, r.insert), &a);
        EXPECT_EQ(Contents(a), r.after) << r.before << " " << r.index << "," << r.remove << "," << r.insert;
        DADestruct__(&a);
    }
}

TEST(DynArrTest, ReplaceWithNullSourceLeavesTheNewSlotsAsTheyWere) {
    DYNARR a{};
    Fill(a, "0123");
    DAReplace__(&a, 4, 0, nullptr, 1);  // one slot appended, not written
    EXPECT_EQ(a.count, 5);
    DAReplace__(&a, 0, 0, nullptr, 1);  // slot 0 keeps the bytes it held: the old element 0
    EXPECT_EQ(*a.At<int32_t>(0), 0);
    EXPECT_EQ(*a.At<int32_t>(1), 0);
    EXPECT_EQ(*a.At<int32_t>(4), 3);
    DADestruct__(&a);
}

TEST(DynArrTest, ReserveThenReplaceInPlaceKeepsTheBlock) {
    DYNARR a{};
    Fill(a, "01");
    ASSERT_EQ(DAReserve__(&a, 1, 0, 3), 1);
    EXPECT_EQ(a.count, 2);  // the count is unchanged by reserve
    void* block = a.storage;
    const int32_t src[] = {7, 8, 9};
    ASSERT_EQ(DAReplaceInPlace__(&a, 1, 0, src, 3), &a);
    EXPECT_EQ(a.storage, block);
    EXPECT_EQ(Contents(a), "07891");
    DADestruct__(&a);
}

TEST(DynArrTest, CountsAbove65535FailAndLeaveTheArray) {
    DYNARR a{};
    DAConstruct__(1, &a, 100, 0);
    ASSERT_NE(DASetCount__(&a, 65535, 0), nullptr);
    EXPECT_EQ(DAReplace__(&a, 0, 0, nullptr, 1), nullptr);
    EXPECT_EQ(DAReserve__(&a, 0, 0, 1), 0);
    EXPECT_EQ(a.count, 65535);
    DADestruct__(&a);
}

TEST(DynArrTest, EnsureSlotGrowsOnlyPastTheEnd) {
    DYNARR a{};
    Fill(a, "012");
    void* inside = DAItem__(&a, 1);
    EXPECT_EQ(DAEnsureSlot__(&a, inside), inside);
    EXPECT_EQ(a.count, 3);
    void* slot = DAItem__(&a, 3);
    void* grown = DAEnsureSlotRef__(&a, &slot);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown, slot);
    EXPECT_EQ(a.count, 4);
    EXPECT_EQ(grown, DAItem__(&a, 3));
    // An empty array grows from its first slot.
    DYNARR e{};
    DAConstruct__(4, &e, 2, 0);
    void* first = DAEnsureSlot__(&e, DAItem__(&e, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(e.count, 1);
    DADestruct__(&e);
    DADestruct__(&a);
}

std::string g_traced;
void Record(const char* text) { g_traced = text; }

TEST(DynArrTest, DestructIsHarmlessTwiceAndRefusesToFreeForeignStorage) {
    DYNARR a{};
    DAConstruct__(4, &a, 2, 0);
    DADestruct__(&a);
    DADestruct__(&a);
    EXPECT_EQ(a.ElementSize(), 4u);
    EXPECT_EQ(a.GrowthStep(), 2u);
    // The element size and step survive, so the header can grow again.
    ASSERT_NE(DASetCount__(&a, 1, 0), nullptr);
    DADestruct__(&a);

    int32_t local = 0;
    DYNARR foreign{};
    foreign.storage = &local;
    DiagnosticObserver previous = SetDiagnosticObserver(Record);
    DADestruct__(&foreign);
    SetDiagnosticObserver(previous);
    EXPECT_EQ(g_traced, "Internal Error DADestruct__ !");
    EXPECT_EQ(foreign.storage, nullptr);
}

TEST(DynArrTest, CopyOfAnEmptyArrayKeepsSizeAndStep) {
    DYNARR a{}, b{};
    DAConstruct__(12, &a, 5, 0);
    DACopy__(&b, &a);
    EXPECT_EQ(b.ElementSize(), 12u);
    EXPECT_EQ(b.GrowthStep(), 5u);
    EXPECT_EQ(b.count, 0);
    EXPECT_EQ(b.storage, nullptr);
    DYNARR c{}, d{};
    Fill(c, "4567");
    DACopy__(&d, &c);
    EXPECT_EQ(Contents(d), "4567");
    EXPECT_NE(d.storage, c.storage);
    DADestruct__(&c);
    DADestruct__(&d);
}

}  // namespace
