#include "../readableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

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
    struct stat info;
    // The flag stays: it changes nothing for a regular file.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    opened.reset(new native{std::move(file), info});
    return true;
}

bool readableFile::isOpen() const { return opened != nullptr; }

void readableFile::close() { opened.reset(); }

bool readableFile::read(void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    delivered = 0;
    if (!opened) return false;
    const int fd = opened->descriptor.get();
    return readFully(buffer, count, delivered,
                     [fd](unsigned char* into, std::uint32_t wanted, std::uint32_t) { return ::read(fd, into, wanted); });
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

bool readableFile::readAt(std::int64_t offset, void* buffer, std::uint32_t count, std::uint32_t& delivered) {
    delivered = 0;
    if (!opened) return false;
    const int fd = opened->descriptor.get();
    return readFully(buffer, count, delivered, [fd, offset](unsigned char* into, std::uint32_t wanted, std::uint32_t done) {
        return ::pread(fd, into, wanted, static_cast<off_t>(offset + done));
    });
}

bool readableFile::size(std::uint64_t& bytes) {
    if (!opened) return false;
    bytes = static_cast<std::uint64_t>(opened->statusAtOpen.st_size);
    return true;
}

}  // namespace platform
