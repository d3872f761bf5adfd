#include "transferChoice.h"

#include "engine/paths.h"
#include "platform/fileSystem.h"
#include "platform/text.h"

namespace {

bool isSeparator(char16_t unit) { return unit == platform::pathSeparator || unit == u'/'; }

checkedChoice refused(checkedChoice choice, commandProblem problem, const std::string& named) {
    choice.own = problem;
    choice.named = named;
    return choice;
}

}  // namespace

std::u16string parentFolder(const std::u16string& path) {
    std::size_t end = path.size();
    while (end > 1 && isSeparator(path[end - 1])) --end;
    std::size_t last = end;
    while (last > 0 && !isSeparator(path[last - 1])) --last;
    if (last == 0) return {};
    std::u16string parent = path.substr(0, last);
    // Keep the separator of a root ("/", "C:\"); drop it elsewhere.
    while (parent.size() > 1 && isSeparator(parent.back()) && !isSeparator(parent[parent.size() - 2]) &&
           parent[parent.size() - 2] != u':')
        parent.pop_back();
    return parent == path ? std::u16string() : parent;
}

checkedChoice checkChoices(const choiceRequest& request, const pathResolver& toEngine) {
    checkedChoice choice;
    if (request.deviceRoot.empty() && !request.device) return refused(choice, commandProblem::noIpodFound, {});
    if (request.deviceRoot.empty() || !platform::exists(request.deviceRoot))
        return refused(choice, commandProblem::deviceMissing, request.shownDevice);
    choice.paths.source = joinPath(joinPath(request.deviceRoot, u"iPod_Control"), u"Music");
    if (!platform::isFolder(choice.paths.source))
        return refused(choice, commandProblem::deviceNotIpod, request.shownDevice);

    std::u16string checked;
    if (!request.output.empty()) {
        choice.paths.destination = toEngine(request.output);
        checked = choice.paths.destination;
        if (!checked.empty() && platform::exists(checked) && !platform::isFolder(checked))
            return refused(choice, commandProblem::outputIsAFile, request.output);
        if (checked.empty() || !platform::exists(checked)) {
            const std::u16string parent = parentFolder(checked);
            if (parent.empty() || !platform::isFolder(parent))
                return refused(choice, commandProblem::outputMissing, request.output);
            choice.outputToMake = true;
            checked = parent;
        }
    }
    choice.problem =
        checkTransferChoice({choice.paths.source, platform::fromUtf8Escaped(request.output), checked});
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
    }
    return uiText::chooseIpod;
}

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
