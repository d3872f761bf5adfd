// The rescue of a damaged file against a disk of known bad sectors: what
// it reads, what it gives up (to the sector), what it writes where, and
// how much failing it takes before it steps over a bad region.
#include "engine/sectorRescue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "namedCase.h"
#include "platform/systemError.h"

namespace {

using fixture::operator<<;  // table rows print as their names

constexpr std::uint64_t sector = RESCUE_SECTOR;

// A file on a disk whose listed sectors fail, each until it has failed
// `failures` times (never, for a large number). A read that touches a
// failing sector fails whole, as a disk's does; every failed read costs
// the clock `costMs`.
class failingDisk : public rescueSource {
public:
    explicit failingDisk(std::string content) : content(std::move(content)) {}

    void fail(std::uint64_t first, std::uint64_t last, int failures = 1 << 30) {
        for (std::uint64_t s = first; s <= last; ++s) failuresLeft[s] = failures;
    }

    bool readAt(std::uint64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered) override {
        return read(offset, out, count, delivered);
    }
    bool readUncached(std::uint64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered) override {
        EXPECT_EQ(offset % sector, 0u) << "an uncached read starts on a sector";
        ++uncachedReads;
        return read(offset, out, count, delivered);
    }
    int lastError() const override { return error; }

    std::string content;
    std::map<std::uint64_t, int> failuresLeft;
    int failedReads = 0, uncachedReads = 0;
    bool gone = false;
    static inline std::uint64_t clock = 0;
    static inline std::uint64_t costMs = 0;
    static std::uint64_t now() { return clock; }

private:
    bool read(std::uint64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered) {
        delivered = 0;
        if (gone) {
            error = platform::deviceGoneError;
            return false;
        }
        const std::uint64_t end = std::min<std::uint64_t>(content.size(), offset + count);
        bool failed = false;
        for (std::uint64_t s = offset / sector; offset < end && s <= (end - 1) / sector; ++s) {
            auto bad = failuresLeft.find(s);
            if (bad != failuresLeft.end() && bad->second > 0) {
                --bad->second;
                failed = true;
            }
        }
        if (failed) {
            ++failedReads;
            clock += costMs;
            error = platform::unreadableSectorError;
            return false;
        }
        if (offset < end) {
            std::memcpy(out, content.data() + offset, end - offset);
            delivered = static_cast<std::uint32_t>(end - offset);
        }
        return true;
    }

    int error = 0;
};

// The copy: what was written where; untouched bytes keep their mark.
class copyOnDisk : public rescueTarget {
public:
    explicit copyOnDisk(std::size_t size, char mark) : bytes(size, mark) {}
    bool writeAt(std::uint64_t offset, const void* data, std::size_t count) override {
        if (failWrites) return false;
        EXPECT_LE(offset + count, bytes.size());
        std::memcpy(&bytes[offset], data, count);
        return true;
    }
    int lastError() const override { return 28; }

    std::string bytes;
    bool failWrites = false;
};

std::string sampleContent(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<char>('a' + (i * 7 + i / 512) % 26));
    return text;
}

// What the copy must hold: the source, with zeros in the given ranges.
std::string withZeros(std::string content, const std::vector<byteRange>& ranges) {
    for (const byteRange& r : ranges) std::fill(content.begin() + r.start, content.begin() + r.end, '\0');
    return content;
}

rescueBudget testBudget(std::uint32_t failedReads = 1024, std::uint64_t milliseconds = 1000000) {
    rescueBudget budget;
    budget.failedReads = failedReads;
    budget.milliseconds = milliseconds;
    budget.now = failingDisk::now;
    return budget;
}

struct narrowingCase {
    const char* name;
    std::size_t size;
    std::uint64_t from;  // the rescue starts here, as after a fast copy that failed there
    std::vector<std::pair<std::uint64_t, std::uint64_t>> badSectors;  // first and last, never healing
    std::vector<byteRange> unreadable;
};

const narrowingCase narrowingCases[] = {
    {"OneBadSector", 200000, 0, {{100, 100}}, {{51200, 51712}}},
    {"ACluster", 400000, 0, {{300, 340}}, {{153600, 174592}}},
    {"TwoClustersInOneChunk", 200000, 0, {{2, 3}, {60, 60}}, {{1024, 2048}, {30720, 31232}}},
    // The fast copy stopped inside a sector: what it copied before stays.
    {"StartsOffASectorsBoundary", 200000, 65636, {{128, 129}}, {{65636, 66560}}},
    {"TheFilesShortLastSector", 100100, 0, {{195, 195}}, {{99840, 100100}}},
    {"AcrossAChunksEnd", 300000, 0, {{126, 130}}, {{64512, 67072}}},
};

