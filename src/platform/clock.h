#pragma once
#include <cstdint>
#include <ctime>

namespace platform {

// The current local time; false when the platform cannot tell it.
bool localTimeNow(std::tm& out);

// Seconds since 1970-01-01 UTC now.
std::int64_t utcSecondsNow();

// Seconds since 1970-01-01 UTC of a wall-clock time in this computer's time
// zone (tm_isdst is ignored: the zone's rules decide). False when the
// platform cannot convert it.
bool utcFromLocal(const std::tm& local, std::int64_t& utcSeconds);

// How far this computer's time zone is ahead of UTC (seconds, negative west
// of it) at an instant given in seconds since 1970-01-01 UTC, before 1970
// too. Reads the zone's rules once, not at every call (mktime looks at the
// zone's file each time). False when the platform cannot tell.
bool utcOffsetAt(std::int64_t utcSeconds, std::int32_t& offsetSeconds);

// Milliseconds of a clock that only goes forward, from some moment before:
// for time budgets, never for dates.
std::uint64_t steadyMilliseconds();

}  // namespace platform
