#include "../readableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "pathText.h"
#include "uniqueHandle.h"

namespace platform {

struct readableFile::native {
    fileDescriptor descriptor;
};

readableFile::readableFile() = default;
readableFile::~readableFile() = default;
readableFile::readableFile(readableFile&&) noexcept = default;
readableFile& readableFile::operator=(readableFile&&) noexcept = default;

bool readableFile::open(const char16_t* path) {
    close();
    // Without blocking, so that a FIFO or a device cannot hold the run up;
    // only a regular file is a file to read (a folder opens too on POSIX).
    fileDescriptor file(::open(nativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file) return false;
    const int fd = file.get();
    struct stat info;
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return false;
    opened.reset(new native{std::move(file)});
    return true;
}

bool readableFile::isOpen() const { return opened != nullptr; }

void readableFile::close() { opened.reset(); }

bool readableFile::read(void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    delivered = 0;
    if (!opened) return false;
    const int fd = opened->descriptor.get();
    auto* out = static_cast<unsigned char*>(buffer);
    // Like ReadFile on a disk file: keep reading until count or end of file.
    while (delivered < count) {
        const ssize_t got = ::read(fd, out + delivered, count - delivered);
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
    if (!opened) return false;
    const off_t at = ::lseek(opened->descriptor.get(), static_cast<off_t>(distance), SEEK_CUR);
    if (at < 0) return false;
    position = at;
    return true;
}

bool readableFile::seekTo(std::int64_t offset, std::int64_t& position) {
    if (!opened) return false;
    const off_t at = ::lseek(opened->descriptor.get(), static_cast<off_t>(offset), SEEK_SET);
    if (at < 0) return false;
    position = at;
    return true;
}

bool readableFile::size(std::uint64_t& bytes) {
    struct stat info;
    if (!opened || ::fstat(opened->descriptor.get(), &info) != 0) return false;
    bytes = static_cast<std::uint64_t>(info.st_size);
    return true;
}

}  // namespace platform
