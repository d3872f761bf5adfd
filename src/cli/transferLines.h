#pragma once
// The command's lines of what a transfer reported: one line each, and
// whether it goes to standard error.
#include <string>
#include <variant>

#include "engine/transferReport.h"

// One thing the worker reported, in the order it came.
using transferItem = std::variant<runEvent, fileReport, folderReport, missingTrack>;

struct transferLine {
    bool isError = false;
    std::u16string text;
};

// musicFolder names the folder whose listing failed when the report is of
// the music folder itself.
transferLine lineOf(const transferItem& item, const std::u16string& musicFolder);

// The line of a table (a playlist, library.csv) that could not be written.
transferLine unwrittenTableLine(const std::u16string& name);
