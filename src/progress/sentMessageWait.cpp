#include "progress/sentMessageWait.h"

#include "platform/win32/nativeThread.h"

namespace {

// Sent messages are delivered by any look at the queue; paints are taken out
// one by one. With these filters nothing posted is looked at, let alone removed.
void serveSentAndPaint() {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT)) DispatchMessageW(&message);
}

}  // namespace

void waitServingSentMessages(const platform::workerThread& worker) {
    HANDLE object = platform::nativeThread::of(worker);
    if (!object) return;
    // Serve first: the wait wakes only for what arrives after the queue was
    // last looked at, and the worker's message may already be waiting.
    do serveSentAndPaint();
    while (MsgWaitForMultipleObjects(1, &object, FALSE, INFINITE, QS_SENDMESSAGE | QS_PAINT) == WAIT_OBJECT_0 + 1);
}
