#include "deviceCatalog.h"

#include <algorithm>

#include "filledNames.h"
#include "libraryCsv.h"
#include "itunesdb/deviceDatabase.h"
#include "engine/paths.h"
#include "platform/text.h"
#include "playlistFile.h"

namespace {

// The part after the last ':' of ":iPod_Control:Music:F00:ABCD.mp3".
std::u16string locationFileName(std::u16string_view location) {
    const std::size_t colon = location.rfind(u':');
    return std::u16string(colon == std::u16string_view::npos ? location : location.substr(colon + 1));
}

// The folder that holds path, as the path names it.
std::u16string folderAbove(const std::u16string& path) {
    std::u16string trimmed = path;
    while (!trimmed.empty() && trimmed.back() == platform::pathSeparator) trimmed.pop_back();
    const std::size_t cut = trimmed.rfind(platform::pathSeparator);
    return cut == std::u16string::npos ? std::u16string() : trimmed.substr(0, cut);
}

}  // namespace

deviceCatalog::deviceCatalog(trackDatabase database) : records(std::move(database)), index(records) {}

void deviceCatalog::fileFound(const std::u16string& relativePath) {
    current = index.find(relativePath);
    if (current != locationIndex::notFound) foundKeys.insert(locationKey(relativePath));
}

trackFields deviceCatalog::namesFor(const readerBase& own) {
    return filledNames(fieldsOf(own), current == locationIndex::notFound ? nullptr : &records.tracks[current]);
}

void deviceCatalog::placed(const fileReport& file, const readerBase& names) {
    copiedTrack copy;
    copy.copyPath = file.copyPath;
    copy.title = names.getTitle();
    copy.artist = names.getArtist();
    copy.album = names.getAlbum();
    copy.albumArtist = names.getAlbumArtist();
    copy.databaseIndex = current == locationIndex::notFound ? noDatabaseRecord : current;
    placedTracks.push_back(std::move(copy));
}

void deviceCatalog::folderUnreadable(const std::u16string& relativePath) {
    unreadableKeys.push_back(locationKey(relativePath) + u'/');
}

// A track in a folder that could not be read may well be there: it is not
// called gone.
std::vector<missingTrack> deviceCatalog::reportMissing() {
    walkComplete = true;
    std::vector<missingTrack> missing;
    for (const dbTrack& track : records.tracks) {
        if (track.location().empty()) continue;
        const std::u16string key = locationKey(musicRelativePath(track.location()));
        if (foundKeys.count(key) != 0) continue;
        if (std::any_of(unreadableKeys.begin(), unreadableKeys.end(),
                        [&](const std::u16string& folder) { return key.compare(0, folder.size(), folder) == 0; }))
            continue;
        missing.push_back({locationFileName(track.location()), std::u16string(track.location())});
    }
    return missing;
}

std::vector<std::u16string> deviceCatalog::writeOutputs(const std::u16string& outputFolder) const {
    // Without the tracks of a folder it could not read, this run's tables
    // would lose members that an earlier run's still list.
    const earlierTables earlier = unreadableKeys.empty() ? earlierTables::replace : earlierTables::keep;
    std::vector<std::u16string> failed = writePlaylists(outputFolder, records, placedTracks, earlier);
    if (!writeLibraryCsv(outputFolder, records, placedTracks, earlier)) failed.push_back(u"library.csv");
    return failed;
}

std::unique_ptr<deviceCatalog> openDeviceCatalog(const std::u16string& musicFolder, databaseStatus& status) {
    trackDatabase database;
    status = readDeviceDatabase(joinPath(folderAbove(musicFolder), u"iTunes"), database);
    if (status != databaseStatus::read) return nullptr;
    return std::make_unique<deviceCatalog>(std::move(database));
}

databaseCounts countDeviceDatabase(const std::u16string& mountPoint) {
    databaseCounts counts;
    trackDatabase database;
    if (readDeviceDatabase(joinPath(joinPath(mountPoint, u"iPod_Control"), u"iTunes"), database) !=
        databaseStatus::read)
        return counts;
    counts.present = true;
    counts.tracks = database.tracks.size();
    counts.playlists = static_cast<std::size_t>(std::count_if(database.playlists.begin(), database.playlists.end(),
                                                              [](const dbPlaylist& p) { return !p.isMaster; }));
    return counts;
}
