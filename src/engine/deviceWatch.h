#pragma once
// Whether the iPod is still there, asked only after something failed: a
// file that would not open or read, a folder that would not list. An iPod
// pulled out gives ENODEV or ENXIO on some systems and EIO on others, for
// every file and folder alike, while the system may still answer a status
// call from what it remembers; so a failure that does not say so itself
// is followed by a look at the music folder's identity and by a read, past
// the cache, of a sector that read a moment ago.
#include <string>

#include "platform/fileSystem.h"

class deviceWatch {
public:
    // At the start of a run, while the music folder is there.
    void watch(const std::u16string& musicFolder);
    // A file that read to its end; its first sector is what a later check
    // reads again.
    void readWell(const std::u16string& path) { readable = path; }
    // After a failure with the system's error: true once the iPod is gone,
    // and from then on.
    bool isGone(int systemError);
    bool gone() const { return lost; }

private:
    bool stillAnswers() const;

    std::u16string folder;
    platform::fileIdentity identity;
    bool identified = false;
    std::u16string readable;
    bool lost = false;
};
