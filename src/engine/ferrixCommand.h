#pragma once
// One transfer: count the iPod's files, check the free space, then read,
// name and copy every track on a worker thread.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "claimedNames.h"
#include "folderCache.h"
#include "messageLists.h"
#include "platform/fileSystem.h"
#include "platform/workerThread.h"
#include "progressTarget.h"
#include "resultLines.h"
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
    // nothing: no folder, no copy.
    bool dryRun = false;
    // The destination folders this transfer has made or found.
    mutable folderCache folders;

    // What became of the file in hand, or the one handled last.
    fileReport lastFile;

private:
    claimedNames claimed;

    runResult countAndCopy();
    bool destinationHasRoom();
    void note(runEvent event);
    void reportFile(const platform::folderEntry& entry, const std::u16string& path);
    void reportFolder(const std::u16string& name, const std::u16string& path);
    fileResult nameAndCopy(platform::readableFile& file, const std::u16string& path, const readerBase& names);
    fileResult placeCopy(platform::readableFile& file, const std::u16string& source,
                         const std::u16string& destination, const std::u16string& fileName);
    fileResult copyTo(platform::readableFile& file, const std::u16string& source, const std::u16string& destination);
};
