#include "ferrixCommand.h"

#include <cstdio>
#include <memory>

#include "metadata/fieldsReader.h"
#include "naming.h"
#include "paths.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace {

bool isDotEntry(const std::u16string& name) { return name == u"." || name == u".."; }

std::u16string stampedLine(const std::u16string& message) {
    std::u16string line;
    makeTimeStamp(line);
    return line + message;
}

// path below folder, as the walk reached it.
std::u16string below(const std::u16string& folder, const std::u16string& path) {
    std::size_t start = folder.size();
    while (start < path.size() && path[start] == platform::pathSeparator) ++start;
    return path.substr(start);
}

// The same with '/' between the parts, as playlists and tables name copies.
std::u16string portablePath(std::u16string path) {
    for (char16_t& unit : path)
        if (unit == platform::pathSeparator) unit = u'/';
    return path;
}

}  // namespace

std::u16string unreadableFolderLine(const std::u16string& name) { return u"フォルダを読み込めませんでした。:" + name; }

std::u16string overwriteQuestion(const std::u16string& fileName) {
    return u"同名のファイルが存在します。\n" + fileName + u"\n以降同名のファイルを上書きしますか？";
}

ferrixCommand::ferrixCommand(const char16_t* source, const char16_t* destination)
    : sourcePath(source), destinationPath(destination) {}

int ferrixCommand::start(progressTarget* window) {
    progressWindow = window;
    lists->normalLines.clear();
    lists->errorLines.clear();
    if (threadHandle.start(threadEntry, this, threadId)) return 0;
    progressWindow->transferEnd();
    return -1;
}

std::uint32_t ferrixCommand::waitForEnd() { return threadHandle.waitForExit(); }

std::uint32_t ferrixCommand::threadEntry(void* command) {
    return static_cast<std::uint32_t>(static_cast<ferrixCommand*>(command)->run());
}

int ferrixCommand::run() {
    lists->normalLines.push_back(stampedLine(u" 処理を開始しました。"));
    fileCount = 0;
    totalSize = 0;
    const runResult result = countAndCopy();
    cancelRequested = false;
    progressWindow->transferEnd();
    return result;
}

runResult ferrixCommand::countAndCopy() {
    const countResult counted = countFiles(sourcePath);
    if (counted != COUNT_OK) return endBeforeCopying(counted);
    progressWindow->countReady();
    if (!destinationHasRoom()) {
        lists->errorLines.push_back(u"ディスク容量が足りません。");
        return RUN_DISK_FULL;
    }
    // Counted a moment ago, gone now (the iPod pulled out): its tracks are
    // not copied, and the line says so.
    const bool walked = copyFiles(sourcePath);
    if (!walked) lists->errorLines.push_back(unreadableFolderLine(sourcePath));
    // Only a walk that saw every file can tell which tracks are gone.
    if (walked && catalog && !cancelRequested) catalog->reportMissing(lists->errorLines);
    lists->normalLines.push_back(stampedLine(cancelRequested ? u" 処理を中断しました。" : u" 処理を終了しました。"));
    return RUN_ENDED;
}

runResult ferrixCommand::endBeforeCopying(int counted) {
    switch (static_cast<countResult>(counted)) {
    case COUNT_TOO_LARGE:
        lists->errorLines.push_back(u" 総ファイルサイズが処理可能なファイルサイズを超えています。");
        return RUN_TOO_LARGE;
    case COUNT_TOO_MANY_FILES:
        lists->errorLines.push_back(u" 処理可能なファイル数を超えています。");
        return RUN_TOO_MANY_FILES;
    case COUNT_OK:
    case COUNT_NO_FOLDER: break;
    }
    // The Windows program leaves an empty line when the folder cannot be
    // listed: it makes the results open on their error tab.
    lists->errorLines.emplace_back();
    return RUN_ENDED;
}

// Equal is enough; a question that fails counts as no room at all.
bool ferrixCommand::destinationHasRoom() {
    std::uint64_t available = 0;
    if (!queryFreeSpace(destinationPath, available)) available = 0;
    return available >= totalSize;
}

countResult ferrixCommand::countFiles(const std::u16string& folder) {
    platform::folderListing listing;
    if (!listing.open(folder)) return COUNT_NO_FOLDER;
    do {
        const platform::folderEntry& entry = listing.entry();
        if (isDotEntry(entry.name)) continue;
        if (entry.isFolder) {
            const countResult inner = countFiles(joinPath(folder, entry.name));
            if (inner == COUNT_TOO_MANY_FILES || inner == COUNT_TOO_LARGE) return inner;
            continue;
        }
        if (fileCount == 0xFFFFFFFFu) return COUNT_TOO_MANY_FILES;
        ++fileCount;
        if (UINT64_MAX - totalSize <= entry.size) return COUNT_TOO_LARGE;
        totalSize += entry.size;
    } while (listing.next());
    return COUNT_OK;
}

