#pragma once
// The window of a transfer on a terminal. The worker calls the target; the
// target never does terminal I/O on the worker: it copies what the main
// thread needs under a lock, so a stalled terminal (Ctrl-S, a full pipe)
// never holds up the copying. It wakes the main thread only for what cannot
// wait (the count, the question, the end) and for a full batch of reports:
// the main thread takes the rest a few times a second, so that forty
// thousand files do not cost forty thousand wake-ups.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "commandLine.h"
#include "commandSystem.h"
#include "engine/ferrixCommand.h"
#include "transferLines.h"

struct transferNews {
    std::vector<transferItem> items;  // new since the last take, in order
    bool counted = false;
    std::uint32_t handled = 0;      // files reported so far
    std::uint64_t bytesDone = 0;    // their sizes, as the listing gave them
    std::uint64_t bytesInHand = 0;  // of the file being copied
    std::u16string lastName;        // destination name of the last file handled
    std::optional<std::u16string> question;  // the file name asked about, waiting for answer()
    bool ended = false;
};

class terminalTarget : public progressTarget {
public:
    // Reports that wake the main thread when they wait: enough for one
    // write of lines, and few enough that a run on a warm cache (tens of
    // thousands of files a second) never holds every report of the time
    // between two looks, with their names and paths.
    static constexpr std::size_t BATCH_ITEMS = 1024;

    // answer: yes or no answers the overwrite question at once; ask hands
    // it to the main thread.
    terminalTarget(overwriteAnswer answer, const wakeSignal& wake);

    void runNoted(runEvent event) override;
    void countReady() override;
    void copyProgress(std::uint64_t bytes) override;
    void fileDone(const fileReport& file) override;
    void folderUnreadable(const folderReport& folder) override;
    void trackMissing(const missingTrack& track) override;
    void transferEnd() override;
    bool askOverwrite(const std::u16string& fileName) override;

    // Main thread: what happened since the last call.
    transferNews take();
    // Main thread: the answer to the pending question.
    void answer(bool yes);

private:
    bool pushed(transferItem item);
    void add(transferItem item);

    const overwriteAnswer preset;
    const wakeSignal& wake;

    std::mutex lock;
    std::condition_variable answered;
    transferNews news;
    bool answerYes = false;
};
