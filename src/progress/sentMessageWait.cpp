#include "progress/sentMessageWait.h"

void waitServingSentMessages(HANDLE object) {
    if (!object) return;
    do {
        // Deliver what is pending first: the wait below wakes only for
        // messages that arrive after the queue was last looked at, and the
        // worker's may already be waiting. With this filter nothing posted
        // is looked at, let alone removed.
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    } while (MsgWaitForMultipleObjects(1, &object, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1);
}
