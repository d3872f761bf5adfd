/*
 * Builds the rows of the CSV table as strings for the caller to write. A row is one string to
 * which a csvRow appends field after field, putting in the commas itself, so the order of the
 * calls in libraryCsvRow is the order of the columns. A column without a value still needs its
 * call, or every later value moves one column to the left.
 */
#include "libraryCsv.h"

#include <algorithm>

#include "platform/text.h"
#include "trackKind.h"

namespace {

bool beginsFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

bool needsQuotes(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

void appendCsvField(std::string& out, std::string_view text) {
    const bool formula = beginsFormula(text);
    if (!formula && std::none_of(text.begin(), text.end(), needsQuotes)) {
        out += text;
        return;
    }
    // The added apostrophe goes inside the quotes, so =A1 becomes "'=A1". Quotes within the text
    // are doubled below: a "b" becomes "a ""b""".
    out += formula ? "\"'" : "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A row's fields, written one after the other into the row, each
// after a comma but the first: every copy makes a row, so no field is a
// string of its own.
class csvRow {
public:
    explicit csvRow(std::string& row) : row(row) {}

    // The prefix is joined on before the field is checked and quoted, so both make one field and
    // the formula check looks at the prefix's first character.
    void text(std::u16string_view value, std::string_view before = {}) {
        bytes.assign(before.data(), before.size());
        platform::appendUtf8(bytes, value);
        field(bytes);
    }
    void field(std::string_view value) {
        next();
        appendCsvField(row, value);
    }
    // Digits and times need no quoting.
    void number(std::uint64_t value) {
        next();
        platform::appendDecimal(row, value);
    }
    // Blank for 0: no number.
    void count(std::int64_t value) {
        // The comma comes before the test, so that a blank still takes up its column.
        next();
        if (value > 0) platform::appendDecimal(row, static_cast<std::uint64_t>(value));
    }
    void time(std::uint64_t secondsSince1904, databaseClock& clock) {
        next();
        zonedTime time;
        // A time the clock cannot turn into an instant leaves the cell blank.
        if (clock.instantOf(secondsSince1904, time)) row += localTimeText(time);
    }
    // "61.999": seconds to the millisecond, as the database keeps them.
    void seconds(std::uint64_t milliseconds) {
        next();
        if (milliseconds == 0) return;
        platform::appendDecimal(row, milliseconds / 1000);
        row += '.';
        platform::appendDecimal(row, milliseconds % 1000, 3);
    }
    void blank() { next(); }

private:
    void next() {
        if (!first) row += ',';
        first = false;
    }

    std::string& row;
    std::string bytes;
    bool first = true;
};

// The number of blanks must equal the number of fields written below. A record that says 0 plays
// gives a 0 here, while a copy without a record gives a blank.
void databaseFields(csvRow& fields, const copiedTrack& copy, databaseClock& clock) {
    if (!copy.hasRecord) {
        for (int i = 0; i < 5; ++i) fields.blank();
        return;
    }
    // A rating of 80 gives 4; the division drops any remainder.
    fields.number(copy.rating / 20);
    fields.number(copy.playCount);
    fields.number(copy.skipCount);
    fields.time(copy.lastPlayed, clock);
    fields.time(copy.dateAdded, clock);
}

}  // namespace

std::string csvField(std::string_view text) {
    std::string field;
    appendCsvField(field, text);
    return field;
}

// Its 21 names must stay in step with the calls in libraryCsvRow.
std::string libraryCsvHeader() {
    return "\xEF\xBB\xBF"
           "path,title,artist,album,album_artist,rating,play_count,skip_count,last_played,date_added,"
           "track_number,track_total,disc_number,disc_total,year,genre,composer,length_seconds,kind,"
           "source_path,unreadable_bytes\r\n";
}

std::string libraryCsvRow(const copiedTrack& copy, databaseClock& clock) {
    std::string row;
    row.reserve(384);
    csvRow fields(row);
    for (const std::u16string_view text : {copy.copyPath, copy.title, copy.artist, copy.album, copy.albumArtist})
        fields.text(text);
    databaseFields(fields, copy, clock);
    for (const int number : {copy.trackNumber, copy.trackTotal, copy.discNumber, copy.discTotal}) fields.count(number);
    fields.count(copy.year);
    fields.text(copy.genre);
    fields.text(copy.composer);
    fields.seconds(copy.lengthMs);
    fields.field(trackKind(copy.copyPath));
    fields.text(copy.sourcePath, "iPod_Control/Music/");
    fields.number(copy.unreadableBytes);
    row += "\r\n";
    return row;
}
