#include "transferChoice.h"

#include "engine/paths.h"
#include "platform/text.h"

checkedChoice checkChoices(const std::u16string& deviceRoot, const std::string& output,
                           const pathResolver& toEngine) {
    checkedChoice choice;
    if (!deviceRoot.empty()) choice.paths.source = joinPath(joinPath(deviceRoot, u"iPod_Control"), u"Music");
    if (!output.empty()) choice.paths.destination = toEngine(output);
    transferChoice checked{choice.paths.source, platform::fromUtf8Escaped(output), choice.paths.destination};
    checked.deviceRoot = deviceRoot;
    choice.problem = checkTransferChoice(checked);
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
