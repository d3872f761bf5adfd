#pragma once
// How a transfer ends for the shell: the exit status and the warning the
// progress dialog would show.
#include <cstdint>
#include <string>

constexpr int STATUS_ALL_DONE = 0;       // every file copied or skipped
constexpr int STATUS_FILES_FAILED = 1;   // the run ended, some files failed
constexpr int STATUS_WRONG_INPUT = 2;    // usage or validation error
constexpr int STATUS_AT_LIMIT = 3;       // the count stopped at a limit
constexpr int STATUS_DISK_FULL = 4;      // too little free space
constexpr int STATUS_CANCELLED = 130;    // Ctrl-C, as a shell counts SIGINT

struct runOutcome {
    std::uint32_t result = 0;  // the run result, 0 when it could not be had
    bool cancelled = false;
    bool anyErrorLine = false;
    std::uint64_t totalSize = 0;
    std::uint64_t freeSpace = 0;  // measured when the run had ended
};

int exitStatusFor(const runOutcome& outcome);
// Empty when the run needs no warning; after a cancel there is none.
std::string endWarning(const runOutcome& outcome);
