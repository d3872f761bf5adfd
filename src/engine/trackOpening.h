#pragma once
// The one place that decides, from a file's content, whether it is a track
// and which reader names it. The file is opened once, by the caller: that
// open serves the content check, the read and the copy.
#include <memory>
#include <string>

#include "metadata/readerBase.h"
#include "platform/readableFile.h"
#include "transferResults.h"

// Which files a run copies, and how their tags are read.
enum class libraryReading {
    // MP4 of the major brands "M4A " and "M4V " only, read by the Windows
    // program's rules; anything else is not a track, a broken structure is
    // a failed read.
    windowsProgram,
    // Every kind of media the readers know (MP4 of any brand, MP3, WAV,
    // AIFF, Audible, ADTS, FLAC, Ogg). A track whose tags broke is named
    // from what could be read and the defaults: no track stays behind.
    // This reading also rescues a failing iPod: what reads of a damaged
    // track is copied, an iPod that went away ends the walk, and a copy of
    // an earlier run that is already whole is kept without the question.
    wholeLibrary,
};

struct openedTrack {
    // Set when the file is to be named and copied.
    std::unique_ptr<readerBase> reader;
    // Why not, when reader is null: FILE_UNSUPPORTED (no track), or
    // FILE_READ_FAILED (its tags cannot be read, Windows program only) or
    // FILE_COPY_FAILED (the file cannot be read at all, whole library only).
    fileResult failure = FILE_UNSUPPORTED;
};

// Reads the track in file, which the caller opened from path (and keeps
// open for the copy). path must outlive the reader.
openedTrack readTrack(platform::readableFile& file, const std::u16string& path, libraryReading reading);
