#pragma once
// One track a run copied or kept, as the playlists and the library table
// describe it.
#include <cstddef>
#include <string>

constexpr std::size_t noDatabaseRecord = static_cast<std::size_t>(-1);

// What the tables written after a run do with those of an earlier run:
// replace them, or, when this run could not read every folder, keep them
// (a first run still writes its own).
enum class earlierTables { replace, keep };

struct copiedTrack {
    // Below the output folder, '/' between the parts: "Music/Artist/Album/01 Song.m4a".
    std::u16string copyPath;
    // As the naming saw them, before cleaning.
    std::u16string title, artist, album, albumArtist;
    // The track's record in the database's track list, or noDatabaseRecord.
    std::size_t databaseIndex = noDatabaseRecord;
};
