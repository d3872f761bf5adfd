#include "../readableFile.h"

#include <windows.h>

#include <utility>

#include "uniqueHandle.h"
#include "wideText.h"

namespace platform {

struct readableFile::native {
    fileHandle file;
};

readableFile::readableFile() = default;
readableFile::~readableFile() = default;
readableFile::readableFile(readableFile&&) noexcept = default;
readableFile& readableFile::operator=(readableFile&&) noexcept = default;

bool readableFile::open(const char16_t* path) {
    close();
    fileHandle file(CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A pipe or a device is no file to read: a read could wait for ever.
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return false;
    opened.reset(new native{std::move(file)});
    return true;
}

bool readableFile::isOpen() const { return opened != nullptr; }

void readableFile::close() { opened.reset(); }

bool readableFile::read(void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    DWORD got = 0;
    const bool ok = opened && ReadFile(opened->file.get(), buffer, count, &got, nullptr);
    delivered = got;
    return ok;
}

bool readableFile::seek(std::int64_t distance, std::int64_t& position) {
    LARGE_INTEGER move, at;
    move.QuadPart = distance;
    if (!opened || !SetFilePointerEx(opened->file.get(), move, &at, FILE_CURRENT)) return false;
    position = at.QuadPart;
    return true;
}

bool readableFile::seekTo(std::int64_t offset, std::int64_t& position) {
    LARGE_INTEGER move, at;
    move.QuadPart = offset;
    if (!opened || !SetFilePointerEx(opened->file.get(), move, &at, FILE_BEGIN)) return false;
    position = at.QuadPart;
    return true;
}

bool readableFile::readAt(std::int64_t offset, void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    std::int64_t position = 0;
    delivered = 0;
    return seekTo(offset, position) && position == offset && read(buffer, count, delivered);
}

bool readableFile::size(std::uint64_t& bytes) {
    LARGE_INTEGER s;
    if (!opened || !GetFileSizeEx(opened->file.get(), &s)) return false;
    bytes = static_cast<std::uint64_t>(s.QuadPart);
    return true;
}

}  // namespace platform
