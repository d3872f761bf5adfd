#include "tableTime.h"

#include <algorithm>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/text.h"

namespace {

constexpr std::int64_t secondsPerDay = 86400;
// From 1904-01-01 to 1970-01-01: 66 years, 17 of them leap years.
constexpr std::int64_t from1904To1970 = (66 * 365 + 17) * secondsPerDay;
// Far past any year the platforms place, and safe from overflow.
constexpr std::uint64_t latestSecondsSince1904 = std::uint64_t(1) << 40;

struct civilDate {
    std::int64_t year;
    unsigned month, day;
};

// The calendar date of a day count from 1970-01-01 (proleptic Gregorian).
civilDate dateOfDay(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const unsigned month = static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// "YYYY-MM-DDTHH:MM:SS" of seconds since 1970-01-01 on some clock, as
// "%04lld-%02u-%02uT%02d:%02d:%02d" gives it: every row of the tables
// has a few, so they are not made by the formatting of the C library.
std::string dateTimeText(std::int64_t seconds) {
    const std::int64_t days = floorDiv(seconds, secondsPerDay);
    const std::int64_t inDay = seconds - days * secondsPerDay;
    const civilDate date = dateOfDay(days);
    std::string text;
    text.reserve(24);
    if (date.year < 0) text += '-';
    platform::appendDecimal(text, static_cast<std::uint64_t>(date.year < 0 ? -date.year : date.year), date.year < 0 ? 3 : 4);
    const std::uint64_t parts[] = {date.month, date.day, static_cast<std::uint64_t>(inDay / 3600),
                                   static_cast<std::uint64_t>(inDay / 60 % 60), static_cast<std::uint64_t>(inDay % 60)};
    const char before[] = {'-', '-', 'T', ':', ':'};
    for (std::size_t i = 0; i < 5; ++i) {
        text += before[i];
        platform::appendDecimal(text, parts[i], 2);
    }
    return text;
}

}  // namespace

std::string localTimeText(const zonedTime& time) {
    if (time.offsetSeconds % 60 != 0) return dateTimeText(time.utcSeconds) + "+00:00";
    const int minutes = std::abs(time.offsetSeconds) / 60;
    std::string text = dateTimeText(time.utcSeconds + time.offsetSeconds);
    text += time.offsetSeconds < 0 ? '-' : '+';
    platform::appendDecimal(text, static_cast<std::uint64_t>(minutes / 60), 2);
    text += ':';
    platform::appendDecimal(text, static_cast<std::uint64_t>(minutes % 60), 2);
    return text;
}

std::string utcTimeText(std::int64_t utcSeconds) { return dateTimeText(utcSeconds) + "Z"; }

// A day whose two ends have one offset keeps it throughout: no zone has
// changed its clocks twice within a day and back.
bool databaseClock::offsetAt(std::int64_t utcSeconds, std::int32_t& offset) {
    const std::int64_t number = floorDiv(utcSeconds, secondsPerDay);
    day& known = days[static_cast<std::uint64_t>(number) % days.size()];
    if (known.number != number) {
        std::int32_t last = 0;
        if (!platform::utcOffsetAt(number * secondsPerDay, known.offset) ||
            !platform::utcOffsetAt(number * secondsPerDay + secondsPerDay - 1, last)) {
            known.number = INT64_MIN;
            return platform::utcOffsetAt(utcSeconds, offset);
        }
        known.number = number;
        known.steady = known.offset == last;
    }
    if (!known.steady) return platform::utcOffsetAt(utcSeconds, offset);
    offset = known.offset;
    return true;
}

// The wall-clock time read as UTC is within a day of the instant: its
// offset gives a first guess, the guess's offset a second. A time that the
// clocks skipped when they were put forward is neither: it comes out as
// the later guess, an hour on, as mktime gives it.
bool databaseClock::instantOf(std::uint64_t secondsSince1904, zonedTime& out) {
    if (secondsSince1904 == 0 || secondsSince1904 > latestSecondsSince1904) return false;
    const std::int64_t wallClock = static_cast<std::int64_t>(secondsSince1904) - from1904To1970;
    std::int32_t guess = 0;
    if (!offsetAt(wallClock, guess)) return false;
    std::int64_t later = INT64_MIN;
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.utcSeconds = wallClock - guess;
        if (!offsetAt(out.utcSeconds, out.offsetSeconds)) return false;
        if (out.utcSeconds + out.offsetSeconds == wallClock) return true;
        later = std::max(later, out.utcSeconds);
        guess = out.offsetSeconds;
    }
    out.utcSeconds = later;
    return offsetAt(later, out.offsetSeconds);
}
