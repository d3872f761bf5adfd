#include "ferrixCommand.h"


#include "metadata/fieldsReader.h"
#include "naming.h"
#include "paths.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace {

bool isDotEntry(const std::u16string& name) { return name == u"." || name == u".."; }

// path below folder, as the walk reached it.
std::u16string below(const std::u16string& folder, const std::u16string& path) {
    std::size_t start = folder.size();
    while (start < path.size() && path[start] == platform::pathSeparator) ++start;
    return path.substr(start);
}

// The same with '/' between the parts, as the reports, playlists and
// tables name files.
std::u16string portablePath(std::u16string path) {
    for (char16_t& unit : path)
        if (unit == platform::pathSeparator) unit = u'/';
    return path;
}

fileCause causeOf(const openedTrack& track) {
    switch (track.failure) {
    case FILE_READ_FAILED: return fileCause::tagsUnreadable;
    case FILE_COPY_FAILED: return fileCause::readFailed;
    case FILE_UNSUPPORTED: return fileCause::notMedia;
    case FILE_COPIED:
    case FILE_SKIPPED: break;
    }
    return fileCause::none;
}

}  // namespace

ferrixCommand::ferrixCommand(const char16_t* source, const char16_t* destination)
    : sourcePath(source), destinationPath(destination) {}

int ferrixCommand::start(progressTarget* window) {
    progressWindow = window;
    if (lists) {
        lists->normalLines.clear();
        lists->errorLines.clear();
    }
    if (threadHandle.start(threadEntry, this, threadId)) return 0;
    progressWindow->transferEnd();
    return -1;
}

std::uint32_t ferrixCommand::waitForEnd() { return threadHandle.waitForExit(); }

std::uint32_t ferrixCommand::threadEntry(void* command) {
    return static_cast<std::uint32_t>(static_cast<ferrixCommand*>(command)->run());
}

int ferrixCommand::run() {
    note(runEvent::started);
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
        note(runEvent::diskFull);
        return RUN_DISK_FULL;
    }
    // Counted a moment ago, gone now (the iPod pulled out): its tracks are
    // not copied, and the line says so.
    const bool walked = copyFiles(sourcePath);
    if (!walked) reportFolder(sourcePath, sourcePath);
    // Only a walk that saw every file can tell which tracks are gone.
    if (walked && catalog && !cancelRequested) {
        for (const missingTrack& track : catalog->reportMissing()) {
            if (lists) lists->errorLines.push_back(missingTrackLine(track));
            progressWindow->trackMissing(track);
        }
    }
    note(cancelRequested ? runEvent::cancelled : runEvent::ended);
    return RUN_ENDED;
}

void ferrixCommand::note(runEvent event) {
    if (lists) (isErrorEvent(event) ? lists->errorLines : lists->normalLines).push_back(runEventLine(event));
    progressWindow->runNoted(event);
}

runResult ferrixCommand::endBeforeCopying(int counted) {
    switch (static_cast<countResult>(counted)) {
    case COUNT_TOO_LARGE:
        note(runEvent::tooLarge);
        return RUN_TOO_LARGE;
    case COUNT_TOO_MANY_FILES:
        note(runEvent::tooManyFiles);
        return RUN_TOO_MANY_FILES;
    case COUNT_OK:
    case COUNT_NO_FOLDER: break;
    }
    note(runEvent::noMusicFolder);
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
            if (!copyFiles(path)) reportFolder(entry.name, path);
            continue;
        }
        reportFile(entry, path);
        ++processedCount;
    } while (listing.next());
    // A listing that broke off (a failing disk) hides the tracks after it:
    // they get the same line as a folder that could not be listed at all.
    return !listing.brokeOff();
}

void ferrixCommand::reportFolder(const std::u16string& name, const std::u16string& path) {
    const folderReport folder{name, portablePath(below(sourcePath, path))};
    if (lists) lists->errorLines.push_back(unreadableFolderLine(folder));
    if (catalog) catalog->folderUnreadable(below(sourcePath, path));
    progressWindow->folderUnreadable(folder);
}

void ferrixCommand::reportFile(const platform::folderEntry& entry, const std::u16string& path) {
    if (catalog) catalog->fileFound(below(sourcePath, path));
    lastFile = fileReport{};
    lastFile.entryName = entry.name;
    lastFile.sourcePath = portablePath(below(sourcePath, path));
    lastFile.bytes = entry.size;
    // A FIFO or a device is no track; opening one must not block.
    if (entry.isSpecial) {
        currentName.clear();
        lastFile.cause = fileCause::specialFile;
    } else {
        transferFile(path);
    }
    if (lists) (isErrorResult(lastFile.result) ? lists->errorLines : lists->normalLines).push_back(resultLine(lastFile));
    progressWindow->fileDone(lastFile);
}

fileResult ferrixCommand::transferFile(const std::u16string& path) {
    currentName.clear();
    // One open serves the content check, the read and the copy.
    platform::readableFile file;
    const openedTrack track = openTrack(file, path, reading);
    if (!track.reader) {
        lastFile.result = track.failure;
        lastFile.cause = causeOf(track);
        return track.failure;
    }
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
    lastFile.result = result;
    lastFile.copyName = name;
    if (result == FILE_COPIED || result == FILE_SKIPPED) {
        claimed.add(destination);
        lastFile.copyPath = portablePath(below(destinationPath, destination));
        if (catalog) catalog->placed(lastFile, names);
    } else {
        lastFile.cause = fileCause::writeFailed;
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
            overwriteAll = progressWindow->askOverwrite(fileName);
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
