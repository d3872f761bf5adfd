#include "transferChoice.h"

#include "engine/paths.h"
#include "platform/fileSystem.h"

checkedChoice checkChoices(const std::u16string& deviceRoot, const std::string& output,
                           const pathResolver& toEngine) {
    checkedChoice choice;
    choice.paths.source = joinPath(joinPath(deviceRoot, u"iPod_Control"), u"Music");
    if (deviceRoot.empty() || !platform::isFolder(choice.paths.source)) {
        choice.problem = uiText::chooseIpod;
        return choice;
    }
    if (output.empty()) {
        choice.problem = uiText::folderEmpty;
        return choice;
    }
    choice.paths.destination = toEngine(output);
    if (choice.paths.destination.empty() || !platform::isFolder(choice.paths.destination)) {
        choice.problem = uiText::folderMissing;
    } else if (isInsideFolder(choice.paths.destination, choice.paths.source)) {
        // The copies would be written into what is being read.
        choice.problem = uiText::folderInsideMusic;
    }
    return choice;
}
