// What the worker hands the main thread of the command, and when it wakes
// it. The main thread looks a few times a second; in between, a run on a
// warm cache handles thousands of files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>

#include "cli/commandSystem.h"
#include "cli/terminalTarget.h"

namespace {

// Whether the wait ended well before its time: a wait that nothing cut
// short lasts its whole time.
bool wokenWithin(const wakeSignal& wake, const questionTerminal& terminal, int milliseconds) {
    const auto start = std::chrono::steady_clock::now();
    waitForNews(wake, terminal, false, milliseconds);
    const auto waited = std::chrono::steady_clock::now() - start;
    return waited < std::chrono::milliseconds(milliseconds / 2);
}

// A full batch of reports wakes the main thread, so the reports that wait
// for it, with their names and paths, never grow with the run.
TEST(TerminalTarget, AFullBatchOfReportsWakesTheMainThread) {
    const wakeSignal wake;
    ASSERT_TRUE(wake.isOpen());
    const questionTerminal terminal(false);
    terminalTarget target(overwriteAnswer::yes, wake);
    for (int batch = 0; batch < 2; ++batch) {
        target.folderUnreadable(folderReport{});
        for (std::size_t i = 2; i < terminalTarget::BATCH_ITEMS; ++i) target.fileDone(fileReport{});
        EXPECT_FALSE(wokenWithin(wake, terminal, 100)) << "one report short of a batch";
        target.fileDone(fileReport{});
        EXPECT_TRUE(wokenWithin(wake, terminal, 20000)) << "batch " << batch;
        const transferNews news = target.take();
        EXPECT_EQ(news.items.size(), terminalTarget::BATCH_ITEMS);
        EXPECT_EQ(news.handled, (batch + 1) * (terminalTarget::BATCH_ITEMS - 1));
    }
}

}  // namespace
