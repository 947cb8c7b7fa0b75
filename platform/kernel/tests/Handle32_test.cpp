// The table of 32-bit numbers for live objects: stable numbers, kinds kept
// apart, forgotten numbers refused and never given again, any input safe.
#include <platform/handle32.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

// Drives a process-wide table that pairs live objects with nonzero 32-bit numbers, using two kinds
// to show that a number counts only under the kind that issued it. Registering gives a number,
// lookup and find translate each way, and forgetting ends the pairing. The lease tests do the same
// through an object whose lifetime holds the registration, and the last test packs plain handles
// into 32 bits without registering them. The table outlives each test, so an object is forgotten
// before its address can be reused.
const platform::Handle32Kind kWidgets{"widget"};
const platform::Handle32Kind kGadgets{"gadget"};

TEST(Handle32, AnObjectKeepsItsNumberWhileItIsRegistered) {
    int a = 0, b = 0;
    const uint32_t na = platform::Handle32Register(kWidgets, &a);
    const uint32_t nb = platform::Handle32Register(kWidgets, &b);
    EXPECT_NE(na, 0u);
    EXPECT_NE(nb, 0u);
    EXPECT_NE(na, nb);
    EXPECT_LT(na, 0x80000000u);  // positive as a signed 32-bit value
    // Registering again hands back the existing number, so callers need not check first.
    EXPECT_EQ(platform::Handle32Register(kWidgets, &a), na);
    EXPECT_EQ(platform::Handle32Find(kWidgets, &a), na);
    EXPECT_EQ(platform::Handle32LookupAs<int>(kWidgets, na), &a);
    EXPECT_EQ(platform::Handle32LookupAs<int>(kWidgets, nb), &b);
    EXPECT_TRUE(platform::Handle32Forget(kWidgets, &a));
    EXPECT_TRUE(platform::Handle32Forget(kWidgets, &b));
}

TEST(Handle32, ANumberIsRefusedForAnotherKind) {
    int a = 0;
    const uint32_t widget = platform::Handle32Register(kWidgets, &a);
    EXPECT_EQ(platform::Handle32Lookup(kGadgets, widget), nullptr);
    EXPECT_EQ(platform::Handle32Find(kGadgets, &a), 0u);
    // The same object as another kind has a number of its own.
    const uint32_t gadget = platform::Handle32Register(kGadgets, &a);
    EXPECT_NE(gadget, widget);
    EXPECT_EQ(platform::Handle32Lookup(kGadgets, gadget), &a);
    EXPECT_EQ(platform::Handle32Lookup(kWidgets, gadget), nullptr);
    EXPECT_TRUE(platform::Handle32Forget(kGadgets, &a));
    EXPECT_EQ(platform::Handle32Lookup(kWidgets, widget), &a);  // the other kind's number stays
    EXPECT_TRUE(platform::Handle32Forget(kWidgets, &a));
}

TEST(Handle32, AForgottenNumberFindsNothingAndIsNotGivenAgain) {
    int a = 0;
    std::set<uint32_t> given;
    // The same address is registered every round, so a number derived from the address alone would
    // repeat at once.
    for (int round = 0; round < 20000; ++round) {
        const uint32_t n = platform::Handle32Register(kWidgets, &a);
        // The insert reports false if the number is already in the set, which holds those of all
        // earlier rounds.
        ASSERT_TRUE(given.insert(n).second) << "number " << n << " given twice, round " << round;
        ASSERT_TRUE(platform::Handle32Forget(kWidgets, &a));
        ASSERT_EQ(platform::Handle32Lookup(kWidgets, n), nullptr);
        ASSERT_EQ(platform::Handle32Find(kWidgets, &a), 0u);
    }
    // The last round already forgot the object, so there is nothing left to remove.
    EXPECT_FALSE(platform::Handle32Forget(kWidgets, &a));
}

TEST(Handle32, AnyNumberIsSafeToLookUp) {
    int a = 0;
    const uint32_t n = platform::Handle32Register(kWidgets, &a);
    // Zero, the extremes of the range, close neighbours of a live number, and that number with its
    // top bit set.
    const uint32_t probes[] = {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFFF000u, n + 1, n - 1, n + 8, n ^ 0x80000000u};
    for (uint32_t probe : probes) EXPECT_EQ(platform::Handle32Lookup(kWidgets, probe), nullptr) << probe;
    // Neighbouring registrations are not neighbouring numbers.
    int b = 0;
    const uint32_t m = platform::Handle32Register(kWidgets, &b);
    // Subtracts the smaller from the larger because unsigned subtraction wraps: with m = 198 and n
    // = 200, m - n would be 4294967294 and pass, while this gives 2 and fails.
    EXPECT_GT(m > n ? m - n : n - m, 8u);
    EXPECT_EQ(platform::Handle32Register(kWidgets, nullptr), 0u);
    EXPECT_EQ(platform::Handle32Find(kWidgets, nullptr), 0u);
    EXPECT_FALSE(platform::Handle32Forget(kWidgets, nullptr));
    platform::Handle32Forget(kWidgets, &a);
    platform::Handle32Forget(kWidgets, &b);
}

