/*
 * Merges two sources of names field by field: what the file's own tags say wins, and the iPod's
 * record only fills the gaps they leave.
 */
#include "filledNames.h"

#include "metadata/tagText.h"

namespace {

void fillText(std::u16string& mine, std::u16string_view recorded) {
    if (isBlankText(mine)) mine = recorded;
}

void fillNumber(int& mine, std::uint16_t recorded) {
    if (mine == 0) mine = recorded;
}

}  // namespace

trackFields filledNames(trackFields own, const recordedTrack* record) {
    if (!record) return own;
    fillText(own.album, record->album());
    fillText(own.albumArtist, record->albumArtist());
    fillText(own.artist, record->artist());
    if (isBlankText(own.title)) own.title = record->title();
    const dbTrack& numbers = record->numbers();
    // Number and total are filled apart: tags with disc 2 of 0 and a record with 1 of 3 give 2 of
    // 3.
    fillNumber(own.discNumber, numbers.discNumber);
    fillNumber(own.discTotal, numbers.discTotal);
    fillNumber(own.trackNumber, numbers.trackNumber);
    fillNumber(own.trackTotal, numbers.trackTotal);
    own.compilation = own.compilation || numbers.compilation;
    return own;
}
