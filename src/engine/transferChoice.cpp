#include "transferChoice.h"

#include "paths.h"
#include "platform/fileSystem.h"

choiceProblem checkTransferChoice(const transferChoice& choice) {
    if (choice.musicFolder.empty() || !platform::isFolder(choice.musicFolder)) return choiceProblem::noMusicFolder;
    if (choice.typedFolder.size() > choice.folderLimit) return choiceProblem::folderTooLong;
    if (choice.typedFolder.empty()) return choiceProblem::folderEmpty;
    if (choice.outputFolder.empty() || !platform::isFolder(choice.outputFolder)) return choiceProblem::folderMissing;
    // Copies written into the music folder would land in what is being
    // read, and the iPod is only ever read.
    if (isInsideFolder(choice.outputFolder, choice.musicFolder)) return choiceProblem::folderInsideMusic;
    return choiceProblem::none;
}
