#pragma once
// What a transfer tells its front end, as values. Each front end makes its
// own text of them: the Windows program the lines of its results (the
// engine's resultLines), the command its lines in the user's language.
#include <cstdint>
#include <string>

#include "transferResults.h"

// Why a file ended as it did, beyond its result.
enum class fileCause {
    none,            // copied, or kept after the question
    alreadyCopied,   // kept (FILE_SKIPPED): an identical copy from an earlier run is there
    notMedia,        // its content is no track this reading copies
    specialFile,     // a FIFO, a socket or a device: nothing to read
    link,            // a symbolic link (FILE_UNSUPPORTED): never followed out of the iPod
    tagsUnreadable,  // the Windows program's reading: its box structure is broken
    openFailed,      // the source could not be opened
    // The source could not be read: with FILE_COPY_FAILED nothing of it
    // (no copy is there); with FILE_COPIED not all of it, and
    // unreadableBytes says how much is zeros in the copy.
    readFailed,
    writeFailed,     // the copy could not be written or put in place
};

struct fileReport {
    fileResult result = FILE_UNSUPPORTED;
    fileCause cause = fileCause::none;
    // The system's own error number for the cause (errno, GetLastError); 0
    // when the system gave none. For a damaged copy, that of the first read
    // that failed.
    int systemError = 0;
    // The file as it lies on the iPod: its name as listed, and its path
    // below the music folder with '/' between the parts ("F18/EVLH.mp3").
    std::u16string entryName;
    std::u16string sourcePath;
    // The copy's file name, empty when the file failed before it was named;
    // its path below the output folder, '/' between the parts, when a copy
    // of it is there ("Music/Artist/Album/01 Song.mp3"): copied, kept, or
    // an earlier copy that a failed replacement left in place.
    std::u16string copyName;
    std::u16string copyPath;
    std::uint64_t bytes = 0;  // the source's size as its open gave it (or the listing, for a file not opened)
    // Copied, but this many bytes could not be read from the iPod and are
    // zeros in the copy.
    std::uint64_t unreadableBytes = 0;
    // A file of the copy's name was there before this file was handled (in
    // a dry run: the question would be asked, or its answer applied).
    bool destinationExisted = false;
    // That file is a damaged copy of this very track, which a run replaces
    // without asking.
    bool replacesDamagedCopy = false;
};

// A folder the copying walk could not list, or not to its end: what it
// holds is unknown. The music folder itself has an empty path.
struct folderReport {
    std::u16string name;  // as listed, or the music folder's whole path
    std::u16string path;  // below the music folder, '/' between the parts
};

// A track of the iPod's database whose file the walk did not find.
struct missingTrack {
    std::u16string fileName;  // the last part of its location
    std::u16string location;  // as the database gives it (":iPod_Control:Music:F00:ABCD.mp3")
};

// The run's own milestones.
enum class runEvent {
    started,         // before the count
    noMusicFolder,   // the count could not list the music folder: nothing copied
    tooManyFiles,    // the count stopped at a limit: nothing copied
    tooLarge,
    diskFull,        // too little free space: nothing copied
    ended,           // the copying walk ran to its end
    cancelled,       // the copying walk stopped at a cancel
    // The iPod went away (whole library only): the walk stopped there, the
    // run's last note in the place of ended or cancelled. The file in hand
    // and the rest have no report and no track is called missing; the
    // command's fileCount - processedCount were not copied.
    deviceLost,
};
