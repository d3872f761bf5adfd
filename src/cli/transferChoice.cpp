#include "transferChoice.h"

#include <filesystem>
#include <system_error>

#include "engine/paths.h"
#include "platform/fileSystem.h"
#include "platform/text.h"

const char* const chooseIpodMessage = "iPodを選択して下さい。";
const char* const noOutputMessage = "出力先フォルダが指定されていません。";
const char* const missingOutputMessage = "存在する出力先フォルダを選択して下さい。";
const char* const insideMusicMessage = "出力先にiPodの音楽フォルダは指定できません。";

namespace {

// The path as the engine will use it, or empty when it does not survive the
// trip through UTF-16 (a name that is not valid UTF-8): the engine could
// not reach it, so it counts as missing.
std::u16string enginePath(const std::string& path) {
    std::u16string text = platform::fromUtf8(path);
    return platform::toUtf8(text) == path ? text : std::u16string();
}

// The path with links and "." and ".." resolved, so that no spelling of a
// folder inside the music folder gets past the check.
std::u16string realPathOf(const std::u16string& path) {
    std::error_code failed;
    const std::filesystem::path real = std::filesystem::canonical(platform::toUtf8(path), failed);
    return failed ? path : platform::fromUtf8(real.string());
}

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
    } else if (isInsideFolder(realPathOf(choice.paths.destination), realPathOf(choice.paths.source))) {
        // The copies would be written into what is being read.
        choice.message = insideMusicMessage;
    }
    return choice;
}