class EngineSectorRescue : public testing::TestWithParam<narrowingCase> {};

TEST_P(EngineSectorRescue, GivesUpOnlyTheSectorsThatFail) {
    const narrowingCase& c = GetParam();
    failingDisk disk(sampleContent(c.size));
    for (const auto& [first, last] : c.badSectors) disk.fail(first, last);
    copyOnDisk copy(c.size, '\0');
    std::memcpy(&copy.bytes[0], disk.content.data(), c.from);
    damagedRanges damaged;
    damaged.add(c.from, c.size);

    const rescueResult result = rescueRanges(disk, copy, damaged, testBudget(), true);
    EXPECT_EQ(result.how, rescueResult::end::finished);
    EXPECT_EQ(result.readError, platform::unreadableSectorError);
    EXPECT_EQ(damaged.ranges(), c.unreadable);
    EXPECT_TRUE(copy.bytes == withZeros(disk.content, c.unreadable)) << "every readable byte, zeros for the rest";
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineSectorRescue, testing::ValuesIn(narrowingCases), fixture::caseName());

// A sector that fails once reads the second time: nothing is lost.
TEST(EngineSectorRescueOnce, ASectorThatHealsCostsNothing) {
    failingDisk disk(sampleContent(150000));
    disk.fail(10, 12, 1);
    copyOnDisk copy(disk.content.size(), '\0');
    damagedRanges damaged;
    damaged.add(0, disk.content.size());
    EXPECT_EQ(rescueRanges(disk, copy, damaged, testBudget(), true).how, rescueResult::end::finished);
    EXPECT_TRUE(damaged.empty());
    EXPECT_TRUE(copy.bytes == disk.content);
}

// The retry at the end of a run writes only what now reads: the zeros of
// what still fails are there already, and nothing else is touched.
TEST(EngineSectorRescueOnce, TheRetryWritesOnlyWhatNowReads) {
    failingDisk disk(sampleContent(150000));
    disk.fail(20, 20);
    copyOnDisk copy(disk.content.size(), 'Z');
    damagedRanges damaged;
    damaged.add(5120, 6144);  // sectors 10 and 11 failed before, read now
    damaged.add(10240, 10752);  // sector 20 fails still
    EXPECT_EQ(rescueRanges(disk, copy, damaged, testBudget(), false).how, rescueResult::end::finished);
    EXPECT_EQ(damaged.ranges(), (std::vector<byteRange>{{10240, 10752}}));
    EXPECT_EQ(copy.bytes.substr(5120, 1024), disk.content.substr(5120, 1024));
    EXPECT_EQ(std::count(copy.bytes.begin(), copy.bytes.end(), 'Z'), static_cast<long>(copy.bytes.size() - 1024));
}

struct budgetCase {
    const char* name;
    std::uint32_t failedReads;
    std::uint64_t milliseconds, costMs;
};

// Every sector of 8 MiB fails: narrowing stops at the budget, and the rest
// of the bad region is stepped over by steps that double.
const budgetCase budgetCases[] = {
    {"FailedReads", 64, 1000000, 0},
    {"Time", 1000000, 3000, 100},
};

class EngineSectorRescueBudget : public testing::TestWithParam<budgetCase> {};

TEST_P(EngineSectorRescueBudget, BoundsTheReadsOfAWhollyBadFile) {
    const budgetCase& c = GetParam();
    const std::size_t size = 8u << 20;
    failingDisk disk(sampleContent(size));
    disk.fail(0, size / sector);
    failingDisk::clock = 0;
    failingDisk::costMs = c.costMs;
    copyOnDisk copy(size, 'Z');
    damagedRanges damaged;
    damaged.add(0, size);

    EXPECT_EQ(rescueRanges(disk, copy, damaged, testBudget(c.failedReads, c.milliseconds), true).how,
              rescueResult::end::finished);
    failingDisk::costMs = 0;
    EXPECT_EQ(damaged.ranges(), (std::vector<byteRange>{{0, size}}));
    EXPECT_TRUE(copy.bytes == std::string(size, '\0'));
    // The budget's reads, and one more for each doubling over the file.
    const int narrowed = c.costMs ? static_cast<int>(c.milliseconds / c.costMs) : static_cast<int>(c.failedReads);
    EXPECT_LE(disk.failedReads, narrowed + 2 + 8 + 1) << "8 MiB is 2^7 chunks of 64 KiB";
    EXPECT_GE(disk.failedReads, narrowed);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineSectorRescueBudget, testing::ValuesIn(budgetCases), fixture::caseName());

