/*
 * Decides whether a transfer may start and with which paths. checkChoices runs the command's own
 * checks first, the iPod before the output, and returns at the first refusal; only when these pass
 * does the engine's checkTransferChoice judge the folders. The two problemText functions turn
 * either kind of refusal into a message.
 */
#include "transferChoice.h"

#include "platform/fileSystem.h"
#include "platform/pathText.h"
#include "platform/text.h"

namespace {

// The choice comes in by value, so a refusal keeps the paths worked out so far.
checkedChoice refused(checkedChoice choice, commandProblem problem, const std::string& named) {
    choice.own = problem;
    choice.named = named;
    return choice;
}

}  // namespace

checkedChoice checkChoices(const choiceRequest& request, const pathResolver& toEngine) {
    checkedChoice choice;
    if (request.deviceRoot.empty() && !request.device) return refused(choice, commandProblem::noIpodFound, {});
    // An empty root reaches this line only when a DEVICE was given, so it is reported as missing
    // rather than as no iPod found.
    if (request.deviceRoot.empty() || !platform::exists(request.deviceRoot))
        return refused(choice, commandProblem::deviceMissing, request.shownDevice);
    choice.paths.source = platform::joinPath(platform::joinPath(request.deviceRoot, u"iPod_Control"), u"Music");
    if (!platform::isFolder(choice.paths.source))
        return refused(choice, commandProblem::deviceNotIpod, request.shownDevice);

    // The folder the engine is to judge: the output if it exists, otherwise its parent. For /a/b/c
    // with only /a/b present it becomes /a/b, while paths.destination stays /a/b/c. With no output
    // given it stays empty and the engine decides.
    std::u16string checked;
    if (!request.output.empty()) {
        choice.paths.destination = toEngine(request.output);
        checked = choice.paths.destination;
        if (!checked.empty() && platform::exists(checked) && !platform::isFolder(checked))
            return refused(choice, commandProblem::outputIsAFile, request.output);
        if (checked.empty() || !platform::exists(checked)) {
            const std::u16string parent = platform::parentFolder(checked);
            if (parent.empty() || !platform::isFolder(parent))
                return refused(choice, commandProblem::outputMissing, request.output);
            choice.outputToMake = true;
            checked = parent;
        }
    }
    transferChoice asked{choice.paths.source, platform::fromUtf8Escaped(request.output), checked};
    asked.deviceRoot = request.deviceRoot;
    asked.outputToMake = choice.outputToMake;
    choice.problem = checkTransferChoice(asked);
    if (choice.problem != choiceProblem::none) choice.named = request.output;
    return choice;
}

uiText problemText(choiceProblem problem) {
    switch (problem) {
    case choiceProblem::none:
    case choiceProblem::noMusicFolder: break;
    case choiceProblem::folderTooLong: return uiText::folderTooLong;
    case choiceProblem::folderEmpty: return uiText::folderEmpty;
    case choiceProblem::folderMissing: return uiText::folderMissing;
    case choiceProblem::folderInsideMusic: return uiText::folderInsideMusic;
    case choiceProblem::folderOnDevice: return uiText::folderOnDevice;
    }
    return uiText::chooseIpod;
}

// checkChoices itself never returns outputNotMade or outputNotWritable, since it neither makes the
// folder nor tries a file in it.
uiText problemText(commandProblem problem) {
    switch (problem) {
    case commandProblem::none:
    case commandProblem::noIpodFound: break;
    case commandProblem::deviceMissing: return uiText::deviceMissing;
    case commandProblem::deviceNotIpod: return uiText::deviceNotIpod;
    case commandProblem::outputMissing: return uiText::outputMissing;
    case commandProblem::outputIsAFile: return uiText::outputIsAFile;
    case commandProblem::outputNotMade: return uiText::outputNotMade;
    case commandProblem::outputNotWritable: return uiText::outputNotWritable;
    }
    return uiText::noIpodFound;
}
