#include "ipodLocation.h"

#include <algorithm>

namespace {

// Upper case as FAT compares long names: the simple one-to-one mappings of
// the scripts an iPod library holds (Latin, Greek, Cyrillic, full-width
// Latin); every other unit stays as it is.
char16_t foldUnit(char16_t u) {
    if (u >= u'a' && u <= u'z') return static_cast<char16_t>(u - 0x20);
    if (u < 0x80) return u;
    if ((u >= 0xE0 && u <= 0xFE && u != 0xF7)) return static_cast<char16_t>(u - 0x20);
    if (u == 0xFF) return 0x178;
    if (u >= 0x100 && u <= 0x17F && u != 0x130 && u != 0x131 && u != 0x138 && u != 0x149 && u != 0x17F) {
        // Latin Extended-A pairs upper and lower case side by side; from
        // U+0139 to U+0148 and U+0179 to U+017E the upper case is odd.
        const bool oddUpper = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
        const bool isLower = oddUpper ? (u % 2 == 0) : (u % 2 == 1);
        return isLower ? static_cast<char16_t>(u - 1) : u;
    }
    if (u >= 0x3B1 && u <= 0x3C9 && u != 0x3C2) return static_cast<char16_t>(u - 0x20);
    if (u == 0x3C2) return 0x3A3;
    if (u >= 0x430 && u <= 0x44F) return static_cast<char16_t>(u - 0x20);
    if (u >= 0x450 && u <= 0x45F) return static_cast<char16_t>(u - 0x50);
    if (u >= 0xFF41 && u <= 0xFF5A) return static_cast<char16_t>(u - 0x20);
    return u;
}

bool startsWithFolded(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (foldUnit(text[i]) != foldUnit(prefix[i])) return false;
    }
    return true;
}

}  // namespace

std::u16string musicRelativePath(std::u16string_view location) {
    constexpr std::u16string_view musicFolder = u":iPod_Control:Music:";
    if (!startsWithFolded(location, musicFolder)) return {};
    std::u16string path(location.substr(musicFolder.size()));
    std::replace(path.begin(), path.end(), u':', u'/');
    return path;
}

std::u16string fatCaseFold(std::u16string_view text) {
    std::u16string folded;
    folded.reserve(text.size());
    for (char16_t u : text) folded.push_back(foldUnit(u));
    return folded;
}

std::u16string locationKey(std::u16string_view relativePath) {
    std::u16string key;
    key.reserve(relativePath.size());
    for (char16_t u : relativePath) key.push_back(u == u'\\' ? u'/' : foldUnit(u));
    return key;
}

locationIndex::locationIndex(const trackDatabase& database) {
    byKey.reserve(database.tracks.size());
    for (std::size_t i = 0; i < database.tracks.size(); ++i) {
        const std::u16string path = musicRelativePath(database.tracks[i].location);
        if (!path.empty()) byKey.emplace(locationKey(path), i);
    }
}

std::size_t locationIndex::find(std::u16string_view relativePath) const {
    const auto found = byKey.find(locationKey(relativePath));
    return found == byKey.end() ? notFound : found->second;
}
