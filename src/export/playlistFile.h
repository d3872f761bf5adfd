#pragma once
// The iPod's playlists as OUT/Playlists/<name>.m3u8: UTF-8 without a
// byte-order mark, LF line ends, each member this run copied as an
// #EXTINF line and its path relative to the playlist file.
#include <string>
#include <vector>

#include "copiedTrack.h"
#include "itunesdb/itunesDb.h"

// The file name (".m3u8" included) of each playlist of the database, in its
// order; empty for the master list, which is never written. Names are
// cleaned like a folder name ("Playlist" when nothing is left); names equal
// without regard to case get " (2)", " (3)" ... in database order, the name
// cut first so that it stays within the folder limit.
std::vector<std::u16string> playlistFileNames(const trackDatabase& database);

// The members of playlists that this run copied, found by track id.
class playlistMembers {
public:
    playlistMembers(const trackDatabase& database, const std::vector<copiedTrack>& copies);
    // The whole file's text.
    std::string textOf(const dbPlaylist& playlist) const;

private:
    const trackDatabase& database;
    std::vector<std::pair<std::uint32_t, const copiedTrack*>> byId;  // sorted by id
};

// Writes every playlist but the master list into outputFolder/Playlists
// (made when missing), each whole under a temporary name and renamed over
// any earlier one (or, with earlierTables::keep, only where there is none).
// Files of earlier runs that this one does not write stay. Returns the
// names of the files that could not be written.
std::vector<std::u16string> writePlaylists(const std::u16string& outputFolder, const trackDatabase& database,
                                           const std::vector<copiedTrack>& copies,
                                           earlierTables earlier = earlierTables::replace);
