#include "ferrixCommand.h"


#include "metadata/fieldsReader.h"
#include "metadata/tagText.h"
#include "naming.h"
#include "platform/pathText.h"
#include "platform/systemError.h"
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
    if (rescuing()) device.watch(sourcePath);
    folders.writes = !dryRun;
    // The tables of an earlier run that was killed left their temporary
    // files here.
    if (!dryRun) platform::removeStalePartials(destinationPath);
    // Counted a moment ago, gone now (the iPod pulled out): its tracks are
    // not copied, and the line says so.
    const bool walked = copyFiles(sourcePath);
    if (!walked && !device.gone()) reportFolder(sourcePath, sourcePath);
    finishRescues();
    // The iPod went away: one note says so, nothing is called missing, and
    // the catalogue has not seen every file.
    if (device.gone()) {
        note(runEvent::deviceLost);
        return RUN_ENDED;
    }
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
            const countResult inner = countFiles(platform::joinPath(folder, entry.name));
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

// The kinds of the entries are enough here: the size of a file comes from
// its open, so an entry costs no status call where the listing tells its
// kind.
bool ferrixCommand::copyFiles(const std::u16string& folder) {
    platform::folderListing listing;
    if (!listing.open(folder, platform::listingDetail::kinds)) {
        if (rescuing()) device.isGone(listing.lastError());
        return false;
    }
    do {
        if (cancelRequested || device.gone()) return true;
        const platform::folderEntry& entry = listing.entry();
        if (isDotEntry(entry.name)) continue;
        const std::u16string path = platform::joinPath(folder, entry.name);
        if (entry.isFolder) {
            // Its tracks would be lost without a word. The counting walk
            // passes over it silently, so the line comes once, from here.
            if (!copyFiles(path) && !device.gone()) reportFolder(entry.name, path);
            continue;
        }
        reportFile(entry, path);
    } while (listing.next());
    // A listing that broke off (a failing disk) hides the tracks after it:
    // they get the same line as a folder that could not be listed at all.
    if (listing.brokeOff() && rescuing()) device.isGone(listing.lastError());
    return !listing.brokeOff();
}

void ferrixCommand::reportFolder(const std::u16string& name, const std::u16string& path) {
    const folderReport folder{name, portablePath(below(sourcePath, path))};
    if (lists) lists->errorLines.push_back(unreadableFolderLine(folder));
    if (catalog) catalog->folderUnreadable(below(sourcePath, path));
    progressWindow->folderUnreadable(folder);
}

// A file whose damaged copy waits for the retry at the end is reported
// then; the file in hand when the iPod went away is not reported at all.
void ferrixCommand::reportFile(const platform::folderEntry& entry, const std::u16string& path) {
    if (catalog) catalog->fileFound(below(sourcePath, path));
    lastFile = fileReport{};
    lastFile.entryName = entry.name;
    lastFile.sourcePath = portablePath(below(sourcePath, path));
    lastFile.bytes = entry.size;
    const std::size_t waiting = rescues.size();
    // A FIFO or a device is no track; opening one must not block. A link
    // is never followed: it could lead out of the iPod to any file.
    if (entry.isSpecial) {
        currentName.clear();
        lastFile.cause = fileCause::specialFile;
    } else if (entry.isLink) {
        currentName.clear();
        lastFile.cause = fileCause::link;
    } else {
        transferFile(path);
    }
    if (device.gone()) return;
    if (rescues.size() == waiting) report(lastFile);
    ++processedCount;
}

void ferrixCommand::report(const fileReport& file) {
    if (lists) (isErrorResult(file.result) ? lists->errorLines : lists->normalLines).push_back(resultLine(file));
    progressWindow->fileDone(file);
}

fileResult ferrixCommand::transferFile(const std::u16string& path) {
    currentName.clear();
    // One open serves the content check, the read and the copy.
    platform::readableFile file;
    if (!file.open(path.c_str(), platform::readingPlan::whole)) return openFailed(file.lastError());
    file.size(lastFile.bytes);
    openedTrack track = readTrack(file, path, reading);
    if (rescuing() && file.lastError() != 0) {
        const fileResult result = readFailedWhileNaming(file, path, track);
        if (!track.reader) return result;
    }
    if (!track.reader) {
        lastFile.result = track.failure;
        lastFile.cause = causeOf(track);
        return track.failure;
    }
    if (!catalog) return nameAndCopy(file, path, *track.reader);
    const fieldsReader names(catalog->namesFor(*track.reader));
    return nameAndCopy(file, path, names);
}

