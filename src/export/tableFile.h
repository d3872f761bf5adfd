#pragma once
// The files the tables are written to, within a bound: what they write is
// at most a small multiple of what the run copied and what the iPod's
// database holds, so a crafted database (a playlist that lists one track
// with a megabyte-long title five hundred times, half a million playlists)
// cannot make a run write gigabytes or hundreds of thousands of files.
// Real libraries stay far below it: their copies are megabytes each.
#include <cstdint>
#include <string>
#include <string_view>

#include "copiedTrack.h"
#include "platform/wholeFile.h"

class outputBound {
public:
    // A table may write this multiple of the bytes copied and in the
    // database, plus a floor that leaves a small library room.
    static constexpr std::uint64_t MULTIPLE = 8;
    static constexpr std::uint64_t FLOOR = 1u << 20;

    explicit outputBound(std::uint64_t databaseBytes = 0) : database(databaseBytes) {}
    // A copy of this size is in the output folder.
    void copied(std::uint64_t bytes) { copies += bytes; }
    std::uint64_t limit() const { return MULTIPLE * (copies + database) + FLOOR; }

private:
    std::uint64_t database;
    std::uint64_t copies = 0;
};

// What one table (a file, or the playlists' folder) has written against
// the bound.
class tableBudget {
public:
    // Each file costs at least a sector's worth.
    static constexpr std::uint64_t FILE_COST = 512;

    explicit tableBudget(const outputBound& bound) : bound(bound) {}
    // Takes bytes when they keep the table within the bound; once a piece
    // did not fit, nothing more does: the table ends there.
    bool take(std::uint64_t bytes);
    bool wasCut() const { return cut; }

private:
    const outputBound& bound;
    std::uint64_t used = 0;
    bool cut = false;
};

// One file of a table, written whole under a temporary name and gathered
// in a buffer, so that rows of a hundred bytes cost no call each.
class tableFile {
public:
    explicit tableFile(tableBudget& budget) : budget(budget) {}

    // Makes the temporary file beside path; false when it cannot.
    bool open(const std::u16string& path);
    bool isOpen() const { return file.isOpen(); }
    // Neither the budget is spent nor did a write fail: a piece may still
    // be written.
    bool takesMore() const { return !broken && !budget.wasCut(); }
    // Writes piece when the budget takes it (false when not: it and
    // everything after it are left out).
    bool add(std::string_view piece);
    // Takes bytes from the budget for pieces the caller then writes.
    bool reserve(std::uint64_t bytes) { return budget.take(bytes); }
    // Writes piece whatever the budget: what reserve took, and the few
    // bytes that open and close the file's structure.
    void write(std::string_view piece);
    // A write failed: the file can only be discarded.
    bool failed() const { return broken; }
    // The system's error of the open, write or commit that failed.
    int lastError() const { return file.lastError(); }
    // Puts the file in place of any earlier one (or, with keep, only where
    // there is none); false when it could not be written.
    bool commit(earlierTables earlier);
    void discard() { file.discard(); }

private:
    bool flush();

    static constexpr std::size_t BUFFER_BYTES = 64u << 10;
    tableBudget& budget;
    platform::replacementFile file;
    std::u16string target;
    std::string buffer;
    bool broken = false;
};
