/*
 * Gathers a copy's report, its names and, where there is one, its database record into one flat
 * value. The names win for genre, composer and year, and the record fills those left blank;
 * rating, counts, length and dates come from the record alone. The text fields are views, so the
 * texts behind them must outlive the result.
 */
#include "copiedTrack.h"

#include <algorithm>

#include "metadata/tagText.h"

namespace {

// A tag's year as a number: "2011", "2011-03-01T10:00" and "2011/12" give
// 2011; text that begins with no digit gives none.
std::uint32_t leadingYear(std::u16string_view text) {
    std::uint32_t year = 0;
    // Four digits at most: "20110301" gives 2011, "99" gives 99.
    for (std::size_t i = 0; i < text.size() && i < 4 && text[i] >= u'0' && text[i] <= u'9'; ++i)
        year = year * 10 + static_cast<std::uint32_t>(text[i] - u'0');
    return year;
}

std::u16string_view ownOrRecorded(const std::u16string& own, std::u16string_view recorded) {
    return isBlankText(own) ? recorded : own;
}

}  // namespace

copiedTrack describeCopy(const fileReport& file, const readerBase& names, const recordedTrack* record) {
    copiedTrack copy;
    copy.copyPath = file.copyPath;
    copy.sourcePath = file.sourcePath;
    copy.bytes = file.bytes;
    copy.unreadableBytes = file.unreadableBytes;
    copy.title = names.getTitle();
    copy.artist = names.getArtist();
    copy.album = names.getAlbum();
    copy.albumArtist = names.getAlbumArtist();
    copy.trackNumber = names.getTrackNumber();
    copy.trackTotal = names.getTrackTotal();
    copy.discNumber = names.getDiscNumber();
    copy.discTotal = names.getDiscTotal();
    copy.compilation = names.isCompilation();
    copy.year = leadingYear(names.getYear());
    // Without a record the fallback is an empty view, so a blank tag comes out empty.
    copy.genre = ownOrRecorded(names.getGenre(), record ? record->genre() : std::u16string_view());
    copy.composer = ownOrRecorded(names.getComposer(), record ? record->composer() : std::u16string_view());
    if (!record) return copy;
    const dbTrack& numbers = record->numbers();
    // A year of 0 means none, so a tag of "0000" takes the record's year too.
    if (copy.year == 0) copy.year = numbers.year;
    copy.hasRecord = true;
    copy.recordId = numbers.id;
    // Caps the rating: 120 becomes 100.
    copy.rating = std::min<std::uint64_t>(numbers.rating, 100);
    copy.playCount = numbers.playCount();
    copy.skipCount = numbers.skipCount();
    copy.lengthMs = numbers.lengthMs;
    copy.dateAdded = numbers.dateAdded;
    copy.lastPlayed = numbers.lastPlayed;
    copy.lastSkipped = numbers.lastSkipped;
    return copy;
}
