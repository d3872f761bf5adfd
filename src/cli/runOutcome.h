#pragma once
// How a transfer ends for the shell: the exit status, the warning the
// progress dialog would show and the closing summary.
#include <cstdint>
#include <string>

#include "texts/uiTexts.h"

constexpr int STATUS_ALL_DONE = 0;       // every file copied or skipped
constexpr int STATUS_FILES_FAILED = 1;   // the run ended, some files failed or were copied in part
constexpr int STATUS_WRONG_INPUT = 2;    // usage or validation error
constexpr int STATUS_AT_LIMIT = 3;       // the count stopped at a limit
constexpr int STATUS_DISK_FULL = 4;      // too little free space
constexpr int STATUS_DEVICE_LOST = 5;    // the iPod went away during the run
constexpr int STATUS_CANCELLED = 130;    // Ctrl-C, as a shell counts SIGINT

struct runOutcome {
    std::uint32_t result = 0;  // the run result, 0 when it could not be had
    bool cancelled = false;
    bool anyErrorLine = false;
    std::uint64_t totalSize = 0;
    std::uint64_t freeSpace = 0;  // measured when the run had ended
    bool deviceLost = false;
    bool dryRun = false;
};

// What the lines of a run tell, counted as they are shown.
struct fileCounts {
    std::uint32_t copied = 0;
    std::uint32_t skipped = 0;
    std::uint32_t failed = 0;   // error lines: files, and folders that could not be read
    std::uint32_t damaged = 0;  // copied, with bytes that could not be read
    // A dry run's: what it would copy, ask about and skip.
    std::uint32_t toCopy = 0;
    std::uint32_t toAsk = 0;
    std::uint32_t toSkip = 0;
};

int exitStatusFor(const runOutcome& outcome);
// Empty when the run needs no warning; after a cancel there is none.
std::string endWarning(const runOutcome& outcome, uiLanguage language);
// "412 copied, 3 skipped, 2 failed"; empty for a run that stopped before
// copying (its warning says why).
std::string summaryLine(const runOutcome& outcome, const fileCounts& counts, uiLanguage language);
