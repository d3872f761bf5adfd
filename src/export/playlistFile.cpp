#include "playlistFile.h"

#include <algorithm>
#include <unordered_set>

#include "itunesdb/ipodLocation.h"
#include "metadata/tagText.h"
#include "engine/naming.h"
#include "engine/paths.h"
#include "platform/fileSystem.h"
#include "platform/text.h"
#include "platform/wholeFile.h"

namespace {

constexpr std::size_t nameLimit = 40;

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }

// name cut so that suffix fits within the limit; never half a surrogate
// pair, no blank left before the suffix.
std::u16string withSuffix(const std::u16string& name, const std::u16string& suffix) {
    std::size_t keep = std::min(name.size(), nameLimit - suffix.size());
    if (keep > 0 && keep < name.size() && isHighSurrogate(name[keep - 1])) --keep;
    return trimBlanks(name.substr(0, keep)) + suffix;
}

std::u16string uniqueName(const std::u16string& name, std::unordered_set<std::u16string>& taken) {
    std::u16string chosen = name;
    for (unsigned number = 2; !taken.insert(fatCaseFold(chosen)).second; ++number)
        chosen = withSuffix(name, u" (" + platform::decimal(number) + u")");
    return chosen;
}

std::string lineOf(const dbTrack& track, const copiedTrack& copy) {
    std::string line = "#EXTINF:" + platform::toUtf8(platform::decimal(track.lengthMs / 1000)) + ",";
    // A blank artist is none, as in the naming.
    if (!isBlankText(copy.artist)) line += platform::toUtf8(copy.artist) + " - ";
    line += platform::toUtf8(copy.title) + "\n";
    return line + "../" + platform::toUtf8(copy.copyPath) + "\n";
}

}  // namespace

std::vector<std::u16string> playlistFileNames(const trackDatabase& database) {
    std::vector<std::u16string> names;
    std::unordered_set<std::u16string> taken;
    for (const dbPlaylist& playlist : database.playlists) {
        if (playlist.isMaster) {
            names.emplace_back();
            continue;
        }
        names.push_back(uniqueName(cleanFolderName(std::u16string(playlist.name()), u"Playlist"), taken) + u".m3u8");
    }
    return names;
}

playlistMembers::playlistMembers(const trackDatabase& database, const std::vector<copiedTrack>& copies)
    : database(database) {
    byId.reserve(copies.size());
    for (const copiedTrack& copy : copies) {
        if (copy.databaseIndex < database.tracks.size())
            byId.emplace_back(database.tracks[copy.databaseIndex].id, &copy);
    }
    // Stable: when two copies share a record, the first copied stands for it.
    std::stable_sort(byId.begin(), byId.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::string playlistMembers::textOf(const dbPlaylist& playlist) const {
    std::string text = "#EXTM3U\n";
    for (std::uint32_t id : playlist.trackIds()) {
        const auto found = std::lower_bound(byId.begin(), byId.end(), id,
                                            [](const auto& entry, std::uint32_t key) { return entry.first < key; });
        if (found == byId.end() || found->first != id) continue;
        const copiedTrack& copy = *found->second;
        text += lineOf(database.tracks[copy.databaseIndex], copy);
    }
    return text;
}

std::vector<std::u16string> writePlaylists(const std::u16string& outputFolder, const trackDatabase& database,
                                           const std::vector<copiedTrack>& copies, earlierTables earlier) {
    std::vector<std::u16string> failed;
    const std::vector<std::u16string> names = playlistFileNames(database);
    const std::u16string folder = joinPath(outputFolder, u"Playlists");
    const playlistMembers members(database, copies);
    bool folderReady = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        if (!folderReady) folderReady = platform::isFolder(folder) || platform::createFolder(folder);
        const std::u16string path = joinPath(folder, names[i]);
        if (earlier == earlierTables::keep && platform::exists(path)) continue;
        if (!platform::replaceFileWith(path, members.textOf(database.playlists[i]))) failed.push_back(names[i]);
    }
    return failed;
}
