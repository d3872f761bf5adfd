#pragma once
// What an open readableFile and writableFile hold on Windows; the copy
// reads and writes through them.
#include <windows.h>

#include <memory>
#include <string>

#include "../copyFile.h"
#include "../readableFile.h"
#include "uniqueHandle.h"

namespace platform {

struct freePages {
    void operator()(void* block) const { VirtualFree(block, 0, MEM_RELEASE); }
};

struct readableFile::native {
    fileHandle file;
    // Learnt at the open: the size and times the readers and the copy ask
    // for, and what tells this file from any other.
    BY_HANDLE_FILE_INFORMATION info;
    // For the uncached reads, made at the first one only: the same file
    // opened again by its path without the system's cache (checked to be
    // the same file), and the sector-aligned buffer such reads need.
    std::u16string path;
    bool uncachedTried = false;
    fileHandle uncached;
    std::unique_ptr<void, freePages> alignedBuffer;
};

struct writableFile::native {
    fileHandle file;
};

// A file time in nanoseconds since 1970, from 100 ns steps since 1601.
inline std::int64_t nanosecondsOf(const FILETIME& time) {
    const std::int64_t ticks = (static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return (ticks - 116444736000000000LL) * 100;
}

// One read or write of a synchronous handle at an offset.
inline OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
}

}  // namespace platform
