#pragma once
// One transfer: count the iPod's files, check the free space, then read,
// name and copy every track on a worker thread.
#include <atomic>
#include <cstdint>
#include <string>

#include "claimedNames.h"
#include "messageLists.h"
#include "platform/fileSystem.h"
#include "platform/workerThread.h"
#include "progressTarget.h"

// Run results; also the progress dialog's end codes.
constexpr int RUN_ENDED = 1;
constexpr int RUN_TOO_MANY_FILES = 2;
constexpr int RUN_TOO_LARGE = 3;
constexpr int RUN_DISK_FULL = 4;

// Results of the counting walk.
constexpr int COUNT_OK = 0;
constexpr int COUNT_NO_FOLDER = -1;
constexpr int COUNT_TOO_MANY_FILES = -2;
constexpr int COUNT_TOO_LARGE = -3;

// Results of one file.
constexpr int FILE_COPIED = 0;
constexpr int FILE_SKIPPED = 1;
constexpr int FILE_READ_FAILED = -1;
constexpr int FILE_UNSUPPORTED = -2;
constexpr int FILE_COPY_FAILED = -3;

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

    int countFiles(const std::u16string& folder);
    // False when the folder cannot be listed.
    bool copyFiles(const std::u16string& folder);
    int transferFile(const std::u16string& path);
    // The error line and run result of a count that did not succeed.
    int endBeforeCopying(int countResult);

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
    messageLists* lists = nullptr;
    // How the free space at the destination is asked; tests put a fake here.
    bool (*queryFreeSpace)(const std::u16string& path, std::uint64_t& bytes) = platform::freeSpace;
    // The 10 ms pause before each copy; the benchmark times it apart.
    void (*pauseBeforeCopy)(unsigned milliseconds) = platform::pauseMilliseconds;

private:
    claimedNames claimed;

    int countAndCopy();
    bool destinationHasRoom();
    void recordFile(int result, const std::u16string& entryName);
    int placeCopy(const std::u16string& source, const std::u16string& destination,
                  const std::u16string& fileName);
};

// The current local time as "YYYY/MM/DD hh:mm:ss"; false, text unchanged,
// when the time cannot be had.
bool makeTimeStamp(std::u16string& text);
