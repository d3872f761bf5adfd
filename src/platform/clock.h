#pragma once
#include <cstdint>
#include <ctime>

namespace platform {

// The current local time; false when the platform cannot tell it.
bool localTimeNow(std::tm& out);

// Seconds since 1970-01-01 UTC of a wall-clock time in this computer's time
// zone (tm_isdst is ignored: the zone's rules decide). False when the
// platform cannot convert it.
bool utcFromLocal(const std::tm& local, std::int64_t& utcSeconds);

// Milliseconds of a clock that only goes forward, from some moment before:
// for time budgets, never for dates.
std::uint64_t steadyMilliseconds();

}  // namespace platform