bool ferrixCommand::copyFiles(const std::u16string& folder) {
    platform::folderListing listing;
    if (!listing.open(folder)) return false;
    do {
        if (cancelRequested) return true;
        const platform::folderEntry& entry = listing.entry();
        if (isDotEntry(entry.name)) continue;
        const std::u16string path = joinPath(folder, entry.name);
        if (entry.isFolder) {
            // Its tracks would be lost without a word. The counting walk
            // passes over it silently, so the line comes once, from here.
            if (!copyFiles(path)) {
                lists->errorLines.push_back(unreadableFolderLine(entry.name));
                if (catalog) catalog->folderUnreadable(below(sourcePath, path));
            }
            continue;
        }
        if (catalog) catalog->fileFound(below(sourcePath, path));
        // A FIFO or a device is no track; opening one must not block.
        recordFile(entry.isSpecial ? FILE_UNSUPPORTED : transferFile(path), entry.name);
        progressWindow->fileDone();
        ++processedCount;
    } while (listing.next());
    // A listing that broke off (a failing disk) hides the tracks after it:
    // they get the same line as a folder that could not be listed at all.
    return !listing.brokeOff();
}

void ferrixCommand::recordFile(fileResult result, const std::u16string& entryName) {
    switch (result) {
    case FILE_COPIED: lists->normalLines.push_back(std::u16string(linePrefixCopied) + currentName); break;
    case FILE_SKIPPED: lists->normalLines.push_back(std::u16string(linePrefixSkipped) + currentName); break;
    case FILE_READ_FAILED: lists->errorLines.push_back(u"処理が失敗しました。:" + entryName); break;
    case FILE_UNSUPPORTED: lists->errorLines.push_back(u"対応していないファイル種別です。:" + entryName); break;
    case FILE_COPY_FAILED: lists->errorLines.push_back(u"ファイルのコピーに失敗しました。:" + entryName); break;
    }
}

fileResult ferrixCommand::transferFile(const std::u16string& path) {
    currentName.clear();
    // One open serves the content check, the read and the copy.
    platform::readableFile file;
    const openedTrack track = openTrack(file, path, reading);
    if (!track.reader) return track.failure;
    if (!catalog) return nameAndCopy(file, path, *track.reader);
    const fieldsReader names(catalog->namesFor(*track.reader));
    return nameAndCopy(file, path, names);
}

fileResult ferrixCommand::nameAndCopy(platform::readableFile& file, const std::u16string& path,
                                      const readerBase& names) {
    const std::u16string named = buildFileName(names);
    const std::u16string folder = buildDestinationFolder(names, *this);
    // A track of this transfer took that name already: number this one.
    std::u16string name = named;
    for (unsigned number = 2; claimed.contains(joinPath(folder, name)); ++number)
        name = numberedFileName(names, number);
    const std::u16string destination = joinPath(folder, name);
    if (pauseBeforeCopy) pauseBeforeCopy(10);
    // In a folder this run made, only this run's copies lie, and claimed
    // knows them all: nothing can be in the way.
    const fileResult result =
        folders.isNew(folder) ? copyTo(file, path, destination) : placeCopy(file, path, destination, name);
    if (result == FILE_COPIED || result == FILE_SKIPPED) {
        claimed.add(destination);
        if (catalog) catalog->placed(portablePath(below(destinationPath, destination)), names);
    }
    currentName = name;
    return result;
}

// The overwrite question is asked once per transfer, at the first file in
// the way; its answer holds for every later one.
fileResult ferrixCommand::placeCopy(platform::readableFile& file, const std::u16string& source,
                                    const std::u16string& destination, const std::u16string& fileName) {
    if (platform::exists(destination) && !platform::isFolder(destination)) {
        if (!overwriteAsked) {
            overwriteAll = progressWindow->askOverwrite(overwriteQuestion(fileName));
            overwriteAsked = true;
        }
        if (!overwriteAll) return FILE_SKIPPED;
    }
    return copyTo(file, source, destination);
}

fileResult ferrixCommand::copyTo(platform::readableFile& file, const std::u16string& source,
                                 const std::u16string& destination) {
    return platform::copyFileReplacing(file, source, destination) ? FILE_COPIED : FILE_COPY_FAILED;
}

bool makeTimeStamp(std::u16string& text) {
    std::tm now{};
    if (!platform::localTimeNow(now)) return false;
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", now.tm_year + 1900,
                                     now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return false;
    text = platform::fromUtf8(buffer);
    return true;
}
