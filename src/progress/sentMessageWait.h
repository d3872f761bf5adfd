#pragma once
// Waiting on the interface thread for a worker that may itself be waiting
// for the interface: its synchronous count message, and the windows of its
// overwrite question, which talk to their owner on this thread. The wait
// serves messages sent from other threads as they come and paints what needs
// painting, so the window never looks hung however long the worker takes; it
// leaves posted messages (the worker's notifications, input, timers) in the
// queue, so no click or key acts while it waits.
#include <windows.h>

// Returns when the object (a thread handle) is signalled, or at once when
// it cannot be waited on.
void waitServingSentMessages(HANDLE object);
