#pragma once
// How the command sets up a transfer and what it does after one, apart
// from its terminal: the reading of the files, no pause before the copies,
// and (for the whole library) the iPod's own database, which fills the
// names, reports the tracks whose files are gone and leaves the playlists
// and the library table beside the copies. Portable, for every front end
// of the command.
#include <memory>
#include <string>
#include <vector>

#include "deviceCatalog.h"
#include "engine/ferrixCommand.h"

class commandTransfer {
public:
    // The database is read at once, unless only the Windows program's
    // tracks are wanted: that reading never looks at it.
    commandTransfer(const std::u16string& musicFolder, libraryReading reading);

    // Before start, after the command's dry-run switch is set: the tables
    // go to the command's output folder.
    void prepare(ferrixCommand& command);
    // After the worker has ended with result: puts the tables in place
    // (library.csv, iTunes Library.xml, the playlists) when there is a
    // database and the copying walk saw every file; otherwise the earlier
    // ones stay. Which files could not be written, and which tables were
    // cut at the output bound.
    tablesOutcome finish(std::uint32_t result);

    bool hasDatabase() const { return catalog != nullptr; }
    // How the reading of the database went (absent in the Windows
    // program's reading, which never looks at it).
    databaseStatus database() const { return status; }

private:
    libraryReading reading;
    databaseStatus status = databaseStatus::absent;
    std::unique_ptr<deviceCatalog> catalog;
};
