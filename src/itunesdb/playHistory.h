#pragma once
// What the iPod records between syncs: the "Play Counts" file (plays since
// the last sync, one entry per track record in database order) and the
// On-The-Go playlists made on the iPod (OTGPlaylistInfo files, members as
// indices into the track records). Both are read front to back through a
// byteStream, never held whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "byteStream.h"
#include "itunesDb.h"

struct playCountEntry {
    std::uint32_t playCount = 0, lastPlayed = 0, skipCount = 0;
    // The rating set on the iPod (stars times 20), in entries long enough
    // to hold one.
    bool hasRating = false;
    std::uint8_t rating = 0;
};

// The entries of a whole "Play Counts" file of size bytes, at most wanted
// of them; false when it is none.
bool readPlayCounts(byteStream& in, std::uint64_t size, std::size_t wanted, std::vector<playCountEntry>& out);
bool parsePlayCounts(const unsigned char* bytes, std::size_t size, std::vector<playCountEntry>& out);
// The members of one On-The-Go file of size bytes, as indices into the
// track records.
bool readOnTheGo(byteStream& in, std::uint64_t size, std::vector<std::uint32_t>& trackIndices);
bool parseOnTheGo(const unsigned char* bytes, std::size_t size, std::vector<std::uint32_t>& trackIndices);

// The entries beyond the last track record the database kept name none of
// its tracks.
std::size_t playCountsWanted(const trackDatabase& database);

// Adds the plays since the last sync: entry i belongs to the track of
// position i; the later of the two last-played times wins, and a rating
// set on the iPod replaces the database's.
void addPlayCounts(trackDatabase& database, const std::vector<playCountEntry>& entries);
// Appends the playlist "On-The-Go <number>"; indices of no kept track are
// dropped.
void addOnTheGoPlaylist(trackDatabase& database, const std::vector<std::uint32_t>& trackIndices,
                        unsigned number);
