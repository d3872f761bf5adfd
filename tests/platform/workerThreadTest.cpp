#include "platform/workerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <utility>

#include "platform/fileSystem.h"

namespace {

struct job {
    std::uint32_t result;
    std::atomic<bool> ran{false};
};

std::uint32_t runJob(void* argument) {
    auto* j = static_cast<job*>(argument);
    j->ran = true;
    return j->result;
}

// The run result travels as the thread's exit code, the largest included.
TEST(PlatformWorkerThread, HandsBackTheExitCode) {
    for (const std::uint32_t code : {0u, 1u, 4u, 0xFFFFFFFFu}) {
        job j{code};
        platform::workerThread thread;
        std::uint32_t id = 0;
        ASSERT_TRUE(thread.start(runJob, &j, id));
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(thread.isSet());
        EXPECT_EQ(thread.waitForExit(), code);
        EXPECT_TRUE(j.ran);
        EXPECT_FALSE(thread.isSet());
        EXPECT_EQ(thread.waitForExit(), 0u) << "no thread left to wait for";
    }
}

TEST(PlatformWorkerThread, DestructorWaitsForTheThread) {
    job j{3};
    {
        platform::workerThread thread;
        std::uint32_t id = 0;
        ASSERT_TRUE(thread.start(runJob, &j, id));
    }
    EXPECT_TRUE(j.ran);
}

struct heldJob {
    std::uint32_t result;
    std::atomic<bool> mayEnd{false};
    std::atomic<bool> ended{false};
};

std::uint32_t runHeldJob(void* argument) {
    auto* j = static_cast<heldJob*>(argument);
    while (!j->mayEnd) platform::pauseMilliseconds(1);
    j->ended = true;
    return j->result;
}

// A thread moved while it runs is waited for by its new owner; an owner
// that takes another's thread first waits for its own.
TEST(PlatformWorkerThread, MovedThreadIsWaitedForByItsNewOwner) {
    heldJob moved{7}, own{3};
    platform::workerThread first, second, third;
    // Lets both jobs end whatever happens, so that a failed check cannot
    // leave an owner waiting for ever.
    struct releaseOnExit {
        heldJob& a;
        heldJob& b;
        ~releaseOnExit() { a.mayEnd = b.mayEnd = true; }
    } release{moved, own};

    std::uint32_t id = 0;
    ASSERT_TRUE(first.start(runHeldJob, &moved, id));
    second = std::move(first);
    EXPECT_FALSE(first.isSet());
    EXPECT_EQ(first.waitForExit(), 0u);
    EXPECT_TRUE(second.isSet());

    ASSERT_TRUE(third.start(runHeldJob, &own, id));
    own.mayEnd = true;
    third = std::move(second);
    EXPECT_TRUE(own.ended) << "its own thread was waited for";
    EXPECT_FALSE(moved.ended);
    moved.mayEnd = true;
    EXPECT_EQ(third.waitForExit(), 7u);
    EXPECT_TRUE(moved.ended);

    platform::workerThread fourth(std::move(third));
    EXPECT_FALSE(fourth.isSet()) << "nothing left to hand on";
}

}  // namespace
