#pragma once
// What the worker tells the window that follows a transfer, as values (see
// transferReport.h). On Windows this is the progress dialog, reached by
// window messages; the command has its own terminal target; tests record
// the calls. Every call but countReady and askOverwrite is posted: it never
// waits for the window.
#include <cstdint>
#include <string>

#include "transferReport.h"

class progressTarget {
public:
    virtual ~progressTarget() = default;
    virtual void runNoted(runEvent event) = 0;
    // The count is final. Synchronous: returns once the window handled it.
    virtual void countReady() = 0;
    // Bytes of the file in hand copied so far, now and then during a long
    // copy.
    virtual void copyProgress(std::uint64_t bytes) = 0;
    // One file of the copying walk was handled. A damaged track is
    // reported after the walk, once its unreadable parts were read again.
    virtual void fileDone(const fileReport& file) = 0;
    virtual void folderUnreadable(const folderReport& folder) = 0;
    // After a walk that saw every file.
    virtual void trackMissing(const missingTrack& track) = 0;
    // The run's last act.
    virtual void transferEnd() = 0;
    // The once-per-transfer overwrite question about the copy fileName;
    // true for Yes.
    virtual bool askOverwrite(const std::u16string& fileName) = 0;
};
