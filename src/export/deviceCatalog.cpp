#include "deviceCatalog.h"

#include <algorithm>

#include "filledNames.h"
#include "itunesdb/deviceDatabase.h"
#include "platform/pathText.h"
#include "platform/readableFile.h"
#include "platform/text.h"

namespace {

// The part after the last ':' of ":iPod_Control:Music:F00:ABCD.mp3".
std::u16string locationFileName(std::u16string_view location) {
    const std::size_t colon = location.rfind(u':');
    return std::u16string(colon == std::u16string_view::npos ? location : location.substr(colon + 1));
}

// The bytes of the database's own files in folder (the tracks' records and
// the playlists), which the tables may write a multiple of.
std::uint64_t databaseSize(const std::u16string& folder) {
    std::uint64_t total = 0;
    for (const char16_t* name : {u"iTunesCDB", u"iTunesDB"}) {
        platform::readableFile file;
        std::uint64_t size = 0;
        if (file.open(platform::joinPath(folder, name).c_str()) && file.size(size)) total += size;
    }
    return total;
}

}  // namespace

// The catalogue's members are set up in their order: the index and the
// tables refer to records, which is in place by then.
deviceCatalog::deviceCatalog(trackDatabase database, std::uint64_t databaseBytes)
    : records(std::move(database)), index(records), found(records.tracks.size()), tables(records, databaseBytes) {}

// Two records that name one file are one entry of the index: its first.
void deviceCatalog::fileFound(const std::u16string& relativePath) {
    current = index.find(relativePath);
    if (current != locationIndex::notFound) found[current] = true;
}

std::optional<recordedTrack> deviceCatalog::currentRecord() const {
    if (current == locationIndex::notFound) return std::nullopt;
    return records.record(current);
}

trackFields deviceCatalog::namesFor(const readerBase& own) {
    const std::optional<recordedTrack> record = currentRecord();
    return filledNames(fieldsOf(own), record ? &*record : nullptr);
}

void deviceCatalog::placed(const fileReport& file, const readerBase& names) {
    if (file.copyPath.empty()) return;
    const std::optional<recordedTrack> record = currentRecord();
    tables.add(describeCopy(file, names, record ? &*record : nullptr));
}

void deviceCatalog::folderUnreadable(const std::u16string& relativePath) {
    unreadableKeys.push_back(locationKey(relativePath) + u'/');
}

// A track in a folder that could not be read may well be there: it is not
// called gone.
std::vector<missingTrack> deviceCatalog::reportMissing() {
    walkComplete = true;
    std::vector<missingTrack> missing;
    for (std::size_t i = 0; i < records.tracks.size(); ++i) {
        const std::u16string location = records.record(i).location();
        if (location.empty()) continue;
        const std::u16string path = musicRelativePath(location);
        const std::size_t first = index.find(path);
        if (first != locationIndex::notFound && found[first]) continue;
        const std::u16string key = locationKey(path);
        if (std::any_of(unreadableKeys.begin(), unreadableKeys.end(),
                        [&](const std::u16string& folder) { return key.compare(0, folder.size(), folder) == 0; }))
            continue;
        missing.push_back({locationFileName(location), location});
    }
    return missing;
}

// Without the tracks of a folder it could not read, this run's tables
// would lose members that an earlier run's still list.
tablesOutcome deviceCatalog::finishTables() {
    return tables.finish(unreadableKeys.empty() ? earlierTables::replace : earlierTables::keep);
}

std::unique_ptr<deviceCatalog> openDeviceCatalog(const std::u16string& musicFolder, databaseStatus& status) {
    trackDatabase database;
    const std::u16string iTunes = platform::joinPath(platform::parentFolder(musicFolder), u"iTunes");
    status = readDeviceDatabase(iTunes, database);
    if (status != databaseStatus::read) return nullptr;
    return std::make_unique<deviceCatalog>(std::move(database), databaseSize(iTunes));
}

databaseCounts countDeviceDatabase(const std::u16string& mountPoint) {
    databaseCounts counts;
    trackDatabase database;
    if (readDeviceDatabase(platform::joinPath(platform::joinPath(mountPoint, u"iPod_Control"), u"iTunes"), database) !=
        databaseStatus::read)
        return counts;
    counts.present = true;
    counts.tracks = database.tracks.size();
    counts.playlists = static_cast<std::size_t>(std::count_if(database.playlists.begin(), database.playlists.end(),
                                                              [](const dbPlaylist& p) { return !p.isMaster; }));
    return counts;
}
