// Ctrl-C in two steps: the first is only noted (the run finishes the file
// in hand), the second meets the default action and ends the process at
// once. Each case runs in a child of its own, which the signal may end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/commandSystem.h"

namespace {

// How the child ended: its exit status, or 128 + the signal that ended it.
template <typename body>
int endOfChild(body run) {
    const pid_t child = fork();
    if (child == 0) _exit(run());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(InterruptWatch, FirstCtrlCIsNotedTheSecondEndsTheProcess) {
    const int end = endOfChild([] {
        const wakeSignal wake;
        interruptWatch watch(wake);
        if (watch.take()) return 1;  // nothing pressed yet
        raise(SIGINT);
        if (!watch.take()) return 2;
        if (watch.take()) return 3;  // noted once
        raise(SIGINT);
        return 4;
    });
    EXPECT_EQ(end, 128 + SIGINT);
}

TEST(InterruptWatch, IgnoredInterruptStaysIgnored) {
    const int end = endOfChild([] {
        signal(SIGINT, SIG_IGN);
        const wakeSignal wake;
        interruptWatch watch(wake);
        raise(SIGINT);
        return watch.take() ? 1 : 0;
    });
    EXPECT_EQ(end, 0);
}

volatile sig_atomic_t earlierHandlerRan = 0;
void earlierHandler(int) { earlierHandlerRan = 1; }

TEST(InterruptWatch, TheEarlierHandlingComesBackAfterTheRun) {
    const int end = endOfChild([] {
        signal(SIGINT, earlierHandler);
        {
            const wakeSignal wake;
            interruptWatch watch(wake);
        }
        raise(SIGINT);
        return earlierHandlerRan ? 0 : 1;
    });
    EXPECT_EQ(end, 0);
}

}  // namespace
