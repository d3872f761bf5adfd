#include "libraryCsv.h"

#include <algorithm>
#include <cstdio>

#include "engine/paths.h"
#include "platform/clock.h"
#include "platform/fileSystem.h"
#include "platform/text.h"
#include "platform/wholeFile.h"

namespace {

constexpr std::int64_t secondsPerDay = 86400;
// From 1904-01-01 to 1970-01-01: 66 years, 17 of them leap years.
constexpr std::int64_t from1904To1970 = (66 * 365 + 17) * secondsPerDay;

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

std::tm wallClockOf(std::int64_t secondsSince1970) {
    const std::int64_t days = floorDiv(secondsSince1970, secondsPerDay);
    const std::int64_t inDay = secondsSince1970 - days * secondsPerDay;
    const civilDate date = dateOfDay(days);
    std::tm t{};
    t.tm_year = static_cast<int>(date.year - 1900);
    t.tm_mon = static_cast<int>(date.month - 1);
    t.tm_mday = static_cast<int>(date.day);
    t.tm_hour = static_cast<int>(inDay / 3600);
    t.tm_min = static_cast<int>(inDay / 60 % 60);
    t.tm_sec = static_cast<int>(inDay % 60);
    return t;
}

std::string number(std::uint64_t value) { return platform::toUtf8(platform::decimal(value)); }

std::string text(const std::u16string& value) { return csvField(platform::toUtf8(value)); }

std::string databaseFields(const dbTrack& track) {
    return number(std::min<std::uint32_t>(track.rating, 100) / 20) + "," + number(track.playCount) + "," + number(track.skipCount) + "," +
           databaseTimeText(track.lastPlayed) + "," + databaseTimeText(track.dateAdded);
}

std::string rowOf(const trackDatabase& database, const copiedTrack& copy) {
    std::string row = text(copy.copyPath) + "," + text(copy.title) + "," + text(copy.artist) + "," +
                      text(copy.album) + "," + text(copy.albumArtist) + ",";
    row += copy.databaseIndex < database.tracks.size() ? databaseFields(database.tracks[copy.databaseIndex])
                                                       : std::string(",,,,");
    return row + "\r\n";
}

}  // namespace

std::string databaseTimeText(std::uint32_t secondsSince1904) {
    if (secondsSince1904 == 0) return {};
    std::int64_t utc = 0;
    if (!platform::utcFromLocal(wallClockOf(static_cast<std::int64_t>(secondsSince1904) - from1904To1970), utc))
        return {};
    const std::tm t = wallClockOf(utc);
    char buffer[80];  // room for any int the fields could hold
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buffer;
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string libraryCsvText(const trackDatabase& database, const std::vector<copiedTrack>& copies) {
    std::string csv = "\xEF\xBB\xBF" "path,title,artist,album,album_artist,rating,play_count,skip_count,"
                      "last_played,date_added\r\n";
    for (const copiedTrack& copy : copies) csv += rowOf(database, copy);
    return csv;
}

bool writeLibraryCsv(const std::u16string& outputFolder, const trackDatabase& database,
                     const std::vector<copiedTrack>& copies, earlierTables earlier) {
    const std::u16string path = joinPath(outputFolder, u"library.csv");
    if (earlier == earlierTables::keep && platform::exists(path)) return true;
    return platform::replaceFileWith(path, libraryCsvText(database, copies));
}
