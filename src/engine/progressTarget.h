#pragma once
// What the worker tells the window that follows a transfer. On Windows this
// is the progress dialog, reached by window messages; the Linux command has
// its own terminal target; tests record the calls.
#include <string>

class progressTarget {
public:
    virtual ~progressTarget() = default;
    // The count is final. Synchronous: returns once the window handled it.
    virtual void countReady() = 0;
    // One file was handled. Posted: never waits for the window.
    virtual void fileDone() = 0;
    // The run's last act. Posted.
    virtual void transferEnd() = 0;
    // The once-per-transfer overwrite question; true for Yes.
    virtual bool askOverwrite(const std::u16string& question) = 0;
};
