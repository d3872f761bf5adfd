#include "filledNames.h"

#include "metadata/tagText.h"

namespace {

// No track or disc count is that large: a larger value is none, as the tag
// readers take it.
constexpr std::uint32_t largestNumber = 65535;

void fillText(std::u16string& mine, std::u16string_view recorded) {
    if (isBlankText(mine)) mine = recorded;
}

void fillNumber(int& mine, std::uint32_t recorded) {
    if (mine == 0 && recorded <= largestNumber) mine = static_cast<int>(recorded);
}

}  // namespace

trackFields filledNames(trackFields own, const dbTrack* record) {
    if (!record) return own;
    fillText(own.album, record->album());
    fillText(own.albumArtist, record->albumArtist());
    fillText(own.artist, record->artist());
    fillText(own.title, record->title());
    fillNumber(own.discNumber, record->discNumber);
    fillNumber(own.discTotal, record->discTotal);
    fillNumber(own.trackNumber, record->trackNumber);
    fillNumber(own.trackTotal, record->trackTotal);
    own.compilation = own.compilation || record->compilation;
    return own;
}
