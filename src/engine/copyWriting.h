#pragma once
// The writing of one copy into its file: every byte of the source by the
// fastest road the platform has; where a read fails and the run rescues,
// every byte that can still be read (sectorRescue), and what cannot be
// read as zeros.
#include <cstdint>
#include <string>

#include "deviceWatch.h"
#include "platform/copyFile.h"
#include "platform/readableFile.h"
#include "progressTarget.h"
#include "sectorRescue.h"

// A damaged copy's modification time is its source's this much later: no
// copy of a whole track has it, so a later run knows the copy for a damaged
// one of that very source and tries the track again without asking. Far
// more than a FAT disk's two seconds and any shift of a time zone.
constexpr std::int64_t DAMAGED_TIME_MARK = 2 * 86400 * std::int64_t{1000000000};
// Times closer than this are one time: FAT keeps times to two seconds.
constexpr std::int64_t SAME_TIME_SLACK = 2 * std::int64_t{1000000000};

struct copyRules {
    // On a read error, rescue what can be read; without it, a read error
    // fails the copy.
    bool rescue = false;
    rescueBudget budget;
    // Asked after a read error whether the iPod went away; set when rescuing.
    deviceWatch* device = nullptr;
    // Told of the bytes copied during a long copy; may be null.
    progressTarget* progress = nullptr;
};

struct writtenCopy {
    enum class end { whole, damaged, readFailed, writeFailed, deviceGone };
    end how = end::whole;
    int error = 0;  // the system's error of the failed read or write
    damagedRanges unreadable;  // of a damaged copy: zeros in it
};

writtenCopy writeCopy(platform::readableFile& source, platform::writableFile& copy, const copyRules& rules);

// rescueRanges between the platform's files.
rescueResult rescueFile(platform::readableFile& source, platform::writableFile& copy, damagedRanges& unreadable,
                        const rescueBudget& budget, bool zeroFill);

// Fills the unreadable ranges of copy from an earlier damaged copy of the
// same source (at earlierPath): every sector that held more than zeros
// there was read then. unreadable keeps the sectors that are zeros in both.
// False when the copy cannot be written.
bool takeFromEarlier(const std::u16string& earlierPath, platform::writableFile& copy, damagedRanges& unreadable);

// The times a copy keeps: its source's, marked when the copy is damaged.
platform::fileTimes copyTimes(const platform::fileTimes& source, bool damaged);

// What lies at a copy's place, against its source.
bool isSameCopy(const platform::pathStatus& existing, std::uint64_t size, const platform::fileTimes& source);
bool isDamagedCopyOf(const platform::pathStatus& existing, std::uint64_t size, const platform::fileTimes& source);
