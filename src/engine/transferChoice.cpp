#include "transferChoice.h"

#include "paths.h"
#include "platform/fileSystem.h"
#include "platform/pathText.h"

namespace {

// The folder below the output folder that the copies go to, as the naming
// makes it.
const char16_t* const COPIES_FOLDER = u"Music";

// The copies land in OUT/Music and the command's tables in OUT. None of it
// may be written into the iPod's iPod_Control (where OUT itself, or OUT/Music,
// would be the music folder or lie in it), nor may OUT/Music be, hold or lie
// in the music folder by another road (a link, a bind mount, a device folder
// named Music). OUT/Music need not exist yet: then it will be a new folder
// below OUT, and OUT alone decides. Where OUT itself is still to be made,
// its parent is given: OUT lies wherever that parent lies, and nothing
// below a new OUT can reach the music folder.
bool writesIntoMusicFolder(const std::u16string& output, const std::u16string& music, bool outputToMake) {
    const std::u16string control = platform::parentFolder(music);
    if (isInsideFolder(output, music) || (!control.empty() && isInsideFolder(output, control))) return true;
    if (outputToMake) return false;
    const std::u16string copies = platform::joinPath(output, COPIES_FOLDER);
    return isInsideFolder(copies, music) || isInsideFolder(music, copies);
}

// A folder that holds iPod_Control on a larger disk is a copy of an iPod
// kept on the computer: any other folder of that disk may take the copies.
bool writesOntoDevice(const std::u16string& output, const std::u16string& deviceRoot) {
    return !deviceRoot.empty() && isVolumeRoot(deviceRoot) && onVolumeOf(output, deviceRoot);
}

}  // namespace

choiceProblem checkTransferChoice(const transferChoice& choice) {
    if (choice.musicFolder.empty() || !platform::isFolder(choice.musicFolder)) return choiceProblem::noMusicFolder;
    if (choice.typedFolder.size() > choice.folderLimit) return choiceProblem::folderTooLong;
    if (choice.typedFolder.empty()) return choiceProblem::folderEmpty;
    if (choice.outputFolder.empty() || !platform::isFolder(choice.outputFolder)) return choiceProblem::folderMissing;
    // Copies written into the music folder would land in what is being
    // read, and the iPod is only ever read.
    if (writesIntoMusicFolder(choice.outputFolder, choice.musicFolder, choice.outputToMake))
        return choiceProblem::folderInsideMusic;
    if (writesOntoDevice(choice.outputFolder, choice.deviceRoot)) return choiceProblem::folderOnDevice;
    return choiceProblem::none;
}