// A link (met between the listing and the open), something that is no
// regular file, or a file the system would not open. The Windows program
// has always called a file it cannot open one it does not copy.
fileResult ferrixCommand::openFailed(int systemError) {
    lastFile.systemError = systemError;
    if (platform::meaningOf(systemError) == platform::errorMeaning::link) {
        lastFile.cause = fileCause::link;
    } else if (systemError == 0) {
        lastFile.cause = fileCause::specialFile;
    } else {
        if (rescuing() && device.isGone(systemError)) return FILE_COPY_FAILED;
        lastFile.cause = fileCause::openFailed;
        if (rescuing()) lastFile.result = FILE_COPY_FAILED;
    }
    return lastFile.result;
}

// The first bytes or the tags would not read: a failing disk, not a file
// that is no track. Read once more (a sector that failed once often reads
// the second time); when that fails too, the file is copied as far as it
// reads, under the names that could be read, or the defaults and its own
// extension.
fileResult ferrixCommand::readFailedWhileNaming(platform::readableFile& file, const std::u16string& path,
                                                openedTrack& track) {
    if (device.isGone(file.lastError())) return FILE_COPY_FAILED;
    if (file.open(path.c_str())) {
        track = readTrack(file, path, reading);
        if (file.lastError() == 0) return FILE_COPIED;
    }
    if (!file.isOpen()) {
        lastFile.systemError = file.lastError();
        if (device.isGone(lastFile.systemError)) return FILE_COPY_FAILED;
        lastFile.result = FILE_COPY_FAILED;
        lastFile.cause = fileCause::readFailed;
        return FILE_COPY_FAILED;
    }
    if (!track.reader) {
        auto unnamed = std::make_unique<fieldsReader>();
        unnamed->fields.extension = extensionOf(path.c_str());
        track.reader = std::move(unnamed);
    }
    return FILE_COPIED;
}

fileResult ferrixCommand::nameAndCopy(platform::readableFile& file, const std::u16string& path,
                                      const readerBase& names) {
    const std::u16string named = buildFileName(names);
    const std::u16string folder = buildDestinationFolder(names, *this);
    // A track of this transfer took that name already: number this one.
    std::u16string name = named;
    for (unsigned number = 2; claimed.contains(platform::joinPath(folder, name)); ++number)
        name = numberedFileName(names, number);
    const std::u16string destination = platform::joinPath(folder, name);
    if (pauseBeforeCopy) pauseBeforeCopy(10);
    currentName = name;
    lastFile.copyName = name;
    // In a folder this run made, only this run's copies lie, and claimed
    // knows them all: nothing can be in the way.
    const platform::pathStatus existing =
        folders.isNew(folder) ? platform::pathStatus{} : platform::statusOf(destination);
    lastFile.destinationExisted = existing.what != platform::pathStatus::kind::none;
    if (existing.what == platform::pathStatus::kind::folder)
        return failCopy(fileCause::writeFailed, 0, false, destination, names);
    std::uint64_t size = 0;
    file.size(size);
    placement how = placement::asNew;
    if (lastFile.destinationExisted) {
        // The whole library keeps what an earlier run copied whole, and takes
        // up again what it copied damaged; only a copy that differs is asked
        // about. The Windows program asks about any file in the way.
        if (rescuing() && isSameCopy(existing, size, file.times()))
            return keep(fileCause::alreadyCopied, destination, names);
        if (rescuing() && isDamagedCopyOf(existing, size, file.times())) {
            how = placement::replacingDamaged;
            lastFile.replacesDamagedCopy = true;
        } else if (!dryRun) {
            // The overwrite question is asked once per transfer, at the
            // first file in the way; its answer holds for every later one.
            if (!overwriteAsked) {
                overwriteAll = progressWindow->askOverwrite(name);
                overwriteAsked = true;
            }
            if (!overwriteAll) return keep(fileCause::none, destination, names);
            how = placement::replacing;
        }
    }
    if (dryRun) {
        claimed.add(destination);
        lastFile.result = FILE_COPIED;
        lastFile.copyPath = portablePath(below(destinationPath, destination));
        return FILE_COPIED;
    }
    return copyTo(file, path, folder, name, how, names);
}

// The file of the copy's name stays: kept after the question, or already
// the whole copy of this track.
fileResult ferrixCommand::keep(fileCause cause, const std::u16string& destination, const readerBase& names) {
    claimed.add(destination);
    lastFile.result = FILE_SKIPPED;
    lastFile.cause = cause;
    lastFile.copyPath = portablePath(below(destinationPath, destination));
    if (catalog && !dryRun) catalog->placed(lastFile, names);
    return FILE_SKIPPED;
}

