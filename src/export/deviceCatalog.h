#pragma once
// The iPod's own database as the catalogue of a transfer: it names what the
// files' tags leave empty, writes each copy the run places into the tables
// as it goes, finds the tracks whose files are gone, and at the end puts
// the tables of the run in place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "itunesdb/deviceDatabase.h"
#include "itunesdb/ipodLocation.h"
#include "itunesdb/itunesDb.h"
#include "engine/trackCatalog.h"
#include "libraryTables.h"

class deviceCatalog : public trackCatalog {
public:
    // databaseBytes: the size of the database's files, for the output bound.
    explicit deviceCatalog(trackDatabase database, std::uint64_t databaseBytes = 0);

    void fileFound(const std::u16string& relativePath) override;
    trackFields namesFor(const readerBase& own) override;
    // Takes any report with a copy path: an earlier copy that a failed
    // replacement left in place is in the output folder too.
    void placed(const fileReport& file, const readerBase& names) override;
    void folderUnreadable(const std::u16string& relativePath) override;
    std::vector<missingTrack> reportMissing() override;

    const trackDatabase& database() const { return records; }
    // The copying walk saw every file (it ran to its end, not cancelled).
    bool sawEveryFile() const { return walkComplete; }
    // Where the tables go; before the run.
    void writeTablesInto(const std::u16string& outputFolder) { tables.writeInto(outputFolder); }
    // Puts the tables in place (over those of an earlier run only when
    // every folder could be read). Without this call the run's tables are
    // dropped and the earlier ones stay.
    tablesOutcome finishTables();

private:
    // The record of the file last found; none when no record names it.
    std::optional<recordedTrack> currentRecord() const;

    trackDatabase records;
    locationIndex index;
    std::vector<bool> found;  // by record: the walk found its file
    std::size_t current = locationIndex::notFound;
    std::vector<std::u16string> unreadableKeys;  // locationKey of each such folder, and '/'
    bool walkComplete = false;
    libraryTables tables;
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
