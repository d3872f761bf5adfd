// Every input is read as a database, as a Play Counts file and as an
// On-The-Go file, and its tracks are indexed by location. The sanitizers
// catch memory faults, -malloc_limit_mb a size taken from the input and
// allocated, -timeout a walk that does not end; the checks below catch
// results out of proportion to the input and texts past their cut.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "itunesdb/ipodLocation.h"
#include "itunesdb/itunesDb.h"
#include "itunesdb/playHistory.h"

namespace {

void checkTrack(const recordedTrack& track, const locationIndex& index) {
    if (track.location().empty()) std::abort();  // a track without one is not kept
    if (track.title().size() > maximumTextUnits) std::abort();
    for (const std::u16string_view text : {track.album(), track.artist(), track.genre(), track.composer(),
                                           track.albumArtist(), track.fileType()}) {
        if (text.size() > maximumTextUnits) std::abort();
    }
    // The location is cut whole, before its music folder's part is set apart.
    if (track.location().size() > maximumTextUnits) std::abort();
    const std::u16string path = musicRelativePath(track.location());
    if (!path.empty() && index.find(path) == locationIndex::notFound) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    trackDatabase db;
    if (parseTrackDatabase(data, size, db)) {
        // Each track needs its own header and each member its own record,
        // even in an unpacked stream.
        const std::size_t room = std::max(size, unpackLimit(size));
        if (db.tracks.size() > room / 0x9C || db.playlists.size() > room / 0x30) std::abort();
        const locationIndex index(db);
        for (std::size_t i = 0; i < db.tracks.size(); ++i) checkTrack(db.record(i), index);
        for (const dbPlaylist& playlist : db.playlists) {
            if (playlist.name().size() > maximumTextUnits) std::abort();
        }
    }
    std::vector<playCountEntry> entries;
    if (parsePlayCounts(data, size, entries) && entries.size() > size / 8) std::abort();
    addPlayCounts(db, entries);
    std::vector<std::uint32_t> indices;
    if (parseOnTheGo(data, size, indices) && indices.size() > size / 4) std::abort();
    addOnTheGoPlaylist(db, indices, 1);
    return 0;
}
