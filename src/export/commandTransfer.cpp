#include "commandTransfer.h"

#include "engine/paths.h"
#include "platform/copyFile.h"

commandTransfer::commandTransfer(const std::u16string& musicFolder, libraryReading reading) : reading(reading) {
    if (reading == libraryReading::wholeLibrary) catalog = openDeviceCatalog(musicFolder, status);
}

// The pause serves the Windows program's window; a shell user would wait
// 400 s for it on 40,000 tracks.
void commandTransfer::prepare(ferrixCommand& command) {
    command.reading = reading;
    command.pauseBeforeCopy = nullptr;
    command.catalog = catalog.get();
    // A dry run writes nothing: its catalogue has no folder to write into.
    if (!catalog || command.dryRun) return;
    catalog->writeTablesInto(command.destinationPath);
    // The playlists of an earlier run that was killed left their temporary files.
    platform::removeStalePartials(joinPath(command.destinationPath, u"Playlists"));
}

// Only a walk that saw every file describes the library: the tables of an
// earlier, complete run are not replaced by those of a cancelled one.
tablesOutcome commandTransfer::finish(std::uint32_t result) {
    if (!catalog || result != RUN_ENDED || !catalog->sawEveryFile()) return {};
    return catalog->finishTables();
}
