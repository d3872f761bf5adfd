#include "commandLine.h"

#include "platform/text.h"
#include "shownText.h"

namespace {

bool isOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

parsedCommandLine failure(parsedCommandLine result, uiText error, const std::string& argument = {}) {
    result.error = error;
    result.errorArgument = argument;
    return result;
}

std::optional<uiLanguage> languageNamed(const std::string& name) {
    if (name == "ja") return uiLanguage::japanese;
    if (name == "en") return uiLanguage::english;
    return std::nullopt;
}

}  // namespace

parsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    parsedCommandLine result;
    commandOptions& options = result.options;
    bool yes = false, no = false, m4aOnly = false, dryRun = false, list = false, version = false, optionsEnded = false;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !isOption(arg)) {
            positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.what = commandOptions::action::help;
            return result;
        } else if (arg == "--yes") {
            yes = true;
        } else if (arg == "--no") {
            no = true;
        } else if (arg == "--m4a-only") {
            m4aOnly = true;
        } else if (arg == "--utf8") {
            options.utf8 = true;
        } else if (arg == "--dry-run") {
            dryRun = true;
        } else if (arg == "--list") {
            list = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--lang" || arg.compare(0, 7, "--lang=") == 0) {
            const bool joined = arg.size() > 6;
            if (!joined && i + 1 == args.size()) return failure(result, uiText::unknownLanguage);
            const std::string name = joined ? arg.substr(7) : args[++i];
            options.language = languageNamed(name);
            if (!options.language) return failure(result, uiText::unknownLanguage);
        } else {
            return failure(result, uiText::unknownOption, arg);
        }
    }
    if (yes && no) return failure(result, uiText::yesAndNo);
    if (list || version) {
        if (yes || no || m4aOnly || dryRun || (list && version) || !positional.empty())
            return failure(result, uiText::aloneOnly, list ? "--list" : "--version");
        options.what = list ? commandOptions::action::list : commandOptions::action::version;
        return result;
    }
    if (positional.empty()) return failure(result, uiText::folderEmpty);
    if (positional.size() > 2) return failure(result, uiText::tooManyArguments);
    options.answer = yes ? overwriteAnswer::yes : no ? overwriteAnswer::no : overwriteAnswer::ask;
    options.m4aOnly = m4aOnly;
    options.dryRun = dryRun;
    if (positional.size() == 2) options.device = positional[0];
    options.output = positional.back();
    return result;
}

std::string errorMessage(const parsedCommandLine& parsed, uiLanguage language) {
    if (!parsed.error) return {};
    const std::string text = platform::toUtf8(textOf(*parsed.error, language));
    const std::size_t mark = text.find("%1");
    if (mark == std::string::npos) return text;
    return text.substr(0, mark) + shownBytes(parsed.errorArgument) + text.substr(mark + 2);
}
