/*
 * Wall-clock time comes from the C library's time and zone calls, while steadyMilliseconds reads a
 * monotonic clock that setting the date does not move.
 */
#include "../clock.h"

#include <time.h>

namespace platform {

bool localTimeNow(std::tm& out) {
    const std::time_t now = std::time(nullptr);
    if (now < 0) return false;
    return localtime_r(&now, &out) != nullptr;
}

std::int64_t utcSecondsNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool utcFromLocal(const std::tm& local, std::int64_t& utcSeconds) {
    // mktime rewrites its argument, so it gets a copy; the negative tm_isdst makes it settle
    // daylight saving itself.
    std::tm copy = local;
    copy.tm_isdst = -1;
    const std::time_t t = std::mktime(&copy);
    if (t == static_cast<std::time_t>(-1)) return false;
    utcSeconds = static_cast<std::int64_t>(t);
    return true;
}

// localtime_r, unlike localtime and mktime, does not look for a changed
// zone at each call; tm_gmtoff is the offset it applied.
bool utcOffsetAt(std::int64_t utcSeconds, std::int32_t& offsetSeconds) {
    const auto t = static_cast<std::time_t>(utcSeconds);
    // Refuses a value that a narrower time_t cannot hold, instead of answering for another
    // instant.
    if (static_cast<std::int64_t>(t) != utcSeconds) return false;
    std::tm local{};
    if (!localtime_r(&t, &local)) return false;
    offsetSeconds = static_cast<std::int32_t>(local.tm_gmtoff);
    return true;
}

std::uint64_t steadyMilliseconds() {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Rounded down to whole milliseconds: 2 s and 345678901 ns give 2345.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

}  // namespace platform
