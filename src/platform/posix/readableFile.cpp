#include "../readableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "nativeFile.h"
#include "pathText.h"

namespace platform {

namespace {

// Like ReadFile on a disk file: keep reading until count or the end of the
// file. readOnce(into, wanted, done) is one read or pread.
template <typename readOnce>
bool readFully(void* buffer, std::uint32_t count, std::uint32_t& delivered, readOnce once) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (delivered < count) {
        const ssize_t got = once(out + delivered, count - delivered, delivered);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) break;
        delivered += static_cast<std::uint32_t>(got);
    }
    return true;
}

// The open file once more, past the page cache, through its descriptor's
// own name in /proc: no path that could lead elsewhere by now. Where the
// file system or the system refuses, there is none.
fileDescriptor reopenUncached(int descriptor, const struct stat& status) {
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    fileDescriptor again(::open(self.c_str(), O_RDONLY | O_DIRECT | O_NONBLOCK | O_CLOEXEC));
    struct stat check;
    if (!again || ::fstat(again.get(), &check) != 0 || check.st_dev != status.st_dev || check.st_ino != status.st_ino)
        return fileDescriptor();
    return again;
}

constexpr std::uint32_t sectorSize = 512;

// A file that one read-ahead of a USB disk covers (128 KiB) is fetched
// whole at the open: the reads of its tags (its first bytes, then perhaps
// its last: an ID3v1 tag, a moov written last) and of its copy reach the
// device as one request instead of two or three, which for a small file
// costs more than its bytes. A larger file is read as it comes: its tags
// are read before the rest arrives, and the copy's own read-ahead keeps the
// device busy.
constexpr off_t wholeFetchLimit = 128 << 10;

void fetchWhole(int descriptor, off_t size) {
    if (size > 0 && size <= wholeFetchLimit) ::posix_fadvise(descriptor, 0, size, POSIX_FADV_WILLNEED);
}

}  // namespace

readableFile::readableFile() = default;
readableFile::~readableFile() = default;
readableFile::readableFile(readableFile&&) noexcept = default;
readableFile& readableFile::operator=(readableFile&&) noexcept = default;

bool readableFile::open(const char16_t* path, readingPlan plan) {
    close();
    // Without blocking, so that a FIFO or a device cannot hold the run up;
    // never through a link, which could lead out of the iPod to any file
    // the user can read; only a regular file is a file to read (a folder
    // opens too on POSIX).
    fileDescriptor file(::open(nativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (!file) {
        failure = errno;
        return false;
    }
    struct stat info;
    if (::fstat(file.get(), &info) != 0) {
        failure = errno;
        return false;
    }
    // The flag stays: it changes nothing for a regular file.
    if (!S_ISREG(info.st_mode)) return false;
    if (plan == readingPlan::whole) fetchWhole(file.get(), info.st_size);
    opened.reset(new native{std::move(file), info, false, {}, {}});
    return true;
}

bool readableFile::isOpen() const { return opened != nullptr; }

void readableFile::close() {
    opened.reset();
    failure = 0;
}

bool readableFile::read(void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    delivered = 0;
    if (!opened) return false;
    const int fd = opened->descriptor.get();
    if (readFully(buffer, count, delivered,
                  [fd](unsigned char* into, std::uint32_t wanted, std::uint32_t) { return ::read(fd, into, wanted); }))
        return true;
    failure = errno;
    return false;
}

bool readableFile::seek(std::int64_t distance, std::int64_t& position) {
    if (!opened) return false;
    const off_t at = ::lseek(opened->descriptor.get(), static_cast<off_t>(distance), SEEK_CUR);
    if (at < 0) {
        failure = errno;
        return false;
    }
    position = at;
    return true;
}

bool readableFile::seekTo(std::int64_t offset, std::int64_t& position) {
    if (!opened) return false;
    const off_t at = ::lseek(opened->descriptor.get(), static_cast<off_t>(offset), SEEK_SET);
    if (at < 0) {
        failure = errno;
        return false;
    }
    position = at;
    return true;
}

bool readableFile::readAt(std::int64_t offset, void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    delivered = 0;
    if (!opened) return false;
    const int fd = opened->descriptor.get();
    if (readFully(buffer, count, delivered, [fd, offset](unsigned char* into, std::uint32_t wanted, std::uint32_t done) {
            return ::pread(fd, into, wanted, static_cast<off_t>(offset + done));
        }))
        return true;
    failure = errno;
    return false;
}

bool readableFile::readUncached(std::int64_t offset, void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    delivered = 0;
    if (!opened || count > uncachedLimit || offset % sectorSize != 0) return false;
    native& own = *opened;
    if (!own.uncachedTried) {
        own.uncachedTried = true;
        void* block = nullptr;
        if (::posix_memalign(&block, 4096, uncachedLimit) == 0) {
            own.alignedBuffer.reset(block);
            own.uncached = reopenUncached(own.descriptor.get(), own.statusAtOpen);
        }
    }
    if (own.uncached) {
        // Whole sectors into the aligned buffer, in one read: only the
        // file's end makes it short, and a second read would start off a
        // sector's boundary.
        const std::uint32_t whole = (count + sectorSize - 1) / sectorSize * sectorSize;
        ssize_t got;
        do {
            got = ::pread(own.uncached.get(), own.alignedBuffer.get(), whole, static_cast<off_t>(offset));
        } while (got < 0 && errno == EINTR);
        if (got >= 0) {
            delivered = static_cast<std::uint32_t>(got) < count ? static_cast<std::uint32_t>(got) : count;
            std::memcpy(buffer, own.alignedBuffer.get(), delivered);
            return true;
        }
        // A file system that takes the open but not the read.
        if (errno != EINVAL) {
            failure = errno;
            return false;
        }
        own.uncached.reset();
    }
    ::posix_fadvise(own.descriptor.get(), static_cast<off_t>(offset), count, POSIX_FADV_DONTNEED);
    return readAt(offset, buffer, count, delivered);
}

bool readableFile::size(std::uint64_t& bytes) {
    if (!opened) return false;
    bytes = static_cast<std::uint64_t>(opened->statusAtOpen.st_size);
    return true;
}

fileTimes readableFile::times() const {
    if (!opened) return {};
    return {nanosecondsOf(opened->statusAtOpen.st_atim), nanosecondsOf(opened->statusAtOpen.st_mtim)};
}

}  // namespace platform
