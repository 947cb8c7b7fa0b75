// The table of 32-bit numbers for live objects: stable numbers, kinds kept
// apart, forgotten numbers refused and never given again, any input safe.
#include <platform/handle32.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace {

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
    for (int round = 0; round < 20000; ++round) {
        const uint32_t n = platform::Handle32Register(kWidgets, &a);
        ASSERT_TRUE(given.insert(n).second) << "number " << n << " given twice, round " << round;
        ASSERT_TRUE(platform::Handle32Forget(kWidgets, &a));
        ASSERT_EQ(platform::Handle32Lookup(kWidgets, n), nullptr);
        ASSERT_EQ(platform::Handle32Find(kWidgets, &a), 0u);
    }
    EXPECT_FALSE(platform::Handle32Forget(kWidgets, &a));
}

TEST(Handle32, AnyNumberIsSafeToLookUp) {
    int a = 0;
    const uint32_t n = platform::Handle32Register(kWidgets, &a);
    const uint32_t probes[] = {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFFF000u, n + 1, n - 1, n + 8, n ^ 0x80000000u};
    for (uint32_t probe : probes) EXPECT_EQ(platform::Handle32Lookup(kWidgets, probe), nullptr) << probe;
    // Neighbouring registrations are not neighbouring numbers.
    int b = 0;
    const uint32_t m = platform::Handle32Register(kWidgets, &b);
    EXPECT_GT(m > n ? m - n : n - m, 8u);
    EXPECT_EQ(platform::Handle32Register(kWidgets, nullptr), 0u);
    EXPECT_EQ(platform::Handle32Find(kWidgets, nullptr), 0u);
    EXPECT_FALSE(platform::Handle32Forget(kWidgets, nullptr));
    platform::Handle32Forget(kWidgets, &a);
    platform::Handle32Forget(kWidgets, &b);
}

TEST(Handle32, ThreadsRegisteringAtOnceGetDistinctNumbers) {
    constexpr int kThreads = 4, kEach = 500;
    std::vector<int> objects(kThreads * kEach);
    std::vector<uint32_t> numbers(objects.size());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = t * kEach; i < (t + 1) * kEach; ++i) numbers[i] = platform::Handle32Register(kWidgets, &objects[i]);
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(std::set<uint32_t>(numbers.begin(), numbers.end()).size(), objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(platform::Handle32Lookup(kWidgets, numbers[i]), &objects[i]);
        platform::Handle32Forget(kWidgets, &objects[i]);
    }
}

}  // namespace
