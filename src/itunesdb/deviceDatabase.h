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

// iTunesCDB when it is there, else iTunesDB (each read front to back,
// never held whole); then the plays of "Play Counts" added, with the
// ratings set on the iPod, and the OTGPlaylistInfo files appended as
// "On-The-Go 1" ... in name order. A broken Play Counts or On-The-Go file
// is passed over. A database past the reader's limits is tooLarge; a
// compressed one that is broken or too large gives way to a plain one
// beside it.
databaseStatus readDeviceDatabase(const std::u16string& iTunesFolder, trackDatabase& out);
