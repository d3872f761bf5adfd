#pragma once
// The database's times as the tables write them. The iPod keeps seconds
// since 1904-01-01 on its own clock, which was set to its owner's local
// time: taken as this computer's zone, each is one instant, written as
// local time with its offset (library.csv) or in UTC (the property list).
#include <array>
#include <cstdint>
#include <string>

struct zonedTime {
    std::int64_t utcSeconds = 0;  // since 1970-01-01 UTC
    std::int32_t offsetSeconds = 0;  // of the local time, east of UTC
};

// "2026-03-01T21:05:00+09:00"; in UTC ("+00:00") for an offset of
// seconds that no ISO 8601 offset can show (the local mean times of the
// zone files' early years).
std::string localTimeText(const zonedTime& time);
// "2026-03-01T12:05:00Z", as property lists write dates.
std::string utcTimeText(std::int64_t utcSeconds);

// Converts the database's times with the zone's offsets remembered per UTC
// day, so that a library of tens of thousands of times asks the platform
// about the few days they fall on, not once per time. Wide enough for any
// width of field.
class databaseClock {
public:
    // False for 0, which the iPod stores for "never", and for a time the
    // platform cannot place.
    bool instantOf(std::uint64_t secondsSince1904, zonedTime& out);

private:
    bool offsetAt(std::int64_t utcSeconds, std::int32_t& offset);

    struct day {
        std::int64_t number = INT64_MIN;  // days since 1970-01-01; none yet
        std::int32_t offset = 0;
        bool steady = false;  // one offset from its start to its end
    };
    std::array<day, 1024> days{};
};
