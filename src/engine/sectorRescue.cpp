#include "sectorRescue.h"

#include <algorithm>

#include "platform/systemError.h"

void damagedRanges::add(std::uint64_t start, std::uint64_t end) {
    if (start >= end) return;
    if (!list.empty() && (list.back().end >= start || list.size() >= rangeLimit)) {
        list.back().end = std::max(list.back().end, end);
        return;
    }
    list.push_back({start, end});
}

void damagedRanges::cutLast(std::uint64_t end) {
    if (list.empty()) return;
    list.back().end = std::min(list.back().end, end);
    if (list.back().end <= list.back().start) list.pop_back();
}

std::uint64_t damagedRanges::bytes() const {
    std::uint64_t total = 0;
    for (const byteRange& range : list) total += range.end - range.start;
    return total;
}

namespace {

const unsigned char zeros[RESCUE_CHUNK] = {};

class rescuer {
public:
    rescuer(rescueSource& source, rescueTarget& target, const rescueBudget& budget, bool zeroFill,
            damagedRanges& unreadable)
        : source(source), target(target), budget(budget), zeroFill(zeroFill), unreadable(unreadable),
          deadline(budget.now() + budget.milliseconds) {}

    // False when the rescue ended early; position tells where.
    bool rescue(const byteRange& range) {
        position = range.start;
        std::uint64_t step = RESCUE_CHUNK;
        while (position < range.end) {
            if (stopped()) return giveUp(position, range.end) && finish(range.end);
            // Chunks end on the chunk grid, so that the device is asked for
            // aligned runs of sectors.
            const std::uint64_t chunkEnd = std::min(range.end, (position / RESCUE_CHUNK + 1) * RESCUE_CHUNK);
            std::uint32_t delivered = 0;
            const auto wanted = static_cast<std::uint32_t>(chunkEnd - position);
            if (source.readAt(position, buffer, wanted, delivered)) {
                if (!write(position, buffer, delivered)) return false;
                if (step > RESCUE_CHUNK && !readBack(position)) return false;
                if (delivered < wanted && !giveUp(position + delivered, range.end)) return false;
                position = delivered < wanted ? range.end : chunkEnd;
                step = RESCUE_CHUNK;
                continue;
            }
            if (!readFailed()) return false;
            if (!spent()) {
                if (!narrow(chunkEnd)) return false;
                continue;
            }
            // Over the budget: the bad region is stepped over, not read.
            const std::uint64_t over = std::min(range.end, position + step);
            if (step == RESCUE_CHUNK) steppedFrom = position;
            if (!giveUp(position, over)) return false;
            position = over;
            step *= 2;
        }
        return true;
    }

    std::uint64_t position = 0;
    rescueResult result;

private:
    // Sector by sector from position up to end, each read past the cache;
    // stops after the sector that spends the budget.
    bool narrow(std::uint64_t end) {
        while (position < end && !stopped()) {
            const std::uint64_t sectorStart = position / RESCUE_SECTOR * RESCUE_SECTOR;
            const std::uint64_t sectorEnd = std::min(end, sectorStart + RESCUE_SECTOR);
            std::uint32_t delivered = 0;
            if (source.readUncached(sectorStart, sector, RESCUE_SECTOR, delivered)) {
                const std::uint64_t skip = position - sectorStart;
                const std::uint64_t usable = delivered > skip ? std::min<std::uint64_t>(sectorEnd - position, delivered - skip) : 0;
                if (!write(position, sector + skip, static_cast<std::size_t>(usable))) return false;
                if (position + usable < sectorEnd && !giveUp(position + usable, sectorEnd)) return false;
            } else {
                if (!readFailed()) return false;
                ++failedReads;
                if (!giveUp(position, sectorEnd)) return false;
            }
            position = sectorEnd;
            if (failedReads > 0 && spent()) return true;
        }
        return true;
    }

    // A read at end succeeded after steps over a bad region that began at
    // steppedFrom: chunk by chunk back from end, until a read fails, what
    // the steps went over is read after all; the chunk that fails, sector
    // by sector, so that no readable byte after the region stays a zero.
    bool readBack(std::uint64_t end) {
        while (end > steppedFrom) {
            const std::uint64_t start = std::max(steppedFrom, end - RESCUE_CHUNK);
            std::uint32_t delivered = 0;
            const auto wanted = static_cast<std::uint32_t>(end - start);
            if (!source.readAt(start, buffer, wanted, delivered)) return readFailed() && readBackSectors(start, end);
            if (!write(start, buffer, delivered)) return false;
            if (delivered < wanted) return true;
            unreadable.cutLast(start);
            end = start;
        }
        return true;
    }

    // Back from end to start one sector at a time, past the cache, until a
    // sector fails: one failed read, however long the region.
    bool readBackSectors(std::uint64_t start, std::uint64_t end) {
        while (end > start) {
            const std::uint64_t sectorStart = (end - 1) / RESCUE_SECTOR * RESCUE_SECTOR;
            const std::uint64_t from = std::max(start, sectorStart);
            std::uint32_t delivered = 0;
            if (!source.readUncached(sectorStart, sector, RESCUE_SECTOR, delivered)) return readFailed();
            if (sectorStart + delivered < end) return true;
            if (!write(from, sector + (from - sectorStart), static_cast<std::size_t>(end - from))) return false;
            unreadable.cutLast(from);
            end = from;
        }
        return true;
    }

    bool stopped() const { return budget.stop && budget.stop->load(); }

    bool finish(std::uint64_t end) {
        position = end;
        return true;
    }

    // False when the failure says the device is gone.
    bool readFailed() {
        const int error = source.lastError();
        if (result.readError == 0) result.readError = error;
        if (platform::meaningOf(error) != platform::errorMeaning::deviceGone) return true;
        result.how = rescueResult::end::deviceGone;
        result.error = error;
        return false;
    }

    bool spent() const { return failedReads >= budget.failedReads || budget.now() >= deadline; }

    bool write(std::uint64_t offset, const void* data, std::size_t count) {
        if (count == 0 || target.writeAt(offset, data, count)) return true;
        result.how = rescueResult::end::writeFailed;
        result.error = target.lastError();
        return false;
    }

    bool giveUp(std::uint64_t start, std::uint64_t end) {
        unreadable.add(start, end);
        if (!zeroFill) return true;
        for (std::uint64_t at = start; at < end;) {
            const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof zeros, end - at));
            if (!write(at, zeros, count)) return false;
            at += count;
        }
        return true;
    }

    rescueSource& source;
    rescueTarget& target;
    const rescueBudget& budget;
    const bool zeroFill;
    damagedRanges& unreadable;
    const std::uint64_t deadline;
    std::uint32_t failedReads = 0;
    std::uint64_t steppedFrom = 0;
    unsigned char buffer[RESCUE_CHUNK];
    unsigned char sector[RESCUE_SECTOR];
};

}  // namespace

rescueResult rescueRanges(rescueSource& source, rescueTarget& target, damagedRanges& damaged, const rescueBudget& budget,
                          bool zeroFill) {
    const std::vector<byteRange> todo = damaged.ranges();
    damaged = damagedRanges();
    rescuer work(source, target, budget, zeroFill, damaged);
    for (std::size_t i = 0; i < todo.size(); ++i) {
        if (work.rescue(todo[i])) continue;
        // Cut short: what was not tried stays as unreadable as it was.
        damaged.add(work.position, todo[i].end);
        for (std::size_t j = i + 1; j < todo.size(); ++j) damaged.add(todo[j].start, todo[j].end);
        break;
    }
    return work.result;
}