// An earlier copy that a failed replacement leaves in place is still a copy
// of the track: the report names it, and the catalogue lists it.
fileResult ferrixCommand::failCopy(fileCause cause, int systemError, bool earlierCopyStays,
                                   const std::u16string& destination, const readerBase& names) {
    lastFile.result = FILE_COPY_FAILED;
    lastFile.cause = cause;
    lastFile.systemError = systemError;
    if (earlierCopyStays) {
        claimed.add(destination);
        lastFile.copyPath = portablePath(below(destinationPath, destination));
        if (catalog) catalog->placed(lastFile, names);
    }
    return FILE_COPY_FAILED;
}

copyRules ferrixCommand::copying() {
    copyRules rules;
    rules.rescue = rescuing();
    rules.budget = rescueLimits;
    rules.budget.stop = &cancelRequested;
    rules.device = rescuing() ? &device : nullptr;
    rules.progress = progressWindow;
    return rules;
}

fileResult ferrixCommand::copyTo(platform::readableFile& file, const std::u16string& path, const std::u16string& folder,
                                 std::u16string& name, placement how, const readerBase& names) {
    const std::u16string destination = platform::joinPath(folder, name);
    // Only a file that was there stays there when its replacement fails.
    const bool earlierStays = how != placement::asNew;
    platform::partialCopy partial;
    if (!partial.create(destination)) {
        const int error = folders.isKnown(folder) ? partial.lastError() : folders.failure();
        return failCopy(fileCause::writeFailed, error, earlierStays, destination, names);
    }
    writtenCopy written = writeCopy(file, partial.file(), copying());
    switch (written.how) {
    case writtenCopy::end::deviceGone: return FILE_COPY_FAILED;
    case writtenCopy::end::readFailed:
        return failCopy(fileCause::readFailed, written.error, earlierStays, destination, names);
    case writtenCopy::end::writeFailed:
        return failCopy(fileCause::writeFailed, written.error, earlierStays, destination, names);
    case writtenCopy::end::whole:
    case writtenCopy::end::damaged: break;
    }
    bool damaged = written.how == writtenCopy::end::damaged;
    if (damaged && how == placement::replacingDamaged) {
        if (!takeFromEarlier(destination, partial.file(), written.unreadable))
            return failCopy(fileCause::writeFailed, partial.file().lastError(), true, destination, names);
        damaged = !written.unreadable.empty();
    }
    std::uint64_t size = 0;
    file.size(size);
    lastFile.systemError = damaged ? written.error : 0;
    if (damaged && written.unreadable.bytes() >= size) {
        // Nothing of it could be read: no copy, until the retry at the end.
        partial.discard();
        claimed.add(destination);
        lastFile.result = FILE_COPY_FAILED;
        lastFile.cause = fileCause::readFailed;
        holdForRetry(file, path, folder, written.unreadable, &names);
        return FILE_COPY_FAILED;
    }
    if (!partial.file().setTimes(copyTimes(file.times(), damaged)))
        return failCopy(fileCause::writeFailed, partial.file().lastError(), earlierStays, destination, names);
    // A damaged copy never takes the place of a file that is no damaged copy
    // of this track: it goes beside it, under the next free number.
    const bool replaces = how == placement::replacingDamaged || (how == placement::replacing && !damaged);
    if (placeNumbered(partial, folder, names, name, replaces ? platform::placing::replacing : platform::placing::asNew) !=
        platform::placeResult::placed)
        return failCopy(fileCause::writeFailed, partial.lastError(), earlierStays, destination, names);
    lastFile.result = FILE_COPIED;
    lastFile.cause = damaged ? fileCause::readFailed : fileCause::none;
    lastFile.unreadableBytes = damaged ? written.unreadable.bytes() : 0;
    noteCopy(folder, name, names);
    if (damaged) {
        holdForRetry(file, path, folder, written.unreadable, nullptr);
    } else if (rescuing()) {
        device.readWell(path);
    }
    return FILE_COPIED;
}

