#pragma once
// The whole database of one iPod, from its iPod_Control/iTunes folder.
#include <string>

#include "itunesDb.h"

// How the reading of an iPod's database went.
enum class databaseStatus {
    read,
    absent,      // no database file is there
    tooLarge,    // larger than any real one: passed over
    unreadable,  // it cannot be read or parsed
};

// iTunesCDB when it is there, else iTunesDB; then the plays of
// "Play Counts" added and the OTGPlaylistInfo files appended as
// "On-The-Go 1" ... in name order. A broken Play Counts or On-The-Go file
// is passed over.
databaseStatus readDeviceDatabase(const std::u16string& iTunesFolder, trackDatabase& out);
