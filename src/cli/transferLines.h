#pragma once
// The command's lines of what a transfer reported: one line each, where it
// goes, and what it counts as. In the whole library's reading a line is the
// outcome in the user's language with the name right after it, then, each
// after a tab, the file's path on the iPod, its copy's path below the output
// folder and why; with --m4a-only it is the Windows program's line exactly.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "commandLine.h"
#include "engine/transferReport.h"
#include "export/libraryTables.h"
#include "texts/uiTexts.h"

// One thing the worker reported, in the order it came.
using transferItem = std::variant<runEvent, fileReport, folderReport, missingTrack>;

// What a line stands for in the summary.
enum class lineCount { none, copied, damaged, skipped, failed, toCopy, toAsk, toSkip };

struct transferLine {
    bool isError = false;
    lineCount counts = lineCount::none;
    std::u16string text;  // safe to show: no control character but the tabs between fields
};

// The system's message for its error number in the language; empty where
// the system has none in that language.
using systemMessageSource = std::function<std::u16string(int error, uiLanguage language)>;

struct lineWording {
    bool windowsProgram = false;  // --m4a-only
    uiLanguage language = uiLanguage::english;
    systemMessageSource systemMessage;
    // A dry run names what would be done; answer is how the question would go.
    bool dryRun = false;
    overwriteAnswer answer = overwriteAnswer::no;
};

// Where the run stands when the line is made: musicFolder names the folder
// whose listing failed when the report is of the music folder itself;
// filesLeft is what the iPod's going away left uncopied.
struct runPlace {
    const std::u16string& musicFolder;
    std::uint32_t filesLeft = 0;
};

transferLine lineOf(const transferItem& item, const runPlace& place, const lineWording& wording);

// The line of a table (a playlist, library.csv) that could not be written.
transferLine unwrittenTableLine(const unwrittenTable& table, const lineWording& wording);
