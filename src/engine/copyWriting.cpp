#include "copyWriting.h"

#include <algorithm>
#include <cstring>

namespace {

// A long copy reports its progress after each step of this many bytes.
constexpr std::uint64_t COPY_STEP = 8u << 20;

class fileSource : public rescueSource {
public:
    explicit fileSource(platform::readableFile& file) : file(file) {}
    bool readAt(std::uint64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered) override {
        return file.readAt(static_cast<std::int64_t>(offset), out, count, delivered);
    }
    bool readUncached(std::uint64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered) override {
        return file.readUncached(static_cast<std::int64_t>(offset), out, count, delivered);
    }
    int lastError() const override { return file.lastError(); }

private:
    platform::readableFile& file;
};

class fileTarget : public rescueTarget {
public:
    explicit fileTarget(platform::writableFile& file) : file(file) {}
    bool writeAt(std::uint64_t offset, const void* data, std::size_t count) override {
        return file.writeAt(offset, data, count);
    }
    int lastError() const override { return file.lastError(); }

private:
    platform::writableFile& file;
};

writtenCopy ended(writtenCopy::end how, int error) {
    writtenCopy result;
    result.how = how;
    result.error = error;
    return result;
}

bool isZero(const unsigned char* bytes, std::size_t count) {
    return std::all_of(bytes, bytes + count, [](unsigned char b) { return b == 0; });
}

std::int64_t distance(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

}  // namespace

writtenCopy writeCopy(platform::readableFile& source, platform::writableFile& copy, const copyRules& rules) {
    std::uint64_t size = 0;
    source.size(size);
    std::uint64_t at = 0;
    int readError = 0;
    while (at < size) {
        const std::uint64_t stepEnd = std::min(size, at + COPY_STEP);
        const platform::copyOutcome step = platform::copyRange(source, copy, at, stepEnd);
        at += step.copied;
        if (step.failed == platform::copySide::destination) return ended(writtenCopy::end::writeFailed, step.error);
        if (step.failed == platform::copySide::source) {
            readError = step.error;
            break;
        }
        // The file ends before the size it had at its open: what is
        // missing could not be read, and the copy is not called whole.
        if (at < stepEnd) break;
        if (at < size && rules.progress) rules.progress->copyProgress(at);
    }
    if (at >= size) return {};
    if (!rules.rescue) return ended(writtenCopy::end::readFailed, readError);
    if (rules.device && rules.device->isGone(readError)) return ended(writtenCopy::end::deviceGone, readError);

    writtenCopy result;
    result.unreadable.add(at, size);
    const rescueResult rescued = rescueFile(source, copy, result.unreadable, rules.budget, true);
    if (rescued.how == rescueResult::end::deviceGone) {
        if (rules.device) rules.device->isGone(rescued.error);
        return ended(writtenCopy::end::deviceGone, rescued.error);
    }
    if (rescued.how == rescueResult::end::writeFailed) return ended(writtenCopy::end::writeFailed, rescued.error);
    if (result.unreadable.empty()) return {};
    // Every read of the rest failing may be the device going away without
    // a word.
    if (rules.device && rules.device->isGone(rescued.readError)) return ended(writtenCopy::end::deviceGone, readError);
    result.how = writtenCopy::end::damaged;
    result.error = rescued.readError != 0 ? rescued.readError : readError;
    return result;
}

rescueResult rescueFile(platform::readableFile& source, platform::writableFile& copy, damagedRanges& unreadable,
                        const rescueBudget& budget, bool zeroFill) {
    fileSource from(source);
    fileTarget to(copy);
    return rescueRanges(from, to, unreadable, budget, zeroFill);
}

bool takeFromEarlier(const std::u16string& earlierPath, platform::writableFile& copy, damagedRanges& unreadable) {
    platform::readableFile earlier;
    if (!earlier.open(earlierPath.c_str())) return true;
    damagedRanges still;
    unsigned char sector[RESCUE_SECTOR];
    for (const byteRange& range : unreadable.ranges()) {
        for (std::uint64_t at = range.start; at < range.end;) {
            const std::uint64_t end = std::min(range.end, (at / RESCUE_SECTOR + 1) * RESCUE_SECTOR);
            const auto count = static_cast<std::uint32_t>(end - at);
            std::uint32_t delivered = 0;
            const bool read = earlier.readAt(static_cast<std::int64_t>(at), sector, count, delivered) && delivered == count;
            if (!read || isZero(sector, count)) {
                still.add(at, end);
            } else if (!copy.writeAt(at, sector, count)) {
                return false;
            }
            at = end;
        }
    }
    unreadable = still;
    return true;
}

platform::fileTimes copyTimes(const platform::fileTimes& source, bool damaged) {
    platform::fileTimes times = source;
    if (damaged) times.modified += DAMAGED_TIME_MARK;
    return times;
}

bool isSameCopy(const platform::pathStatus& existing, std::uint64_t size, const platform::fileTimes& source) {
    return existing.what == platform::pathStatus::kind::file && existing.size == size &&
           distance(existing.modified, source.modified) < SAME_TIME_SLACK;
}

bool isDamagedCopyOf(const platform::pathStatus& existing, std::uint64_t size, const platform::fileTimes& source) {
    return existing.what == platform::pathStatus::kind::file && existing.size == size &&
           distance(existing.modified, source.modified + DAMAGED_TIME_MARK) < SAME_TIME_SLACK;
}
