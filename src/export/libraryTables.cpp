/*
 * Writes the tables in two stages around one numbering of the copies. As each copy is placed, add
 * gives it the next track id and writes its CSV row and property list entry; if a playlist lists
 * its record, its playlist lines go to the scratch file and their position into copies. finish
 * then goes through the database's playlists, finds each member's copy by record id, and puts the
 * files in place. writeInto must come before the first add, and finish after the last.
 */
#include "libraryTables.h"

#include <algorithm>

#include "libraryCsv.h"
#include "libraryPlist.h"
#include "metadata/tagText.h"
#include "platform/clock.h"
#include "platform/fileSystem.h"
#include "platform/pathText.h"
#include "playlistFile.h"

namespace {

// The tables' files beside the copies.
const std::u16string CSV_NAME = u"library.csv";
const std::u16string PLIST_NAME = u"iTunes Library.xml";
const std::u16string PLAYLIST_FOLDER = u"Playlists";

constexpr std::uint32_t copyChunk = 64u << 10;

// The playlist's own name; a blank one is called by its file's name.
std::u16string shownName(const dbPlaylist& playlist, const std::u16string& fileName) {
    const std::u16string name(playlist.name());
    if (!isBlankText(name)) return name;
    // Relies on the name ending in ".m3u8"; a name shorter than that would make the subtraction
    // wrap.
    return fileName.substr(0, fileName.size() - std::u16string_view(u".m3u8").size());
}

}  // namespace

bool holdsLibraryTables(const std::u16string& folder) {
    for (const std::u16string& name : {CSV_NAME, PLIST_NAME, PLAYLIST_FOLDER})
        if (platform::exists(platform::joinPath(folder, name))) return true;
    return false;
}

libraryTables::libraryTables(const trackDatabase& database, std::uint64_t databaseBytes)
    : database(database), bound(databaseBytes) {
    for (const dbPlaylist& playlist : database.playlists) {
        // Leaving out the master list keeps listedIds to the tracks that some other playlist
        // names.
        if (playlist.isMaster) continue;
        const trackIdList members = playlist.trackIds();
        listedIds.insert(listedIds.end(), members.begin(), members.end());
    }
    std::sort(listedIds.begin(), listedIds.end());
    // Playlists with the tracks 7, 3 and 7, 9 leave 3, 7, 9. Sorted and without duplicates, the
    // ids can be searched by halves, and copies holds the record of each at the same index.
    listedIds.erase(std::unique(listedIds.begin(), listedIds.end()), listedIds.end());
    listedIds.shrink_to_fit();
    copies.resize(listedIds.size());
}

void libraryTables::writeInto(const std::u16string& outputFolder) {
    folder = outputFolder;
    outputUrl = fileUrl(outputFolder);
}

// The headers cost nothing against the bound: a few hundred bytes.
void libraryTables::open() {
    // Set before the files are tried, so that a failed open is not repeated for every copy.
    opened = true;
    if (csv.open(platform::joinPath(folder, CSV_NAME))) csv.write(libraryCsvHeader());
    if (plist.open(platform::joinPath(folder, PLIST_NAME)))
        plist.write(plistHeader(outputUrl, platform::utcSecondsNow()));
    if (!listedIds.empty()) linesBroken = !lines.open(folder);
}

std::size_t libraryTables::listedIndex(std::uint32_t recordId) const {
    // The search gives the first id not below the one sought: in 3, 7, 9 a search for 5 stops at
    // 7, hence the test for equality.
    const auto found = std::lower_bound(listedIds.begin(), listedIds.end(), recordId);
    return found == listedIds.end() || *found != recordId ? notListed
                                                          : static_cast<std::size_t>(found - listedIds.begin());
}

void libraryTables::add(const copiedTrack& copy) {
    if (folder.empty()) return;
    if (!opened) open();
    bound.copied(copy.bytes);
    // The first id is 1, which leaves 0 free to mean that no copy was placed. A copy gets its id
    // even when the tables take no more.
    const std::uint32_t trackId = ++tracks;
    if (csv.takesMore()) csv.add(libraryCsvRow(copy, clock));
    // plistTracks keeps the last id whose entry went in; writePlaylist leaves out items with a
    // higher one, which would point to no entry.
    if (plist.takesMore() && plist.add(plistTrack(copy, trackId, outputUrl, clock))) plistTracks = trackId;
    if (linesBroken || !copy.hasRecord) return;
    // When two copies share a record, the first placed stands for it.
    const std::size_t index = listedIndex(copy.recordId);
    if (index == notListed || copies[index].trackId != 0) return;
    const std::string text = playlistLines(copy);
    // A larger length or offset would spill into the other's bits in the packed record. Such a
    // track is left out of the playlists.
    if (text.size() > listedCopy::largestLength || lines.size() > listedCopy::largestOffset) return;
    // The size before the append is the offset at which these lines begin, so the record has to be
    // made first.
    copies[index] = listedCopy(trackId, static_cast<std::uint32_t>(text.size()), lines.size());
    linesBroken = !lines.append(text);
}

