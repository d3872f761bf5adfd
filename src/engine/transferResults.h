#pragma once
// The result families of a transfer, with their fixed numbers: enumerations,
// so that a switch that leaves a value out is one the compiler names.

// Run results; also the worker's exit code and the progress dialog's end codes.
enum runResult : int {
    RUN_ENDED = 1,
    RUN_TOO_MANY_FILES = 2,
    RUN_TOO_LARGE = 3,
    RUN_DISK_FULL = 4,
};

// Results of the counting walk.
enum countResult : int {
    COUNT_OK = 0,
    COUNT_NO_FOLDER = -1,
    COUNT_TOO_MANY_FILES = -2,
    COUNT_TOO_LARGE = -3,
};

// Results of one file.
enum fileResult : int {
    FILE_COPIED = 0,
    FILE_SKIPPED = 1,
    FILE_READ_FAILED = -1,
    FILE_UNSUPPORTED = -2,
    FILE_COPY_FAILED = -3,
};
