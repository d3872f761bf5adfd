#pragma once
// What an open readableFile holds on POSIX; the copy reads through it too.
#include <sys/stat.h>

#include "../readableFile.h"
#include "uniqueHandle.h"

namespace platform {

struct readableFile::native {
    fileDescriptor descriptor;
    // Learnt when the file is checked to be a regular one: the readers ask
    // for its size, the copy for its size and times, and none of them
    // needs to ask the system again.
    struct stat statusAtOpen;
};

}  // namespace platform
