#include "commandRun.h"

#include "commandLine.h"
#include "commandSystem.h"
#include "platform/text.h"
#include "runOutcome.h"
#include "shownText.h"
#include "terminalRun.h"
#include "tidewrenVersion.h"
#include "transferChoice.h"

namespace {

std::string text(uiText id, uiLanguage language) {
    return platform::toUtf8(fill(textOf(id, language), {programName}));
}

void writeTo(standardStream::which stream, const std::string& text) { standardStream(stream).write(text); }

choiceRequest requestOf(const commandOptions& options, const volumeLister& volumes) {
    choiceRequest request;
    request.device = options.device;
    request.output = options.output;
    if (options.device) {
        request.deviceRoot = deviceRoot(*options.device);
        request.shownDevice = *options.device;
        return request;
    }
    const std::vector<mountedVolume> found = volumes();
    if (const mountedVolume* ipod = firstIpod(found)) {
        request.deviceRoot = deviceRoot(ipod->mountPoint);
        request.shownDevice = ipod->mountPoint;
    }
    return request;
}

std::u16string messageOf(int error, uiLanguage language) {
    const std::u16string message = systemMessage(error, language);
    return message.empty() ? platform::decimal(static_cast<std::uint64_t>(error)) : message;
}

// The message of a refused choice, naming what was found.
std::string refusal(const checkedChoice& choice, uiLanguage language) {
    const std::u16string named = platform::fromUtf8(shownBytes(choice.named));
    if (choice.own == commandProblem::none) return text(problemText(choice.problem), language);
    const std::u16string second =
        choice.own == commandProblem::deviceNotIpod ? musicFolderSpelling : messageOf(choice.systemError, language);
    return platform::toUtf8(fill(textOf(problemText(choice.own), language), {named, second}));
}

// The output folder made when it is missing, and tried for writing: a run
// that could not write there would fail once for every track. A dry run
// only says that it would make it.
void prepareOutput(checkedChoice& choice, bool dryRun, uiLanguage language) {
    const std::u16string& folder = choice.paths.destination;
    if (dryRun) {
        if (choice.outputToMake)
            writeTo(standardStream::which::output,
                    platform::toUtf8(fill(textOf(uiText::outputWouldBeMade, language),
                                          {platform::fromUtf8(shownBytes(choice.named))})) +
                        "\n");
        return;
    }
    int error = choice.outputToMake ? makeOutputFolder(folder) : 0;
    if (error != 0) {
        choice.own = commandProblem::outputNotMade;
    } else if ((error = tryWritingInto(folder)) != 0) {
        choice.own = commandProblem::outputNotWritable;
    }
    choice.systemError = error;
}

int transfer(const commandOptions& options, const volumeLister& volumes, uiLanguage language) {
    checkedChoice choice = checkChoices(requestOf(options, volumes), enginePath);
    if (choice.accepted()) {
        choice.named = options.output;
        prepareOutput(choice, options.dryRun, language);
    }
    if (!choice.accepted()) {
        writeTo(standardStream::which::error, refusal(choice, language) + "\n");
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
        writeTo(standardStream::which::error, errorMessage(parsed, language) + "\n" + text(usageTextId, language));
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
        writeTo(standardStream::which::output, formatVolumeList(found, language));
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