// A name the same-name guard did not know is taken on the disk (another
// spelling the file system takes for the same name): the copy takes the
// next free number instead of the other file's place.
platform::placeResult ferrixCommand::placeNumbered(platform::partialCopy& partial, const std::u16string& folder,
                                                   const readerBase& names, std::u16string& name,
                                                   platform::placing how) {
    constexpr unsigned tries = 1000;
    unsigned number = 1;
    for (unsigned attempt = 0; attempt < tries; ++attempt) {
        const platform::placeResult placed = partial.place(platform::joinPath(folder, name), how);
        if (placed != platform::placeResult::nameTaken) return placed;
        do {
            name = numberedFileName(names, ++number);
        } while (claimed.contains(platform::joinPath(folder, name)));
        how = platform::placing::asNew;
    }
    partial.discard();
    return platform::placeResult::failed;
}

void ferrixCommand::noteCopy(const std::u16string& folder, const std::u16string& name, const readerBase& names) {
    const std::u16string destination = platform::joinPath(folder, name);
    claimed.add(destination);
    currentName = name;
    lastFile.copyName = name;
    lastFile.copyPath = portablePath(below(destinationPath, destination));
    if (catalog) catalog->placed(lastFile, names);
}

void ferrixCommand::holdForRetry(platform::readableFile& file, const std::u16string& path, const std::u16string& folder,
                                 const damagedRanges& unreadable, const readerBase* unplacedNames) {
    pendingRescue pending;
    pending.report = lastFile;
    pending.source = path;
    pending.relativePath = below(sourcePath, path);
    pending.folder = folder;
    if (!unplacedNames) pending.copy = platform::joinPath(folder, lastFile.copyName);
    file.size(pending.size);
    pending.times = file.times();
    pending.unreadable = unreadable;
    if (unplacedNames) pending.names = std::make_unique<trackFields>(fieldsOf(*unplacedNames));
    rescues.push_back(std::move(pending));
}

// The damaged tracks are read once more before they are reported, unless
// the run was cancelled or the iPod went away: then they are reported as
// they are.
void ferrixCommand::finishRescues() {
    for (pendingRescue& pending : rescues) {
        if (!cancelRequested && !device.gone()) {
            platform::readableFile source;
            // The same file as before, or none.
            std::uint64_t size = 0;
            if (!source.open(pending.source.c_str())) {
                device.isGone(source.lastError());
            } else if (source.size(size) && size == pending.size && source.times().modified == pending.times.modified) {
                if (pending.copy.empty()) {
                    retryUnplaced(pending, source);
                } else {
                    retryPlaced(pending, source);
                }
            }
        }
        report(pending.report);
    }
    rescues.clear();
}

void ferrixCommand::retryPlaced(pendingRescue& pending, platform::readableFile& source) {
    platform::writableFile copy;
    if (!copy.openExisting(pending.copy)) return;
    const rescueResult retried = rescueFile(source, copy, pending.unreadable, copying().budget, false);
    if (retried.how == rescueResult::end::deviceGone) device.isGone(retried.error);
    const bool whole = pending.unreadable.empty();
    // A copy that now reads whole gets its source's own time: the next run
    // takes it for the whole copy it is.
    copy.setTimes(copyTimes(pending.times, !whole));
    copy.close();
    pending.report.unreadableBytes = pending.unreadable.bytes();
    if (whole) {
        pending.report.cause = fileCause::none;
        pending.report.systemError = 0;
    }
}

void ferrixCommand::retryUnplaced(pendingRescue& pending, platform::readableFile& source) {
    platform::partialCopy partial;
    std::u16string name = pending.report.copyName;
    if (!partial.create(platform::joinPath(pending.folder, name))) return;
    const rescueResult retried = rescueFile(source, partial.file(), pending.unreadable, copying().budget, true);
    if (retried.how == rescueResult::end::deviceGone) device.isGone(retried.error);
    if (retried.how != rescueResult::end::finished || pending.unreadable.bytes() >= pending.size) return;
    const bool whole = pending.unreadable.empty();
    const fieldsReader names(*pending.names);
    if (!partial.file().setTimes(copyTimes(pending.times, !whole)) ||
        placeNumbered(partial, pending.folder, names, name, platform::placing::asNew) != platform::placeResult::placed)
        return;
    lastFile = pending.report;
    lastFile.result = FILE_COPIED;
    lastFile.cause = whole ? fileCause::none : fileCause::readFailed;
    if (whole) lastFile.systemError = 0;
    lastFile.unreadableBytes = pending.unreadable.bytes();
    // The catalogue hears of the file again: its copy comes after the walk.
    if (catalog) catalog->fileFound(pending.relativePath);
    noteCopy(pending.folder, name, names);
    pending.report = lastFile;
}
