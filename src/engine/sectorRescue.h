#pragma once
// Every readable byte of a file on a failing disk: where a read fails, the
// range is read again sector by sector, past the cache, and only the
// sectors that still fail are given up (zeros in the copy). The time one
// file may take is bounded: after a budget of failed reads or of time, a
// failing region is no longer narrowed but stepped over, by steps that
// double while the reads keep failing; where a read succeeds again, what
// the last step went over is read back from there until a read fails, so
// that the steps cost little of what could be read.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/clock.h"

// A disk reads and fails by sectors of this size.
constexpr std::uint32_t RESCUE_SECTOR = 512;
// The reads that look for the end of a bad region.
constexpr std::uint32_t RESCUE_CHUNK = 64 * 1024;

struct byteRange {
    std::uint64_t start = 0, end = 0;
    bool operator==(const byteRange& other) const { return start == other.start && end == other.end; }
};

// The parts of a file that could not be read, in order; ranges that touch
// are one. A file of very many bad places costs no more than rangeLimit
// ranges: past them, the last one grows over the readable bytes between
// (counted as unreadable, and read again at the retry; the copy holds them).
class damagedRanges {
public:
    static constexpr std::size_t rangeLimit = 256;

    // Adds a range after every range held so far.
    void add(std::uint64_t start, std::uint64_t end);
    // The last range ends at end now (it read after all, from there on).
    void cutLast(std::uint64_t end);
    const std::vector<byteRange>& ranges() const { return list; }
    std::uint64_t bytes() const;
    bool empty() const { return list.empty(); }

private:
    std::vector<byteRange> list;
};

// What a rescue reads: the source file as the platform reads it.
class rescueSource {
public:
    virtual ~rescueSource() = default;
    virtual bool readAt(std::uint64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered) = 0;
    // offset a multiple of RESCUE_SECTOR, count at most RESCUE_CHUNK.
    virtual bool readUncached(std::uint64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered) = 0;
    virtual int lastError() const = 0;
};

// Where it writes what it read: the copy, at the same offsets.
class rescueTarget {
public:
    virtual ~rescueTarget() = default;
    virtual bool writeAt(std::uint64_t offset, const void* data, std::size_t count) = 0;
    virtual int lastError() const = 0;
};

// How much one rescue of one file may spend on narrowing failing regions.
struct rescueBudget {
    std::uint32_t failedReads = 1024;
    std::uint64_t milliseconds = 30000;
    std::uint64_t (*now)() = platform::steadyMilliseconds;
    // Once set (the user cancelled), what is not read yet is given up at
    // once: a cancel waits for no narrowing. Null for never.
    const std::atomic<bool>* stop = nullptr;
};

struct rescueResult {
    enum class end { finished, deviceGone, writeFailed };
    end how = end::finished;
    int error = 0;  // the system's error of the read or write that ended it
    int readError = 0;  // of the first read that failed, when one did
};

// Reads every range of damaged again and writes into target what it reads;
// damaged becomes what stays unreadable. zeroFill writes zeros for that
// too (a new copy); without it, the target holds them already. Ends early
// when the device is gone or the target cannot be written.
rescueResult rescueRanges(rescueSource& source, rescueTarget& target, damagedRanges& damaged, const rescueBudget& budget,
                          bool zeroFill);
