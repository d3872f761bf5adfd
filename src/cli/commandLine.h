#pragma once
// tidewren [--yes | --no] [--m4a-only] [DEVICE] OUTPUT | --list | --help
#include <optional>
#include <string>
#include <vector>

enum class overwriteAnswer { ask, yes, no };

struct commandOptions {
    enum class action { transfer, list, help };
    action what = action::transfer;
    overwriteAnswer answer = overwriteAnswer::ask;
    bool m4aOnly = false;  // only what the Windows program copies, as it does
    std::optional<std::string> device;  // none: the first mounted iPod
    std::string output;
};

struct parsedCommandLine {
    std::string error;  // empty when the arguments make sense
    commandOptions options;
};

// args without the program name.
parsedCommandLine parseCommandLine(const std::vector<std::string>& args);

extern const char* const usageLine;
extern const char* const helpText;
