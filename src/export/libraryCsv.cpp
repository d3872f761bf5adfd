#include "libraryCsv.h"

#include "platform/text.h"
#include "trackKind.h"

namespace {

std::string number(std::uint64_t value) { return platform::toUtf8(platform::decimal(value)); }

// Blank for 0: no number.
std::string countedNumber(std::int64_t value) {
    return value <= 0 ? std::string() : number(static_cast<std::uint64_t>(value));
}

std::string text(std::u16string_view value) { return csvField(platform::toUtf8(value)); }

std::string timeText(std::uint64_t secondsSince1904, databaseClock& clock) {
    zonedTime time;
    return clock.instantOf(secondsSince1904, time) ? localTimeText(time) : std::string();
}

// "61.999": seconds to the millisecond, as the database keeps them.
std::string seconds(std::uint64_t milliseconds) {
    std::string fraction = number(1000 + milliseconds % 1000);
    return number(milliseconds / 1000) + "." + fraction.substr(1);
}

std::string databaseFields(const copiedTrack& copy, databaseClock& clock) {
    if (!copy.hasRecord) return ",,,,";
    return number(copy.rating / 20) + "," + number(copy.playCount) + "," + number(copy.skipCount) + "," +
           timeText(copy.lastPlayed, clock) + "," + timeText(copy.dateAdded, clock);
}

bool beginsFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

}  // namespace

std::string csvField(std::string_view text) {
    const bool formula = beginsFormula(text);
    if (!formula && text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = formula ? "\"'" : "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string libraryCsvHeader() {
    return "\xEF\xBB\xBF"
           "path,title,artist,album,album_artist,rating,play_count,skip_count,last_played,date_added,"
           "track_number,track_total,disc_number,disc_total,year,genre,composer,length_seconds,kind,"
           "source_path,unreadable_bytes\r\n";
}

std::string libraryCsvRow(const copiedTrack& copy, databaseClock& clock) {
    std::string row = text(copy.copyPath) + "," + text(copy.title) + "," + text(copy.artist) + "," +
                      text(copy.album) + "," + text(copy.albumArtist) + "," + databaseFields(copy, clock) + ",";
    row += countedNumber(copy.trackNumber) + "," + countedNumber(copy.trackTotal) + "," +
           countedNumber(copy.discNumber) + "," + countedNumber(copy.discTotal) + "," + countedNumber(copy.year) + ",";
    row += text(copy.genre) + "," + text(copy.composer) + "," +
           (copy.lengthMs == 0 ? std::string() : seconds(copy.lengthMs)) + "," + csvField(trackKind(copy.copyPath)) +
           "," + text(u"iPod_Control/Music/" + std::u16string(copy.sourcePath)) + "," + number(copy.unreadableBytes);
    return row + "\r\n";
}
