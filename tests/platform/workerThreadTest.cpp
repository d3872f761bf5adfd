#include "platform/workerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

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

}  // namespace
