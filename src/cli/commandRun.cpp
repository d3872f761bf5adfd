#include "commandRun.h"

#include "commandLine.h"
#include "commandSystem.h"
#include "platform/text.h"
#include "runOutcome.h"
#include "terminalRun.h"
#include "tidewrenVersion.h"
#include "transferChoice.h"

namespace {

std::string text(uiText id, uiLanguage language) {
    return platform::toUtf8(fill(textOf(id, language), {programName}));
}

void writeTo(standardStream::which stream, const std::string& text) { standardStream(stream).write(text); }

std::u16string chosenDevice(const commandOptions& options, const volumeLister& volumes) {
    if (options.device) return deviceRoot(*options.device);
    const std::vector<mountedVolume> found = volumes();
    const mountedVolume* ipod = firstIpod(found);
    return ipod ? deviceRoot(ipod->mountPoint) : std::u16string();
}

int transfer(const commandOptions& options, const volumeLister& volumes, uiLanguage language) {
    const checkedChoice choice = checkChoices(chosenDevice(options, volumes), options.output, enginePath);
    if (choice.problem != choiceProblem::none) {
        writeTo(standardStream::which::error, text(problemText(choice.problem), language) + "\n");
        return STATUS_WRONG_INPUT;
    }
    return runTransfer(choice.paths, options, language);
}

// A redirected stream that could not hold every character says so once, at
// the end, where it does not break into the lines or the progress line.
void noteLostCharacters(uiLanguage language) {
    const std::optional<unsigned> page = codePageThatLostCharacters();
    if (!page) return;
    const std::u16string notice = fill(textOf(uiText::charactersLost, language), {platform::decimal(*page)});
    writeTo(standardStream::which::error, platform::toUtf8(notice) + "\n");
}

int act(const parsedCommandLine& parsed, const volumeLister& volumes, uiLanguage language) {
    if (parsed.error) {
        writeTo(standardStream::which::error, errorMessage(parsed, language) + "\n" + text(uiText::usage, language));
        return STATUS_WRONG_INPUT;
    }
    switch (parsed.options.what) {
    case commandOptions::action::help:
        writeTo(standardStream::which::output, text(helpTextId, language));
        return STATUS_ALL_DONE;
    case commandOptions::action::version:
        writeTo(standardStream::which::output, platform::toUtf8(programName) + " " TIDEWREN_VERSION_TEXT "\n");
        return STATUS_ALL_DONE;
    case commandOptions::action::list: {
        std::vector<mountedVolume> found = volumes();
        readIpodDatabases(found);
        writeTo(standardStream::which::output, formatVolumeList(found));
        return STATUS_ALL_DONE;
    }
    default: return transfer(parsed.options, volumes, language);
    }
}

}  // namespace

int runCommand(const std::vector<std::string>& args, const volumeLister& volumes) {
    const parsedCommandLine parsed = parseCommandLine(args);
    writeRedirectedAsUtf8(parsed.options.utf8);
    const uiLanguage language = parsed.options.language.value_or(userLanguage());
    const int status = act(parsed, volumes, language);
    noteLostCharacters(language);
    return status;
}
