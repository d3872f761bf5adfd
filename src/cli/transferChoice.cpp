#include "transferChoice.h"

#include "engine/paths.h"
#include "platform/fileSystem.h"
#include "platform/text.h"

const char* const chooseIpodMessage = "iPodを選択して下さい。";
const char* const noOutputMessage = "出力先フォルダが指定されていません。";
const char* const missingOutputMessage = "存在する出力先フォルダを選択して下さい。";
const char* const insideMusicMessage = "出力先にiPodの音楽フォルダは指定できません。";

namespace {

// The path as the engine will use it; a name that is not UTF-8 keeps its
// bytes on the way.
std::u16string enginePath(const std::string& path) { return platform::fromUtf8Escaped(path); }

}  // namespace

std::string resolveAgainst(const std::string& path, const std::string& workingFolder) {
    if (path.empty() || path[0] == '/') return path;
    if (workingFolder.empty()) return {};
    return workingFolder.back() == '/' ? workingFolder + path : workingFolder + "/" + path;
}

checkedChoice checkChoices(const std::string& device, const std::string& output,
                           const std::string& workingFolder) {
    checkedChoice choice;
    const std::u16string mountPoint = enginePath(resolveAgainst(device, workingFolder));
    choice.paths.source = joinPath(joinPath(mountPoint, u"iPod_Control"), u"Music");
    if (mountPoint.empty() || !platform::isFolder(choice.paths.source)) {
        choice.message = chooseIpodMessage;
        return choice;
    }
    if (output.empty()) {
        choice.message = noOutputMessage;
        return choice;
    }
    choice.paths.destination = enginePath(resolveAgainst(output, workingFolder));
    if (choice.paths.destination.empty() || !platform::isFolder(choice.paths.destination)) {
        choice.message = missingOutputMessage;
    } else if (isInsideFolder(choice.paths.destination, choice.paths.source)) {
        // The copies would be written into what is being read.
        choice.message = insideMusicMessage;
    }
    return choice;
}
