#pragma once
// What the command writes beside the copies from the iPod's database:
// library.csv, iTunes Library.xml and the playlists. The rows and the
// track entries go to their temporary files as the copies are placed; the
// playlists, which name copies in any order, are written at the end from
// a compact record of each copy that a playlist lists, whose lines wait
// in a scratch file. So the memory of a run does not grow with what the
// tables hold, and every table stays within the output bound.
#include <cstdint>
#include <string>
#include <vector>

#include "copiedTrack.h"
#include "platform/scratchFile.h"
#include "tableFile.h"
#include "tableTime.h"

// A file of the tables that could not be written ("library.csv",
// "Mix.m3u8"), and the system's error that stopped it (0 when none is known).
struct unwrittenTable {
    std::u16string name;
    int systemError = 0;
};

struct tablesOutcome {
    // Each earlier one of these files is as it was.
    std::vector<unwrittenTable> unwritten;
    // The tables written without what would have passed the output bound
    // ("library.csv", "iTunes Library.xml", "Playlists").
    std::vector<std::u16string> cut;
};

// Whether folder holds tables of an earlier run: library.csv, iTunes
// Library.xml or a Playlists folder.
bool holdsLibraryTables(const std::u16string& folder);

class libraryTables {
public:
    // database must outlive this; databaseBytes is the size of its files.
    libraryTables(const trackDatabase& database, std::uint64_t databaseBytes);

    // The folder the tables go to; nothing is written there before the
    // first copy is placed, and nothing at all without a folder.
    void writeInto(const std::u16string& outputFolder);
    // A copy is in the output folder.
    void add(const copiedTrack& copy);
    // After a walk that saw every file: puts every table in place, over
    // those of an earlier run or, with keep, only where there are none.
    // Without this call nothing replaces them.
    tablesOutcome finish(earlierTables earlier);

private:
    // The copy that stands for a track a playlist lists (the first one
    // placed): where its lines wait. trackId 0 while none was placed. 12
    // bytes, as a library's playlists list most of its tracks: one track's
    // lines take far less than 16 MiB (their texts are cut), and the
    // scratch file far less than a terabyte.
    struct listedCopy {
        static constexpr std::uint64_t largestLength = (1u << 24) - 1, largestOffset = (std::uint64_t{1} << 40) - 1;
        std::uint32_t trackId = 0;
        std::uint32_t offsetLow = 0;
        std::uint32_t lengthAndOffsetHigh = 0;  // the offset's bits 32 to 39 in the top byte

        constexpr listedCopy() = default;
        constexpr listedCopy(std::uint32_t trackId, std::uint32_t length, std::uint64_t offset)
            : trackId(trackId), offsetLow(static_cast<std::uint32_t>(offset)),
              lengthAndOffsetHigh(static_cast<std::uint32_t>(offset >> 32 << 24 | length)) {}
        constexpr std::uint32_t length() const { return lengthAndOffsetHigh & largestLength; }
        constexpr std::uint64_t offset() const { return std::uint64_t{lengthAndOffsetHigh >> 24} << 32 | offsetLow; }
    };

    void open();
    static constexpr std::size_t notListed = static_cast<std::size_t>(-1);
    // Its place in listedIds and copies; notListed when no playlist lists it.
    std::size_t listedIndex(std::uint32_t recordId) const;
    const listedCopy* copyOf(std::uint32_t recordId) const;
    bool copyLines(const listedCopy& copy, tableFile& file);
    void writePlaylist(const dbPlaylist& playlist, const std::u16string& fileName, std::uint32_t playlistId,
                       earlierTables earlier, tablesOutcome& outcome);

    const trackDatabase& database;
    std::u16string folder;
    std::string outputUrl;
    databaseClock clock;
    outputBound bound;
    tableBudget csvBudget{bound}, plistBudget{bound}, playlistBudget{bound};
    tableFile csv{csvBudget}, plist{plistBudget};
    std::vector<std::uint32_t> listedIds;  // sorted: every track a playlist lists
    std::vector<listedCopy> copies;        // one for each of listedIds
    platform::scratchFile lines;
    bool linesBroken = false;
    std::uint32_t tracks = 0;         // the copies placed, the track ids given
    std::uint32_t plistTracks = 0;    // of them, those whose entry the property list holds
    bool opened = false;
    bool playlistFolderReady = false;
    int playlistFolderError = 0;  // of making the folder, when it could not be made
};
