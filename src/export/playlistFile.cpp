#include "playlistFile.h"

#include <algorithm>

#include "engine/naming.h"
#include "itunesdb/ipodLocation.h"
#include "metadata/tagText.h"
#include "platform/text.h"

namespace {

constexpr std::size_t nameLimit = 40;

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }

// name cut so that a suffix of suffixLength fits within the limit; never
// half a surrogate pair, no blank left before the suffix.
std::u16string stemFor(const std::u16string& name, std::size_t suffixLength) {
    std::size_t keep = std::min(name.size(), nameLimit - suffixLength);
    if (keep > 0 && keep < name.size() && isHighSurrogate(name[keep - 1])) --keep;
    return trimBlanks(name.substr(0, keep));
}

std::size_t digitsOf(std::uint64_t number) {
    std::size_t digits = 1;
    for (; number >= 10; number /= 10) ++digits;
    return digits;
}

std::uint64_t smallestOfDigits(std::size_t digits) {
    std::uint64_t smallest = 1;
    for (std::size_t i = 1; i < digits; ++i) smallest *= 10;
    return std::max<std::uint64_t>(smallest, 2);
}

}  // namespace

// Names that cut to one stem share their numbered forms, so the next
// number to try belongs to the stem: each number is tried once per stem,
// and n playlists of one name take n steps, not n * n / 2.
std::u16string playlistNamer::fileNameFor(const std::u16string& playlistName) {
    const std::u16string name = cleanFolderName(playlistName, u"Playlist");
    if (taken.insert(fatCaseFold(name)).second) return name + u".m3u8";
    for (std::size_t digits = 1;; ++digits) {
        const std::u16string stem = stemFor(name, digits + 3);
        std::uint64_t& next = nextNumber[fatCaseFold(stem) + u'\0' + platform::decimal(digits)];
        next = std::max(next, smallestOfDigits(digits));
        for (; digitsOf(next) == digits; ++next) {
            std::u16string candidate = stem + u" (" + platform::decimal(next) + u")";
            if (taken.insert(fatCaseFold(candidate)).second) {
                ++next;
                return candidate + u".m3u8";
            }
        }
    }
}

std::string playlistLines(const copiedTrack& copy) {
    std::string lines = "#EXTINF:" + std::to_string(copy.lengthMs / 1000) + ",";
    // A blank artist is none, as in the naming.
    if (!isBlankText(std::u16string(copy.artist))) lines += platform::toUtf8(copy.artist) + " - ";
    lines += platform::toUtf8(copy.title) + "\n";
    return lines + "../" + platform::toUtf8(copy.copyPath) + "\n";
}
