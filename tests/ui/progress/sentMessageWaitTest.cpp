// The interface thread's wait for a worker that needs the interface.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>

#include "deadlockGuard.h"
#include "platform/workerThread.h"
#include "progress/sentMessageWait.h"

namespace {

// Two private messages keep the delivery routes apart: this one is sent and counted by
// countingProc, the next is posted and must still lie in the queue after a wait.
constexpr UINT WM_PROBE_SENT = WM_APP + 60;
constexpr UINT WM_PROBE_POSTED = WM_APP + 61;

std::atomic<int> sentHandled{0};

LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The answer is the new count, so it is above zero from the first message on; the worker takes
    // a zero from SendMessageW as not handled.
    if (message == WM_PROBE_SENT) return ++sentHandled;
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window of this (the interface) thread that the worker talks to.
class receiver {
public:
    receiver() {
        WNDCLASSW type{};
        type.lpfnWndProc = countingProc;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"tidewren-wait-receiver";
        // Later receivers in the same process register the name again; that call fails and the
        // class from the first one goes on serving, so the result is not looked at.
        RegisterClassW(&type);
        window = CreateWindowExW(0, type.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 type.hInstance, nullptr);
        sentHandled = 0;
    }
    ~receiver() { DestroyWindow(window); }
    HWND window;
};

// Lives on the test's stack and is written by the worker, so a test must not leave its scope
// before the worker has ended.
struct workerPlan {
    HWND window;
    int sends;
    std::atomic<int> answers{0};
};

// Like the transfer's worker: it cannot go on until the interface thread
// has handled what it sends.
std::uint32_t sendingWorker(void* raw) {
    auto* plan = static_cast<workerPlan*>(raw);
    for (int i = 0; i < plan->sends; ++i)
        if (SendMessageW(plan->window, WM_PROBE_SENT, 0, 0) > 0) ++plan->answers;
    return 9;
}

TEST(sentMessageWait, servesTheWorkersSentMessagesUntilItEnds) {
    deadlockGuard guard(std::chrono::seconds(20));
    receiver target;
    workerPlan plan{target.window, 3};
    platform::workerThread worker;
    std::uint32_t id = 0;
    ASSERT_TRUE(worker.start(sendingWorker, &plan, id));
    waitServingSentMessages(worker);
    EXPECT_EQ(sentHandled, 3);
    EXPECT_EQ(plan.answers, 3);
    EXPECT_EQ(worker.waitForExit(), 9u);
}

TEST(sentMessageWait, servesAMessageThatWasPendingAndNoticedBeforeTheWait) {
    deadlockGuard guard(std::chrono::seconds(20));
    receiver target;
    workerPlan plan{target.window, 1};
    platform::workerThread worker;
    std::uint32_t id = 0;
    ASSERT_TRUE(worker.start(sendingWorker, &plan, id));
    // Looking at the queue marks the pending message as no longer new.
    while (!(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE)) Sleep(1);
    // The worker is stuck in its one send, so nothing further will arrive: a wait that wakes for
    // new messages alone would sleep here for good.
    waitServingSentMessages(worker);
    EXPECT_EQ(plan.answers, 1);
    EXPECT_EQ(worker.waitForExit(), 9u);
}

TEST(sentMessageWait, leavesPostedMessagesInTheQueue) {
    receiver target;
    // Posted before the worker starts, so it is queued throughout the wait. The filtered
    // PeekMessageW at the end finds it if the wait dispatched sent messages only.
    PostMessageW(target.window, WM_PROBE_POSTED, 0, 0);
    workerPlan plan{target.window, 1};
    platform::workerThread worker;
    std::uint32_t id = 0;
    ASSERT_TRUE(worker.start(sendingWorker, &plan, id));
    waitServingSentMessages(worker);
    worker.waitForExit();
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, target.window, WM_PROBE_POSTED, WM_PROBE_POSTED, PM_REMOVE));
}

TEST(sentMessageWait, returnsAtOnceWithoutAThread) {
    deadlockGuard guard(std::chrono::seconds(20));
    const platform::workerThread none;
    waitServingSentMessages(none);
}

}  // namespace