TEST(Handle32, ThreadsRegisteringAtOnceGetDistinctNumbers) {
    constexpr int kThreads = 4, kEach = 500;
    // Both vectors get their full size before the threads start, so element addresses stay put and
    // each thread writes only its own slots.
    std::vector<int> objects(kThreads * kEach);
    std::vector<uint32_t> numbers(objects.size());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Thread 1 of 4 takes indexes 500 to 999, so the slices never overlap and the vectors
            // need no lock.
            for (int i = t * kEach; i < (t + 1) * kEach; ++i) numbers[i] = platform::Handle32Register(kWidgets, &objects[i]);
        });
    // Joining comes before any read of the numbers, which the threads write without
    // synchronisation.
    for (auto& thread : threads) thread.join();
    // A set drops duplicates, so its size reaches 2000 only if every number differs.
    EXPECT_EQ(std::set<uint32_t>(numbers.begin(), numbers.end()).size(), objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(platform::Handle32Lookup(kWidgets, numbers[i]), &objects[i]);
        platform::Handle32Forget(kWidgets, &objects[i]);
    }
}

}  // namespace

namespace {

TEST(Handle32Lease, LendsARecordUnderTheSharedKindForItsLifetime) {
    struct Record {
        int value = 7;
    } record;
    // Declared outside the block so the number can still be tried once the lease has ended.
    int32_t number = 0;
    {
        platform::Handle32Lease lease(&record);
        number = lease.Number();
        EXPECT_GT(number, 0);
        EXPECT_EQ(platform::Handle32Lent<Record>(number), &record);
        EXPECT_EQ(platform::Handle32Find(platform::Handle32LentRecords(), &record), static_cast<uint32_t>(number));
        EXPECT_EQ(platform::Handle32Lookup(kWidgets, static_cast<uint32_t>(number)), nullptr);
        {
            platform::Handle32Lease inner(&record);  // a callee lending on what it was lent
            EXPECT_EQ(inner.Number(), number);
        }
        EXPECT_EQ(platform::Handle32Lent<Record>(number), &record);  // the outer lease still holds
    }
    EXPECT_EQ(platform::Handle32Lent<Record>(number), nullptr);
    EXPECT_EQ(platform::Handle32Find(platform::Handle32LentRecords(), &record), 0u);

    // Another kind's number, 0 and a null record lend nothing.
    const uint32_t widget = platform::Handle32Register(kWidgets, &record);
    // The number is live here, but only under the widget kind, so the lent lookup must not find
    // it.
    EXPECT_EQ(platform::Handle32Lent<Record>(static_cast<int32_t>(widget)), nullptr);
    platform::Handle32Forget(kWidgets, &record);
    EXPECT_EQ(platform::Handle32Lent<Record>(0), nullptr);
    platform::Handle32Lease none(nullptr);
    EXPECT_EQ(none.Number(), 0);
}

TEST(Handle32Lease, AnEndingLeaseLeavesANewerNumberAlone) {
    int record = 0;
    // Held by pointer so it can end before the second lease; plain locals would be destroyed in
    // the opposite order.
    auto first = std::make_unique<platform::Handle32Lease>(&record);
    const int32_t old = first->Number();
    ASSERT_TRUE(platform::Handle32Forget(platform::Handle32LentRecords(), &record));  // forgotten under the lease
    platform::Handle32Lease second(&record);
    EXPECT_NE(second.Number(), old);
    // Both leases name the same address, so an ending lease that forgot by address alone would
    // drop the second one's number.
    first.reset();
    EXPECT_EQ(platform::Handle32Lent<int>(second.Number()), &record);
    EXPECT_EQ(platform::Handle32Lent<int>(old), nullptr);
}

TEST(Handle32Handles, AHandleCrossesAThirtyTwoBitValueWhole) {
    // The last case does not fit a positive signed 32-bit value, so its number is 0 rather than a
    // negative one.
    const struct {
        uintptr_t handle;
        int32_t number;
    } cases[] = {{0, 0}, {0x10024, 0x10024}, {0x40008, 0x40008}, {0x7FFFFFF0, 0x7FFFFFF0}, {0x80000000u, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::HandleNumber(reinterpret_cast<void*>(c.handle)), c.number) << c.handle;
        // Number 0 is not converted back here, since it yields null and not the 0x80000000 handle
        // it came from.
        if (c.number) {
            EXPECT_EQ(platform::HandleFromNumber<void*>(c.number), reinterpret_cast<void*>(c.handle));
        }
    }
    EXPECT_EQ(platform::HandleFromNumber<void*>(0), nullptr);
    EXPECT_EQ(platform::HandleFromNumber<void*>(-4), nullptr);
}

}  // namespace
