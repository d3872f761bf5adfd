#pragma once
// tidewren [--yes | --no] [--m4a-only] [--dry-run] [--lang ja|en] [--utf8] [DEVICE] OUTPUT | --list | --version | --help
#include <optional>
#include <string>
#include <vector>

#include "texts/uiTexts.h"

enum class overwriteAnswer { ask, yes, no };

struct commandOptions {
    enum class action { transfer, list, version, help };
    action what = action::transfer;
    overwriteAnswer answer = overwriteAnswer::ask;
    bool m4aOnly = false;                // only what the Windows program copies, as it does
    bool utf8 = false;                   // a file or a pipe gets UTF-8 on Windows too
    bool dryRun = false;                 // say what a run would do, and write nothing
    std::optional<uiLanguage> language;  // none: the user's own
    std::optional<std::string> device;   // none: the first iPod
    std::string output;
};

struct parsedCommandLine {
    std::optional<uiText> error;  // none when the arguments make sense
    std::string errorArgument;    // the argument the error names
    commandOptions options;       // a --lang before an error is kept
};

// args without the program name.
parsedCommandLine parseCommandLine(const std::vector<std::string>& args);

// The error of parsed in the language, the argument made safe to show.
std::string errorMessage(const parsedCommandLine& parsed, uiLanguage language);
