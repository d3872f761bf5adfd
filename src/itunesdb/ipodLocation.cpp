#include "ipodLocation.h"

#include <algorithm>
#include <functional>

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

namespace {

std::uint32_t hashOf(const std::u16string& key) {
    return static_cast<std::uint32_t>(std::hash<std::u16string>{}(key));
}

// The key of a track's file; empty when it lies outside the music folder.
std::u16string keyOf(const dbTrack& track) { return locationKey(musicRelativePath(track.location())); }

}  // namespace

locationIndex::locationIndex(const trackDatabase& database) : database(database) {
    std::size_t size = 16;
    while (size < database.tracks.size() + database.tracks.size() / 2) size *= 2;
    slots.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < database.tracks.size(); ++i) {
        const std::u16string key = keyOf(database.tracks[i]);
        if (key.empty()) continue;
        const std::uint32_t hash = hashOf(key);
        if (findKey(key, hash) != notFound) continue;
        std::size_t slot = hash & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = std::uint64_t{hash} << 32 | (i + 1);
    }
}

std::size_t locationIndex::findKey(const std::u16string& key, std::uint32_t hash) const {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t slot = hash & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t index = static_cast<std::uint32_t>(slots[slot]) - 1;
        if (slots[slot] >> 32 == hash && keyOf(database.tracks[index]) == key) return index;
    }
    return notFound;
}

std::size_t locationIndex::find(std::u16string_view relativePath) const {
    const std::u16string key = locationKey(relativePath);
    return key.empty() ? notFound : findKey(key, hashOf(key));
}
