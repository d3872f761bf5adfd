#pragma once
// What an open readableFile holds on POSIX; the copy reads through it too.
#include <cstdint>

#include "../readableFile.h"
#include "uniqueHandle.h"

namespace platform {

struct readableFile::native {
    fileDescriptor descriptor;
    // Learnt when the file is checked to be a regular one; readers ask for
    // it once or twice per file.
    std::uint64_t sizeAtOpen;
};

}  // namespace platform
