#pragma once
// One track whose copy is in the output folder, as the tables describe it
// at the moment the run places it: views of the names the naming saw and
// of the database's record, which outlive the call that writes its rows.
#include <cstdint>
#include <string_view>

#include "engine/transferReport.h"
#include "itunesdb/itunesDb.h"
#include "metadata/readerBase.h"

// What the tables do with those of an earlier run: replace them, or, when
// this run could not read every folder, keep them (a first run still
// writes its own).
enum class earlierTables { replace, keep };

struct copiedTrack {
    // Below the output folder and below the music folder, '/' between the
    // parts: "Music/Artist/Album/01 Song.m4a", "F00/ABCD.m4a".
    std::u16string_view copyPath, sourcePath;
    // As the naming saw them, before cleaning; genre and composer the
    // file's own, else the record's.
    std::u16string_view title, artist, album, albumArtist, genre, composer;
    int trackNumber = 0, trackTotal = 0, discNumber = 0, discTotal = 0;
    std::uint32_t year = 0;  // 0: none
    bool compilation = false;
    std::uint64_t bytes = 0, unreadableBytes = 0;

    // The database's record of the track; the rest is 0 without one.
    bool hasRecord = false;
    std::uint32_t recordId = 0;  // what the playlists name it by
    std::uint64_t rating = 0;    // 0 to 100, stars times 20
    std::uint64_t playCount = 0, skipCount = 0, lengthMs = 0;
    // Seconds since 1904-01-01 on the iPod's clock; 0 for never.
    std::uint64_t dateAdded = 0, lastPlayed = 0, lastSkipped = 0;
};

// The one place where a copy's report, its names and its record meet.
copiedTrack describeCopy(const fileReport& file, const readerBase& names, const recordedTrack* record);
