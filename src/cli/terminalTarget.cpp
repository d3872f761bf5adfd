/*
 * Passes a transfer's reports from the worker to the main thread through one transferNews under
 * one lock. The worker's calls append items or update totals there, and take() hands the main
 * thread the new items with the running totals. Only the overwrite question, when it is not
 * preset, makes the worker wait for the main thread's answer().
 */
#include "terminalTarget.h"

terminalTarget::terminalTarget(overwriteAnswer answer, const wakeSignal& wake) : preset(answer), wake(wake) {}

// With the lock held; true when the batch has just become full.
bool terminalTarget::pushed(transferItem item) {
    news.items.push_back(std::move(item));
    // Equality gives one wake per batch: item 1024 returns true, item 1025 does not, until take()
    // empties the list.
    return news.items.size() == BATCH_ITEMS;
}

void terminalTarget::add(transferItem item) {
    bool full = false;
    {
        std::lock_guard<std::mutex> hold(lock);
        full = pushed(std::move(item));
    }
    if (full) wake.raise();
}

void terminalTarget::runNoted(runEvent event) { add(event); }

// The progress line can be drawn from now on.
void terminalTarget::countReady() {
    {
        std::lock_guard<std::mutex> hold(lock);
        news.counted = true;
    }
    wake.raise();
}

void terminalTarget::copyProgress(std::uint64_t bytes) {
    std::lock_guard<std::mutex> hold(lock);
    news.bytesInHand = bytes;
}

void terminalTarget::fileDone(const fileReport& file) {
    bool full = false;
    {
        std::lock_guard<std::mutex> hold(lock);
        full = pushed(file);
        // Cleared under the same lock that adds the file's size to bytesDone, so no take() counts
        // the file twice.
        news.bytesInHand = 0;
        news.bytesDone += file.bytes;
        ++news.handled;
        news.lastName = file.copyName;
    }
    if (full) wake.raise();
}

void terminalTarget::folderUnreadable(const folderReport& folder) { add(folder); }

void terminalTarget::trackMissing(const missingTrack& track) { add(track); }

void terminalTarget::transferEnd() {
    {
        std::lock_guard<std::mutex> hold(lock);
        news.ended = true;
    }
    wake.raise();
}

bool terminalTarget::askOverwrite(const std::u16string& fileName) {
    if (preset != overwriteAnswer::ask) return preset == overwriteAnswer::yes;
    std::unique_lock<std::mutex> hold(lock);
    news.question = fileName;
    // Raised with the lock held; the wait below releases it, so take() can then fetch the
    // question.
    wake.raise();
    answered.wait(hold, [this] { return !news.question; });
    return answerYes;
}

transferNews terminalTarget::take() {
    std::lock_guard<std::mutex> hold(lock);
    std::vector<transferItem> items;
    // Moved out before news is copied, so the copy carries no items; totals, flags and question
    // stay in news.
    items.swap(news.items);
    transferNews taken = news;
    taken.items = std::move(items);
    return taken;
}

void terminalTarget::answer(bool yes) {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!news.question) return;
        news.question.reset();
        answerYes = yes;
    }
    answered.notify_one();
}
