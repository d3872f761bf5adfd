#pragma once
// The reader's view of a track file: reads at absolute offsets through one
// small window of the file, so that the many 4-byte header reads of a box
// walk cost one system call per window instead of two or three each. A
// track's headers lie in a few clusters (the top-level boxes, moov's start,
// udta and the items), so a typical read takes a few windows and a few
// system calls, never the media data or the cover art between them.
#include <cstdint>
#include <vector>

#include "platform/readableFile.h"

class windowedFile {
public:
    static constexpr std::uint32_t windowSize = 1024;

    // Opens the file and learns its size; false if either fails.
    bool open(const char16_t* path);
    // Reads through a file that the caller opened and keeps open (and
    // closes after close()); false if its size cannot be learnt.
    bool attach(platform::readableFile& opened);
    void close();

    std::uint64_t size() const { return fileSize; }
    // Reads up to count bytes at offset; delivered is short only at the end
    // of the file. False on an I/O failure.
    bool readAt(std::int64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered);
    // All count bytes at offset; false when the file holds fewer there or
    // the read fails.
    bool readExactly(std::uint64_t offset, void* out, std::uint32_t count) {
        std::uint32_t delivered = 0;
        return readAt(static_cast<std::int64_t>(offset), out, count, delivered) && delivered == count;
    }

private:
    bool fill(std::int64_t offset);
    bool readDirect(std::int64_t offset, void* out, std::uint32_t count, std::uint32_t& delivered);

    bool learnSize();

    platform::readableFile owned;
    platform::readableFile* file = nullptr;  // owned, or the caller's
    std::uint64_t fileSize = 0;
    std::vector<unsigned char> window;
    std::int64_t windowStart = 0;
};
