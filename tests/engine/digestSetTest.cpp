// The set the run keeps its names and folders in: what went in is found
// through every growth of the table, nothing else is, and each digest
// counts once.
#include "engine/digestSet.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Digests that crowd into few slots (one low bit pattern, and 0, which
// marks a free slot) as well as spread ones.
std::uint64_t digestNumber(std::uint64_t i) { return i % 3 == 0 ? i << 40 : i * 0x9E3779B97F4A7C15ull; }

TEST(digestSet, findsWhatWentInThroughEveryGrowth) {
    digestSet set;
    constexpr std::uint64_t count = 50000;
    for (std::uint64_t i = 0; i < count; ++i) ASSERT_TRUE(set.insert(digestNumber(i))) << i;
    for (std::uint64_t i = 0; i < count; ++i) {
        ASSERT_TRUE(set.contains(digestNumber(i))) << i;
        ASSERT_FALSE(set.contains(digestNumber(i + count))) << i + count;
    }
    EXPECT_FALSE(set.insert(digestNumber(7))) << "once in the set, a digest is not added again";
    EXPECT_FALSE(set.insert(0)) << "0 is a digest like the others";
}

TEST(digestSet, emptyHoldsNothing) {
    const digestSet set;
    EXPECT_FALSE(set.contains(0));
    EXPECT_FALSE(set.contains(42));
}

}  // namespace
