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

// The location after the music folder's part, ':' still between its parts.
std::u16string_view musicFolderPart(std::u16string_view location) {
    return startsWithFolded(location, musicFolderLocation) ? location.substr(musicFolderLocation.size())
                                                           : std::u16string_view();
}

// A unit of a path's key: '/' between parts, letters folded.
char16_t keyUnit(char16_t u) { return u == u'\\' ? u'/' : foldUnit(u); }
// The same for a location, whose parts ':' also separates.
char16_t locationKeyUnit(char16_t u) { return u == u':' ? u'/' : keyUnit(u); }

}  // namespace

std::u16string musicRelativePath(std::u16string_view location) {
    std::u16string path(musicFolderPart(location));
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
    for (char16_t u : relativePath) key.push_back(keyUnit(u));
    return key;
}

namespace {

std::uint32_t hashOf(const std::u16string& key) {
    return static_cast<std::uint32_t>(std::hash<std::u16string>{}(key));
}

// The track's location below the music folder, made in held (whose room
// is kept between calls); the rare one written with the prefix in another
// case is made whole first.
std::u16string_view relativeLocation(const recordedTrack& track, std::u16string& held) {
    track.locationAfterMusicFolder(held);
    if (!held.empty()) return held;
    held = track.location();
    return musicFolderPart(held);
}

// The key of a track's file, made in key (kept between calls, as held is,
// so that making it allocates nothing); empty when it lies outside the
// music folder.
void keyOf(const recordedTrack& track, std::u16string& key, std::u16string& held) {
    const std::u16string_view location = relativeLocation(track, held);
    key.resize(location.size());
    std::transform(location.begin(), location.end(), key.begin(), locationKeyUnit);
}

bool hasKey(const recordedTrack& track, const std::u16string& key, std::u16string& held) {
    const std::u16string_view location = relativeLocation(track, held);
    return location.size() == key.size() &&
           std::equal(location.begin(), location.end(), key.begin(),
                      [](char16_t unit, char16_t keyed) { return locationKeyUnit(unit) == keyed; });
}

}  // namespace

locationIndex::locationIndex(const trackDatabase& database) : database(database) {
    std::size_t size = 16;
    while (size < database.tracks.size() + database.tracks.size() / 2) size *= 2;
    slots.assign(size, 0);
    while (indexBits < 32 && std::uint64_t{1} << indexBits <= database.tracks.size()) ++indexBits;
    const std::size_t mask = size - 1;
    std::u16string key, held;
    for (std::size_t i = 0; i < database.tracks.size(); ++i) {
        keyOf(database.record(i), key, held);
        if (key.empty()) continue;
        const std::uint32_t hash = hashOf(key);
        if (findKey(key, hash, held) != notFound) continue;
        std::size_t slot = hash & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = (hash & ~indexMask()) | static_cast<std::uint32_t>(i + 1);
    }
}

std::size_t locationIndex::findKey(const std::u16string& key, std::uint32_t hash, std::u16string& held) const {
    const std::size_t mask = slots.size() - 1;
    const std::uint32_t tag = hash & ~indexMask();
    for (std::size_t slot = hash & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
        if ((slots[slot] & ~indexMask()) != tag) continue;
        const std::size_t index = (slots[slot] & indexMask()) - 1;
        if (hasKey(database.record(index), key, held)) return index;
    }
    return notFound;
}

std::size_t locationIndex::find(std::u16string_view relativePath) const {
    const std::u16string key = locationKey(relativePath);
    std::u16string held;
    return key.empty() ? notFound : findKey(key, hashOf(key), held);
}
