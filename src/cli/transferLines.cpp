#include "transferLines.h"

#include "engine/resultLines.h"

namespace {

struct lineMaker {
    const std::u16string& musicFolder;

    transferLine operator()(runEvent event) const {
        // The Windows program leaves an empty line for a music folder it
        // cannot list; a shell user is told which folder.
        if (event == runEvent::noMusicFolder) return (*this)(folderReport{musicFolder, {}});
        return {isErrorEvent(event), runEventLine(event)};
    }
    transferLine operator()(const fileReport& file) const { return {isErrorResult(file.result), resultLine(file)}; }
    transferLine operator()(const folderReport& folder) const { return {true, unreadableFolderLine(folder)}; }
    transferLine operator()(const missingTrack& track) const { return {true, missingTrackLine(track)}; }
};

}  // namespace

transferLine lineOf(const transferItem& item, const std::u16string& musicFolder) {
    return std::visit(lineMaker{musicFolder}, item);
}

transferLine unwrittenTableLine(const std::u16string& name) { return {true, u"ファイルを書き込めませんでした。:" + name}; }
