/*
 * Reads disk files three ways: from the handle's position, at a given offset, or past the system's
 * cache. open comes first and keeps the handle's information, from which size and times answer and
 * by which a second, uncached open is checked. read, seek and seekTo share the handle's position;
 * readAt names its own offset but moves that position too, so a read after it goes on from there
 * unless seekTo comes between. readUncached falls back to readAt where uncached reading does not
 * work.
 */
#include "../readableFile.h"

#include <windows.h>

#include <cstring>
#include <utility>

#include "nativeFile.h"
#include "wideText.h"

namespace platform {

namespace {

// Others may write, rename or delete the file while it is open here.
constexpr DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::uint32_t sectorSize = 512;
// What a symbolic link or a junction met by the open is reported as.
constexpr DWORD linkError = 681;  // ERROR_STOPPED_ON_SYMLINK

// The index tells files apart within one volume only, hence the serial number.
bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

// A read at an offset; the end of the file is a read of nothing.
bool readAtOffset(HANDLE file, std::uint64_t offset, void* buffer, DWORD count, DWORD& got) {
    OVERLAPPED where = at(offset);
    got = 0;
    if (ReadFile(file, buffer, count, &got, &where)) return true;
    return GetLastError() == ERROR_HANDLE_EOF;
}

// The path may lead to another file by now; then, or when the open fails, an empty handle comes
// back and readUncached turns to readAt.
fileHandle reopenUncached(const std::u16string& path, const BY_HANDLE_FILE_INFORMATION& opened) {
    fileHandle again(CreateFileW(wide(path), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_NO_BUFFERING | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION check;
    if (!again || !GetFileInformationByHandle(again.get(), &check) || !sameFile(check, opened)) return fileHandle();
    return again;
}

}  // namespace

// Defaulted here, where native is a complete type, which deleting it needs.
readableFile::readableFile() = default;
readableFile::~readableFile() = default;
readableFile::readableFile(readableFile&&) noexcept = default;
readableFile& readableFile::operator=(readableFile&&) noexcept = default;

// opened is set only at the end, after the checks, so a refused file leaves the object closed and
// its handle closes on return.
bool readableFile::open(const char16_t* path, readingPlan plan) {
    close();
    // A link is opened as itself, never followed: it could lead out of the
    // iPod to any file the user can read. A file read whole is read ahead
    // further by the cache, and its pages are let go behind the reads.
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT |
                        (plan == readingPlan::whole ? FILE_FLAG_SEQUENTIAL_SCAN : 0);
    fileHandle file(CreateFileW(wide(path), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, flags, nullptr));
    if (!file) {
        failure = static_cast<int>(GetLastError());
        return false;
    }
    // A pipe or a device is no file to read: a read could wait for ever.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info)) {
        failure = static_cast<int>(GetLastError());
        return false;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        failure = static_cast<int>(linkError);
        return false;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    // The values follow the order of native's members.
    opened.reset(new native{std::move(file), info, path, false, {}, {}});
    return true;
}

bool readableFile::isOpen() const { return opened != nullptr; }

void readableFile::close() {
    opened.reset();
    failure = 0;
}

// True with delivered 0 is the end of the file, when count was not 0.
bool readableFile::read(void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    DWORD got = 0;
    const bool ok = opened && ReadFile(opened->file.get(), buffer, count, &got, nullptr);
    if (opened && !ok) failure = static_cast<int>(GetLastError());
    delivered = got;
    return ok;
}

// A distance of 0 only tells the position.
bool readableFile::seek(std::int64_t distance, std::int64_t& position) {
    LARGE_INTEGER move, to;
    move.QuadPart = distance;
    if (!opened) return false;
    if (!SetFilePointerEx(opened->file.get(), move, &to, FILE_CURRENT)) {
        failure = static_cast<int>(GetLastError());
        return false;
    }
    position = to.QuadPart;
    return true;
}

// position is written only on success.
bool readableFile::seekTo(std::int64_t offset, std::int64_t& position) {
    LARGE_INTEGER move, to;
    move.QuadPart = offset;
    if (!opened) return false;
    if (!SetFilePointerEx(opened->file.get(), move, &to, FILE_BEGIN)) {
        failure = static_cast<int>(GetLastError());
        return false;
    }
    position = to.QuadPart;
    return true;
}

bool readableFile::readAt(std::int64_t offset, void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    delivered = 0;
    if (!opened || offset < 0) return false;
    auto* into = static_cast<unsigned char*>(buffer);
    // For 200 bytes at 900 of a 1000-byte file, the first read gives 100 and the next nothing: the
    // result is true with delivered 100.
    while (delivered < count) {
        DWORD got = 0;
        if (!readAtOffset(opened->file.get(), static_cast<std::uint64_t>(offset) + delivered, into + delivered,
                          count - delivered, got)) {
            failure = static_cast<int>(GetLastError());
            return false;
        }
        if (got == 0) break;
        delivered += got;
    }
    return true;
}

bool readableFile::readUncached(std::int64_t offset, void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    delivered = 0;
    // Unbuffered reads must start on a sector, and the aligned buffer is made for uncachedLimit
    // bytes.
    if (!opened || count > uncachedLimit || offset < 0 || offset % sectorSize != 0) return false;
    native& own = *opened;
    if (!own.uncachedTried) {
        // Set before the attempt, so that a failed one is not repeated at each read.
        own.uncachedTried = true;
        // VirtualAlloc hands out whole pages, whose start is aligned to 512 bytes as well.
        own.alignedBuffer.reset(VirtualAlloc(nullptr, uncachedLimit, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (own.alignedBuffer) own.uncached = reopenUncached(own.path, own.info);
    }
    if (own.uncached) {
        // Whole sectors into the aligned buffer, in one read.
        const DWORD whole = (count + sectorSize - 1) / sectorSize * sectorSize;
        DWORD got = 0;
        if (readAtOffset(own.uncached.get(), static_cast<std::uint64_t>(offset), own.alignedBuffer.get(), whole, got)) {
            // A count of 1000 reads 1024 bytes; the surplus is cut here, and a file ending sooner
            // gives less.
            delivered = got < count ? got : count;
            std::memcpy(buffer, own.alignedBuffer.get(), delivered);
            return true;
        }
        // A device whose sectors are larger than 512 bytes takes no read of one.
        if (GetLastError() != ERROR_INVALID_PARAMETER) {
            failure = static_cast<int>(GetLastError());
            return false;
        }
        // uncachedTried stays true, so later calls go straight to readAt.
        own.uncached.reset();
    }
    return readAt(offset, buffer, count, delivered);
}

// The size as it was at the open; growth since then does not show.
bool readableFile::size(std::uint64_t& bytes) {
    if (!opened) return false;
    bytes = (static_cast<std::uint64_t>(opened->info.nFileSizeHigh) << 32) | opened->info.nFileSizeLow;
    return true;
}

fileTimes readableFile::times() const {
    if (!opened) return {};
    return {nanosecondsOf(opened->info.ftLastAccessTime), nanosecondsOf(opened->info.ftLastWriteTime)};
}

}  // namespace platform
