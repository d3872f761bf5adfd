#pragma once
// A track's names as the file's own tags give them, with every naming field
// that they leave empty taken from the iPod's record of the track: artist,
// album artist, album, title, track and disc number and total, compilation.
// A blank text, a 0 and false count as empty. Every other field is the
// file's own.
#include "itunesdb/itunesDb.h"
#include "metadata/trackFields.h"

// record may be null (no record names the file): then the names are own's.
trackFields filledNames(trackFields own, const recordedTrack* record);
