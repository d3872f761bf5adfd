#include "ipodLocation.h"

#include <algorithm>

#include "platform/text.h"

namespace {

// FAT keeps a long name's case but compares names through an upcase table:
// the simple uppercase mapping of the BMP, the one the platform layer has.
char16_t foldUnit(char16_t u) { return platform::upperCase(u); }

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