// Past the budget, what reads after a bad region is still read: where the
// steps over it land on sectors that read, what they went over is read back
// to the region's last sector, wherever in a chunk the region ends.
struct regionEndCase {
    const char* name;
    std::uint64_t badEnd;
};

const regionEndCase regionEndCases[] = {
    {"OnAChunksEnd", 1u << 20},
    {"ASectorPastAChunksEnd", (1u << 20) + sector},
    {"ASectorBeforeAChunksEnd", (1u << 20) + RESCUE_CHUNK - sector},
    {"InsideAChunk", (1u << 20) + 40 * sector},
};

class EngineSectorRescueRegionEnd : public testing::TestWithParam<regionEndCase> {};

TEST_P(EngineSectorRescueRegionEnd, AfterTheBudgetEveryReadableByteIsStillRead) {
    const std::size_t size = 4u << 20;
    const std::uint64_t bad = GetParam().badEnd;
    failingDisk disk(sampleContent(size));
    disk.fail(0, bad / sector - 1);
    copyOnDisk copy(size, '\0');
    damagedRanges damaged;
    damaged.add(0, size);
    rescueRanges(disk, copy, damaged, testBudget(16), true);
    EXPECT_EQ(damaged.ranges(), (std::vector<byteRange>{{0, bad}}));
    EXPECT_TRUE(copy.bytes == withZeros(disk.content, {{0, bad}}));
    EXPECT_LE(disk.failedReads, 16 + 2 + 7 + 1) << "the budget, the steps over 1 MiB and one sector read back";
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineSectorRescueRegionEnd, testing::ValuesIn(regionEndCases), fixture::caseName());

TEST(EngineSectorRescueOnce, ADeviceThatIsGoneEndsItAtOnce) {
    failingDisk disk(sampleContent(300000));
    disk.fail(10, 10);
    disk.gone = true;
    copyOnDisk copy(disk.content.size(), 'Z');
    damagedRanges damaged;
    damaged.add(1000, 2000);
    damaged.add(100000, 300000);
    const rescueResult result = rescueRanges(disk, copy, damaged, testBudget(), true);
    EXPECT_EQ(result.how, rescueResult::end::deviceGone);
    EXPECT_EQ(damaged.ranges(), (std::vector<byteRange>{{1000, 2000}, {100000, 300000}})) << "all of it, untried";
    EXPECT_EQ(disk.uncachedReads, 0) << "no narrowing on a device that is gone";
}

// Every other sector bad: the ranges stay few, the copy exact.
TEST(EngineSectorRescueOnce, ManyBadPlacesCostFewRanges) {
    failingDisk disk(sampleContent(600000));
    for (std::uint64_t s = 0; s < 1100; s += 2) disk.fail(s, s);
    copyOnDisk copy(disk.content.size(), '\0');
    damagedRanges damaged;
    damaged.add(0, disk.content.size());
    rescueRanges(disk, copy, damaged, testBudget(), true);
    EXPECT_EQ(damaged.ranges().size(), damagedRanges::rangeLimit);
    std::string expected = disk.content;
    for (std::uint64_t s = 0; s < 1100; s += 2) std::fill_n(expected.begin() + s * sector, sector, '\0');
    EXPECT_TRUE(copy.bytes == expected) << "the bytes between the bad places are there all the same";
}

// A cancel waits for no narrowing: what is not read yet is given up.
TEST(EngineSectorRescueOnce, ACancelGivesUpTheRestAtOnce) {
    failingDisk disk(sampleContent(300000));
    disk.fail(0, 585);
    copyOnDisk copy(disk.content.size(), 'Z');
    damagedRanges damaged;
    damaged.add(0, 300000);
    const std::atomic<bool> cancelled{true};
    rescueBudget budget = testBudget();
    budget.stop = &cancelled;
    EXPECT_EQ(rescueRanges(disk, copy, damaged, budget, true).how, rescueResult::end::finished);
    EXPECT_EQ(disk.failedReads, 0);
    EXPECT_EQ(damaged.ranges(), (std::vector<byteRange>{{0, 300000}}));
    EXPECT_TRUE(copy.bytes == std::string(300000, '\0'));
}

TEST(EngineSectorRescueOnce, AWriteThatFailsEndsIt) {
    failingDisk disk(sampleContent(300000));
    copyOnDisk copy(disk.content.size(), 'Z');
    copy.failWrites = true;
    damagedRanges damaged;
    damaged.add(0, 300000);
    const rescueResult result = rescueRanges(disk, copy, damaged, testBudget(), true);
    EXPECT_EQ(result.how, rescueResult::end::writeFailed);
    EXPECT_EQ(result.error, 28);
    EXPECT_EQ(damaged.bytes(), 300000u);
}

}  // namespace
