#pragma once
// What the iPod records between syncs: the "Play Counts" file (plays since
// the last sync, one entry per track in database order) and the On-The-Go
// playlists made on the iPod (OTGPlaylistInfo files, members as indices
// into the track list).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "itunesDb.h"

struct playCountEntry {
    std::uint32_t playCount = 0, lastPlayed = 0, skipCount = 0;
};

// The entries of a whole "Play Counts" file; false when it is none.
bool parsePlayCounts(const unsigned char* bytes, std::size_t size, std::vector<playCountEntry>& out);
// The members of one On-The-Go file, as indices into the track list.
bool parseOnTheGo(const unsigned char* bytes, std::size_t size, std::vector<std::uint32_t>& trackIndices);

// Adds the plays since the last sync: entry i belongs to track i; the later
// of the two last-played times wins.
void addPlayCounts(trackDatabase& database, const std::vector<playCountEntry>& entries);
// Appends the playlist "On-The-Go <number>"; indices beyond the track list
// are dropped.
void addOnTheGoPlaylist(trackDatabase& database, const std::vector<std::uint32_t>& trackIndices,
                        unsigned number);
