#include "progress/sentMessageWait.h"

void waitServingSentMessages(HANDLE object) {
    if (!object) return;
    while (MsgWaitForMultipleObjects(1, &object, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        // Peeking delivers every pending sent message; with this filter
        // nothing posted is looked at, let alone removed.
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}
