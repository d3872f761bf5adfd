#include "../clock.h"

#include <windows.h>

namespace platform {

namespace {

// The C runtime places no time before 1970, but applies this year's rules
// to every year: moved by whole 28-year cycles, in which dates fall on the
// same weekdays from 1901 to 2099, an instant gets the offset it has.
constexpr std::int64_t secondsPer28Years = (28 * 365 + 7) * 86400LL;
constexpr std::int64_t start1901 = -2177452800LL;

// Seconds since 1970-01-01 of a wall-clock time read as UTC (years from
// 1970, which is all the runtime gives).
std::int64_t wallClockSeconds(const std::tm& t) {
    const std::int64_t year = t.tm_year + 1900 - 1;
    const std::int64_t days = (year - 1969) * 365 + (year / 4 - 492) - (year / 100 - 19) + (year / 400 - 4) + t.tm_yday;
    return days * 86400 + t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

}  // namespace

bool localTimeNow(std::tm& out) {
    const __time64_t now = _time64(nullptr);
    if (now < 0) return false;
    return _localtime64_s(&out, &now) == 0;
}

std::int64_t utcSecondsNow() { return static_cast<std::int64_t>(_time64(nullptr)); }

bool utcFromLocal(const std::tm& local, std::int64_t& utcSeconds) {
    std::tm copy = local;
    copy.tm_isdst = -1;
    const __time64_t t = _mktime64(&copy);
    if (t == -1) return false;
    utcSeconds = static_cast<std::int64_t>(t);
    return true;
}

bool utcOffsetAt(std::int64_t utcSeconds, std::int32_t& offsetSeconds) {
    if (utcSeconds < start1901) return false;
    __time64_t t = utcSeconds;
    if (t < 0) t += (-t / secondsPer28Years + 1) * secondsPer28Years;
    std::tm local{};
    if (_localtime64_s(&local, &t) != 0) return false;
    offsetSeconds = static_cast<std::int32_t>(wallClockSeconds(local) - t);
    return true;
}

// The performance counter, which every Windows from XP on has (the tick
// count wraps after 49 days, and its 64-bit form is newer than XP).
std::uint64_t steadyMilliseconds() {
    LARGE_INTEGER frequency, count;
    if (!QueryPerformanceFrequency(&frequency) || !QueryPerformanceCounter(&count) || frequency.QuadPart < 1000)
        return GetTickCount();
    return static_cast<std::uint64_t>(count.QuadPart / (frequency.QuadPart / 1000));
}

}  // namespace platform
