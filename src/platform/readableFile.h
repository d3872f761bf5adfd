#pragma once
// The file access the metadata reader and the copy stand on: open a regular
// file for reading while others may read, write and delete it, without
// following a link; read a count and tell what arrived; move by a signed
// distance; tell the size and times. Nothing is buffered here.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A file's times in nanoseconds since 1970-01-01 UTC, whatever the
// platform counts in.
struct fileTimes {
    std::int64_t accessed = 0;
    std::int64_t modified = 0;
};

// How a file will be read once it is open.
enum class readingPlan {
    inParts,  // wherever its reader looks (a database, a copy's check)
    // All of it, soon: a track, whose tags are read (at its start and
    // perhaps its end) and then the whole of it copied. The system may
    // fetch it in one go instead of one request for each of those reads.
    whole,
};

class readableFile {
public:
    // The most that one readUncached call reads.
    static constexpr std::uint32_t uncachedLimit = 64 * 1024;

    readableFile();
    ~readableFile();
    readableFile(const readableFile&) = delete;
    readableFile& operator=(const readableFile&) = delete;
    readableFile(readableFile&&) noexcept;
    readableFile& operator=(readableFile&&) noexcept;  // closes what this one had open

    // Opens an existing regular file; false when it cannot be opened, when
    // it is a symbolic link (or another reparse point: never followed) or
    // anything but a regular file.
    bool open(const char16_t* path, readingPlan plan = readingPlan::inParts);
    bool isOpen() const;
    void close();

    // Reads up to count bytes; false on an I/O failure. delivered is the
    // number of bytes that arrived (0 at the end of the file).
    bool read(void* buffer, std::uint32_t count, std::uint32_t& delivered);
    // Moves the position by distance; false when the move fails. position
    // is the new absolute position.
    bool seek(std::int64_t distance, std::int64_t& position);
    // Moves the position to an absolute offset.
    bool seekTo(std::int64_t offset, std::int64_t& position);
    // Reads up to count bytes at offset, as seekTo and read would (where the
    // platform can, in one call); the position is left anywhere.
    bool readAt(std::int64_t offset, void* buffer, std::uint32_t count, std::uint32_t& delivered);
    // The same past the system's cache where the platform allows it, so that
    // a read asks the device itself and a failing sector fails alone, not
    // with the cache page around it. offset is a multiple of 512, count at
    // most uncachedLimit. Where no uncached read can be had, the cached
    // pages of the range are dropped first, and then it reads as readAt.
    bool readUncached(std::int64_t offset, void* buffer, std::uint32_t count, std::uint32_t& delivered);
    // As learnt at the open.
    bool size(std::uint64_t& bytes);
    fileTimes times() const;

    // The system's error number (errno, GetLastError) of the last call that
    // failed; 0 after an open that failed because the entry is no regular
    // file (a folder, a device, a pipe), and while nothing failed.
    int lastError() const { return failure; }

private:
    // The copy (copyFile.h) reads through the same native handle.
    friend struct copyAccess;
    // The platform's own handle under its owner; absent while closed.
    struct native;
    std::unique_ptr<native> opened;
    int failure = 0;
};

}  // namespace platform
