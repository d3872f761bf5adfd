#pragma once
// The iPod's own database as the catalogue of a transfer: it names what the
// files' tags leave empty, notes each track the run copied or kept, finds
// the tracks whose files are gone, and afterwards writes the playlists and
// the library table of the run.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "copiedTrack.h"
#include "itunesdb/deviceDatabase.h"
#include "itunesdb/ipodLocation.h"
#include "itunesdb/itunesDb.h"
#include "engine/trackCatalog.h"

class deviceCatalog : public trackCatalog {
public:
    explicit deviceCatalog(trackDatabase database);

    void fileFound(const std::u16string& relativePath) override;
    trackFields namesFor(const readerBase& own) override;
    void placed(const fileReport& file, const readerBase& names) override;
    void folderUnreadable(const std::u16string& relativePath) override;
    std::vector<missingTrack> reportMissing() override;

    const trackDatabase& database() const { return records; }
    // The copying walk saw every file (it ran to its end, not cancelled).
    bool sawEveryFile() const { return walkComplete; }
    // In the order of the copying walk.
    const std::vector<copiedTrack>& copies() const { return placedTracks; }
    // Writes outputFolder/Playlists/*.m3u8 and outputFolder/library.csv
    // (over those of an earlier run only when every folder could be read);
    // the name of each file that could not be written.
    std::vector<std::u16string> writeOutputs(const std::u16string& outputFolder) const;

private:
    trackDatabase records;
    locationIndex index;
    std::unordered_set<std::u16string> foundKeys;  // locationKey of each file found
    std::size_t current = locationIndex::notFound;
    std::vector<copiedTrack> placedTracks;
    std::vector<std::u16string> unreadableKeys;  // locationKey of each such folder, and '/'
    bool walkComplete = false;
};

// The database of the iPod whose music folder is given (its iPod_Control/
// iTunes folder beside it); null when there is none that can be read, and
// status says why.
std::unique_ptr<deviceCatalog> openDeviceCatalog(const std::u16string& musicFolder, databaseStatus& status);

struct databaseCounts {
    bool present = false;
    std::size_t tracks = 0;
    std::size_t playlists = 0;  // the library's master list not counted
};

// What the database of the iPod mounted at mountPoint holds.
databaseCounts countDeviceDatabase(const std::u16string& mountPoint);
