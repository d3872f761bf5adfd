#pragma once
// The whole database of one iPod, from its iPod_Control/iTunes folder.
#include <string>

#include "itunesDb.h"

// iTunesCDB when it is there, else iTunesDB; then the plays of
// "Play Counts" added and the OTGPlaylistInfo files appended as
// "On-The-Go 1" ... in name order. False when no database file could be
// read and parsed; a broken Play Counts or On-The-Go file is passed over.
bool readDeviceDatabase(const std::u16string& iTunesFolder, trackDatabase& out);
