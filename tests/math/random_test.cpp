/*
 * Checks that the generator is reproducible from its seed and keeps to its ranges. The tests use
 * fixed seeds, so a failure repeats on each run; changing a seed can upset the checks that expect
 * a particular spread or order.
 */
#include "platform/math/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace {

using platform::Random;

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.NextBits();
        EXPECT_EQ(x, b.NextBits());
        differs = differs || x != c.NextBits();
    }
    EXPECT_TRUE(differs);
    // After 100 draws, seeding again must restart the sequence from its beginning.
    a.Seed(42);
    Random fresh(42);
    EXPECT_EQ(a.NextBits(), fresh.NextBits());
}

TEST(RandomTest, RangesIncludeBothEnds) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int v = random.RangeInclusive(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen.insert(v);
        const float f = random.Range(-2.0f, 5.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 5.0f);
        const int e = random.RangeExclusive(0, 2);
        ASSERT_TRUE(e == 0 || e == 1);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(random.RangeInclusive(4, 4), 4);
    EXPECT_FLOAT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.RangeInclusive(INT_MIN, INT_MIN), INT_MIN);
    // The full int range holds 2^32 values, one more than a 32-bit count can store.
    const int wide = random.RangeInclusive(INT_MIN, INT_MAX);
    (void)wide;  // must not overflow
}

TEST(RandomTest, ShuffleGivesAReproduciblePermutation) {
    std::vector<int> first(20);
    std::iota(first.begin(), first.end(), 0);
    std::vector<int> second = first;
    Random a(9);
    Random b(9);
    a.Shuffle(first);
    b.Shuffle(second);
    EXPECT_EQ(first, second);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    // A shuffle may by chance keep the order; the fixed seed makes this check repeatable.
    EXPECT_NE(first, expected);
}

}  // namespace
