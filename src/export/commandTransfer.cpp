#include "commandTransfer.h"

#include "platform/copyFile.h"
#include "platform/fileSystem.h"
#include "platform/pathText.h"

namespace {

// Bytes of the files below folder (links and devices not counted).
std::uint64_t bytesBelow(const std::u16string& folder) {
    std::uint64_t total = 0;
    platform::folderListing listing;
    if (!listing.open(folder)) return 0;
    do {
        const platform::folderEntry& entry = listing.entry();
        if (entry.name == u"." || entry.name == u".." || entry.isLink || entry.isSpecial) continue;
        const std::uint64_t bytes = entry.isFolder ? bytesBelow(platform::joinPath(folder, entry.name)) : entry.size;
        total = bytes > UINT64_MAX - total ? UINT64_MAX : total + bytes;
    } while (listing.next());
    return total;
}

// A run that goes on with a rescue keeps the copies an earlier run left in
// OUT/Music when they are whole and replaces the others one at a time, so
// their bytes are room for it: after an unplug, the run that copies what is
// missing must not need the whole iPod's size free.
bool roomBesideEarlierCopies(const std::u16string& destination, std::uint64_t& bytes) {
    if (!platform::freeSpace(destination, bytes)) return false;
    const std::uint64_t held = bytesBelow(platform::joinPath(destination, u"Music"));
    bytes = held > UINT64_MAX - bytes ? UINT64_MAX : bytes + held;
    return true;
}

}  // namespace

commandTransfer::commandTransfer(const std::u16string& musicFolder, libraryReading reading) : reading(reading) {
    if (reading == libraryReading::wholeLibrary) catalog = openDeviceCatalog(musicFolder, status);
}

// The pause serves the Windows program's window; a shell user would wait
// 400 s for it on 40,000 tracks.
void commandTransfer::prepare(ferrixCommand& command) {
    command.reading = reading;
    command.pauseBeforeCopy = nullptr;
    if (reading == libraryReading::wholeLibrary) command.queryFreeSpace = roomBesideEarlierCopies;
    command.catalog = catalog.get();
    // A dry run writes nothing: its catalogue has no folder to write into.
    if (!catalog || command.dryRun) return;
    catalog->writeTablesInto(command.destinationPath);
    // The playlists of an earlier run that was killed left their temporary files.
    platform::removeStalePartials(platform::joinPath(command.destinationPath, u"Playlists"));
}

// Only a walk that saw every file describes the library: the tables of an
// earlier, complete run are not replaced by those of a cancelled one.
tablesOutcome commandTransfer::finish(std::uint32_t result) {
    if (!catalog || result != RUN_ENDED || !catalog->sawEveryFile()) return {};
    return catalog->finishTables();
}
