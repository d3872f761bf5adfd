#include "../clock.h"

namespace platform {

namespace {

// The C runtime places no time before 1970, but applies this year's rules
// to every year: moved by whole 28-year cycles, in which dates fall on the
// same weekdays from 1901 to 2099, an instant gets the offset it has.
constexpr std::int64_t secondsPer28Years = (28 * 365 + 7) * 86400LL;
constexpr std::int64_t start1901 = -2177452800LL;

int secondOfDay(const std::tm& t) { return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec; }

// The days by which the local date is ahead of the UTC date: -1, 0 or 1.
int dayAhead(const std::tm& local, const std::tm& utc) {
    if (local.tm_year != utc.tm_year) return local.tm_year > utc.tm_year ? 1 : -1;
    return local.tm_yday - utc.tm_yday;
}

}  // namespace

bool localTimeNow(std::tm& out) {
    const __time64_t now = _time64(nullptr);
    if (now < 0) return false;
    return _localtime64_s(&out, &now) == 0;
}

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
    std::tm local{}, utc{};
    if (_localtime64_s(&local, &t) != 0 || _gmtime64_s(&utc, &t) != 0) return false;
    offsetSeconds = dayAhead(local, utc) * 86400 + secondOfDay(local) - secondOfDay(utc);
    return true;
}

}  // namespace platform
