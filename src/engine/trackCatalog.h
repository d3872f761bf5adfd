#pragma once
// What a catalogue of the iPod's tracks (its own database) adds to a
// transfer, as the engine sees it. The engine stays free of the database:
// a front end that has one hands the run an implementation; the Windows
// program hands none. Called on the worker thread, one file at a time.
#include <string>
#include <vector>

#include "metadata/readerBase.h"
#include "metadata/trackFields.h"
#include "transferReport.h"

class trackCatalog {
public:
    virtual ~trackCatalog() = default;
    // The copying walk found this file (below the music folder, the
    // platform's separator between the parts); the calls below are about it.
    // A damaged track whose first copy comes only from the retry at the end
    // of the run is found once more then, just before its copy is placed.
    virtual void fileFound(const std::u16string& relativePath) = 0;
    // The names to name the file by: own's, with what its tags leave empty
    // filled from the catalogue.
    virtual trackFields namesFor(const readerBase& own) = 0;
    // A copy of the file is in the output folder at file.copyPath, named by
    // names: copied, kept, or an earlier copy that a failed replacement left.
    virtual void placed(const fileReport& file, const readerBase& names) = 0;
    // The copying walk could not list this folder (below the music folder,
    // as fileFound names it), or not to its end: what it holds is unknown.
    virtual void folderUnreadable(const std::u16string& relativePath) = 0;
    // After a walk that saw every file: each track of the catalogue whose
    // file the walk did not find.
    virtual std::vector<missingTrack> reportMissing() = 0;
};
