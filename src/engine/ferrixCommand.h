#pragma once
// One transfer: count the iPod's files, check the free space, then read,
// name and copy every track on a worker thread.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include <memory>
#include <vector>

#include "claimedNames.h"
#include "copyWriting.h"
#include "deviceWatch.h"
#include "folderCache.h"
#include "messageLists.h"
#include "metadata/trackFields.h"
#include "platform/copyFile.h"
#include "platform/fileSystem.h"
#include "platform/workerThread.h"
#include "progressTarget.h"
#include "resultLines.h"
#include "sectorRescue.h"
#include "trackCatalog.h"
#include "trackOpening.h"
#include "transferResults.h"

class commandBase {
public:
    virtual int start(progressTarget* window) = 0;

protected:
    ~commandBase() = default;  // never deleted through the base
};

class ferrixCommand : public commandBase {
public:
    ferrixCommand(const char16_t* sourcePath, const char16_t* destinationPath);
    ferrixCommand(const ferrixCommand&) = delete;
    ferrixCommand& operator=(const ferrixCommand&) = delete;

    // Empties the lists and starts the worker. When no thread can be made
    // the end is posted at once, so the window never waits for a run that
    // will not come, and the result is -1.
    int start(progressTarget* window) override;
    static std::uint32_t threadEntry(void* command);
    int run();
    std::uint32_t waitForEnd();

    countResult countFiles(const std::u16string& folder);
    // False when the folder cannot be listed, or its listing broke off.
    bool copyFiles(const std::u16string& folder);
    // Its outcome goes into lastFile, whose entry fields the walk has set.
    fileResult transferFile(const std::u16string& path);
    // The milestone and run result of a count that did not succeed.
    runResult endBeforeCopying(int counted);

    std::atomic<bool> cancelRequested{false};
    bool overwriteAll = false;
    bool overwriteAsked = false;
    const char16_t* sourcePath;
    const char16_t* destinationPath;
    std::uint32_t threadId = 0;
    std::atomic<std::uint32_t> processedCount{0};
    std::uint32_t fileCount = 0;
    std::uint64_t totalSize = 0;
    std::u16string currentName;
    progressTarget* progressWindow = nullptr;
    platform::workerThread threadHandle;
    // The Windows program's lines of this transfer; null for none (the
    // command makes its own of the reports and keeps none).
    messageLists* lists = nullptr;
    // How the free space at the destination is asked; tests put a fake here.
    bool (*queryFreeSpace)(const std::u16string& path, std::uint64_t& bytes) = platform::freeSpace;
    // The 10 ms pause before each copy that the Windows program has always
    // made; null for none (the command). The benchmark times it apart.
    void (*pauseBeforeCopy)(unsigned milliseconds) = platform::pauseMilliseconds;
    // Which files are tracks and how their tags are read.
    libraryReading reading = libraryReading::windowsProgram;
    // The iPod's own database, when the front end has one: it fills the
    // names that a file's tags leave empty and learns what was copied.
    // Not owned; null for none.
    trackCatalog* catalog = nullptr;
    // Names every track and reports what would become of it, but writes
    // nothing: no folder, no copy. No question is asked: a file in a copy's
    // way is reported as destinationExisted, the copy as FILE_COPIED (or
    // FILE_SKIPPED with alreadyCopied where that copy is whole already).
    bool dryRun = false;
    // How long the rescue of one damaged file may narrow its failing
    // regions, on its first reading and again on its retry at the end.
    rescueBudget rescueLimits;
    // The destination folders this transfer has made or found.
    mutable folderCache folders;

    // What became of the file in hand, or the one handled last.
    fileReport lastFile;

private:
    // A damaged track, reported only after its unreadable ranges were read
    // once more at the end of the run (a disk that has rested often reads a
    // sector that failed).
    struct pendingRescue {
        fileReport report;           // as it will be reported, the retry's outcome aside
        std::u16string source;       // its path on the iPod
        std::u16string relativePath;  // below the music folder, as the catalogue knows it
        std::u16string folder;       // where its copy goes
        std::u16string copy;         // its copy; empty while none could be placed (nothing read yet)
        std::uint64_t size = 0;
        platform::fileTimes times;   // the source's
        damagedRanges unreadable;
        // The names of a copy still to be placed, for its name and the catalogue.
        std::unique_ptr<trackFields> names;
    };

    // How the copy of the file in hand is put in place.
    enum class placement { asNew, replacing, replacingDamaged };

    claimedNames claimed;
    deviceWatch device;
    std::vector<pendingRescue> rescues;

    bool rescuing() const { return reading == libraryReading::wholeLibrary; }
    runResult countAndCopy();
    bool destinationHasRoom();
    void note(runEvent event);
    void reportFile(const platform::folderEntry& entry, const std::u16string& path);
    void reportFolder(const std::u16string& name, const std::u16string& path);
    void report(const fileReport& file);
    fileResult openFailed(int systemError);
    fileResult readFailedWhileNaming(platform::readableFile& file, const std::u16string& path, openedTrack& track);
    fileResult nameAndCopy(platform::readableFile& file, const std::u16string& path, const readerBase& names);
    fileResult keep(fileCause cause, const std::u16string& destination, const readerBase& names);
    fileResult failCopy(fileCause cause, int systemError, bool earlierCopyStays, const std::u16string& destination,
                        const readerBase& names);
    fileResult copyTo(platform::readableFile& file, const std::u16string& path, const std::u16string& folder,
                      std::u16string& name, placement how, const readerBase& names);
    platform::placeResult placeNumbered(platform::partialCopy& partial, const std::u16string& folder,
                                        const readerBase& names, std::u16string& name, platform::placing how);
    void noteCopy(const std::u16string& folder, const std::u16string& name, const readerBase& names);
    void holdForRetry(platform::readableFile& file, const std::u16string& path, const std::u16string& folder,
                      const damagedRanges& unreadable, const readerBase* unplacedNames);
    void finishRescues();
    void retryPlaced(pendingRescue& pending, platform::readableFile& source);
    void retryUnplaced(pendingRescue& pending, platform::readableFile& source);
    copyRules copying();
};