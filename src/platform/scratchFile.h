#pragma once
// Room on disk for what a run would otherwise hold in memory until its end:
// a file of this process's own in a folder it writes to, which no one else
// opens and which the system removes when it is closed, even when the
// process is killed (an unlinked file on POSIX, delete-on-close on
// Windows). Written at its end, read back at any offset. Nothing is
// buffered.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class scratchFile {
public:
    scratchFile();
    ~scratchFile();
    scratchFile(const scratchFile&) = delete;
    scratchFile& operator=(const scratchFile&) = delete;

    // Makes the file in folder; false when it cannot.
    bool open(const std::u16string& folder);
    bool isOpen() const;
    // Appends bytes; false when the disk refused them.
    bool append(std::string_view bytes);
    // The bytes appended so far.
    std::uint64_t size() const { return written; }
    // Reads count bytes at offset, all of them or false.
    bool readAt(std::uint64_t offset, char* buffer, std::uint32_t count);
    // Closes and so removes the file.
    void close();

private:
    struct native;
    std::unique_ptr<native> opened;
    std::uint64_t written = 0;
};

}  // namespace platform
