#pragma once
// The file access the metadata reader stands on: open for reading while
// others may read, write and delete; read a count and tell what arrived;
// move by a signed distance; tell the size. Nothing is buffered.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class readableFile {
public:
    readableFile();
    ~readableFile();
    readableFile(const readableFile&) = delete;
    readableFile& operator=(const readableFile&) = delete;
    readableFile(readableFile&&) noexcept;
    readableFile& operator=(readableFile&&) noexcept;  // closes what this one had open

    // Opens an existing file; false when it cannot be opened.
    bool open(const char16_t* path);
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
    bool size(std::uint64_t& bytes);

private:
    friend bool copyFileReplacing(readableFile& opened, const std::u16string& source,
                                  const std::u16string& destination);
    // The platform's own handle under its owner; absent while closed.
    struct native;
    std::unique_ptr<native> opened;
};

// copyFileReplacing (fileSystem.h) of the file source that the caller has
// open already: where the platform can, the copy reads through that open
// instead of opening the file again.
bool copyFileReplacing(readableFile& opened, const std::u16string& source, const std::u16string& destination);

}  // namespace platform
