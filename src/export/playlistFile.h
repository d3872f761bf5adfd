#pragma once
// The iPod's playlists as OUT/Playlists/<name>.m3u8: UTF-8 without a
// byte-order mark, LF line ends, each member whose copy is in the output
// folder as an #EXTINF line and its path relative to the playlist file.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "copiedTrack.h"

// The file names of the playlists, one after the other in the database's
// order. Names are cleaned like a folder name ("Playlist" when nothing is
// left); names equal without regard to case get " (2)", " (3)" ... in
// that order, the name cut first so that it stays within the folder
// limit. Each name costs about the same however many share it: the next
// number to try is kept for each stem.
class playlistNamer {
public:
    // The file name, ".m3u8" included.
    std::u16string fileNameFor(const std::u16string& playlistName);

private:
    std::unordered_set<std::u16string> taken;  // every name given, case folded
    std::unordered_map<std::u16string, std::uint64_t> nextNumber;  // by case-folded stem
};

// The two lines of a member: "#EXTINF:61,Artist - Title" and
// "../Music/Artist/Album/01 Title.m4a".
std::string playlistLines(const copiedTrack& copy);
