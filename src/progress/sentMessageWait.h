#pragma once
// Waiting on the interface thread for a worker that may itself be waiting
// for the interface: its synchronous count message, and the windows of its
// overwrite question, which talk to their owner on this thread. The wait
// serves messages sent from other threads as they come and paints what needs
// painting, so the window never looks hung however long the worker takes; it
// leaves posted messages (the worker's notifications, input, timers) in the
// queue, so no click or key acts while it waits.
#include "platform/workerThread.h"

// Returns when the worker has ended, or at once when there is none.
void waitServingSentMessages(const platform::workerThread& worker);