// Null both for a track that no playlist lists and for one without a recorded copy. The pointer
// stays good because copies keeps its size after the constructor.
const libraryTables::listedCopy* libraryTables::copyOf(std::uint32_t recordId) const {
    // The largest of each part comes back whole beside the other's.
    static_assert(listedCopy(1, 0xFFFFFF, 0xFF12345678).offset() == 0xFF12345678 &&
                  listedCopy(1, 0xFFFFFF, 0xFF12345678).length() == 0xFFFFFF &&
                  listedCopy(1, 1, 0x100000000).offset() == 0x100000000);
    const std::size_t index = listedIndex(recordId);
    return index == notListed || copies[index].trackId == 0 ? nullptr : &copies[index];
}

// Through a buffer of its own size at most: a line of a megabyte-long title
// costs no megabyte of memory.
bool libraryTables::copyLines(const listedCopy& copy, tableFile& file) {
    std::string chunk;
    for (std::uint64_t done = 0; done < copy.length();) {
        const auto size = static_cast<std::uint32_t>(std::min<std::uint64_t>(copy.length() - done, copyChunk));
        chunk.resize(size);
        // Earlier chunks may be in the file by now, so after a false the caller has to discard it.
        if (!lines.readAt(copy.offset() + done, &chunk[0], size)) return false;
        file.write(chunk);
        done += size;
    }
    return true;
}

// One pass over the members feeds both the property list and the playlist's own file. Either can
// drop out, when its budget is used up or its file is to be kept, while the other goes on.
void libraryTables::writePlaylist(const dbPlaylist& playlist, const std::u16string& fileName,
                                  std::uint32_t playlistId, earlierTables earlier, tablesOutcome& outcome) {
    // The entry's end is taken from the budget with its start.
    const std::string start = plistPlaylistStart(shownName(playlist, fileName), playlistId), end = plistPlaylistEnd();
    const bool inPlist = plist.takesMore() && plist.reserve(start.size() + end.size());
    if (inPlist) plist.write(start);
    const std::u16string playlistFolder = platform::joinPath(folder, PLAYLIST_FOLDER);
    const std::u16string path = platform::joinPath(playlistFolder, fileName);
    tableFile file(playlistBudget);
    // The cost is taken last, so a file that is not going to be written uses up none of the
    // budget.
    const bool toFile = !playlistBudget.wasCut() && !(earlier == earlierTables::keep && platform::exists(path)) &&
                        playlistBudget.take(tableBudget::FILE_COST);
    if (toFile) {
        playlistFolderReady = playlistFolderReady || platform::isFolder(playlistFolder) ||
                              platform::createFolder(playlistFolder, playlistFolderError);
        if (file.open(path)) file.write("#EXTM3U\n");
    }
    bool linesRead = true;
    for (std::uint32_t id : playlist.trackIds()) {
        const bool fileTakes = toFile && file.takesMore(), plistTakes = inPlist && plist.takesMore();
        if (!fileTakes && !plistTakes) break;
        const listedCopy* copy = copyOf(id);
        // A member without a copy in this run is skipped, and the playlist closes up around it.
        if (!copy) continue;
        // One failed read sticks in linesRead, whatever the later ones give, and the file is
        // discarded below.
        if (fileTakes && file.reserve(copy->length())) linesRead = copyLines(*copy, file) && linesRead;
        if (plistTakes && copy->trackId <= plistTracks) plist.add(plistPlaylistItem(copy->trackId));
    }
    if (inPlist) plist.write(end);
    if (!toFile) return;
    // Replacing is right even with keep, as toFile is false then for a file that was already
    // there. An incomplete file fails the first two tests and never reaches commit.
    if (linesBroken || !linesRead || !file.commit(earlierTables::replace)) {
        file.discard();
        // Without its folder the file's own error would only say that the
        // folder is missing.
        outcome.unwritten.push_back({fileName, playlistFolderReady ? file.lastError() : playlistFolderError});
    }
}

tablesOutcome libraryTables::finish(earlierTables earlier) {
    tablesOutcome outcome;
    if (folder.empty()) return outcome;
    // A run that placed no copy still gets its tables, with headers and no tracks.
    if (!opened) open();
    plist.write(plistPlaylistsStart());
    playlistNamer namer;
    // Playlist ids go on where the track ids stop: after 120 copies the first playlist is 121, so
    // no number is used twice.
    std::uint32_t playlistId = tracks;
    for (const dbPlaylist& playlist : database.playlists) {
        if (playlist.isMaster) continue;
        if (playlistBudget.wasCut() && !plist.takesMore()) break;
        writePlaylist(playlist, namer.fileNameFor(std::u16string(playlist.name())), ++playlistId, earlier, outcome);
    }
    plist.write(plistEnd());
    lines.close();
    // Each table is committed on its own, so a failure of one does not hold back the other.
    if (!csv.commit(earlier)) outcome.unwritten.push_back({CSV_NAME, csv.lastError()});
    if (!plist.commit(earlier)) outcome.unwritten.push_back({PLIST_NAME, plist.lastError()});
    if (csvBudget.wasCut()) outcome.cut.push_back(CSV_NAME);
    if (plistBudget.wasCut()) outcome.cut.push_back(PLIST_NAME);
    if (playlistBudget.wasCut()) outcome.cut.push_back(PLAYLIST_FOLDER);
    return outcome;
}
