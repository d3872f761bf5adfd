#include "../readableFile.h"

#include <windows.h>

#include "uniqueHandle.h"
#include "wideText.h"

namespace platform {
namespace {
HANDLE native(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
const std::intptr_t closed = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
}  // namespace

readableFile::~readableFile() { close(); }

bool readableFile::open(const char16_t* path) {
    close();
    fileHandle file(CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A pipe or a device is no file to read: a read could wait for ever.
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return false;
    handle = reinterpret_cast<std::intptr_t>(file.release());
    return true;
}

bool readableFile::isOpen() const { return handle != closed && handle != -1; }

void readableFile::close() {
    if (isOpen()) CloseHandle(native(handle));
    handle = -1;
}

bool readableFile::read(void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    DWORD got = 0;
    const BOOL ok = ReadFile(native(handle), buffer, count, &got, nullptr);
    delivered = got;
    return ok != 0;
}

bool readableFile::seek(std::int64_t distance, std::int64_t& position) {
    LARGE_INTEGER move, at;
    move.QuadPart = distance;
    if (!SetFilePointerEx(native(handle), move, &at, FILE_CURRENT)) return false;
    position = at.QuadPart;
    return true;
}

bool readableFile::seekTo(std::int64_t offset, std::int64_t& position) {
    LARGE_INTEGER move, at;
    move.QuadPart = offset;
    if (!SetFilePointerEx(native(handle), move, &at, FILE_BEGIN)) return false;
    position = at.QuadPart;
    return true;
}

bool readableFile::size(std::uint64_t& bytes) {
    LARGE_INTEGER s;
    if (!GetFileSizeEx(native(handle), &s)) return false;
    bytes = static_cast<std::uint64_t>(s.QuadPart);
    return true;
}

}  // namespace platform
