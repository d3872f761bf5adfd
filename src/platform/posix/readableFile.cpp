#include "../readableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pathText.h"

namespace platform {

readableFile::~readableFile() { close(); }

bool readableFile::open(const char16_t* path) {
    close();
    // Without blocking, so that a FIFO or a device cannot hold the run up;
    // only a regular file is a file to read (a folder opens too on POSIX).
    // The flag stays: it changes nothing for a regular file.
    const int fd = ::open(nativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    handle = fd;
    sizeAtOpen = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool readableFile::isOpen() const { return handle >= 0; }

void readableFile::close() {
    if (handle >= 0) ::close(static_cast<int>(handle));
    handle = -1;
}

bool readableFile::read(void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    delivered = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    // Like ReadFile on a disk file: keep reading until count or end of file.
    while (delivered < count) {
        const ssize_t got = ::read(static_cast<int>(handle), out + delivered, count - delivered);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) break;
        delivered += static_cast<std::uint32_t>(got);
    }
    return true;
}

bool readableFile::seek(std::int64_t distance, std::int64_t& position) {
    const off_t at = ::lseek(static_cast<int>(handle), static_cast<off_t>(distance), SEEK_CUR);
    if (at < 0) return false;
    position = at;
    return true;
}

bool readableFile::seekTo(std::int64_t offset, std::int64_t& position) {
    const off_t at = ::lseek(static_cast<int>(handle), static_cast<off_t>(offset), SEEK_SET);
    if (at < 0) return false;
    position = at;
    return true;
}

bool readableFile::readAt(std::int64_t offset, void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    delivered = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (delivered < count) {
        const off_t at = static_cast<off_t>(offset + delivered);
        const ssize_t got = ::pread(static_cast<int>(handle), out + delivered, count - delivered, at);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) break;
        delivered += static_cast<std::uint32_t>(got);
    }
    return true;
}

bool readableFile::size(std::uint64_t& bytes) {
    if (!isOpen()) return false;
    bytes = sizeAtOpen;
    return true;
}

}  // namespace platform
