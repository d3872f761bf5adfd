#pragma once
// What an open readableFile and writableFile hold on POSIX; the copy reads
// and writes through them.
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "../copyFile.h"
#include "../readableFile.h"
#include "uniqueHandle.h"

namespace platform {

inline std::int64_t nanosecondsOf(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

struct freeAligned {
    void operator()(void* block) const { std::free(block); }
};

struct readableFile::native {
    fileDescriptor descriptor;
    // Learnt when the file is checked to be a regular one: the readers ask
    // for its size, the copy for its size and times, and none of them
    // needs to ask the system again.
    struct stat statusAtOpen;
    // Made at the first uncached read only (a file that reads whole never
    // needs one): the same file opened again past the page cache, and the
    // aligned buffer such reads need. Without them, uncached reads drop
    // the cached pages and read through descriptor.
    bool uncachedTried = false;
    fileDescriptor uncached;
    std::unique_ptr<void, freeAligned> alignedBuffer;
};

struct writableFile::native {
    fileDescriptor descriptor;
    // The descriptor's own position: the writes at offsets leave it, the
    // copy through sendfile moves it.
    std::uint64_t position = 0;
};

}  // namespace platform
